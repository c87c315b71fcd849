// The next/previous keeper on the playback panel's child 0: answers "WaitNextPlay" with the next file
// in folder or favourites order. For now it only records what it was asked.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class NextPathScr : public eng::Component {
    QM_COMPONENT(NextPathScr, eng::Component)
public:
    struct Request {
        bool favourites;  // nextPath_Coll
        int dir;          // +1 next, -1 previous
        eng::Ref<eng::Object> receiver;
    };
    std::vector<Request> requests;

    // Folder order.
    void nextPath(int dir, eng::Object* receiver);
    // Favourites order.
    void nextPath_Coll(int dir, eng::Object* receiver);
};

}  // namespace qm
