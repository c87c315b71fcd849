/*
 * Makes thumbnails from picture files and video frames, and puts them on images or into cache
 * lists. For a video, GrabFrames waits for a picture, borrows one temporary render target and
 * sends each try through GrabOnce and GrabInto, while IsNearlyBlank decides whether another try is
 * needed. The result travels in the shared Grab, which also tells the awaiting cell whether a
 * texture was made.
 */
#include "media/library/ThumbnailMaker.h"

#include <algorithm>

#include "platform/device/Gallery.h"
#include "platform/engine/Engine.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace qm {

namespace {

// Gives a temporary render target back to the pool however the routine ends (also when it is
// stopped with its cell).
struct TargetLease {
    eng::Ref<eng::RenderTexture> rt;
    explicit TargetLease(eng::RenderTexture* t) : rt(t) {}
    // A copy would hand the same target back to the pool twice.
    TargetLease(const TargetLease&) = delete;
    TargetLease& operator=(const TargetLease&) = delete;
    ~TargetLease() { Release(); }
    void Release() {
        if (eng::RenderTexture* t = rt.live()) eng::RenderTexture::ReleaseTemporary(t);
        // With the reference cleared, a second Release does nothing, so GrabFrames can release
        // early and the destructor can still run.
        rt.Reset();
    }
};

// Grabs the player's current picture into the lease's target and keeps it as the latest grab.
void GrabOnce(const eng::Ref<eng::VideoPlayer>& player, TargetLease& lease, ThumbnailMaker::Grab& out) {
    eng::VideoPlayer* p = player.live();
    eng::RenderTexture* rt = lease.rt.live();
    // Both are looked up again for each grab because either may have gone during a wait. The
    // earlier grab then stays in place.
    if (!p || !rt) return;
    if (eng::Texture2D* t = ThumbnailMaker::GrabInto(p->GetTexture(), rt)) {
        out.texture = t;
        ++out.grabs;
    }
}

}  // namespace

eng::Texture2D* ThumbnailMaker::LoadPicture(const std::string& path, int maxSize) {
    // Small, GPU-side, mip-mapped, sRGB: what a phone would keep for a cell.
    eng::Texture2D* t = eng::Gallery::LoadImageAtPath(path, maxSize, true, true, false);
    if (t) t->SetUnloadable(true);
    return t;
}

void ThumbnailMaker::GrabSize(float W, float H, int& w, int& h) {
    w = h = kGrabSide;
    // Written as negated comparisons so that NaN also falls back to the square size.
    if (!(W > 0) || !(H > 0)) return;
    // A 1920 x 1080 video gives h = 0.5625 * 256 = 144. For 1000 x 2 the product is 0.512, which
    // truncates to 0 and is raised to 1.
    if (W > H) h = std::max(1, static_cast<int>(H / W * kGrabSide));
    else w = std::max(1, static_cast<int>(W / H * kGrabSide));
}

eng::Texture2D* ThumbnailMaker::GrabInto(const eng::Texture* frame, eng::RenderTexture* target) {
    if (!frame || !target || target->width() <= 0 || target->height() <= 0) return nullptr;
    eng::Graphics::Blit(frame, target);
    eng::RenderTexture* before = eng::RenderTexture::active();
    // ReadPixels reads from the active render target, so the target is made active for the read
    // and the previous one is put back afterwards, also when no texture could be created.
    eng::RenderTexture::SetActive(target);
    eng::Texture2D* t = eng::Texture2D::Create(target->width(), target->height(), "thumbnail");
    if (t) {
        t->ReadPixels(eng::Rect{0, 0, float(target->width()), float(target->height())}, 0, 0);
        // Uploads the pixels just read; until then the change exists only in the texture's CPU
        // copy.
        t->Apply();
        t->SetUnloadable(true);
    }
    eng::RenderTexture::SetActive(before);
    return t;
}

bool ThumbnailMaker::IsNearlyBlank(const eng::Texture2D* texture) {
    if (!texture || texture->width() <= 0) return true;
    // Flat areas compress to very little, so the encoded length stands in for the amount of
    // detail: 3099 bytes counts as blank, 3100 does not. Each call costs a full JPEG encode.
    return texture->EncodeToJPG(75).size() < kGoodJpegBytes;
}

