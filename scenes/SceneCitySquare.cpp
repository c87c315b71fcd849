// "SceneCitySquare": the screen stands in a paved square between four rows of houses under an evening
// sky, with the square's murmur. Its assets come from object storage (DownloadingScenes) and stay in
// the folder "SceneCitySquare/Texture/".
#include "platform/engine/Scene.h"
#include <cmath>
#include <string>

#include "platform/engine/Object.h"
#include "scenes/EnvironmentScene.h"

namespace qm::scenes {
namespace {

void Dress(EnvironmentParts& p) {
    InsideSphere("EveningSky", p.sceneBox, 150, p.materials[2]);
    Surface("Ground", p.sceneBox, {0, -6, 0}, {90, 0, 0}, {140, 140}, p.materials[0]);
    constexpr float kSide = 60, kHeight = 34;
    for (int i = 0; i < 4; ++i) {
        const float a = 90.f * i;
        const float rad = a * 3.14159265f / 180.f;
        Surface("Houses" + std::to_string(i), p.sceneBox,
                {kSide * std::sin(rad), kHeight / 2 - 6, kSide * std::cos(rad)}, {0, a, 0}, {2 * kSide, kHeight},
                p.materials[1]);
    }
    p.sounds.push_back(LoopSound(eng::Object::Create("SquareSound", p.sceneBox)));
}

void BuildSceneCitySquare() { BuildEnvironmentScene("CitySquare", &Dress); }

}  // namespace
QM_REGISTER_SCENE("SceneCitySquare", 6, &BuildSceneCitySquare);
}  // namespace qm::scenes
