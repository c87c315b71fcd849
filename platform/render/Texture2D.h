// A texture made from pixels the program sets (or decodes).
//
// As on a GPU, it keeps two copies: the pixels that SetPixel/SetPixels/ReadPixels write and GetPixel
// reads, and the image samplers see, which Apply updates. Forgetting Apply shows the old picture, as it
// would on a phone. A single-buffered texture keeps one copy that both see. Wrap mode defaults to Repeat, filter to Bilinear.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace eng {

class Texture2D final : public Texture {
public:
    // A new texture of transparent black pixels, owned by the engine. A refused size (see Image) logs
    // and gives an empty 0 x 0 texture.
    static Texture2D* Create(int width, int height, const std::string& name = "");

    int width() const override { return pixels_.width(); }
    int height() const override { return pixels_.height(); }
    const Image& image() const override { return single_ ? pixels_ : applied_; }

    // The program-side pixels (written by the Set calls, read by the Get calls).
    Image& pixels() { return pixels_; }
    const Image& pixels() const { return pixels_; }

    Color GetPixel(int x, int y) const;  // transparent black outside
    void SetPixel(int x, int y, const Color& c);  // ignored outside
    // uv in [0, 1], with this texture's wrap mode, bilinear.
    Color GetPixelBilinear(float u, float v) const;
    // Row by row from the bottom, width * height of them.
    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    // A block; clipped to the texture.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Whole texture; a count other than width * height logs and changes nothing.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels32(const std::vector<Color32>& colors);
    // A block; a block outside the texture or a wrong count logs and changes nothing.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);

    // Makes the pixels what samplers see.
    void Apply();
    // From now on samplers see the pixels as they are (Apply has nothing to copy): for a texture that
    // one writer fills whole before each use, as the video player does with its decoded frames.
    void MakeSingleBuffered();
    bool singleBuffered() const { return single_; }
    // New size, transparent black, applied at once. A refused size logs and keeps the texture as it was.
    bool Reinitialize(int width, int height);
    bool Resize(int width, int height) { return Reinitialize(width, height); }

    // Copies `source` (pixels, y from the bottom) of the active render texture (the screen image when
    // none is active) to (destX, destY) of the pixels. Clipped to both; needs Apply to be seen.
    void ReadPixels(const Rect& source, int destX, int destY);

    // Decodes PNG/JPEG bytes through the decoder the media layer installs, replaces the texture's size
    // and pixels and applies them. No decoder or undecodable bytes: logs, returns false, keeps the
    // texture as it was.
    bool LoadImage(const std::vector<std::uint8_t>& encoded);
    // Fills `out` (bottom row first) from encoded bytes; false when it cannot.
    using ImageDecoder = std::function<bool(const std::vector<std::uint8_t>& encoded, Image& out)>;
    static void SetImageDecoder(ImageDecoder decoder);

    // The program-side pixels as PNG (lossless) or JPEG (quality 1..100) bytes, through the media
    // layer's codec. Empty, with a log line, when the texture is empty or encoding fails.
    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

protected:
    const char* className() const override { return "Texture2D"; }

private:
    Texture2D(int width, int height, const std::string& name);
    Image pixels_;
    Image applied_;       // unused when single-buffered
    bool single_ = false;
};

}  // namespace eng
