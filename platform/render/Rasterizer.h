// The compositor's triangle rasteriser: textured triangles into an RGBA8 image, with a depth buffer,
// perspective-correct texture coordinates and "over" alpha blending.
//
// A frame part is recorded as a draw list (draw states plus triangles, in painter's order) and then
// executed with the rows of the target split into bands over worker threads. Every band runs every
// triangle in list order, and a pixel's value depends only on the triangles that cover it, so the
// output is the same whatever the number of threads.
//
// Coverage follows pixel centres: a pixel is drawn when its centre is inside the triangle; centres
// on a left or bottom edge are inside, on a right or top edge outside, so a quad with whole-pixel
// edges covers exactly its pixels and two triangles sharing an edge never draw a pixel twice. Vertex
// positions are snapped to 1/256 pixel.
//
// Both faces of a triangle are drawn (the CPU shaders carry no cull state).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Maths.h"
#include "platform/render/Image.h"

namespace eng {

class Material;
class Shader;
class Texture;

namespace raster {

// Where a draw's colour comes from before the tint.
struct Sampler {
    const Image* image = nullptr;  // null: white
    const Texture* texture = nullptr;  // what `image` belongs to, for shaders that ask (may be null)
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrapU = WrapMode::Clamp, wrapV = WrapMode::Clamp;
    Vector2 scale{1, 1}, offset{0, 0};  // uv * scale + offset is what is sampled
};

// A pie-shaped part of the quad that is kept (radial fills). Angles in radians, counter-clockwise
// from +x, around `centre` in the quad's own 0..1 coordinates; `sweep` may be negative (clockwise).
struct RadialFill {
    bool on = false;
    Vector2 centre{0.5f, 0.5f};
    float start = 0.f, sweep = 0.f;
};

struct DrawState {
    Sampler sampler;
    Color tint = Color::white();  // multiplies the sampled (or shaded) colour
    // A shader other than the built-ins runs per pixel with this material; its main sampler is
    // `sampler` (image, filter, wrap, scale, offset).
    const Shader* shader = nullptr;
    const Material* material = nullptr;
    PixelRect clip;               // only these pixels are drawn
    PixelRect area;               // the shader context's area (its x, y are relative to it)
    bool depthTest = false;       // draw where depth <= the stored depth
    bool depthWrite = false;      // store the depth of drawn pixels (fully transparent ones do not)
    RadialFill radial;
};

// A vertex on the target: x, y in pixels ((0, 0) the bottom-left corner), z the depth 0..1, w the
// clip-space w (1 for flat drawing). uv samples the texture, st is the position in the quad (radial fills).
struct ScreenVertex {
    float x = 0, y = 0, z = 0, w = 1;
    Vector2 uv, st;
};

// A vertex before the perspective divide (left-handed clip space, depth 0..1 as Matrix4x4::Perspective).
struct ClipVertex {
    Vector4 position;
    Vector2 uv, st;
};

// Normalised device coordinates -> target pixels.
struct Viewport {
    float x = 0, y = 0, width = 0, height = 0;
};

class DrawList {
public:
    // Returns the index to pass to the Add calls.
    int AddState(const DrawState& state);
    void AddTriangle(int state, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    // Corners in order (bottom-left, top-left, top-right, bottom-right, or any cycle).
    void AddQuad(int state, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const ScreenVertex& d);
    // Clips against the near and far planes (and a wide guard band at the sides), divides and maps to
    // the viewport.
    void AddClipTriangle(int state, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Viewport& vp);

    bool empty() const { return tris_.empty(); }
    std::size_t triangleCount() const { return tris_.size(); }
    const std::vector<DrawState>& states() const { return states_; }
    void Clear();

    // Plane of an attribute over the target: value = a + dx * X + dy * Y at pixel-centre coordinates.
    struct Plane {
        float a = 0, dx = 0, dy = 0;
    };
    struct Tri {
        int state = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixel bounds, half-open
        std::int64_t ea[3], eb[3], ec[3];    // edge functions in 1/256 pixel units: ea * X + eb * Y + ec
        std::int64_t bias[3];                // 0 on inclusive edges, -1 on the others
        bool perspective = false;
        Plane z, q, u, v, s, t;               // q = 1 / w; u, v, s, t divided by w when perspective
    };
    const std::vector<Tri>& tris() const { return tris_; }

private:
    std::vector<DrawState> states_;
    std::vector<Tri> tris_;
};

// Depth of each pixel of `rect` (the camera's rectangle), 1 = far. Reset only marks it far: the next
// Execute sets the rows to 1 in its bands, on the workers, before drawing them.
struct DepthBuffer {
    PixelRect rect;
    std::vector<float> depth;
    bool far = false;  // every value is still to be set to 1
    void Reset(const PixelRect& r);
    // Sets the marked rows [y0, y1) of the rectangle to 1.
    void Clear(int y0, int y1);
    // The row of target row y, indexed by x - rect.x.
    float* row(int y) { return depth.data() + static_cast<std::size_t>(y - rect.y) * rect.width; }
};

// Runs the list over `target` within `bounds`. `depth` may be null when no state tests or writes depth.
// Shader failures are reported once per shader name through `failures` (called on the calling thread).
void Execute(const DrawList& list, Image& target, DepthBuffer* depth, const PixelRect& bounds,
             const std::function<void(const std::string& shaderName, const std::string& what)>& failures = {});

// Work split over a fixed set of threads. Run blocks until every task has run; the calling thread
// takes tasks too. Calls from inside a task run inline.
class Workers {
public:
    static Workers& Shared();
    // 0: one per hardware thread (at most 16); 1: only the calling thread.
    void SetThreads(int n);
    int threads() const { return threads_; }
    void Run(int tasks, const std::function<void(int task)>& fn);

private:
    Workers();
    struct Pool;
    Pool* pool_;
    int threads_ = 1;
};

}  // namespace raster
}  // namespace eng
