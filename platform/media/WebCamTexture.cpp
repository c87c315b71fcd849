/*
 * Feeds camera textures from a moving pattern, a picture file or a video. Create registers a
 * texture with WebCamService together with a copy of the service's current source; Play and Stop
 * only change state. The pixels come later: in the Devices phase OnPhase drops dead textures and
 * passes playing ones with a listed device to FeedFrom, which fills image_ and stamps
 * updatedFrame_. Once FeedFrom sets sourceFailed_, OnPhase feeds that texture no more.
 */
#include "platform/media/WebCamTexture.h"

#include <cstring>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/VideoPlayer.h"

namespace eng {

// The kind comes from the file's first bytes, not its extension. Anything not recognised as PNG or
// JPEG becomes Video, so a bad path shows only when FeedFrom tries to open it.
CameraSource CameraSource::FromOption(const std::string& value) {
    CameraSource s;
    if (value.empty() || value == "pattern") return s;
    s.path = value;
    std::uint8_t head[16] = {};
    std::ifstream in(value, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const ImageFormat f = DetectImageFormat(head, static_cast<std::size_t>(in.gcount()));
    s.kind = (f == ImageFormat::Png || f == ImageFormat::Jpeg) ? Kind::Still : Kind::Video;
    return s;
}

// ---- WebCamTexture ----

WebCamTexture::WebCamTexture(std::string device)
    : Texture("WebCamTexture", WrapMode::Clamp), device_(std::move(device)),
      image_(kInitialSize, kInitialSize, Color32{0, 0, 0, 255}) {}

std::vector<WebCamDevice> WebCamTexture::devices() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Service<WebCamService>().devices() : std::vector<WebCamDevice>{};
}

// Without an engine the texture is not registered, so no device step feeds it. An unlisted device
// name is accepted; OnPhase skips the texture until the device list holds that name.
WebCamTexture* WebCamTexture::Create(const std::string& deviceName) {
    Engine* e = Engine::CurrentOrNull();
    std::string device = deviceName;
    if (device.empty() && e && !e->Service<WebCamService>().devices().empty())
        device = e->Service<WebCamService>().devices().front().name;
    auto* t = RenderAssets::Own(std::unique_ptr<WebCamTexture>(new WebCamTexture(device)));
    if (e) {
        auto& svc = e->Service<WebCamService>();
        svc.entries_.push_back({Ref<WebCamTexture>(t), svc.source_});
    }
    return t;
}

// The start value -1 means no picture yet and matches no frame.
bool WebCamTexture::didUpdateThisFrame() const { return updatedFrame_ >= 0 && updatedFrame_ == Time::frameCount(); }

// Before the first feed there is no video object, and FeedFrom opens with autoPlay; only a player
// paused by Stop is resumed here.
void WebCamTexture::Play() {
    playing_ = true;
    if (VideoPlayer* p = videoObject_ ? videoObject_->GetComponent<VideoPlayer>() : nullptr) p->Play();
}

void WebCamTexture::Stop() {
    playing_ = false;
    if (VideoPlayer* p = videoObject_ ? videoObject_->GetComponent<VideoPlayer>() : nullptr) p->Pause();
}

// ---- WebCamService ----

WebCamService::WebCamService(Engine& engine) : engine_(engine) {}

std::vector<WebCamTexture*> WebCamService::liveTextures() const {
    std::vector<WebCamTexture*> out;
    for (const Entry& e : entries_)
        if (WebCamTexture* t = e.texture.live()) out.push_back(t);
    return out;
}

void WebCamService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Devices) return;
    for (std::size_t i = 0; i < entries_.size();) {
        Entry& e = entries_[i];
        // live() is null for a destroyed texture, while get() may still reach it for its
        // videoObject_. Erasing moves the next entry into slot i, so that path skips ++i.
        WebCamTexture* t = e.texture.live();
        if (!t) {
            // The camera was freed: so is what fed it.
            if (WebCamTexture* dead = e.texture.get())
                if (Object* o = dead->videoObject_.live()) engine_.Destroy(o);
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (t->playing_ && !t->sourceFailed_) {
            bool known = false;
            for (const WebCamDevice& d : devices_) known = known || d.name == t->device_;
            if (known) {
                CameraSource src = e.source;
                FeedFrom(*t, src);
            }
        }
        ++i;
    }
}

