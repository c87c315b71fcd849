// "Hidden/ColorAdjust", the shader of the eye cameras' colour effect: the main texture with
// "_Brightness" (a factor on the colour), "_Saturation" (0 grey, 1 as it is, more is richer) and
// "_Contrast" (spread around mid grey), applied in that order; each reads as 1 when not set. Alpha stays.
#pragma once

namespace eng {

class Shader;

inline constexpr const char* kColorAdjustShaderName = "Hidden/ColorAdjust";

// The registered shader. Registers it on the first call, so code that names the shader through this
// function always finds it, whichever object files the linker keeps.
const Shader* ColorAdjustShader();

}  // namespace eng
