/*
 * Draws the scene's meshes and UI graphics into images through a rasteriser's draw list. One walk
 * of the scene yields a FrameContent, which sorts the graphics into world canvases, canvases of a
 * camera and the overlay. Prim turns a graphic into textured quads, the Add functions place them
 * and append them to the shared list, and Run executes the list and empties it. Cameras arrive
 * through a callback set on the render service; layout has to run before them and the overlay
 * after them. A frame counter decides how long the walk and the text images are kept.
 */
#include "platform/render/Compositor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderService.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayout.h"

namespace eng {

using raster::ClipVertex;
using raster::DrawList;
using raster::DrawState;
using raster::RadialFill;
using raster::Sampler;
using raster::ScreenVertex;

namespace {

// ---- What a frame draws, chosen and ordered once ----

// A graphic to draw, with its canvas's reference pixels per unit.
struct UiItem {
    const CanvasGraphic* graphic = nullptr;
    float referencePixelsPerUnit = 100.f;
};

// The cast to unsigned makes the shift well defined for -1 (all layers), and the range check
// avoids a shift by 32 or more. Mask 5, binary 101, shows layers 0 and 2.
bool InMask(int cullingMask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u);
}

// In sorting order, then hierarchy order (as the pointer events rank them).
void SortItems(std::vector<UiItem>& items) {
    // Stable, so graphics equal in both keys stay in the order they were collected.
    std::stable_sort(items.begin(), items.end(), [](const UiItem& a, const UiItem& b) {
        if (a.graphic->sortingOrder != b.graphic->sortingOrder) return a.graphic->sortingOrder < b.graphic->sortingOrder;
        return a.graphic->drawOrder < b.graphic->drawOrder;
    });
}

// ---- Graphics as textured quads ----

struct UiQuad {
    Rect local;  // in the graphic's local space (or target pixels for a screen-placed quad)
    Rect uv;     // texture coordinates across `local`
    Rect st;     // `local` as a part of the graphic's whole rect (0..1)
};

// One graphic made ready for the draw list: its quads share a single state. The sampler, shader
// and material are borrowed pointers, so what they point at must last until Run has executed the
// list.
struct UiPrim {
    Sampler sampler;
    Color tint = Color::white();
    // Stays null for built-in and unusable shaders, which are drawn as texture times tint.
    const Shader* shader = nullptr;
    const Material* material = nullptr;
    RadialFill radial;
    std::vector<UiQuad> quads;
    bool screenPlaced = false;  // quads already in target pixels (pixel-exact text)
};

// Looks the three plain shaders up once and compares objects. Null means the shader is a custom
// one (or unknown) and cannot be replaced by texture times tint.
const Shader* BuiltIn(const std::string& name) {
    static const Shader* unlit = Shaders::Get("Unlit/Texture");
    static const Shader* ui = Shaders::Get("UI/Default");
    static const Shader* copy = Shaders::Get("Hidden/BlitCopy");
    const Shader* s = Shaders::Get(name);
    return (s && (s == unlit || s == ui || s == copy)) ? s : nullptr;
}

// Example: fractions 0.25 to 0.75 in x of a rect at x = 10 with width 20 give x = 15 and width 10.
Rect SubRect(const Rect& r, float x0, float y0, float x1, float y1) {  // fractions of r
    return {r.x + r.width * x0, r.y + r.height * y0, r.width * (x1 - x0), r.height * (y1 - y0)};
}

// A quad over `local` showing `uv`, as the part `local` is of `whole`.
UiQuad MakeQuad(const Rect& local, const Rect& uv, const Rect& whole) {
    // A side of length zero divides by 1, so st stays finite.
    float w = whole.width != 0 ? whole.width : 1.f, h = whole.height != 0 ? whole.height : 1.f;
    Rect st((local.x - whole.x) / w, (local.y - whole.y) / h, local.width / w, local.height / h);
    return {local, uv, st};
}

// Cuts a quad to `clip` (same space), keeping its uv and st in step.
bool ClipQuad(UiQuad& q, const Rect& clip) {
    // Example in x: a quad from 0 to 10 with uv 0 to 1, clipped to 5 to 20, becomes 5 to 10 with
    // uv 0.5 to 1. When no area is left the function returns false before it has changed the quad.
    float x0 = std::max(q.local.xMin(), clip.xMin()), x1 = std::min(q.local.xMax(), clip.xMax());
    float y0 = std::max(q.local.yMin(), clip.yMin()), y1 = std::min(q.local.yMax(), clip.yMax());
    if (x1 <= x0 || y1 <= y0) return false;
    if (q.local.width <= 0 || q.local.height <= 0) return false;
    float f0 = (x0 - q.local.x) / q.local.width, f1 = (x1 - q.local.x) / q.local.width;
    float g0 = (y0 - q.local.y) / q.local.height, g1 = (y1 - q.local.y) / q.local.height;
    q.uv = SubRect(q.uv, f0, g0, f1, g1);
    q.st = SubRect(q.st, f0, g0, f1, g1);
    q.local = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}

// Maps materials to draw settings and remembers which shader names it has already reported, so a
// bad shader logs once and not at each draw.
class Shading {
public:
    // Resolves a material into the prim's shader and tint; false when the graphic draws nothing.
    void Apply(const Material* m, UiPrim& p) {
        // Without a material the prim keeps the graphic's own colour and the plain path.
        if (!m) return;
        const Shader* s = m->shader();
        if (!s || !s->isSupported()) {
            Warn(m->shaderName(), s ? "is not supported" : "is not registered");
            return;  // drawn as the default UI material
        }
        p.sampler.scale = m->mainTextureScale();
        p.sampler.offset = m->mainTextureOffset();
        // These shaders come down to texture times colour, so the tint carries the material's
        // colour and no shader function has to run per pixel. The blit shader ignores the
        // material's colour.
        if (BuiltIn(s->name())) {
            if (s->name() != "Hidden/BlitCopy") p.tint = p.tint * m->color();
            return;
        }
        // A custom shader gets the material itself and can read its properties, as the chroma key
        // shader does with "_Color". The material's colour is therefore not multiplied into the
        // tint here.
        p.shader = s;
        p.material = m;
    }
    void Warn(const std::string& shader, const char* why) {
        if (warned_.insert(shader).second)
            Log::Warning("Compositor: shader '" + shader + "' " + why + "; drawn as a plain texture");
    }
    void Failed(const std::string& shader, const std::string& what) {
        if (failed_.insert(shader).second) Log::Error("Compositor: shader '" + shader + "' failed: " + what);
    }

private:
    // Two sets, so a shader that was warned about can still report a failure later.
    std::set<std::string> warned_, failed_;
};

void SetTexture(Sampler& s, const Texture* t) {
    // Leaves the sampler as it was, so a caller may set a fallback texture first and call again.
    if (!t || !t->IsAlive()) return;
    s.texture = t;
    s.image = &t->image();
    s.filter = t->filterMode();
    s.wrapU = s.wrapV = t->wrapMode();
}

// The rect shrunk to the sprite's aspect, around the pivot.
Rect PreserveAspect(const Rect& r, const Vector2& pivot, float spriteW, float spriteH) {
    if (spriteW <= 0 || spriteH <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = spriteW / spriteH;
    Rect out = r;
    // A square sprite in a 200 by 100 rect: 2 > 1, so the width becomes 100, and a pivot of 0.5
    // moves x by 50. The free space is shared out by the pivot, so a pivot of 0 keeps the left
    // edge in place.
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * pivot.y;
    }
    return out;
}

// Cases that build their own quads return; those that cannot apply leave the switch with break and
// end as the single stretched quad at the bottom.
void ImageQuads(const UiImage& img, const Rect& rect, const Vector2& pivot, float refPpu, UiPrim& p) {
    const Sprite* sprite = img.sprite.get();
    Texture2D* tex = sprite ? sprite->texture() : nullptr;
    Rect uv(0, 0, 1, 1);
    if (tex) {
        SetTexture(p.sampler, tex);
        uv = sprite->uvRect();
    }
    float spriteW = tex ? sprite->rect().width : 0.f, spriteH = tex ? sprite->rect().height : 0.f;
    // Sprite pixels per canvas unit.
    float unit = tex ? sprite->pixelsPerUnit() / (refPpu > 0 ? refPpu : 100.f) : 1.f;
    // Keeps the divisions by unit below away from zero and negative sizes.
    if (unit <= 0) unit = 1.f;

    switch (img.type) {
        case UiImage::Type::Sliced: {
            Vector4 b = tex ? sprite->border() : Vector4::zero();
            if (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0) break;  // nothing to slice: simple
            // A border above zero implies a texture, so tex can be used from here on. With 200
            // sprite pixels per unit against 100 reference pixels, unit is 2 and a border of 20
            // pixels covers 10 canvas units.
            float l = b.x / unit, bo = b.y / unit, r = b.z / unit, t = b.w / unit;
            // Borders wider than the rect shrink together.
            float sx = (l + r) > rect.width && l + r > 0 ? rect.width / (l + r) : 1.f;
            // Same rule as for the width. Borders of 30 and 30 on a side of 40 are scaled by 2/3
            // to 20 each; the middle strip then has no size and is skipped below.
            float sy = (bo + t) > rect.height && bo + t > 0 ? rect.height / (bo + t) : 1.f;
            l *= sx, r *= sx, bo *= sy, t *= sy;
            float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - r, rect.xMax()};
            float ys[4] = {rect.yMin(), rect.yMin() + bo, rect.yMax() - t, rect.yMax()};
            // Texture cuts use the border in sprite pixels, not the shrunk one, so a squeezed
            // corner still shows its whole piece of the sprite.
            float us[4] = {uv.xMin(), uv.xMin() + b.x / tex->width(), uv.xMax() - b.z / tex->width(), uv.xMax()};
            float vs[4] = {uv.yMin(), uv.yMin() + b.y / tex->height(), uv.yMax() - b.w / tex->height(), uv.yMax()};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    Rect local = Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
                    if (local.width <= 0 || local.height <= 0) continue;
                    p.quads.push_back(MakeQuad(local, Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), rect));
                }
            return;
        }
        case UiImage::Type::Tiled: {
            if (!tex || spriteW <= 0 || spriteH <= 0) break;
            float tw = spriteW / unit, th = spriteH / unit;
            constexpr int kMaxTiles = 4096;
            // The count is estimated before the loops, so tiny tiles on a large rect cannot flood
            // the draw list; above the limit the sprite is stretched once instead.
            if (tw <= 0 || th <= 0 || (rect.width / tw) * (rect.height / th) > kMaxTiles) break;
            // The tolerance keeps rounding from adding a sliver of a tile at the far edge. A side
            // of 100 with tiles of 30 starts tiles at 0, 30, 60 and 90, and ClipQuad cuts the last
            // to 10, texture included.
            for (float y = rect.yMin(); y < rect.yMax() - 1e-4f; y += th)
                for (float x = rect.xMin(); x < rect.xMax() - 1e-4f; x += tw) {
                    UiQuad q = MakeQuad(Rect(x, y, tw, th), uv, rect);
                    if (ClipQuad(q, rect)) p.quads.push_back(q);
                }
            return;
        }
        case UiImage::Type::Filled: {
            Rect r = img.preserveAspect && tex ? PreserveAspect(rect, pivot, spriteW, spriteH) : rect;
            float a = img.fillAmount();
            // With no quads added, Prim reports that there is nothing to draw.
            if (a <= 0) return;
            UiQuad q = MakeQuad(r, uv, r);
            bool fromEnd = img.fillOrigin == 1;
            switch (img.fillMethod) {
                case UiImage::FillMethod::Horizontal:
                    // ClipQuad trims the texture along with the shape, so the bar uncovers the
                    // image instead of squeezing it.
                    ClipQuad(q, fromEnd ? SubRect(r, 1 - a, 0, 1, 1) : SubRect(r, 0, 0, a, 1));
                    break;
                case UiImage::FillMethod::Vertical:
                    ClipQuad(q, fromEnd ? SubRect(r, 0, 1 - a, 1, 1) : SubRect(r, 0, 0, 1, a));
                    break;
                // Radial fills keep the whole quad and pass a centre, a start angle and a signed
                // sweep to the rasteriser. Angles are in radians in the quad's 0..1 space, 0 to
                // the right and pi / 2 up; a negative sweep runs clockwise.
                default: {
                    const float pi = Mathf::PI;
                    // Brings any origin into 0..3, negative ones too: -1 becomes 3.
                    int o = ((img.fillOrigin % 4) + 4) % 4;
                    bool cw = img.fillClockwise;
                    RadialFill& rf = p.radial;
                    // A full image needs no angle test.
                    rf.on = a < 1.f;
                    if (img.fillMethod == UiImage::FillMethod::Radial360) {
                        const float starts[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
                        rf.centre = {0.5f, 0.5f};
                        rf.start = starts[o];
                        // Origin 2 (top), clockwise, amount 0.25: it starts at pi / 2 and sweeps
                        // -pi / 2, which shows the upper right quarter.
                        rf.sweep = (cw ? -1.f : 1.f) * a * 2 * pi;
                    } else if (img.fillMethod == UiImage::FillMethod::Radial180) {
                        // Centres lie on the middle of the bottom, left, top and right edge, so
                        // origins 1 and 3 are swapped compared with the full circle above. From
                        // the bottom, clockwise starts at pi (left) and passes over the top to the
                        // right.
                        const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
                        const float cwStart[4] = {pi, pi / 2, 0, -pi / 2}, ccwStart[4] = {0, -pi / 2, pi, pi / 2};
                        rf.centre = centres[o];
                        rf.start = cw ? cwStart[o] : ccwStart[o];
                        rf.sweep = (cw ? -1.f : 1.f) * a * pi;
                    } else {
                        // The remaining method turns a quarter circle about a corner: bottom left,
                        // top left, top right, bottom right. The start angle lies along one edge
                        // of the rect and a full sweep ends at the other.
                        const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                        const float cwStart[4] = {pi / 2, 0, -pi / 2, pi}, ccwStart[4] = {0, -pi / 2, pi, pi / 2};
                        rf.centre = centres[o];
                        rf.start = cw ? cwStart[o] : ccwStart[o];
                        rf.sweep = (cw ? -1.f : 1.f) * a * pi / 2;
                    }
                }
            }
            p.quads.push_back(q);
            return;
        }
        case UiImage::Type::Simple: break;
    }
    Rect r = img.preserveAspect && tex ? PreserveAspect(rect, pivot, spriteW, spriteH) : rect;
    p.quads.push_back(MakeQuad(r, uv, r));
}