void WebCamService::FeedFrom(WebCamTexture& t, const CameraSource& src) {
    const std::int64_t frame = engine_.frameCount();
    switch (src.kind) {
        case CameraSource::Kind::Pattern:
            if (t.image_.width() != src.width || t.image_.height() != src.height) t.image_.Reset(src.width, src.height);
            FillPattern(t.image_);
            t.updatedFrame_ = frame;
            return;
        case CameraSource::Kind::Still:
            // An empty still_ means not decoded yet. Later steps leave updatedFrame_ alone, so
            // didUpdateThisFrame is true for one frame only.
            if (t.still_.empty()) {
                DecodedImage d = ImageCodec::DecodeFile(src.path);
                if (!d.ok()) {
                    Log::Warning("Camera: the picture '" + src.path + "' cannot be read: " + d.error);
                    t.sourceFailed_ = true;
                    return;
                }
                t.still_ = std::move(d.image);
                t.image_ = t.still_;
                t.updatedFrame_ = frame;
            }
            return;
        case CameraSource::Kind::Video: {
            VideoPlayer* p = t.videoObject_ ? t.videoObject_->GetComponent<VideoPlayer>() : nullptr;
            // The first step only creates the player and opens the file. A missing file passes
            // OpenMedia and turns into State::Failed later, so both places set sourceFailed_.
            if (!p) {
                Object* o = Object::Create("WebCamSource");
                p = o->AddComponent<VideoPlayer>();
                p->loop = true;
                t.videoObject_ = o;
                if (!p->OpenMedia(src.path, true)) {
                    Log::Warning("Camera: the video '" + src.path + "' cannot be opened");
                    t.sourceFailed_ = true;
                }
                return;
            }
            if (p->state() == VideoPlayer::State::Failed) {
                Log::Warning("Camera: the video '" + src.path + "' cannot be played");
                t.sourceFailed_ = true;
                return;
            }
            if (Texture2D* pic = p->GetTexture()) {
                if (!pic->image().empty()) {
                    t.image_ = pic->image();
                    t.updatedFrame_ = frame;
                }
            }
            return;
        }
    }
}

void WebCamService::FillPattern(Image& out) const {
    // Eight colour bars drifting right, a white block crossing them: a picture that visibly moves.
    static constexpr Color32 kBars[8] = {{235, 235, 235, 255}, {235, 235, 16, 255}, {16, 235, 235, 255},
                                         {16, 235, 16, 255},   {235, 16, 235, 255}, {235, 16, 16, 255},
                                         {16, 16, 235, 255},   {40, 40, 40, 255}};
    const int w = out.width(), h = out.height();
    if (w <= 0 || h <= 0) return;
    const double t = static_cast<double>(engine_.gameTime()) / 1e6;
    // With w = 1280 and t = 1, shift is 160, one bar's width: x = 160 gets bar 0 and x = 0 gets
    // 1120 * 8 / 1280 = 7. Adding w keeps the index from going negative.
    const int shift = static_cast<int>(t * w / 8) % w;
    std::vector<Color32> row(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) row[static_cast<std::size_t>(x)] = kBars[((x + w - shift) % w) * 8 / w];
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(y) * w * 4, row.data(), row.size() * 4);
    const int side = h / 4;
    // At 1280 x 720 the block is 180 wide and bx stays within 0..1099, inside the picture. An
    // image no wider than the block gets bx = 0.
    const int bx = static_cast<int>(t * w / 4) % (w > side ? w - side : 1);
    out.Fill(PixelRect{bx, (h - side) / 2, side, side}, Color32{255, 255, 255, 255});
}

}  // namespace eng
