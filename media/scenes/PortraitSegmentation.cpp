/*
 * Sends a picture chosen by the user to a body-segmentation service and shows the returned
 * foreground in a UI image. The gallery callback starts the Processing coroutine, which reads the
 * file, waits for the reply and hands its Base64 text to Base64StringToImage. Failures up to the
 * reply are thrown and end the coroutine, while failures in decoding just return.
 */
#include "media/scenes/PortraitSegmentation.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/device/Gallery.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Statics.h"
#include "platform/media/ImageCodec.h"
#include "platform/net/Base64.h"
#include "platform/net/BodySegClient.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UiImage.h"

namespace qm {

std::string PortraitSegmentation::API_KEY;
std::string PortraitSegmentation::SECRET_KEY;

namespace {
// The two strings are static and outlive any one component. Once this callback has emptied them,
// Processing falls back to the configured values.
const bool kReset = eng::Statics::Register([] {
    PortraitSegmentation::API_KEY.clear();
    PortraitSegmentation::SECRET_KEY.clear();
});
}  // namespace

void PortraitSegmentation::Bind(eng::ClassBinder<PortraitSegmentation>& b) {
    b.Method("PickImage", &PortraitSegmentation::PickImage).Method("Processing", &PortraitSegmentation::Processing);
}

void PortraitSegmentation::PickImage() {
    // The gallery answers later, when the panel may already be destroyed, so the callback holds a
    // reference and tests it. An empty path starts nothing.
    eng::Ref<PortraitSegmentation> self(this);
    eng::Gallery::PickImage(
        eng::Ref<eng::EngineObject>(this),
        [self](const std::string& path) {
            eng::Log::Info("Image path: " + path);
            if (PortraitSegmentation* p = self.live(); p && !path.empty()) p->StartCoroutine(p->Processing(path));
        },
        "", "image/*");
}

// The path is taken by value because the coroutine suspends before it reads it; a reference to the
// callback's argument could be dangling by then.
eng::Routine PortraitSegmentation::Processing(std::string path) {
    co_await eng::WaitForSeconds(0.05f);
    // Each value falls back on its own, so one may come from the static string and the other from
    // the configuration.
    eng::BodySegClient client = eng::BodySegClient::FromAppConfig(
        API_KEY.empty() ? eng::AppConfig::GetString("portraitSegmentation.apiKey") : API_KEY,
        SECRET_KEY.empty() ? eng::AppConfig::GetString("portraitSegmentation.secretKey") : SECRET_KEY);
    client.SetTimeoutMs(kTimeoutMs);
    co_await eng::WaitForSeconds(0.05f);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("PortraitSegmentation: cannot read the picture");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. The whole file is held in memory.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    co_await eng::WaitForSeconds(0.05f);
    const std::map<std::string, std::string> options{{"type", "foreground"}};
    co_await eng::WaitForSeconds(0.05f);
    // The call does not hold the frame: the routine waits for it, up to the time-out.
    auto call = client.BodySeg(bytes, options);
    eng::WaitAwaiter done = eng::WaitFor(call);
    co_await done;
    nlohmann::json reply;
    try {
        reply = eng::BodySegClient::ReadReply(*call);
    } catch (...) {
        // The call is disposed on this path too, since the rethrow skips the Dispose below.
        call->Dispose();
        throw;  // the engine logs it and ends the routine
    }
    call->Dispose();
    co_await eng::WaitForSeconds(0.05f);
    // The contains test must come first: on a non-const JSON object, operator[] would insert a
    // null entry for a missing key.
    if (!reply.contains("foreground") || !reply["foreground"].is_string())
        throw std::runtime_error("PortraitSegmentation: the reply has no foreground");
    const std::string foreground = reply["foreground"].get<std::string>();
    co_await eng::WaitForSeconds(0.05f);
    Base64StringToImage(foreground);
}

void PortraitSegmentation::Base64StringToImage(const std::string& base64) {
    auto bytes = eng::base64::Decode(base64);
    if (!bytes) return;
    // Decoded first: the texture's own decode would log, and this failure is silent.
    eng::DecodedImage decoded = eng::ImageCodec::Decode(*bytes);
    if (!decoded.ok()) return;
    eng::Texture2D* tex = eng::Texture2D::Create(1080, 640);
    tex->pixels() = std::move(decoded.image);  // the picture's own size replaces 1080 x 640
    tex->Apply();
    // The size is read after the pixels were replaced, so an 800 x 600 picture gets an 800 x 600
    // rectangle. The pivot is the centre.
    if (eng::UiImage* img = testImage.live())
        img->sprite = eng::Sprite::Create(tex, eng::Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                                          {0.5f, 0.5f});
}

}  // namespace qm
