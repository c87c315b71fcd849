// The base of the library screens (folder album, favourites, import panel) and of the next/previous
// keeper, and the LibraryState they share: the folder listing with its thumbnail cache and play
// index, the album's scroll records, and the favourites text. Memory only: the statics survive scene
// loads and are lost when the app ends. The favourites list and its cache are CollectPanel's.
//
// Everything runs on the engine's main thread. The listing steps are separate so that callers can
// spread them over frames (the album over timed waits, the keeper one frame apart).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"

namespace eng {
class RectTransform;
}

namespace qm {

class SystemAlbumBase : public eng::Component {
    QM_COMPONENT(SystemAlbumBase, eng::Component)
public:
    // ---- LibraryState ----
    // Entry names (not paths) of the folder CanvasWorld::OldFolderPath names: sub-folders first, then
    // pictures and videos. None = no listing made yet (or the folder could not be listed).
    static std::optional<std::vector<std::string>> PAImageNames;
    // The album's thumbnail cache: slot i belongs to listing entry i; empty = not made yet.
    static std::vector<eng::TextureRef<eng::Texture2D>> ThumbnailT2Ds;
    // The album's scroll position (content y) when it last closed: in every scene but "MR_PS", and there.
    static float ContentPosYRecord;
    static float ContentPosYRecord_PS;
    // Listing index of the file last opened from the album or stepped to in folder order.
    static int playInx;
    // Number of sub-folder entries at the front of PAImageNames.
    static int InsertCount;
    // Full path of the favourites file, set when the favourites text is first needed.
    static std::optional<std::string> txtPathsContFile;
    // The favourites text as last read or written.
    static std::string txtPathsCont;
    // The favourites as absolute paths, newest first; none = not loaded yet.
    static std::optional<std::vector<std::string>> PAImagePathNames_Coll;

    // Entry names whose cells exist in the album's grid.
    std::vector<std::string> historyPA;

    // ---- Folder listing ----
    struct FolderEntry {
        std::string name;
        bool isFolder = false;  // symbolic links are followed: a link to a folder is a folder
    };
    // The folder's entries in the order the file system gives them ("." and ".." aside); nothing is
    // sorted and no name is hidden. False, with no entries, when the folder cannot be listed.
    static bool ReadFolderEntries(const std::string& folder, std::vector<FolderEntry>& entries);
    // PAImageNames becomes the sub-folders in their order, then the pictures and videos among the
    // files; InsertCount the number of sub-folders. Other files are left out.
    static void ClassifyEntries(const std::string& folder, const std::vector<FolderEntry>& entries);
    // ThumbnailT2Ds becomes one empty slot per listing entry.
    static void MakeThumbnailSlots();
    // The three steps at once. False, with PAImageNames none, when the folder cannot be listed.
    static bool MakeListing(const std::string& folder);

    // A picture or a video by its extension: the files the library keeps.
    static bool IsMediaFile(const std::string& path);
    // A regular file is there (links followed).
    static bool FileExists(const std::string& path);

    // ---- Favourites text ----
    // The data folder + "/PlayRecords.txt".
    static std::string FavouritesFilePath();
    // The read rule: when txtPathsCont is empty, set txtPathsContFile and read the file into it (an
    // empty text is thus read again on every call). False when the file is there but cannot be read:
    // its content is unknown, so nothing may be written over it.
    static bool ReadFavouritesText();
    // Reads the file at txtPathsContFile (when set) into txtPathsCont, whatever the text holds now. No
    // file: the text is left as it is. False (text unchanged) when the file cannot be read.
    static bool RereadFavouritesText();
    // Writes the text to the favourites file (setting txtPathsContFile when unset), each entry followed
    // by "|" (an unterminated last entry gets its "|"), and, once it is on disk, makes that
    // txtPathsCont. False, with txtPathsCont and the file unchanged, on failure. After a
    // failed read it first reads again and refuses while the file stays unreadable, so content that
    // could not be read is never replaced.
    static bool WriteFavouritesText(const std::string& text);

protected:
    // Paging of the screens' scrolling content (content y grows downward through the list): a page
    // is 95 % of the viewport, with 20 units of slack at either end.
    static float ViewportHeight(const eng::RectTransform* content);  // its parent's height; 0 without
    static float PageUpY(float y, float viewportHeight);
    static float PageDownY(float y, float viewportHeight, float contentHeight);
    // The jump to fraction v from the top: the viewport centred there, a y below 0 made 0, otherwise a
    // y past the last page made contentHeight - viewportHeight (for a list shorter than its viewport
    // too, where that is negative).
    static float JumpY(float v, float viewportHeight, float contentHeight);
};

}  // namespace qm
