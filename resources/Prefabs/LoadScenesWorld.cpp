// "Prefabs/LoadScenesWorld": the scene list inside the view, as the world menu opens it under its panel
// parent. A title, a close button, and the content with one world-space button per scene, named by the
// scene's short name; a click asks the list to load that scene.
//
// The content lays the tiles out in rows of four. In the 3D scenes each tile is turned a little about
// the vertical axis toward the middle, so the rows wrap round the viewer; the flat scene has the grid
// lay them out square to the view (LoadScenesWorld_Content). The content carries a box behind the
// tiles: a click between tiles still meets the list, so it neither closes the menu nor falls through.
#include <string>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "resources/Prefabs/SceneTiles.h"
#include "shell/LoadScenes.h"
#include "shell/LoadScenesWorld_Content.h"
#include "vrview/VRBoxButtonsU.h"
#include "vrview/VRBoxButtonsUSendTransform.h"

namespace qm {
namespace {

using eng::Object;
using eng::Vector2;

constexpr int kColumns = 4;
const Vector2 kTile{200, 150};
const Vector2 kSpacing{20, 20};
constexpr float kTurnPerColumn = 10;  // degrees about y, outer columns turned most

Object* BuildLoadScenesWorld() {
    const int n = static_cast<int>(kit::kSceneTiles.size());
    const int rows = (n + kColumns - 1) / kColumns;
    const Vector2 contentSize{kColumns * kTile.x + (kColumns - 1) * kSpacing.x, rows * kTile.y + (rows - 1) * kSpacing.y};

    const Style& s = Style::Get();
    Object* root = kit::Element("LoadScenesWorld", nullptr, {0, 0}, contentSize + Vector2{80, 200});
    kit::Fill(root, s.worldBar, false);
    auto* list = root->AddComponent<LoadScenes>();
    list->isWorld = true;
    kit::Label("Title", root, "选择场景", {0, contentSize.y / 2 + 55}, {500, 60}, s.fontBody);

    Object* close = kit::WorldButton<VRBoxButtonsU>("Close", root, {contentSize.x / 2 - 60, contentSize.y / 2 + 55},
                                                    {120, 60}, root, "OnClose", "关闭")
                        ->gameObject();

    Object* content = kit::Element("Content", root, {0, -30}, contentSize);
    content->AddComponent<eng::BoxCollider>()->size = {contentSize.x, contentSize.y, 1};
    content->GetComponent<eng::BoxCollider>()->center = {0, 0, s.worldButtonDepth};  // behind the tiles
    auto* grid = content->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = kTile;
    grid->spacing = kSpacing;
    grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = kColumns;
    grid->SetEnabled(false);  // only the flat scene uses it
    content->AddComponent<LoadScenesWorld_Content>()->CloseG = close;

    for (int i = 0; i < n; ++i) {
        const int col = i % kColumns, row = i / kColumns;
        const Vector2 pos{-contentSize.x / 2 + kTile.x / 2 + col * (kTile.x + kSpacing.x),
                          contentSize.y / 2 - kTile.y / 2 - row * (kTile.y + kSpacing.y)};
        // A click sends the tile's own transform: its name is the scene's.
        Object* o = kit::WorldButton<VRBoxButtonsUSendTransform>(kit::kSceneTiles[i].scene, content, pos, kTile, root, "OnLoadScenes",
                                                                 kit::kSceneTiles[i].caption, s.fontWorldTitle)
                        ->gameObject();
        o->transform()->SetLocalEulerAngles({0, (col - (kColumns - 1) / 2.f) * kTurnPerColumn, 0});
    }
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/LoadScenesWorld", &BuildLoadScenesWorld);
}  // namespace qm
