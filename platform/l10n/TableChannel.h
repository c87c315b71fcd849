// Internal to platform/l10n: the shared state behind a LocalizedStringTable and its subscriptions.
// The localisation service sees channels through weak pointers, so a reference that goes away takes
// its subscriptions with it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/l10n/StringTable.h"

namespace eng::detail {

// A point in the frame sequence: deliveries wait for a frame later than the one it was taken in.
struct FrameMark {
    std::int64_t frame = 0;
    bool inFrame = false;  // taken while a frame was running (not between frames)
};

struct TableSubscription {
    std::uint64_t id = 0;
    Ref<EngineObject> owner;
    bool hasOwner = false;
    TableChangedEvent::Callback callback;
    bool pending = true;  // a delivery is due
    FrameMark mark;       // not before a frame later than this
};

// Destroyed owners end their subscriptions; a component also counts as gone once its object is.
inline bool OwnerAlive(const Ref<EngineObject>& owner) {
    if (!owner) return false;
    if (auto* c = dynamic_cast<Component*>(owner.get()))
        if (Object* o = c->gameObject(); o && !o->IsAlive()) return false;
    return true;
}
inline bool SubscriptionAlive(const TableSubscription& s) { return !s.hasOwner || OwnerAlive(s.owner); }

struct TableChannel {
    std::string tableName;
    std::vector<TableSubscription> subscriptions;
};

}  // namespace eng::detail
