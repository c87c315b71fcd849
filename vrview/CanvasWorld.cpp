#include "vrview/CanvasWorld.h"

#include "platform/engine/Statics.h"

namespace qm {

std::string CanvasWorld::NewFolderPath;
std::string CanvasWorld::OldFolderPath = "1";

namespace {
const bool kReset = eng::Statics::Register([] {
    CanvasWorld::NewFolderPath.clear();
    CanvasWorld::OldFolderPath = "1";
});
}  // namespace

void CanvasWorld::OnMenuWorldClose() { ++menuWorldCloseCount; }

}  // namespace qm
