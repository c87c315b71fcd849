// The feature-usage report on the playback panel's child 0, against the makers' fake: armed once per
// feature, sent 180 s of game time later with the long identity, never again in the installation until
// the sign-out deletes the key; a tag arriving while another is armed is dropped; leaving the scene
// first sends nothing; a failed request records nothing; the scene's own report with isStratC.
#include <chrono>
#include <string>
#include <vector>

#include "fakes/MakersServerFake.h"
#include "online/gyroscope_Y.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Canvas.h"
#include "shell/CanvasScene.h"
#include "support/TestWorld.h"

namespace {

using eng::Object;
using qm::gyroscope_Y;

class UsageReportTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::AppConfig::LoadText(R"({"usageReportUrl": ")" + server.url("/usage/") + R"("})"));
        auto& info = world.engine().Service<eng::SystemInfoService>();
        info.SetDeviceUniqueIdentifier("dev-42");
        info.SetDeviceName("Phone");
        eng::Prefs::SetString("phoneNumber", "13800000000");
    }
    void TearDown() override { eng::AppConfig::Clear(); }

    gyroscope_Y* BuildScene(const std::string& sceneName, bool isStratC = false) {
        gyroscope_Y* report = nullptr;
        world.Build([&] {
            root = Object::CreateUI("CanvasScene");
            root->AddComponent<eng::Canvas>();
            root->AddComponent<qm::CanvasScene>()->SceneName = sceneName;
            Object* panel = Object::CreateUI("EventPanel", root);
            report = Object::CreateUI("NextPath", panel)->AddComponent<gyroscope_Y>();
            report->isStratC = isStratC;
        });
        world.Step();  // its start
        return report;
    }
    // Runs game time; once a report is under way, frames wait for the loopback peer.
    void Run(double seconds) {
        world.Run(seconds);
        auto& http = world.engine().Service<eng::HttpService>();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (http.running() && std::chrono::steady_clock::now() < until) {
            http.WaitForActivity(5);
            world.Step();
        }
    }
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& f : server.forms("anastability")) out.push_back(f.Field("ana"));
        return out;
    }
    static std::string Reported() { return eng::Prefs::GetString("anastability"); }

    qmtest::MakersServerFake server;
    Object* root = nullptr;
};

constexpr const char* kMRGreenmr = "MTM4MDAwMDAwMDAsTVJHcmVlbm1yLGRldi00MixQaG9uZQ==";  // "13800000000,MRGreenmr,dev-42,Phone"
constexpr const char* kABScreen = "MTM4MDAwMDAwMDAsQUJTY3JlZW4sZGV2LTQyLFBob25l";      // "13800000000,ABScreen,dev-42,Phone"

TEST_F(UsageReportTest, AFeatureIsReportedOnce180SecondsAfterItsFirstUse) {
    gyroscope_Y* r = BuildScene("General");
    r->CalibrateY("MRGreenmr");
    Run(10);
    r->CalibrateY("MRGreenmr");  // switched off and on again: still the first arming
    r->CalibrateY("ABScreen");   // another tag while one is armed: dropped, not queued
    Run(169.9);
    EXPECT_TRUE(Sent().empty()) << "not before 180 s";
    Run(0.2);
    ASSERT_EQ(Sent(), std::vector<std::string>{kMRGreenmr});
    auto form = server.forms("anastability")[0];
    EXPECT_EQ(form.path, "/usage/");
    EXPECT_EQ(form.body.rfind("action=anastability&ana=", 0), 0u) << "action first";
    EXPECT_EQ(Reported(), "MRGreenmr,");
    EXPECT_FALSE(r->isAnaY);
    Run(200);
    EXPECT_EQ(Sent().size(), 1u) << "the dropped tag was not queued";

    r->CalibrateY("MRGreenmr");
    EXPECT_FALSE(r->isAnaY) << "reported in this installation";
    r->CalibrateY("ABScreen");
    Run(180.1);
    EXPECT_EQ(Sent(), (std::vector<std::string>{kMRGreenmr, kABScreen}));
    EXPECT_EQ(Reported(), "MRGreenmr,ABScreen,");

    // The sign-out deletes the key: every tag is reported once more.
    eng::Prefs::DeleteKey("anastability");
    r->CalibrateY("MRGreenmr");
    Run(180.1);
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Reported(), "MRGreenmr,");
}

TEST_F(UsageReportTest, LeavingTheSceneBefore180SecondsSendsNothing) {
    gyroscope_Y* r = BuildScene("General");
    r->CalibrateY("ABScreen");
    Run(179);
    eng::Destroy(root);
    Run(5);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(eng::Prefs::HasKey("anastability"));
}

TEST_F(UsageReportTest, AReportDueWhileThePanelIsHiddenIsDisarmedNotStuck) {
    gyroscope_Y* r = BuildScene("General");
    r->CalibrateY("ABScreen");
    r->gameObject()->SetActive(false);
    Run(180.1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(r->isAnaY);
    r->gameObject()->SetActive(true);
    r->CalibrateY("ABScreen");
    Run(180.1);
    EXPECT_EQ(Sent(), std::vector<std::string>{kABScreen});
}

TEST_F(UsageReportTest, AFailedReportRecordsNothingAndIsArmedAgainLater) {
    server.SetReply("anastability", {500, ""});
    gyroscope_Y* r = BuildScene("General");
    r->CalibrateY("ABScreen");
    Run(180.1);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_FALSE(eng::Prefs::HasKey("anastability"));
    EXPECT_FALSE(r->isAnaY);
    server.SetReply("anastability", {200, "ignored"});
    r->CalibrateY("ABScreen");
    Run(180.1);
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Reported(), "ABScreen,");
}

TEST_F(UsageReportTest, TheScenesOwnReportGoesOutAbout185SecondsAfterItsStart) {
    eng::Prefs::DeleteKey("phoneNumber");
    BuildScene("General", true);
    Run(184.9);
    EXPECT_TRUE(Sent().empty());
    Run(0.2);
    EXPECT_EQ(Sent(), std::vector<std::string>{"LEdlbmVyYWwsZGV2LTQyLFBob25l"});  // ",General,dev-42,Phone"
    EXPECT_EQ(Reported(), "General,");
}

TEST_F(UsageReportTest, ATagEndingAReportedOneCountsAsReported) {
    eng::Prefs::SetString("anastability", "GeneralLR,");
    gyroscope_Y* r = BuildScene("LR", true);
    Run(186);
    EXPECT_TRUE(Sent().empty()) << "the key's text holds \"LR,\"";
    r->CalibrateY("General");
    EXPECT_TRUE(r->isAnaY) << "\"General,\" is not in it";
}

}  // namespace