// ---- Text images, kept while their text stays the same ----

struct TextEntry {
    std::string key;
    TextImage image;
    // The frame the image was last asked for; 0 marks an entry that has just been created and
    // holds no image yet.
    std::int64_t used = 0;
};

// Two calls with equal keys share one image, so a new setting that changes the look of a text has
// to be added here, or a stale image stays on screen. The text and the font name are appended
// outside the fixed buffer, since their length has no bound.
std::string TextKey(const Text& t, const TextSettings& s, float w, float h, Vector2 origin) {
    Color32 c(s.color);
    char buf[256];
    std::snprintf(buf, sizeof buf, "|%d|%d|%u,%u,%u,%u|%d|%d%d%d|%g|%g|%g|%g|%g|%g|", s.fontSize,
                  static_cast<int>(s.fontStyle), c.r, c.g, c.b, c.a, static_cast<int>(s.alignment), s.richText,
                  s.wrap, s.truncate, s.lineSpacing, s.pixelsPerUnit, w, h, origin.x, origin.y);
    return t.text + buf + s.font;
}

}  // namespace

// ---- The compositor ----

// Everything the cameras and the overlay draw in one frame, from one walk of the scene.
struct Compositor::FrameContent {
    struct WorldCanvas {
        Canvas* root = nullptr;
        std::vector<UiItem> items;  // in drawing order
    };
    std::vector<WalkedCanvas> walked;  // owns the graphics the lists point at
    std::vector<MeshRenderer*> meshes;
    std::vector<WorldCanvas> world;  // in walk order; each camera orders them by distance
    std::vector<std::pair<Camera*, std::vector<UiItem>>> cameraCanvases;  // per camera, in drawing order
    std::vector<UiItem> overlay;                                           // in drawing order

