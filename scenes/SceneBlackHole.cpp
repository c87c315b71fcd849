// "SceneBlackHole": the screen floats in a starfield beside a black hole, whose disk (BlackHoleQuad)
// turns with its hum; the dispatcher holds both while the view is paused. Its assets come from object
// storage (DownloadingScenes).
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "scenes/EnvironmentScene.h"
#include "vrview/gyroscope3D.h"

namespace qm::scenes {
namespace {

void Dress(EnvironmentParts& p) {
    InsideSphere("StarSky", p.sceneBox, 120, p.materials[0]);
    eng::Object* disk = Surface("BlackHoleQuad", p.sceneBox, {-24, 15, 60}, {0, -20, 12}, {44, 44}, p.materials[1]);
    auto* spin = disk->AddComponent<eng::Animator>();
    spin->AddState("Spin", 12, true);
    spin->defaultState = "Spin";
    p.sounds.push_back(LoopSound(disk));
    p.g3d->BlackHoleQuadG = disk;
}

void BuildSceneBlackHole() { BuildEnvironmentScene("BlackHole", &Dress); }

}  // namespace
QM_REGISTER_SCENE("SceneBlackHole", 5, &BuildSceneBlackHole);
}  // namespace qm::scenes
