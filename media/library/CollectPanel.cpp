#include "media/library/CollectPanel.h"

#include <algorithm>

#include "media/library/FavouritesFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Statics.h"

namespace qm {

int CollectPanel::playInx_Coll = -2;
std::vector<eng::TextureRef<eng::Texture2D>> CollectPanel::ThumbnailT2Ds_Coll;
float CollectPanel::ContentPosYRecord_Coll = 0;

namespace {

const bool kReset = eng::Statics::Register([] {
    CollectPanel::playInx_Coll = -2;
    CollectPanel::ThumbnailT2Ds_Coll.clear();
    CollectPanel::ContentPosYRecord_Coll = 0;
});

// Takes every entry equal to the path out of the list and the cache at the same indexes, keeping the
// play index on the favourite it named.
void EraseFromList(const std::string& path) {
    auto& list = *SystemAlbumBase::PAImagePathNames_Coll;
    auto& cache = CollectPanel::ThumbnailT2Ds_Coll;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] != path) continue;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < cache.size()) cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
        if (CollectPanel::playInx_Coll > static_cast<int>(i)) --CollectPanel::playInx_Coll;
    }
}

}  // namespace

std::string CollectPanel::getTxtPathsCont() {
    ReadFavouritesText();
    return txtPathsCont;
}

bool CollectPanel::IsFavourite(const std::string& path) {
    return !path.empty() && FavouritesFile::HasEntry(getTxtPathsCont(), path);
}

void CollectPanel::OnAddCollect(bool isAdd, const std::string& path) {
    if (!FavouritesFile::Storable(path)) {
        eng::Log::Warning("ddd OnAddCollect(): cannot store \"" + path + "\"");
        return;
    }
    if (txtPathsCont.empty() && !ReadFavouritesText()) return;  // unknown content must not be replaced
    std::string text = isAdd ? FavouritesFile::Added(txtPathsCont, path) : FavouritesFile::Removed(txtPathsCont, path);
    if (text == txtPathsCont) return;  // already a favourite, or not one
    if (!WriteFavouritesText(text)) return;
    if (!PAImagePathNames_Coll) return;
    if (isAdd) {
        PAImagePathNames_Coll->insert(PAImagePathNames_Coll->begin(), path);
        ThumbnailT2Ds_Coll.insert(ThumbnailT2Ds_Coll.begin(), eng::TextureRef<eng::Texture2D>());
        if (playInx_Coll >= 0) ++playInx_Coll;
    } else {
        EraseFromList(path);
    }
}

bool CollectPanel::LoadFavourites() {
    if (PAImagePathNames_Coll) return true;
    std::vector<std::string> entries = FavouritesFile::Parse(txtPathsCont);
    if (entries.empty()) return false;
    // Older or hand-edited files may repeat a path: keep its newest entry only.
    std::vector<std::string> unique;
    unique.reserve(entries.size());
    for (std::string& e : entries)
        if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(std::move(e));
    if (unique.size() != entries.size()) txtPathsCont = FavouritesFile::Join(unique);
    ThumbnailT2Ds_Coll.assign(unique.size(), {});
    PAImagePathNames_Coll = std::move(unique);
    return true;
}

bool CollectPanel::RemoveFavouriteAt(std::size_t i) {
    if (!PAImagePathNames_Coll || i >= PAImagePathNames_Coll->size()) return false;
    const std::string path = (*PAImagePathNames_Coll)[i];
    std::string text = FavouritesFile::Removed(txtPathsCont, path);
    if (text != txtPathsCont && !WriteFavouritesText(text)) return false;
    EraseFromList(path);
    return true;
}

bool CollectPanel::PruneFavouriteAt(std::size_t i) {
    if (!PAImagePathNames_Coll || i >= PAImagePathNames_Coll->size()) return false;
    if (FavouritesFile::Probe((*PAImagePathNames_Coll)[i]) != FavouritesFile::FileState::Gone) return false;
    return RemoveFavouriteAt(i);
}

}  // namespace qm