    static FrameContent Collect(const Engine& engine) {
        FrameContent f;
        // The callback collects the meshes during the same walk that finds the canvases, so the
        // scene is traversed once.
        f.walked = CanvasWalk::Walk(engine, [&f](Object* o) {
            for (MeshRenderer* r : o->GetComponents<MeshRenderer>())
                if (r->enabled()) f.meshes.push_back(r);
        });
        for (const WalkedCanvas& w : f.walked) {
            Canvas* c = w.canvas;
            float ppu = 100.f;
            if (CanvasScaler* s = c->gameObject()->GetComponent<CanvasScaler>(); s && s->enabled() && s->referencePixelsPerUnit > 0)
                ppu = s->referencePixelsPerUnit;
            std::vector<UiItem> items;
            for (const CanvasGraphic& g : w.graphics)
                if (!g.hiddenMaskGraphic) items.push_back({&g, ppu});
            if (c->renderMode() == Canvas::RenderMode::WorldSpace) {
                // Sorted within its canvas only: a world canvas is drawn as a whole, and its place
                // among the others depends on the camera.
                SortItems(items);
                f.world.push_back({c, std::move(items)});
                continue;
            }
            Camera* cam = c->renderMode() == Canvas::RenderMode::ScreenSpaceCamera ? c->worldCamera.live() : nullptr;
            // Without its camera a camera canvas is drawn as an overlay.
            std::vector<UiItem>* into = &f.overlay;
            // A canvas whose camera is not active would not be drawn by it, so it goes to the
            // overlay as well.
            if (cam && cam->isActiveAndEnabled()) {
                auto it = std::find_if(f.cameraCanvases.begin(), f.cameraCanvases.end(),
                                       [cam](const auto& e) { return e.first == cam; });
                if (it == f.cameraCanvases.end()) it = f.cameraCanvases.insert(it, {cam, {}});
                into = &it->second;
            }
            into->insert(into->end(), items.begin(), items.end());
        }
        // Canvases with the same destination were appended one after another. Sorting the joined
        // list lets the sorting order mix graphics of different canvases.
        SortItems(f.overlay);
        for (auto& [cam, items] : f.cameraCanvases) SortItems(items);
        // The items point into the graphics vectors held by walked. Returning by move keeps those
        // buffers and so the pointers; a copy of FrameContent would still point into the old one.
        return f;
    }
};


