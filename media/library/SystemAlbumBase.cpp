/*
 * Keeps the state the library screens share and does the file work behind it. A listing goes from
 * the directory read through the split into folders and media to an empty thumbnail slot per
 * entry, so names, folder count and slots must be renewed together. The favourites text is read on
 * demand, and memory takes a new text only after the disk write succeeded. The paging helpers at
 * the end are plain arithmetic on content heights and touch none of that state.
 */
#include "media/library/SystemAlbumBase.h"

#include <sys/stat.h>

#include <algorithm>

#include <dirent.h>

#include "media/library/FavouritesFile.h"
#include "platform/device/Gallery.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Log.h"
#include "platform/engine/Statics.h"
#include "platform/engine/TextFile.h"
#include "platform/ui/RectTransform.h"

namespace qm {

std::optional<std::vector<std::string>> SystemAlbumBase::PAImageNames;
std::vector<eng::TextureRef<eng::Texture2D>> SystemAlbumBase::ThumbnailT2Ds;
float SystemAlbumBase::ContentPosYRecord = 0;
float SystemAlbumBase::ContentPosYRecord_PS = 0;
int SystemAlbumBase::playInx = -2;
int SystemAlbumBase::InsertCount = 0;
std::optional<std::string> SystemAlbumBase::txtPathsContFile;
std::string SystemAlbumBase::txtPathsCont;
std::optional<std::vector<std::string>> SystemAlbumBase::PAImagePathNames_Coll;

namespace {

// The last read of the favourites file failed: its content is unknown.
bool g_readFailed = false;

// Initialising this constant registers the callback. It repeats the starting values of the
// definitions above, so a new shared static needs its line here too, or it would keep its old
// value through a reset.
const bool kReset = eng::Statics::Register([] {
    g_readFailed = false;
    SystemAlbumBase::PAImageNames.reset();
    SystemAlbumBase::ThumbnailT2Ds.clear();
    SystemAlbumBase::ContentPosYRecord = 0;
    SystemAlbumBase::ContentPosYRecord_PS = 0;
    SystemAlbumBase::playInx = -2;
    SystemAlbumBase::InsertCount = 0;
    SystemAlbumBase::txtPathsContFile.reset();
    SystemAlbumBase::txtPathsCont.clear();
    SystemAlbumBase::PAImagePathNames_Coll.reset();
});

// Adds a slash only where one is lacking: "/a" and "/a/" with "b" both give "/a/b". An empty
// folder gives the bare name.
std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool SystemAlbumBase::ReadFolderEntries(const std::string& folder, std::vector<FolderEntry>& entries) {
    entries.clear();
    if (folder.empty()) return false;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return false;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = e->d_type == DT_DIR;
        // The directory record gives a link's own type, and some file systems report no type at
        // all, so only these entries pay for an extra stat. A link whose target is gone counts as
        // a file.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) isFolder = IsFolder(InFolder(folder, name));
        entries.push_back({std::move(name), isFolder});
    }
    ::closedir(d);
    return true;
}

// From b.jpg, folder X, a.txt, folder Y the result is X, Y, b.jpg with InsertCount 2. InsertCount
// doubles as the insert position while the loop runs, so it has to start at 0.
void SystemAlbumBase::ClassifyEntries(const std::string& folder, const std::vector<FolderEntry>& entries) {
    std::vector<std::string> names;
    InsertCount = 0;
    for (const FolderEntry& e : entries) {
        if (e.isFolder) {
            // Folders keep their listing order at the front.
            names.insert(names.begin() + InsertCount, e.name);
            ++InsertCount;
        } else if (IsMediaFile(InFolder(folder, e.name))) {
            names.push_back(e.name);
        }
    }
    PAImageNames = std::move(names);
}

void SystemAlbumBase::MakeThumbnailSlots() {
    // Must follow ClassifyEntries, since the slot count comes from the new listing. Earlier
    // thumbnails are dropped because their indexes belonged to the old one.
    ThumbnailT2Ds.assign(PAImageNames ? PAImageNames->size() : 0, {});
}

bool SystemAlbumBase::MakeListing(const std::string& folder) {
    std::vector<FolderEntry> entries;
    if (!ReadFolderEntries(folder, entries)) {
        // All three are emptied together so that no old count or thumbnail outlives the listing it
        // described.
        PAImageNames.reset();
        InsertCount = 0;
        ThumbnailT2Ds.clear();
        return false;
    }
    ClassifyEntries(folder, entries);
    MakeThumbnailSlots();
    return true;
}

bool SystemAlbumBase::IsMediaFile(const std::string& path) {
    eng::GalleryMediaType t = eng::GalleryMediaTypeOf(path);
    return t == eng::GalleryMediaType::Image || t == eng::GalleryMediaType::Video;
}

bool SystemAlbumBase::FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string SystemAlbumBase::FavouritesFilePath() {
    return eng::AppFolders::DataFolder() + "/" + FavouritesFile::kFileName;
}

bool SystemAlbumBase::ReadFavouritesText() {
    if (!txtPathsCont.empty()) return true;
    txtPathsContFile = FavouritesFilePath();
    return RereadFavouritesText();
}

bool SystemAlbumBase::RereadFavouritesText() {
    // With no path set there is nothing to read, which counts as success.
    if (!txtPathsContFile) return true;
    std::string text, error;
    switch (eng::TextFile::Read(*txtPathsContFile, text, &error)) {
        case eng::TextFile::ReadStatus::Ok:
            g_readFailed = false;
            txtPathsCont = std::move(text);
            return true;
        case eng::TextFile::ReadStatus::Missing:
            g_readFailed = false;
            return true;
        case eng::TextFile::ReadStatus::Failed:
            break;
    }
    g_readFailed = true;
    eng::Log::Warning("ddd favourites not read: " + error);
    return false;
}

bool SystemAlbumBase::WriteFavouritesText(const std::string& text) {
    if (!txtPathsContFile) txtPathsContFile = FavouritesFilePath();
    std::string error;
    if (g_readFailed) {
        std::string ignored;
        if (eng::TextFile::Read(*txtPathsContFile, ignored, &error) == eng::TextFile::ReadStatus::Failed) {
            eng::Log::Warning("ddd favourites not written, the file cannot be read: " + error);
            return false;
        }
        g_readFailed = false;
    }
    // Written in the file's format whatever the text held: a last entry read without its "|" gets it.
    const std::string formatted = FavouritesFile::Join(FavouritesFile::Parse(text));
    if (!eng::TextFile::Write(*txtPathsContFile, formatted, &error)) {
        eng::Log::Warning("ddd favourites not written: " + error);
        return false;
    }
    txtPathsCont = formatted;
    return true;
}

// A null content, a missing parent and a parent that is no RectTransform all end in 0, as the cast
// yields null for the latter two.
float SystemAlbumBase::ViewportHeight(const eng::RectTransform* content) {
    eng::Transform* parent = content ? content->parent() : nullptr;
    auto* viewport = dynamic_cast<eng::RectTransform*>(parent);
    return viewport ? viewport->rect().height : 0.f;
}

float SystemAlbumBase::PageUpY(float y, float viewportHeight) { return std::max(y - 0.95f * viewportHeight, -20.f); }

// With viewport 400 and content 1000 a page is 380 and the limit 640: y 100 goes to 480, y 300
// stops at 640.
float SystemAlbumBase::PageDownY(float y, float viewportHeight, float contentHeight) {
    return std::min(y + 0.95f * viewportHeight, contentHeight - 0.95f * viewportHeight + 20.f);
}

float SystemAlbumBase::JumpY(float v, float viewportHeight, float contentHeight) {
    // With content 1000 and viewport 400, v 0.5 gives 300, v 0.1 gives -100 and so 0, v 1 gives
    // 800 and so 600. The test for 0 comes first: content 300 in the same viewport gives 0 at v
    // 0.5 but -100 at v 1.
    const float y = contentHeight * v - viewportHeight / 2;
    if (y < 0) return 0;
    if (y > contentHeight - viewportHeight) return contentHeight - viewportHeight;
    return y;
}

}  // namespace qm
