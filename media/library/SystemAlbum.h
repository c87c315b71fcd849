// The folder album screen. For now only its statics, which the gallery picker and the playback panels
// share; the screen itself (folder listing, cells, paging) comes later.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace qm {

class SystemAlbum : public eng::Component {
    QM_COMPONENT(SystemAlbum, eng::Component)
public:
    // Name of the file picked or opened last (no folder part); next/previous starts from it. Memory only.
    static std::string TempName;
    // Folder history of the album, at most 31 entries. Memory only.
    static std::vector<std::string> pathRecords;
};

}  // namespace qm