// What outlives a single draw: the text and walk caches, and the draw list and depth buffer, which
// are reused to spare allocations. The list is filled and emptied within one draw, so it is empty
// between cameras.
struct Compositor::Impl {
    Shading shading;
    std::unordered_map<std::uint64_t, TextEntry> texts;
    std::int64_t frame = 0;
    DrawList list;
    raster::DepthBuffer depth;
    std::unique_ptr<FrameContent> content;  // the last walk, with the frame and render pass it was made in
    std::int64_t contentFrame = -1;
    std::uint64_t contentPass = 0;
    // True when the kept walk was made by a draw outside a pass; see Content for when it may be
    // used again.
    bool contentOutsidePass = false;

    // A 2D placement: local -> target pixels for screen-space drawing.
    struct Flat {
        // Left at 1 for the overlay, which is drawn on the screen image itself.
        float sx = 1, sy = 1;  // screen pixels -> target pixels
        PixelRect clip;
    };

    // Each Text has one entry, found by its instance id. The returned pointer survives the adding
    // of other texts, because unordered_map does not move its elements, but a later call for the
    // same Text with another key replaces the image in place. Run the list before that happens.
    const TextImage* TextImageFor(Text& t, const TextSettings& s, float w, float h, Vector2 origin, Stats& stats) {
        TextEntry& e = texts[t.InstanceId()];
        std::string key = TextKey(t, s, w, h, origin);
        if (e.key != key || e.used == 0) {
            e.key = std::move(key);
            e.image = RenderText(TextLayout::Build(t.text, s, w, h, origin), s);
            ++stats.textImages;
        }
        e.used = frame;
        return &e.image;
    }

    void EvictTexts() {
        // Keeps what was used in this frame or the one before: in frame 10 an entry last used in 9
        // stays and one from 8 goes.
        for (auto it = texts.begin(); it != texts.end();)
            it = it->second.used < frame - 1 ? texts.erase(it) : std::next(it);
    }

