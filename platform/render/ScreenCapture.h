// Screenshots of what the phone shows, and pictures of one camera read back from a render texture.
//
// A screenshot composites the frame at the call (cameras with their effects, then the overlay
// canvases; see Compositor), so it shows the current state whether or not a frame has run since it
// changed. PNG files are written whole or not at all (a temporary file renamed over the target) and
// are opaque, as the screen is.
#pragma once
#include <string>

#include "platform/render/Image.h"

namespace eng {

class Camera;
class RenderTexture;
class Texture2D;

class ScreenCapture {
public:
    // Writes the composited screen to `path` as PNG. False, with a log line, when there is no engine,
    // encoding fails or the file cannot be written.
    static bool CaptureScreenshot(const std::string& path);
    // The composited screen (empty with no engine).
    static Image CaptureScreenshotAsImage();
    // The same in a new texture owned by the engine (null with no engine).
    static Texture2D* CaptureScreenshotAsTexture();

    // Renders the camera now into `target` (its viewport rectangle of it), with its image effects but
    // no overlay; the camera's own target is restored afterwards. False when there is no engine or
    // the target is missing or destroyed.
    static bool RenderCamera(Camera& camera, RenderTexture* target);
    // Renders the camera into a temporary render texture of that size and reads it back into a new
    // texture (null when it cannot).
    static Texture2D* CaptureCamera(Camera& camera, int width, int height);
};

}  // namespace eng
