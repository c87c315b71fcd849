#include "media/library/SystemAlbum.h"

#include "platform/engine/Statics.h"

namespace qm {

std::string SystemAlbum::TempName;
std::vector<std::string> SystemAlbum::pathRecords;

namespace {
const bool kReset = eng::Statics::Register([] {
    SystemAlbum::TempName.clear();
    SystemAlbum::pathRecords.clear();
});
}  // namespace

}  // namespace qm
