// "Hidden/LensDistort", the barrel distortion that a viewer's lens undoes: each destination pixel at
// offset p from the centre (uv - 0.5) samples the source at p * (1 + |p|^2 * "_Distort") * "_Adjust".
// "_Adjust" (1 when not set) scales the result back so that the picture still fills the square: with
// 1 / (1 + _Distort * 0.5) the corners stay on the corners, with 1 / (1 + _Distort * 0.25) the edge
// centres stay on the edges. "_Distort" reads as 0 when not set (no distortion). Source points outside
// the picture give opaque black. LensWarp draws the same picture without a shader call per pixel.
#pragma once

namespace eng {

class Shader;

inline constexpr const char* kLensDistortShaderName = "Hidden/LensDistort";

// The registered shader; registers it on the first call (see ColorAdjustShader).
const Shader* LensDistortShader();

}  // namespace eng
