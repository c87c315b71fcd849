// The device camera, as a stand-in: a list of cameras and a camera texture fed by a synthetic source
// that the runner or a test chooses (WebCamService::SetSource):
//   Pattern - colour bars with a white block, both moving with game time (the default, 1280 x 720);
//   Still   - one picture file (PNG or JPEG), at its own size;
//   Video   - a video file through the video player, looped, at its size.
// - A camera texture reads 16 x 16 (black) until its first frame, which arrives at the first device
//   step after Play; from then on it has the source's size. While playing, each device step brings the
//   source's current picture. Stop keeps the last picture; Play again goes on.
// - With no camera in the list (SetDevices({})), a texture can still be made but never gets a frame.
// - A source that cannot be read logs once and gives no frame (the texture stays 16 x 16).
// - Destroying the texture (eng::Destroy) frees its source at the next device step.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/render/Texture.h"

namespace eng {

class Object;
class VideoPlayer;

struct WebCamDevice {
    std::string name;
    bool isFrontFacing = false;
};

struct CameraSource {
    enum class Kind { Pattern, Still, Video };
    Kind kind = Kind::Pattern;
    std::string path;            // Still and Video
    int width = 1280, height = 720;  // Pattern
    // A source from a runner option: "pattern", or a picture (PNG/JPEG by content) or video file.
    static CameraSource FromOption(const std::string& value);
};

class WebCamTexture final : public Texture {
public:
    static constexpr int kInitialSize = 16;

    // The cameras of the current engine (none without an engine).
    static std::vector<WebCamDevice> devices();
    // A stopped camera texture of the named camera ("" = the first one), owned by the engine.
    static WebCamTexture* Create(const std::string& deviceName = "");

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    const Image& image() const override { return image_; }

    const std::string& deviceName() const { return device_; }
    bool isPlaying() const { return playing_; }
    // True in the frame whose device step brought a new picture.
    bool didUpdateThisFrame() const;
    void Play();
    void Stop();
    void Pause() { Stop(); }

protected:
    const char* className() const override { return "WebCamTexture"; }

private:
    friend class WebCamService;
    explicit WebCamTexture(std::string device);

    std::string device_;
    Image image_;
    bool playing_ = false;
    std::int64_t updatedFrame_ = -1;
    bool sourceFailed_ = false;
    Ref<Object> videoObject_;  // holds the video player of a Video source
    Image still_;               // the decoded picture of a Still source
};

class WebCamService : public EngineService {
public:
    explicit WebCamService(Engine& engine);
    void OnPhase(FramePhase phase) override;

    const std::vector<WebCamDevice>& devices() const { return devices_; }
    void SetDevices(std::vector<WebCamDevice> devices) { devices_ = std::move(devices); }
    const CameraSource& source() const { return source_; }
    // Applies to textures made from now on.
    void SetSource(CameraSource source) { source_ = std::move(source); }
    // Camera textures not yet destroyed.
    std::vector<WebCamTexture*> liveTextures() const;

private:
    friend class WebCamTexture;
    void FeedFrom(WebCamTexture& t, const CameraSource& src);
    void FillPattern(Image& out) const;

    Engine& engine_;
    std::vector<WebCamDevice> devices_{{"Camera 0", false}};
    CameraSource source_;
    struct Entry {
        Ref<WebCamTexture> texture;
        CameraSource source;
    };
    std::vector<Entry> entries_;
};

}  // namespace eng
