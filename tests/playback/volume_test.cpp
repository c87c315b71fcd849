// The volume and brightness controls: the world menu's bars (the phone's media volume through the
// audio service, a bound player's own volume, the screen brightness) and the swipe popup.
#include <cmath>
#include <string>

#include "media/playback/SystemVolume.h"
#include "media/playback/SystemVolumePanel.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"
#include "vrview/VRBoxButtonsProgressBar.h"

namespace {

using eng::AndroidBridgeService;
using eng::Prefs;
using qm::SystemVolume;

// Fixture for the bars and the popup. The bridge stands in for the phone's audio service: tests
// set its volume fields directly and read back the Java calls it recorded.
class VolumeTest : public qmtest::WorldTest {
protected:
    AndroidBridgeService& bridge() { return world.engine().Service<AndroidBridgeService>(); }

    // A bar of the world menu: the bar button and SystemVolume on one object.
    SystemVolume* MakeBar(bool isVolume, qm::VRBoxButtonsProgressBar** shown = nullptr) {
        SystemVolume* bar = nullptr;
        // The button goes on the same object as SystemVolume, and its progress is what the tests
        // read as the bar's display. isVolume is set inside Build so that it is in place before
        // the first step.
        world.Build([&] {
            eng::Object* o = eng::Object::CreateUI(isVolume ? "SoundVolume" : "Brightness");
            auto* button = o->AddComponent<qm::VRBoxButtonsProgressBar>();
            if (shown) *shown = button;
            bar = o->AddComponent<SystemVolume>();
            bar->isVolume = isVolume;
        });
        // The bar takes its starting value by the end of this step, so a stored brightness has to
        // be written before MakeBar is called.
        world.Step();
        return bar;
    }
    // No media is opened: the player's volume can be set and read while it is closed.
    eng::VideoPlayer* MakePlayer() {
        eng::VideoPlayer* p = nullptr;
        world.Build([&] { p = eng::Object::CreateUI("Player")->AddComponent<eng::VideoPlayer>(); });
        return p;
    }
    // The recorded volume changes, oldest first, since the calls were last cleared.
    std::vector<eng::JavaCall> Sets() { return bridge().CallsTo(AndroidBridgeService::kAudioManagerClass, "setStreamVolume"); }
};

// The index is value * maximum with the fraction cut off, held within 0 and the maximum: 0.5 * 15
// = 7.5 gives 7, 0.06 * 15 = 0.9 gives 0, and 0.9999 * 15 = 14.9985 gives 14. Rounding would give
// 8, 1 and 15 instead. -0.3 is held at 0.
TEST_F(VolumeTest, TheMediaVolumeIndexIsTheFractionOfTheMaximumTruncated) {
    struct Case {
        float value;
        int index;
    };
    const Case cases[] = {{0.5f, 7}, {1.0f, 15}, {0.06f, 0}, {1.02f, 15}, {0.f, 0}, {-0.3f, 0}, {0.9999f, 14}};
    // The expected indices in the table hold for a maximum of 15 only.
    ASSERT_EQ(bridge().musicMaxVolume, 15);
    SystemVolume* bar = MakeBar(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Cleared for each case, so the single call found below belongs to this value.
        bridge().ClearCalls();
        // No GetVolume has run in this process: the set fetches the audio service itself.
        bar->gameObject()->SendMessage("SetVolume", c.value);
        std::vector<eng::JavaCall> sets = Sets();
        ASSERT_EQ(sets.size(), 1u);
        // The arguments are the stream, the index and the flags, in that order.
        EXPECT_EQ(sets[0].args, (std::vector<eng::JavaValue>{3, c.index, 4})) << sets[0].ToString();
        EXPECT_EQ(bridge().musicVolume, c.index);
        EXPECT_EQ(bridge().musicVolumeFlags, 4) << "FLAG_PLAY_SOUND";
    }
    EXPECT_EQ(bridge().CountCalls(AndroidBridgeService::kContextClass, "getSystemService"), 0)
        << "fetched once, before the calls were cleared";
    EXPECT_EQ(SystemVolume::maxVolume, 15);
    EXPECT_EQ(SystemVolume::STREAM_MUSIC, 3);
}

// The service and the maximum are kept in static state shared by the bars, while the current
// volume is read afresh at each GetVolume.
TEST_F(VolumeTest, GetVolumeShowsTheMediaVolumeAsAFractionAndFetchesTheServiceOncePerProcess) {
    qm::VRBoxButtonsProgressBar* shown = nullptr;
    SystemVolume* bar = MakeBar(true, &shown);
    EXPECT_EQ(shown->progress, 0.f) << "a volume bar shows nothing at start";
    bridge().musicVolume = 7;
    // A null player asks for the phone's media volume: index 7 of 15 shows as about 0.467.
    bar->GetVolume(nullptr);
    EXPECT_NEAR(shown->progress, 7.f / 15.f, 1e-6);
    EXPECT_EQ(SystemVolume::currentVolume, 7);

    qm::VRBoxButtonsProgressBar* shown2 = nullptr;
    SystemVolume* other = MakeBar(true, &shown2);
    bridge().musicVolume = 15;
    other->GetVolume(nullptr);
    EXPECT_FLOAT_EQ(shown2->progress, 1.f);
    // Two bars, one fetch of the service and one of the maximum, but two reads of the volume.
    // Caching the volume as well would leave the second bar at 7/15 after the phone moved to 15.
    EXPECT_EQ(bridge().CountCalls(AndroidBridgeService::kContextClass, "getSystemService"), 1);
    EXPECT_EQ(bridge().CountCalls(AndroidBridgeService::kAudioManagerClass, "getStreamMaxVolume"), 1);
    EXPECT_EQ(bridge().CountCalls(AndroidBridgeService::kAudioManagerClass, "getStreamVolume"), 2);
    std::vector<eng::JavaCall> service = bridge().CallsTo(AndroidBridgeService::kContextClass, "getSystemService");
    EXPECT_EQ(service[0].args, std::vector<eng::JavaValue>{std::string("audio")});
}

TEST_F(VolumeTest, AMaximumOfZeroShowsZeroAndSetsIndexZero) {
    // Must come before the first GetVolume, because the maximum is read once and then kept.
    bridge().musicMaxVolume = 0;
    qm::VRBoxButtonsProgressBar* shown = nullptr;
    SystemVolume* bar = MakeBar(true, &shown);
    // A leftover value, so that the zero below must have been written by GetVolume. Dividing by
    // the zero maximum would give no usable fraction.
    shown->progress = 0.5f;
    bar->GetVolume(nullptr);
    EXPECT_EQ(shown->progress, 0.f);
    // 1.0 * 0 is index 0, and the call still goes out to the phone.
    bar->SetVolume(1.f);
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(Sets()[0].args[1], eng::JavaValue(0));
}

TEST_F(VolumeTest, WithoutAnAudioServiceNothingIsSetOrShown) {
    // With the context class missing the service cannot be fetched. Both calls must then return
    // quietly, with a log line in place of a Java call.
    bridge().SetClassMissing(AndroidBridgeService::kContextClass);
    qm::VRBoxButtonsProgressBar* shown = nullptr;
    SystemVolume* bar = MakeBar(true, &shown);
    bar->SetVolume(0.5f);
    bar->GetVolume(nullptr);
    EXPECT_TRUE(Sets().empty());
    EXPECT_EQ(shown->progress, 0.f);
    // The failure is not remembered: the reference stays empty, which is what lets the later
    // SetVolume fetch the service and reach the phone.
    EXPECT_FALSE(SystemVolume::mAudioManager);
    EXPECT_GE(world.log().Count("ddd SystemVolume: no audio service"), 1);

    bridge().SetClassMissing(AndroidBridgeService::kContextClass, false);  // a later call tries again
    bar->SetVolume(0.5f);
    EXPECT_EQ(Sets().size(), 1u);
}

TEST_F(VolumeTest, ABoundPlayerTakesTheBarAndLeavesThePhonesVolumeAlone) {
    qm::VRBoxButtonsProgressBar* shown = nullptr;
    SystemVolume* bar = MakeBar(true, &shown);
    eng::VideoPlayer* player = MakePlayer();
    player->SetVolume(0.25f);
    // Passing a player does two things: it shows that player's volume and binds the bar to it, so
    // later SetVolume calls go there instead of to the phone.
    bar->GetVolume(player);
    EXPECT_EQ(bar->mPlayer.live(), player);
    EXPECT_FLOAT_EQ(shown->progress, 0.25f);
    bar->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(player->GetVolume(), 0.8f);
    EXPECT_TRUE(Sets().empty());

    // 3 of 15 shows as 0.2. The display and the binding part ways here: the bar shows the phone's
    // volume, yet the next SetVolume still moves the player.
    bridge().musicVolume = 3;
    bar->GetVolume(nullptr);  // the single screen's media volume is shown...
    EXPECT_NEAR(shown->progress, 0.2f, 1e-6);
    EXPECT_EQ(bar->mPlayer.live(), player) << "...but the bound player stays";
    bar->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(player->GetVolume(), 0.4f);
    EXPECT_TRUE(Sets().empty());

    // The binding is dropped through live(), which no longer yields the destroyed player, so the
    // same call now falls back to the phone: 0.4 * 15 = 6.
    eng::Destroy(player->gameObject());
    bar->SetVolume(0.4f);  // a destroyed player counts as none
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(bridge().musicVolume, 6);
}

TEST_F(VolumeTest, TheBrightnessBarShowsTheStoredValueAndStoresWhatItSets) {
    struct Case {
        const char* name;
        bool stored;
        float value;
        float shown;
    };
    const Case cases[] = {{"none stored: 0.6", false, 0, 0.6f}, {"stored", true, 0.3f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what an earlier case or bar stored, so the first case really starts without a
        // value and gets the 0.6 default.
        Prefs::DeleteKey("Screenbrightness");
        if (c.stored) Prefs::SetFloat("Screenbrightness", c.value);
        qm::VRBoxButtonsProgressBar* shown = nullptr;
        MakeBar(false, &shown);
        EXPECT_FLOAT_EQ(shown->progress, c.shown);
    }
    SystemVolume* bar = MakeBar(false);
    // Sent by name, so renaming SetBrightness would break callers that the compiler cannot point
    // out. The value must reach both the screen and the stored setting.
    bar->gameObject()->SendMessage("SetBrightness", 0.85f);
    EXPECT_FLOAT_EQ(eng::Screen::brightness(), 0.85f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Screenbrightness"), 0.85f);
    bar->SetBrightness(NAN);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Screenbrightness"), 0.85f) << "not a number: ignored";
    // Held to 1 before it is stored, so a later start does not read back a value out of range.
    bar->SetBrightness(1.5f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Screenbrightness"), 1.f);
}

// ---- The swipe popup ----

TEST_F(VolumeTest, ThePopupSetsAtOnceAndStoresTheBrightnessOnlyOnClose) {
    eng::VideoPlayer* player = MakePlayer();
    // Volume and brightness differ, so sliders filled from the wrong source would show up at once.
    player->SetVolume(0.6f);
    eng::Screen::SetBrightness(0.4f);
    Prefs::SetFloat("Screenbrightness", 0.4f);
    eng::Object* popupObj = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/SystemVolumePanel"));
    ASSERT_NE(popupObj, nullptr);
    auto* popup = popupObj->GetComponent<qm::SystemVolumePanel>();
    ASSERT_NE(popup, nullptr);
    // Init fills both sliders from the current state. Had that counted as a change, closing an
    // untouched popup would write the brightness.
    popup->Init(player);
    EXPECT_FLOAT_EQ(popup->sli_Audio->value(), 0.6f);
    EXPECT_FLOAT_EQ(popup->sli_Brightness->value(), 0.4f);
    EXPECT_FALSE(popup->isChangeBri) << "setting the sliders is not a change";

    popup->sli_Audio->SetValue(0.2f);  // the template binds the sliders' changes
    EXPECT_FLOAT_EQ(player->GetVolume(), 0.2f);
    // Dragging moves the screen straight away but only marks the setting as changed; the stored
    // 0.4 survives the ten steps until OnClose.
    popup->sli_Brightness->SetValue(0.9f);
    EXPECT_FLOAT_EQ(eng::Screen::brightness(), 0.9f);
    EXPECT_TRUE(popup->isChangeBri);
    world.Step(10);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Screenbrightness"), 0.4f) << "kept while the popup is open";

    popup->OnClose();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Screenbrightness"), 0.9f);
    EXPECT_FALSE(popupObj->IsAlive());
    // A marker value: if the second OnClose stored again, 0.9 would replace this 0.1.
    Prefs::SetFloat("Screenbrightness", 0.1f);
    popup->OnClose();  // twice: harmless
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Screenbrightness"), 0.1f);
    world.Step();
    EXPECT_FLOAT_EQ(eng::Screen::brightness(), 0.9f) << "the brightness outlives the popup";
}

TEST_F(VolumeTest, APopupClosedWithoutABrightnessChangeWritesNothing) {
    eng::Object* popupObj = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/SystemVolumePanel"));
    auto* popup = popupObj->GetComponent<qm::SystemVolumePanel>();
    popup->Init(nullptr);  // no player: the volume slider moves nothing
    // Moving the volume slider must not raise the brightness mark, so closing leaves the key
    // absent and a brightness bar would still start from its default.
    popup->sli_Audio->SetValue(0.7f);
    popup->OnClose();
    EXPECT_FALSE(Prefs::HasKey("Screenbrightness"));
}

}  // namespace
