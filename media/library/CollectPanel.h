// The favourites panel. For now the favourites model only: the list's statics and the operations the
// menus' heart and the next/previous keeper use without an instance; the panel's screen (cells,
// manage mode, import, paging) comes later.
//
// Every change updates the text, the list (when loaded), its thumbnail cache and the file together,
// and only once the file is written: a failed write changes nothing.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "media/library/SystemAlbumBase.h"

namespace qm {

class CollectPanel : public SystemAlbumBase {
    QM_COMPONENT(CollectPanel, SystemAlbumBase)
public:
    // ---- LibraryState (memory only) ----
    // Index in PAImagePathNames_Coll of the favourite last opened or stepped to.
    static int playInx_Coll;
    // The favourites' thumbnail cache: slot i belongs to favourite i.
    static std::vector<eng::TextureRef<eng::Texture2D>> ThumbnailT2Ds_Coll;
    // Scroll position of the world-space panel when it last closed.
    static float ContentPosYRecord_Coll;

    // The favourites text (the read rule).
    static std::string getTxtPathsCont();
    // Whether the path is a favourite: a whole entry of the text, not a part of a longer one.
    static bool IsFavourite(const std::string& path);
    // Adds (isAdd) or removes a favourite. Adding a favourite again, an empty path or one holding "|"
    // changes nothing; so does any change while the file cannot be read.
    static void OnAddCollect(bool isAdd, const std::string& path);

    // When the list is not loaded and the text has entries, they become the list, with as many empty
    // thumbnail slots. Returns whether the list is loaded.
    static bool LoadFavourites();
    // Takes favourite i out of the list, its cache, the text and the file. False (nothing changed)
    // when i is out of range or the file cannot be written.
    static bool RemoveFavouriteAt(std::size_t i);
    // Removes favourite i when its file is certainly gone (FavouritesFile::Probe); an unreadable
    // folder or storage keeps it. Returns whether it was removed.
    static bool PruneFavouriteAt(std::size_t i);
};

}  // namespace qm
