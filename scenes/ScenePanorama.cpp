// "ScenePanorama": the screen floats in a panorama sphere of a valley with a lake, with the wind. Its
// archive ships with the app (DownloadingScenes2).
#include "platform/engine/Scene.h"
#include "platform/engine/Object.h"
#include "scenes/EnvironmentScene.h"

namespace qm::scenes {
namespace {

void Dress(EnvironmentParts& p) {
    InsideSphere("PanoramaSphere", p.sceneBox, 80, p.materials[0]);
    p.sounds.push_back(LoopSound(eng::Object::Create("WindSound", p.sceneBox)));
}

void BuildScenePanorama() { BuildEnvironmentScene("Panorama", &Dress); }

}  // namespace
QM_REGISTER_SCENE("ScenePanorama", 8, &BuildScenePanorama);
}  // namespace qm::scenes