eng::WaitAwaiter ThumbnailMaker::GrabPace::ShortWait() const {
    return frameSteps ? eng::NextFrame() : eng::WaitForSeconds(kStep);
}

eng::Routine ThumbnailMaker::GrabFrames(eng::Ref<eng::VideoPlayer> player, std::shared_ptr<Grab> out, GrabPace pace) {
    out->w = out->h = kGrabSide;
    while (true) {
        eng::VideoPlayer* p = player.live();
        if (!p) co_return;
        if (p->GetTexture()) break;
        co_await eng::WaitForSeconds(kStep);
    }
    // Nothing suspends between the check in the loop and these calls, so the player is still the
    // live one found there.
    out->W = static_cast<float>(player->GetVideoWidth());
    out->H = static_cast<float>(player->GetVideoHeight());
    GrabSize(out->W, out->H, out->w, out->h);

    // The lease lives in the coroutine's frame, so destroying a suspended routine also returns the
    // target.
    TargetLease lease(eng::RenderTexture::GetTemporary(out->w, out->h, 16));
    GrabOnce(player, lease, *out);
    co_await pace.ShortWait();
    if (IsNearlyBlank(out->texture.live())) {
        co_await eng::NextFrame();
        // Two waits have passed since the last look at the player, so it is fetched afresh.
        if (eng::VideoPlayer* p = player.live()) p->SeekFast(kRetrySeconds);
        co_await eng::NextFrame();
        // A fixed wait, followed by one that grows with the picture: 1920 x 1080 with divisor
        // 21000 adds 3000 / 21000, about 0.14 s.
        co_await eng::WaitForSeconds(kStep);
        // Large videos take longer to show the sought frame.
        co_await eng::WaitForSeconds(std::clamp((out->W + out->H) / pace.sizeDivisor, 0.f, 1.f));
        GrabOnce(player, lease, *out);
        co_await eng::NextFrame();
        if (IsNearlyBlank(out->texture.live())) {
            co_await eng::WaitForSeconds(1.f);
            GrabOnce(player, lease, *out);
            co_await eng::NextFrame();
        }
    }
    lease.Release();
    co_await pace.ShortWait();
    // Stays false when no grab produced a texture, even though the routine got this far.
    out->done = static_cast<bool>(out->texture);
}

void ThumbnailMaker::StopPlayer(eng::VideoPlayer* player, int listenerId) {
    if (!player) return;
    // Removed before closing, so an event raised by the close cannot reach the listener.
    if (listenerId != 0) player->RemoveListener(listenerId);
    player->Close();
}

void ThumbnailMaker::DropPlayer(eng::VideoPlayer* player, int listenerId, float playerDelay) {
    if (!player) return;
    StopPlayer(player, listenerId);
    if (eng::Text* label = player->gameObject()->GetComponent<eng::Text>()) eng::Destroy(label);
    eng::Destroy(player, playerDelay);
}

bool ThumbnailMaker::Showing(const eng::UiImage* image) { return image && image->sprite && image->sprite->texture(); }

void ThumbnailMaker::Show(eng::UiImage* image, eng::Texture2D* texture) {
    if (!image || !texture || texture->width() <= 0 || texture->height() <= 0) return;
    image->sprite = eng::Sprite::Create(texture, eng::Rect{0, 0, float(texture->width()), float(texture->height())},
                                        eng::Vector2{0, 0});
}

ThumbnailMaker::Thumbnail ThumbnailMaker::CacheAt(const std::vector<Thumbnail>& cache, int inx) {
    if (inx < 0 || static_cast<std::size_t>(inx) >= cache.size()) return {};
    const Thumbnail& t = cache[static_cast<std::size_t>(inx)];
    // A slot whose texture has been destroyed comes back as an empty reference, like one never
    // filled.
    return t ? t : Thumbnail{};
}

bool ThumbnailMaker::CachePut(std::vector<Thumbnail>& cache, int inx, eng::Texture2D* texture) {
    if (inx < 0 || static_cast<std::size_t>(inx) >= cache.size()) return false;
    // Only the index is checked: a null texture is stored too, and the call still returns true.
    cache[static_cast<std::size_t>(inx)] = texture;
    return true;
}

}  // namespace qm
