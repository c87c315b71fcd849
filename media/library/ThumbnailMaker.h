// The thumbnail pieces the library cells share (the album cell PhotoAlbumImages, the favourites cell
// CollectImages): a picture decoded straight to a small size, a video's first frame grabbed into a small
// texture with a second try about 10 s in when that frame is nearly blank, showing a thumbnail on a
// cell's image, and range-checked access to the LibraryState caches.
//
// Made textures are flagged unloadable: a grab that a later grab replaces, or a thumbnail whose cache
// list was replaced, goes with the next Resources::UnloadUnusedAssets. The caches and the cells hold
// theirs through TextureRef, which keeps them.
//
// Typical video use in a cell (the routine is a nested one, so it stops with the cell):
//   on FirstFrameReady:  StartCoroutine(GetNumTextrue());
//   eng::Routine GetNumTextrue() {
//       auto grab = std::make_shared<ThumbnailMaker::Grab>();
//       co_await ThumbnailMaker::GrabFrames(eng::Ref<eng::VideoPlayer>(mediaPlayer), grab);
//       ThumbnailMaker::StopPlayer(mediaPlayer, listenerId);   // then destroy it (now or later)
//       texture = grab->texture; ThumbnailMaker::Show(image, texture.get()); cache it...
//   }
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"

namespace eng {
class UiImage;
class VideoPlayer;
class RenderTexture;
}  // namespace eng

namespace qm {

struct ThumbnailMaker {
    using Thumbnail = eng::TextureRef<eng::Texture2D>;

    static constexpr int kGrabSide = 256;             // longer side of a video grab
    static constexpr int kAlbumPictureMax = 300;       // album pictures, longer side at most
    static constexpr int kFavouritesPictureMax = 256;  // favourites pictures
    // A grab whose JPEG (quality 75) is shorter than this is nearly blank: black or one flat colour.
    static constexpr std::size_t kGoodJpegBytes = 3100;
    static constexpr double kRetrySeconds = 10.0;      // where the second try seeks to
    static constexpr float kStep = 0.02f;              // the routine's short waits

    // ---- Pictures ----
    // The file decoded with its longer side at most maxSize; null (the cell stays blank) when it cannot
    // be decoded.
    static eng::Texture2D* LoadPicture(const std::string& path, int maxSize);

    // ---- Video grabs ----
    // Grab size for a W x H video: the longer side 256, the other W/H (or H/W) x 256 truncated; at
    // least 1. A size of 0 (not known) gives 256 x 256.
    static void GrabSize(float W, float H, int& w, int& h);
    // Copies the whole frame, scaled, into `target` (w x h) and reads it back into a new w x h texture.
    // Null when frame or target is missing.
    static eng::Texture2D* GrabInto(const eng::Texture* frame, eng::RenderTexture* target);
    // Whether a texture is nearly blank by the JPEG test (an empty or missing texture is).
    static bool IsNearlyBlank(const eng::Texture2D* texture);

    // What the grab routine found; shared between the routine and the cell that awaits it.
    struct Grab {
        int w = kGrabSide, h = kGrabSide;
        float W = 0, H = 0;    // the video's size
        Thumbnail texture;     // the grab kept; null until one is made
        int grabs = 0;         // 1 first frame, 2 the ~10 s frame, 3 one second later
        bool done = false;     // the routine ran to its end
    };
    // The grab routine's pacing, which differs between the cells: the wait before the grab at 10 s is
    // (W + H) / sizeDivisor seconds (at most 1), and the short waits after the first grab and after the
    // target's release are 0.02 s, or one frame each with frameSteps.
    struct GrabPace {
        float sizeDivisor;
        bool frameSteps;
        eng::WaitAwaiter ShortWait() const;
    };
    static constexpr GrabPace kCellPace{21000.f, false};   // album and favourites cells
    static constexpr GrabPace kImportPace{22000.f, true};  // import panel cells

    // The grab routine: polls every 0.02 s until the player has a picture, grabs it, and when it is
    // nearly blank seeks fast to 10 s and grabs again (and once more a second later when that is still
    // nearly blank, keeping whatever it shows). Leaves the player open: the cell closes it. Ends early,
    // with `done` false, when the player goes away. Returns the render target to the pool in every case.
    static eng::Routine GrabFrames(eng::Ref<eng::VideoPlayer> player, std::shared_ptr<Grab> out,
                                   GrabPace pace = kCellPace);

    // Stops listening (listenerId from AddListener; 0 = none) and closes the media. Null is ignored.
    static void StopPlayer(eng::VideoPlayer* player, int listenerId);
    // StopPlayer, then the player's text element goes at once and the player after `playerDelay`
    // seconds. Null is ignored.
    static void DropPlayer(eng::VideoPlayer* player, int listenerId, float playerDelay);

    // ---- Showing ----
    // Sets a sprite of the whole texture (pivot lower left) on the image. Null image or texture: nothing.
    static void Show(eng::UiImage* image, eng::Texture2D* texture);
    // Whether the image shows a thumbnail (a sprite with a texture).
    static bool Showing(const eng::UiImage* image);

    // ---- Caches (SystemAlbumBase::ThumbnailT2Ds, CollectPanel::ThumbnailT2Ds_Coll) ----
    // Slot inx; null when empty, destroyed or out of range.
    static Thumbnail CacheAt(const std::vector<Thumbnail>& cache, int inx);
    // Slot inx = texture. False (nothing stored) when inx is out of range.
    static bool CachePut(std::vector<Thumbnail>& cache, int inx, eng::Texture2D* texture);
};

}  // namespace qm