    // The item as textured quads. `toTarget` maps the graphic's local space to target pixels when
    // the drawing is flat (null for world space, where texts are rasterised at one pixel per unit).
    bool Prim(const CanvasGraphic& item, float refPpu, const Matrix4x4* toTarget, UiPrim& p, Stats& stats) {
        Graphic* g = item.graphic;
        RectTransform* rt = g->rectTransform();
        if (!rt) return false;
        Rect rect = rt->rect();
        // Written negated so that a NaN size is refused as well.
        if (!(rect.width > 0) || !(rect.height > 0)) return false;
        p.tint = g->color;
        p.tint.a *= item.alpha;

        if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->text.empty() || item.alpha <= 0) return false;
            TextSettings s = TextSettings::Of(*text);
            // The text's colour is part of the settings the image is rendered from, so the tint
            // carries only the item's alpha; tinting with the graphic's colour too would apply it
            // twice.
            p.tint = Color(1, 1, 1, item.alpha);
            p.sampler.filter = FilterMode::Bilinear;
            const Matrix4x4* m = toTarget;
            // True when the map only scales and moves: no rotation, skew or mirroring. Only then
            // do image pixels and target pixels line up.
            bool aligned = m && (*m)(0, 1) == 0 && (*m)(1, 0) == 0 && (*m)(0, 0) > 0 && (*m)(1, 1) > 0;
            if (aligned) {
                // Drawn pixel for pixel: glyphs at the target's resolution, snapped to its pixels.
                float ppx = (*m)(0, 0), ppy = (*m)(1, 1);
                s.pixelsPerUnit = ppy;
                Vector3 corner = m->MultiplyPoint3x4(Vector3(rect.x, rect.y, 0));
                // The whole pixels place the quad and the fraction goes into the layout: a corner
                // at 10.3 gives base 10 and origin 0.3. A text moved by whole pixels thus keeps
                // its origin and can reuse its image.
                Vector2 base(std::floor(corner.x), std::floor(corner.y));
                Vector2 origin(corner.x - base.x, corner.y - base.y);
                const TextImage* ti = TextImageFor(*text, s, rect.width * ppx, rect.height * ppy, origin, stats);
                if (ti->empty()) return false;
                p.sampler.image = &ti->image;
                // One image pixel covers one target pixel, so filtering could only blur the
                // glyphs.
                p.sampler.filter = FilterMode::Point;
                p.screenPlaced = true;
                Rect placed(base.x + ti->x, base.y + ti->y, static_cast<float>(ti->image.width()),
                            static_cast<float>(ti->image.height()));
                p.quads.push_back({placed, Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)});
                // Texts return before shading.Apply, here and below, so a material on a Text has
                // no effect on how it is drawn.
                return true;
            }
            float ppu = 1.f;
            if (m) {  // rotated or mirrored on a flat target: its scale along x
                // The length of the transformed x axis, which rotation does not change: scale 2
                // turned by 90 degrees gives the axis (0, 2) and so 2.
                ppu = std::sqrt((*m)(0, 0) * (*m)(0, 0) + (*m)(1, 0) * (*m)(1, 0));
                if (!(ppu > 0) || !std::isfinite(ppu)) ppu = 1.f;
            }
            s.pixelsPerUnit = ppu;
            const TextImage* ti = TextImageFor(*text, s, rect.width * ppu, rect.height * ppu, {}, stats);
            if (ti->empty()) return false;
            p.sampler.image = &ti->image;
            // The image was made at ppu pixels per unit, so its offset and size are divided by ppu
            // to get back to local units.
            Rect local(rect.x + ti->x / ppu, rect.y + ti->y / ppu, ti->image.width() / ppu, ti->image.height() / ppu);
            p.quads.push_back(MakeQuad(local, Rect(0, 0, 1, 1), rect));
            return true;
        }

        if (p.tint.a <= 0) return false;
        if (auto* raw = dynamic_cast<RawImage*>(g)) {
            const Texture* t = raw->texture.live();
            // A raw image without a live texture of its own shows the material's. With neither, it
            // is drawn as plain colour only if drawnWithoutTexture allows it.
            if (!t && g->material) t = g->material->mainTexture();
            if (!t && !raw->drawnWithoutTexture) return false;
            SetTexture(p.sampler, t);
            p.quads.push_back(MakeQuad(rect, raw->uvRect, rect));
        } else if (auto* img = dynamic_cast<UiImage*>(g)) {
            // Set before ImageQuads, which replaces it only when the sprite has a texture.
            if (!img->sprite && g->material) SetTexture(p.sampler, g->material->mainTexture());
            ImageQuads(*img, rect, rt->pivot(), refPpu, p);
        } else {
            p.quads.push_back(MakeQuad(rect, Rect(0, 0, 1, 1), rect));  // another graphic: its colour
        }
        shading.Apply(g->material.get(), p);
        return !p.quads.empty();
    }

    int AddState(const UiPrim& p, const PixelRect& clip, const PixelRect& area, bool depthTest) {
        DrawState st;
        st.sampler = p.sampler;
        st.tint = p.tint;
        st.shader = p.shader;
        st.material = p.material;
        st.radial = p.radial;
        st.clip = clip;
        st.area = area;
        st.depthTest = depthTest;
        // Graphics do not write depth, so they cannot hide one another by distance; the order in
        // the list decides, which keeps coplanar graphics of a canvas from fighting.
        st.depthWrite = false;
        return list.AddState(st);
    }

    // Screen-space graphics (overlay or camera canvas) onto a flat target.
    void AddFlatItems(const std::vector<UiItem>& items, const Flat& flat, const PixelRect& area, Stats& stats) {
        // The transforms of screen-space graphics are in screen pixels; this scales them to the
        // target's.
        Matrix4x4 map = Matrix4x4::Scale(Vector3(flat.sx, flat.sy, 1));
        for (const UiItem& placed : items) {
            const CanvasGraphic& item = *placed.graphic;
            // The items come from a walk that may be older than this draw, so a graphic can have
            // been destroyed since.
            if (!item.graphic->IsAlive()) continue;
            RectTransform* rt = item.graphic->rectTransform();
            if (!rt) continue;
            Matrix4x4 toTarget = map * rt->localToWorldMatrix();
            UiPrim p;
            if (!Prim(item, placed.referencePixelsPerUnit, &toTarget, p, stats)) continue;
            PixelRect clip = flat.clip;
            // Nested masks intersect, each as a rectangle in target pixels, so the clip can only
            // get smaller.
            for (const Mask* mask : item.masks) {
                RectTransform* m = mask->rectTransform();
                if (!m) continue;
                Rect r = m->WorldRect();
                clip = clip.Intersect(PixelRect::FromRect(
                    Rect::MinMaxRect(r.xMin() * flat.sx, r.yMin() * flat.sy, r.xMax() * flat.sx, r.yMax() * flat.sy)));
            }
            if (clip.empty()) continue;
            int state = AddState(p, clip, area, false);
            ++stats.graphics;
            for (const UiQuad& q : p.quads) {
                Vector3 c[4] = {{q.local.xMin(), q.local.yMin(), 0},
                                {q.local.xMin(), q.local.yMax(), 0},
                                {q.local.xMax(), q.local.yMax(), 0},
                                {q.local.xMax(), q.local.yMin(), 0}};
                Vector2 uv[4] = {{q.uv.xMin(), q.uv.yMin()}, {q.uv.xMin(), q.uv.yMax()}, {q.uv.xMax(), q.uv.yMax()},
                                 {q.uv.xMax(), q.uv.yMin()}};
                Vector2 st[4] = {{q.st.xMin(), q.st.yMin()}, {q.st.xMin(), q.st.yMax()}, {q.st.xMax(), q.st.yMax()},
                                 {q.st.xMax(), q.st.yMin()}};
                ScreenVertex v[4];
                for (int k = 0; k < 4; ++k) {
                    // Pixel-exact text was already placed by Prim; mapping it again would move and
                    // scale it twice.
                    Vector3 s = p.screenPlaced ? c[k] : toTarget.MultiplyPoint3x4(c[k]);
                    v[k].x = s.x;
                    v[k].y = s.y;
                    v[k].uv = uv[k];
                    v[k].st = st[k];
                }
                list.AddQuad(state, v[0], v[1], v[2], v[3]);
            }
        }
    }

    // World-space graphics, depth-tested against what is already drawn.
    void AddWorldItem(const CanvasGraphic& item, float refPpu, const Matrix4x4& viewProj, const raster::Viewport& vp,
                      const PixelRect& clip, Stats& stats) {
        if (!item.graphic->IsAlive()) return;
        RectTransform* rt = item.graphic->rectTransform();
        if (!rt) return;
        UiPrim p;
        // The null map makes Prim return quads in the graphic's local space, which the projection
        // below needs.
        if (!Prim(item, refPpu, nullptr, p, stats)) return;
        Matrix4x4 toWorld = rt->localToWorldMatrix();
        Matrix4x4 toLocal = rt->worldToLocalMatrix();
        // Masks clip in the graphic's own plane.
        std::vector<Rect> maskRects;
        for (const Mask* mask : item.masks) {
            RectTransform* m = mask->rectTransform();
            if (!m) continue;
            // Starts as an inverted box, so the first corner sets each side. The result is the
            // bounding box of the mask in the graphic's plane; a mask turned against the graphic
            // clips by that box.
            float inf = Mathf::Infinity;
            float x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
            for (const Vector3& w : m->GetWorldCorners()) {
                Vector3 l = toLocal.MultiplyPoint3x4(w);
                x0 = std::min(x0, l.x), y0 = std::min(y0, l.y), x1 = std::max(x1, l.x), y1 = std::max(y1, l.y);
            }
            maskRects.push_back(Rect::MinMaxRect(x0, y0, x1, y1));
        }
        Matrix4x4 mvp = viewProj * toWorld;
        int state = -1;
        // Taken by value because ClipQuad cuts it in place.
        for (UiQuad q : p.quads) {
            bool visible = true;
            for (const Rect& m : maskRects) visible = visible && ClipQuad(q, m);
            if (!visible) continue;
            // The state is added with the first quad that survives the masks, so a fully masked
            // graphic adds no state and is not counted.
            if (state < 0) {
                state = AddState(p, clip, clip, true);
                ++stats.graphics;
            }
            const Vector3 c[4] = {{q.local.xMin(), q.local.yMin(), 0},
                                  {q.local.xMin(), q.local.yMax(), 0},
                                  {q.local.xMax(), q.local.yMax(), 0},
                                  {q.local.xMax(), q.local.yMin(), 0}};
            const Vector2 uv[4] = {{q.uv.xMin(), q.uv.yMin()}, {q.uv.xMin(), q.uv.yMax()}, {q.uv.xMax(), q.uv.yMax()},
                                   {q.uv.xMax(), q.uv.yMin()}};
            const Vector2 st[4] = {{q.st.xMin(), q.st.yMin()}, {q.st.xMin(), q.st.yMax()}, {q.st.xMax(), q.st.yMax()},
                                   {q.st.xMax(), q.st.yMin()}};
            ClipVertex v[4];
            for (int k = 0; k < 4; ++k) {
                v[k].position = mvp * Vector4(c[k], 1.f);
                v[k].uv = uv[k];
                v[k].st = st[k];
            }
            // The two triangles share the diagonal from corner 0 to corner 2 and run the same way
            // round.
            list.AddClipTriangle(state, v[0], v[1], v[2], vp);
            list.AddClipTriangle(state, v[0], v[2], v[3], vp);
        }
    }

    void AddMesh(MeshRenderer& r, const Matrix4x4& viewProj, const raster::Viewport& vp, const PixelRect& clip) {
        const std::shared_ptr<Material>& mat = r.sharedMaterial();
        if (!mat) return;
        MeshFilter* f = r.gameObject()->GetComponent<MeshFilter>();
        Mesh* mesh = f && f->enabled() ? f->sharedMesh.live() : nullptr;
        if (!mesh || mesh->triangles.size() < 3) return;
        const int n = mesh->vertexCount();
        // Texture coordinates count only when there is one per vertex; otherwise the mesh samples
        // at (0, 0), and the loop below cannot read past the end of uv.
        const bool hasUv = mesh->uv.size() == mesh->vertices.size();

        DrawState st;
        st.clip = clip;
        st.area = clip;
        st.depthTest = true;
        st.depthWrite = true;
        SetTexture(st.sampler, mat->mainTexture());
        st.sampler.scale = mat->mainTextureScale();
        st.sampler.offset = mat->mainTextureOffset();
        const Shader* s = mat->shader();
        // An unusable shader leaves st.shader null and the default tint, so the mesh still shows
        // with its texture.
        if (!s || !s->isSupported()) {
            shading.Warn(mat->shaderName(), s ? "is not supported" : "is not registered");
        } else if (BuiltIn(s->name())) {
            if (s->name() != "Hidden/BlitCopy") st.tint = mat->color();
        } else {
            st.shader = s;
            st.material = mat.get();
        }
        int state = list.AddState(st);

        Matrix4x4 mvp = viewProj * r.transform()->localToWorldMatrix();
        // Vertices are transformed once here and shared by the triangles that index them.
        std::vector<ClipVertex> cv(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            cv[i].position = mvp * Vector4(mesh->vertices[i], 1.f);
            cv[i].uv = hasUv ? mesh->uv[i] : Vector2(0, 0);
            // A mesh has no rect to be a part of, so its texture coordinates stand in for st.
            cv[i].st = cv[i].uv;
        }
        const std::vector<int>& t = mesh->triangles;
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            int a = t[i], b = t[i + 1], c = t[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // a bad index: skip that triangle
            list.AddClipTriangle(state, cv[a], cv[b], cv[c], vp);
        }
    }

    // Executes what was added and clears the list, so a draw starts with an empty one and no
    // borrowed texture or material pointer stays in it. A null depth buffer is passed for flat
    // drawing.
    void Run(Image& target, raster::DepthBuffer* depthBuffer, const PixelRect& bounds, Stats& stats) {
        stats.triangles += static_cast<int>(list.triangleCount());
        raster::Execute(list, target, depthBuffer, bounds, [this](const std::string& shader, const std::string& what) {
            shading.Failed(shader, what);
        });
        list.Clear();
    }
};

