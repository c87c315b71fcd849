// "SceneCinema": the screen hangs on the front wall of a dark cinema hall, framed by curtains, with the
// rows of seats below the view. Its archive ships with the app (DownloadingScenes2).
#include "platform/engine/Scene.h"
#include "scenes/EnvironmentScene.h"

namespace qm::scenes {
namespace {

void Dress(EnvironmentParts& p) {
    // The hall: 32 wide, 16 high, from behind the eyes to just behind the screen (at z 20).
    const auto& curtain = p.materials[0];
    const auto& seats = p.materials[1];
    const auto& carpet = p.materials[2];
    Surface("FrontWall", p.sceneBox, {0, 1, 21}, {0, 0, 0}, {34, 16}, curtain);
    Surface("LeftWall", p.sceneBox, {-17, 1, 6}, {0, -90, 0}, {32, 16}, curtain);
    Surface("RightWall", p.sceneBox, {17, 1, 6}, {0, 90, 0}, {32, 16}, curtain);
    Surface("BackWall", p.sceneBox, {0, 1, -10}, {0, 180, 0}, {34, 16}, curtain);
    Surface("Floor", p.sceneBox, {0, -7, 6}, {90, 0, 0}, {34, 32}, carpet);
    Surface("Ceiling", p.sceneBox, {0, 9, 6}, {-90, 0, 0}, {34, 32}, carpet);
    Surface("Seats", p.sceneBox, {0, -5.5f, 8}, {70, 0, 0}, {30, 14}, seats);
}

void BuildSceneCinema() { BuildEnvironmentScene("Cinema", &Dress); }

}  // namespace
QM_REGISTER_SCENE("SceneCinema", 7, &BuildSceneCinema);
}  // namespace qm::scenes
