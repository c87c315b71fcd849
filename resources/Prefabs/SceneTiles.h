// The scene list's entries, in the order both lists show them: the scene's short name (the tile's
// object name, which the list loads by), its caption, the information card of its tile on the scene
// canvas (or null) and that tile's colour.
#pragma once
#include <array>

#include "platform/engine/Maths.h"

namespace qm::kit {

struct SceneTile {
    const char* scene;
    const char* caption;
    const char* card;
    eng::Color color;
};

inline constexpr std::array<SceneTile, 8> kSceneTiles = {{
    {"General", "普通场景", nullptr, {0.20f, 0.36f, 0.62f, 1}},
    {"GeneralLR", "3D立体场景", "Prefabs/ItemInfoCard_GeneralLR", {0.34f, 0.26f, 0.60f, 1}},
    {"MR", "混合现实", "Prefabs/ItemInfoCard_MR", {0.16f, 0.50f, 0.42f, 1}},
    {"MR_PS", "人像抠图", nullptr, {0.58f, 0.32f, 0.22f, 1}},
    {"BlackHole", "黑洞", nullptr, {0.12f, 0.12f, 0.20f, 1}},
    {"CitySquare", "城市广场", nullptr, {0.40f, 0.44f, 0.30f, 1}},
    {"Cinema", "电影院", nullptr, {0.50f, 0.18f, 0.20f, 1}},
    {"Panorama", "全景", nullptr, {0.22f, 0.42f, 0.56f, 1}},
}};

}  // namespace qm::kit