Compositor::Compositor(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    // The layout must run before the cameras draw, and the overlay after them: services run in the
    // order they were made, so make those first. If the cameras' service already exists the order is
    // out of our hands and the first camera of each frame lays the UI out itself.
    relayout_ = engine.FindService<RenderService>() != nullptr;
    engine.Service<UiLayout>();
    RenderService& render = engine.Service<RenderService>();
    // From here on the render service calls DrawCamera for the content of each camera it renders.
    render.DrawCameraContent = [this](Camera& c, Image& target, const PixelRect& rect) { DrawCamera(c, target, rect); };
    SyncScreenSize();
    InstallTextMeasurer(true);
}

Compositor::~Compositor() { InstallTextMeasurer(false); }

Compositor* Compositor::Install() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Service<Compositor>() : nullptr;
}

// Static because the worker pool is shared: a change applies to whatever else draws through it.
void Compositor::SetThreadCount(int n) { raster::Workers::Shared().SetThreads(n); }
int Compositor::threadCount() { return raster::Workers::Shared().threads(); }

// Passes the device's size on only when it differs, so an unchanged screen does not cause a resize
// on each call.
void Compositor::SyncScreenSize() {
    ScreenService* screen = engine_.FindService<ScreenService>();
    if (!screen) return;
    RenderService& render = engine_.Service<RenderService>();
    if (render.screenWidth() != screen->width() || render.screenHeight() != screen->height())
        render.SetScreenSize(screen->width(), screen->height());
}

