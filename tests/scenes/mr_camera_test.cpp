// The device camera and runtime-permission stand-ins that the mixed-reality scenes run on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/Gallery.h"
#include "platform/device/Permission.h"
#include "platform/engine/Engine.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/WebCamTexture.h"
#include "support/ClipMaker.h"
#include "support/TestWorld.h"

namespace {

using namespace eng;
using qmtest::WorldTest;

// Checks the camera and permission services that replace a real device. Each test sets up a
// service of the world's engine, goes through the same calls the scenes use (WebCamTexture,
// Permission, Gallery) and then steps the world, because pictures and scripted answers arrive with
// the frames and not inside the call. The expected results are therefore tied to numbers of steps,
// and what a test creates or queues has to be used up or destroyed before the next row relies on a
// fresh state.
class CameraStandIn : public WorldTest {
protected:
    WebCamService& cam() { return world.engine().Service<WebCamService>(); }
    // Writes a plain one-colour PNG into the world's folder; only its size matters to the tests.
    std::string WritePng(const std::string& name, int w, int h) {
        Image img(w, h, Color32{10, 200, 30, 255});
        std::string path = world.folder() + "/" + name;
        EncodedImage e = ImageCodec::EncodePNG(img);
        qmtest::WriteBytes(path, std::string(e.bytes.begin(), e.bytes.end()));
        return path;
    }
};

// Size before and after the first frame, per source; no camera or an unreadable source never gives one.
TEST_F(CameraStandIn, SizeIsSixteenUntilTheFirstFrameThenTheSources) {
    const std::string still = WritePng("still.png", 64, 48);
    const std::string clip = world.folder() + "/clip.mp4";
    ASSERT_EQ(qmtest::MakeClip(clip, qmtest::ClipSpec{}), "");
    const std::string broken = world.folder() + "/broken.png";
    // The 8-byte PNG signature followed by 4 stray bytes: it looks like a PNG at the start but
    // holds no picture. The explicit length of 12 covers exactly these bytes.
    qmtest::WriteBytes(broken, std::string("\x89PNG\r\n\x1a\n-cut", 12));
    struct Case {
        const char* name;
        CameraSource source;
        bool devices;
        // Rows that never get a frame keep the initial 16 x 16.
        int w, h;  // after the frames below
    } cases[] = {
        {"pattern", {}, true, 1280, 720},
        {"small pattern", {CameraSource::Kind::Pattern, "", 320, 200}, true, 320, 200},
        {"still", CameraSource::FromOption(still), true, 64, 48},
        {"video", CameraSource::FromOption(clip), true, 160, 96},
        {"no camera", {}, false, 16, 16},
        {"broken picture", CameraSource::FromOption(broken), true, 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam().SetDevices(c.devices ? std::vector<WebCamDevice>{{"Camera 0", false}} : std::vector<WebCamDevice>{});
        cam().SetSource(c.source);
        WebCamTexture* t = WebCamTexture::Create();
        EXPECT_EQ(t->width(), 16);
        t->Play();
        EXPECT_EQ(t->width(), 16) << "no frame inside Play";
        // Enough frames for the still and the clip to deliver as well as the pattern.
        world.Step(20);
        EXPECT_EQ(t->width(), c.w);
        EXPECT_EQ(t->height(), c.h);
        // Each row ends with its texture destroyed, and the two steps let that finish; the empty
        // list after the loop depends on it.
        Destroy(t);
        world.Step(2);
    }
    EXPECT_TRUE(cam().liveTextures().empty());
}

TEST_F(CameraStandIn, PatternMovesWhilePlayingAndStopKeepsTheLastPicture) {
    WebCamTexture* t = WebCamTexture::Create();
    t->Play();
    world.Step();
    EXPECT_TRUE(t->didUpdateThisFrame());
    // Kept as a separate Image, so the next frames cannot change what the comparison uses.
    Image first = t->image();
    world.Step(8);
    EXPECT_FALSE(first == t->image()) << "the pattern moves with time";
    t->Stop();
    world.Step();
    EXPECT_FALSE(t->didUpdateThisFrame());
    // Taken one step after Stop, once didUpdateThisFrame has gone false, so a frame from before
    // the stop cannot spoil the comparison.
    Image stopped = t->image();
    world.Step(8);
    EXPECT_TRUE(stopped == t->image());
    t->Play();
    world.Step();
    EXPECT_FALSE(stopped == t->image());
}

TEST_F(CameraStandIn, VideoSourceObjectGoesWithItsTexture) {
    const std::string clip = world.folder() + "/clip.mp4";
    ASSERT_EQ(qmtest::MakeClip(clip, {}), "");
    cam().SetSource(CameraSource::FromOption(clip));
    EXPECT_EQ(cam().source().kind, CameraSource::Kind::Video);
    WebCamTexture* t = WebCamTexture::Create();
    t->Play();
    world.Step(10);
    // A video source brings a scene object of its own, which must not outlive the texture that
    // uses it.
    ASSERT_NE(Object::Find("WebCamSource"), nullptr);
    Destroy(t);
    world.Step(2);
    EXPECT_EQ(Object::Find("WebCamSource"), nullptr);
}

// ---- Runtime permissions ----

class PermissionStandIn : public WorldTest {
protected:
    PermissionService& perm() { return world.engine().Service<PermissionService>(); }
    AppService& app() { return world.engine().Service<AppService>(); }
};

TEST_F(PermissionStandIn, DialogTakesTheFocusAndAnswersFromTheScript) {
    struct Case {
        const char* name;
        PermissionState before;
        // Queued before the request. An empty list means that the dialog closes without an answer,
        // which ends as Denied just like a refusal.
        std::vector<bool> answers;
        PermissionState after;
        // Whether the request is expected to open a dialog; an existing grant needs none, so focus
        // must then never be lost.
        bool dialog;
    } cases[] = {
        {"allowed", PermissionState::NotAsked, {true}, PermissionState::Granted, true},
        {"refused", PermissionState::NotAsked, {false}, PermissionState::Denied, true},
        {"dismissed", PermissionState::NotAsked, {}, PermissionState::Denied, true},
        {"asked again after a refusal", PermissionState::Denied, {true}, PermissionState::Granted, true},
        {"already granted (last: its answer stays queued)", PermissionState::Granted, {false}, PermissionState::Granted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        perm().SetState(Permission::Camera, c.before);
        for (bool a : c.answers) perm().QueueAnswer(a);
        perm().SetAnswerDelayFrames(3);
        Permission::RequestUserPermission(Permission::Camera);
        // Checked before any step: the request counts as pending as soon as it is made.
        EXPECT_EQ(Permission::IsAsking(Permission::Camera), c.dialog);
        bool lostFocus = false;
        // The focus loss is temporary, so it is collected over all frames. Eight steps outlast the
        // 3-frame answer delay, and by the end the focus must be back.
        for (int i = 0; i < 8; ++i) {
            world.Step();
            lostFocus = lostFocus || !app().isFocused();
        }
        EXPECT_EQ(lostFocus, c.dialog);
        EXPECT_TRUE(app().isFocused());
        EXPECT_FALSE(Permission::IsAsking(Permission::Camera));
        EXPECT_EQ(perm().State(Permission::Camera), c.after);
    }
}

TEST_F(PermissionStandIn, SettingsVisitAppliesTheScriptedChangeOnce) {
    perm().SetState(Permission::Camera, PermissionState::Denied);
    perm().QueueSettingsChange(Permission::Camera, PermissionState::Granted);
    perm().SetAnswerDelayFrames(3);
    Gallery::OpenSettings();
    // Two steps are fewer than the delay of 3, so the user is still in the settings and the change
    // is not yet visible. Three more make five, and both the focus and the permission have come
    // back.
    world.Step(2);
    EXPECT_FALSE(app().isFocused());
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::Camera));
    world.Step(3);
    EXPECT_TRUE(app().isFocused());
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::Camera));
    // A second visit with nothing scripted changes nothing.
    perm().SetState(Permission::Camera, PermissionState::Denied);
    // The state was set back to Denied, so a change applied a second time would show up as a
    // grant.
    Gallery::OpenSettings();
    world.Step(6);
    EXPECT_TRUE(app().isFocused());
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::Camera));
}

}  // namespace
