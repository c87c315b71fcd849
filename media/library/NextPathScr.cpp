/*
 * Steps once through a folder listing or the favourites list and sends the resulting path to
 * whoever asked. nextPath and nextPath_Coll log the request and start a coroutine that spreads its
 * work over frames, moves a kept index by dir, wraps it at the ends and passes the path to Answer.
 * The folder walk shares OldFolderPath, NewFolderPath and TempName with the album and the gallery
 * sheet, and lists again when the two folder paths differ.
 */
#include "media/library/NextPathScr.h"

#include <algorithm>

#include "media/library/CollectPanel.h"
#include "media/library/SystemAlbum.h"
#include "media/playback/EventPanelBase.h"
#include "media/playback/EventPanelPS.h"
#include "vrview/CanvasWorld.h"

namespace qm {

namespace {

// The path shown in the asking panel's current slot; the segmentation panel keeps slots of its own.
const std::string& CurrentPath(eng::Object* receiver) {
    // The clamp keeps the index within slots 0 to 2: a currScreen of 5 reads slot 2, and -1 reads
    // slot 0.
    int slot = std::clamp<int>(EventPanelBase::currScreen, 0, 2);
    if (receiver && receiver->GetComponent<EventPanelPS>()) return EventPanelPS::TempPath[slot];
    return EventPanelBase::TempPath[slot];
}

}  // namespace

void NextPathScr::Record(bool favourites, int dir, eng::Object* receiver) {
    requests.push_back({favourites, dir, receiver});
    while (requests.size() > kKeptRequests) requests.pop_front();
}

// The asker may be destroyed during the frames a routine waits, so the reference is resolved here,
// at the moment of sending; a dead one drops the answer.
void NextPathScr::Answer(const eng::Ref<eng::Object>& receiver, const std::string& path) {
    if (eng::Object* g = receiver.live()) g->SendMessage("WaitNextPlay", path);
}

void NextPathScr::nextPath(int dir, eng::Object* receiver) {
    Record(false, dir, receiver);
    StartCoroutine(nextPath2(dir, eng::Ref<eng::Object>(receiver)));
}

void NextPathScr::nextPath_Coll(int dir, eng::Object* receiver) {
    Record(true, dir, receiver);
    StartCoroutine(nextPath_Coll2(dir, eng::Ref<eng::Object>(receiver)));
}

eng::Routine NextPathScr::nextPath2(int dir, eng::Ref<eng::Object> receiver) {
    // Tested before the first co_await, which is why this one answer comes inside the call.
    if (CurrentPath(receiver.live()).empty()) {
        Answer(receiver, "");
        co_return;
    }
    if (CanvasWorld::OldFolderPath != CanvasWorld::NewFolderPath) {
        // The listing belongs to another folder.
        PAImageNames.reset();
        // The scroll record and the folder count describe the dropped listing, so they go with it.
        ContentPosYRecord = 0;
        InsertCount = 0;
        CanvasWorld::OldFolderPath = CanvasWorld::NewFolderPath;
    }
    co_await eng::NextFrame();

    if (!PAImageNames) {
        // One step a frame, so a large folder does not stall a single frame.
        const std::string folder = CanvasWorld::NewFolderPath;
        // Held, still empty, from here on: a request that arrives during the listing finds one and
        // does not start a second.
        PAImageNames.emplace();
        co_await eng::NextFrame();
        std::vector<FolderEntry> entries;
        bool listed = ReadFolderEntries(folder, entries);
        co_await eng::NextFrame();
        co_await eng::NextFrame();  // counting
        if (listed) {
            ClassifyEntries(folder, entries);
        } else {
            PAImageNames.reset();  // asked again next time
            InsertCount = 0;
        }
        co_await eng::NextFrame();
        MakeThumbnailSlots();
        co_await eng::NextFrame();
    }

    std::string answer;
    const int count = PAImageNames ? static_cast<int>(PAImageNames->size()) : 0;
    if (count > 1) {
        // No frame wait lies between here and the last use of names, so the listing cannot be
        // replaced under the reference.
        const std::vector<std::string>& names = *PAImageNames;
        // A file chosen by name has no index yet. It is looked up once and the name cleared, so
        // later steps count on from playInx.
        if (!SystemAlbum::TempName.empty()) {
            auto it = std::find(names.begin(), names.end(), SystemAlbum::TempName);
            playInx = it == names.end() ? -1 : static_cast<int>(it - names.begin());
            SystemAlbum::TempName.clear();
        }
        playInx += dir;
        // Sub-folders fill the first InsertCount places, so files wrap between InsertCount and
        // count - 1. With count 10 and InsertCount 3, next from 9 gives 10 and then 3; previous
        // from 3 gives 2 and then 9.
        if (playInx >= count) playInx = InsertCount;
        else if (playInx < InsertCount) playInx = count - 1;
        // With sub-folders alone InsertCount equals count, and the forward wrap lands one past the
        // end.
        if (playInx >= 0 && playInx < count) {
            // The listing is of OldFolderPath, which names the folder even while the album moves on.
            std::string path = CanvasWorld::OldFolderPath + names[static_cast<std::size_t>(playInx)];
            if (FileExists(path)) answer = std::move(path);
        }
    }
    co_await eng::NextFrame();
    Answer(receiver, answer);
}

eng::Routine NextPathScr::nextPath_Coll2(int dir, eng::Ref<eng::Object> receiver) {
    co_await eng::NextFrame();
    std::string answer;
    if (!PAImagePathNames_Coll) {
        if (txtPathsContFile && FileExists(*txtPathsContFile) && RereadFavouritesText()) CollectPanel::LoadFavourites();
        co_await eng::NextFrame();
        // Loading may have brought nothing, so the list is tested again before it is dereferenced.
        if (!PAImagePathNames_Coll) {
            Answer(receiver, "");
            co_return;
        }
    }
    const std::vector<std::string>& list = *PAImagePathNames_Coll;
    const int count = static_cast<int>(list.size());
    if (count > 1) {
        // A reference to the panel's own static index, so the step is kept for the next request.
        // With 5 favourites, 4 + 1 wraps to 0 and 0 - 1 wraps to 4.
        int& i = CollectPanel::playInx_Coll;
        i += dir;
        if (i >= count) i = 0;
        else if (i < 0) i = count - 1;
        const std::string& path = list[static_cast<std::size_t>(i)];
        if (FileExists(path)) answer = path;
    }
    co_await eng::NextFrame();
    Answer(receiver, answer);
}

}  // namespace qm