void Compositor::OnPhase(FramePhase phase) {
    // The Input phase opens a frame: the flags and counters start afresh, and the new frame number
    // makes the last walk stale.
    if (phase == FramePhase::Input) {
        screenDrawn_ = false;
        laidOut_ = false;
        building_ = Stats();
        ++impl_->frame;
    }
    if (phase != FramePhase::Render) {
        SyncScreenSize();
        return;
    }
    Engine::Guard("Compositor overlay", nullptr, [&] { DrawOverlay(engine_.Service<RenderService>().ScreenImage()); });
    // Published only after the overlay, so a reader of stats_ sees a finished frame and not a
    // half-counted one.
    stats_ = building_;
    impl_->EvictTexts();
}

// Draws a whole frame at once, outside the engine's phases, in the same order: layout, cameras,
// overlay. Setting laidOut_ after the rebuild spares the first camera a second layout, and the
// raised frame number forces a new walk that sees the fresh layout.
Image& Compositor::RenderFrame() {
    SyncScreenSize();
    ++impl_->frame;
    building_ = Stats();
    if (UiLayout* layout = UiLayout::current()) layout->Rebuild();
    laidOut_ = true;
    screenDrawn_ = false;
    RenderService& render = engine_.Service<RenderService>();
    render.RenderAll();
    Engine::Guard("Compositor overlay", nullptr, [&] { DrawOverlay(render.ScreenImage()); });
    stats_ = building_;
    return render.ScreenImage();
}

