// The loader of an environment scene whose archive ships in the streaming-assets folder: when a file of
// the scene is missing or does not load, the archive is read (the HTTP client's "file:///" GET) and
// unpacked into the scene folder while a first-use text shows; then the scene's materials and sound
// sources are filled, the playback panel, head tracking and the environment object switched on, and
// the loader's object destroyed. It reports nothing: a missing or damaged shipped archive, or a file
// that still does not load, is skipped and the scene is shown without it.
#pragma once
#include "media/scenes/SceneAssetLoader.h"

namespace qm {

class DownloadingScenes2 : public SceneAssetLoader {
    QM_COMPONENT(DownloadingScenes2, SceneAssetLoader)
public:
    eng::Ref<eng::Object> firstTextG;  // shown while the shipped archive is unpacked

    void Start() override;
    eng::Routine LoadingAss();

private:
    void Finish();
};

}  // namespace qm
