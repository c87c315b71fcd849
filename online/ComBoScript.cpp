#include "online/ComBoScript.h"

#include "platform/engine/Statics.h"

namespace qm {

int ComBoScript::interval2 = -1;
int ComBoScript::handleUpdateStarts = 0;

namespace {
const bool kReset = eng::Statics::Register([] {
    ComBoScript::interval2 = -1;
    ComBoScript::handleUpdateStarts = 0;
});
}  // namespace

eng::Routine ComBoScript::HandleUpdate() {
    ++handleUpdateStarts;
    co_return;
}

}  // namespace qm