const Compositor::FrameContent& Compositor::Content() {
    // One walk serves every camera of a pass of the render service and the overlay after it; a camera
    // rendered on its own (outside a pass) walks the scene as it is then.
    RenderService& render = engine_.Service<RenderService>();
    Impl& im = *impl_;
    const bool inPass = render.renderingAll();
    // The walk is kept only for the same frame and pass number. The overlay runs after the pass
    // with inPass false, yet reuses the pass's walk because contentOutsidePass is false. A walk
    // made outside a pass is not used for a second draw outside one, as the scene may have changed
    // in between.
    const bool fresh = im.content && im.contentFrame == im.frame && im.contentPass == render.passes();
    if (!fresh || (!inPass && im.contentOutsidePass)) {
        im.content = std::make_unique<FrameContent>(FrameContent::Collect(engine_));
        im.contentFrame = im.frame;
        im.contentPass = render.passes();
        im.contentOutsidePass = !inPass;
    }
    // Valid until a later call walks again, so do not hold the reference across another draw.
    return *im.content;
}

void Compositor::DrawCamera(Camera& camera, Image& target, const PixelRect& rect) {
    // Applies when the render service was there first and the cameras may run before the layout.
    // The flag set below limits this to the first camera of the frame.
    if (relayout_ && !laidOut_) {
        if (UiLayout* layout = engine_.FindService<UiLayout>()) layout->Rebuild();
    }
    laidOut_ = true;
    RenderService& render = engine_.Service<RenderService>();
    // Set before the empty-rectangle return, so even a camera that shows nothing keeps DrawOverlay
    // from blackening the screen.
    if (&target == &render.ScreenImage()) screenDrawn_ = true;
    if (rect.empty()) return;

    const FrameContent& content = Content();
    Impl& im = *impl_;
    Rect pr = camera.pixelRect();
    // The same rectangle the camera's point conversions use, so a drawn point lands where
    // WorldToScreenPoint puts it; rect only limits which pixels are touched.
    raster::Viewport vp{pr.x, pr.y, pr.width, pr.height};
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();

    // Meshes write depth; then world canvases, farthest canvas first, test against it.
    for (MeshRenderer* r : content.meshes)
        if (r->IsAlive() && InMask(camera.cullingMask, r->gameObject()->layer())) im.AddMesh(*r, viewProj, vp, rect);

    // Sorts pointers, because the content is shared by the cameras and each sees the canvases at
    // other distances.
    std::vector<const FrameContent::WorldCanvas*> world;
    for (const FrameContent::WorldCanvas& w : content.world) world.push_back(&w);
    Vector3 eye = camera.transform()->position();
    auto distance = [&](const FrameContent::WorldCanvas* w) { return (w->root->transform()->position() - eye).Magnitude(); };
    std::stable_sort(world.begin(), world.end(), [&](const FrameContent::WorldCanvas* a, const FrameContent::WorldCanvas* b) {
        // The canvas's sorting order goes before distance, so a near canvas with order 0 is drawn
        // before a far one with order 1.
        if (a->root->sortingOrder != b->root->sortingOrder) return a->root->sortingOrder < b->root->sortingOrder;
        return distance(a) > distance(b);
    });
    for (const FrameContent::WorldCanvas* w : world)
        for (const UiItem& it : w->items)
            if (InMask(camera.cullingMask, it.graphic->graphic->gameObject()->layer()))
                im.AddWorldItem(*it.graphic, it.referencePixelsPerUnit, viewProj, vp, rect, building_);
    if (!im.list.empty()) {
        // Depth starts afresh for each camera, so what an earlier camera drew cannot hide this
        // one's content.
        im.depth.Reset(rect);
        im.Run(target, &im.depth, rect, building_);
    }

    // Camera canvases of this camera cover its whole target.
    auto own = std::find_if(content.cameraCanvases.begin(), content.cameraCanvases.end(),
                            [&](const auto& e) { return e.first == &camera; });
    if (own == content.cameraCanvases.end()) return;
    std::vector<UiItem> flat;
    for (const UiItem& it : own->second)
        if (InMask(camera.cullingMask, it.graphic->graphic->gameObject()->layer())) flat.push_back(it);
    if (flat.empty()) return;
    Impl::Flat f;
    // A target 540 wide on a screen 1080 wide gives 0.5, so the canvas keeps its proportion of the
    // picture. The lower bound of 1 avoids a division by zero.
    f.sx = static_cast<float>(target.width()) / std::max(1, render.screenWidth());
    f.sy = static_cast<float>(target.height()) / std::max(1, render.screenHeight());
    f.clip = rect;
    im.AddFlatItems(flat, f, rect, building_);
    // Drawn without depth after the first Run, so these canvases lie on top of the camera's meshes
    // and world canvases.
    im.Run(target, nullptr, rect, building_);
}

void Compositor::DrawOverlay(Image& screen) {
    const FrameContent& content = Content();
    if (!screenDrawn_) screen.Fill(Color32(0, 0, 0, 255));  // no camera: the phone shows black
    if (content.overlay.empty()) return;
    Impl::Flat f;
    // The scale stays 1 and the clip is the whole image, as the overlay belongs to the screen and
    // not to a camera's rectangle. No culling mask is applied here either.
    f.clip = screen.bounds();
    impl_->AddFlatItems(content.overlay, f, screen.bounds(), building_);
    impl_->Run(screen, nullptr, screen.bounds(), building_);
}

}  // namespace eng
