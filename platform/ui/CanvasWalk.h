// The one walk over the scene's canvases, shared by the pointer events and the compositor so that
// what is drawn on top is what is hit.
//
// From the engine's root objects down, skipping inactive and destroyed objects: each enabled canvas
// that is not under another canvas is a root canvas, with the enabled graphics below it in hierarchy
// order (an object's graphics, then its children's). Below a root, a disabled canvas hides its
// subtree and a canvas with overrideSorting sets the sorting order of its subtree. Canvas groups
// multiply their alpha (ignoreParentGroups starts afresh) and say whether raycasts are blocked; an
// enabled mask clips the objects below it, and its own graphic is hidden when it does not show it.
#pragma once
#include <functional>
#include <vector>

namespace eng {

class Canvas;
class Engine;
class Graphic;
class Mask;
class Object;

struct CanvasGraphic {
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int drawOrder = 0;               // over all canvases: a higher one is drawn later, over lower ones
    float alpha = 1.f;               // the canvas groups', those above the root canvas included
    bool blocksRaycasts = true;      // the canvas groups' from the root canvas down
    bool hiddenMaskGraphic = false;  // the graphic of a mask that does not show it: hit, not drawn
    std::vector<const Mask*> masks;  // the masks above it, outermost first
};

struct WalkedCanvas {
    Canvas* canvas = nullptr;
    std::vector<CanvasGraphic> graphics;
};

class CanvasWalk {
public:
    // The root canvases in walk order. `outside` is called for every live active object that is not
    // in a canvas (the compositor takes the meshes there).
    static std::vector<WalkedCanvas> Walk(const Engine& engine, const std::function<void(Object*)>& outside = {});
};

}  // namespace eng
