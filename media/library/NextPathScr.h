// The next/previous keeper on the playback panel's child 0. Asked by the panel, it answers
// "WaitNextPlay" to the asking object with the absolute path of the next existing file in folder order
// (the listing of CanvasWorld::NewFolderPath) or in favourites order, or with "" for none. The answer
// always comes a few frames later, never inside the call:
//   folder order: 2 frames with the listing held, 7 when the folder has to be listed; at once ("" in
//     the call) when the asking panel's current slot shows nothing;
//   favourites order: 2 frames with the favourites loaded, 3 when they are loaded first, 2 ("") when
//     there are none.
// A panel with its own path slots (EventPanelPS) is judged by those. The routines run on the keeper:
// when its object is inactive no answer comes.
#pragma once
#include <cstddef>
#include <deque>

#include "media/library/SystemAlbumBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace qm {

class NextPathScr : public SystemAlbumBase {
    QM_COMPONENT(NextPathScr, SystemAlbumBase)
public:
    // Template reference to the folder album (whose TempName the folder order reads).
    eng::TemplateRef sysAlb;

    // The latest requests, newest last, for diagnostics.
    struct Request {
        bool favourites;  // nextPath_Coll
        int dir;          // +1 next, -1 previous
        eng::Ref<eng::Object> receiver;
    };
    static constexpr std::size_t kKeptRequests = 16;
    std::deque<Request> requests;

    // Folder order; dir +1 = next, -1 = previous.
    void nextPath(int dir, eng::Object* receiver);
    // Favourites order.
    void nextPath_Coll(int dir, eng::Object* receiver);

    eng::Routine nextPath2(int dir, eng::Ref<eng::Object> receiver);
    eng::Routine nextPath_Coll2(int dir, eng::Ref<eng::Object> receiver);

private:
    void Record(bool favourites, int dir, eng::Object* receiver);
    static void Answer(const eng::Ref<eng::Object>& receiver, const std::string& path);
};

}  // namespace qm
