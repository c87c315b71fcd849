// The body-segmentation demo component, driven as its button would, against the loopback fake.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/SegmentationFake.h"
#include "media/scenes/PortraitSegmentation.h"
#include "platform/device/Gallery.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Object.h"
#include "platform/media/ImageCodec.h"
#include "platform/net/Base64.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "support/ClipMaker.h"
#include "support/TestWorld.h"

namespace {

using namespace eng;
using Answer = qmtest::SegmentationFake::Answer;

// Takes PortraitSegmentation from a gallery pick to the sprite on its image. Pick scripts the
// gallery's answer and calls PickImage, the component uploads the chosen file to the loopback
// fake, and the Base64 picture in the "foreground" field of the reply becomes the sprite. Replies
// have to be queued before the pick that uses them, and Run supplies the frames in which the
// requests finish.
std::string Png(int w, int h) {
    EncodedImage e = ImageCodec::EncodePNG(Image(w, h, Color32{1, 2, 3, 255}));
    return std::string(e.bytes.begin(), e.bytes.end());
}

class PortraitDemo : public qmtest::WorldTest {
protected:
    void SetUp() override {
        // Loaded before the component is built, so that the fake's address and both keys are
        // already there when it starts.
        AppConfig::LoadText(R"({"portraitSegmentation": {"endpoint": ")" + fake.url("/body") +
                            R"(", "apiKey": "K", "secretKey": "S"}})");
        world.Build([&] {
            Object* o = Object::CreateUI("Demo");
            image = o->AddComponent<UiImage>();
            demo = o->AddComponent<qm::PortraitSegmentation>();
            demo->testImage = image;
        });
        picture = Gallery::PhoneStorage() + "p.png";
        std::filesystem::create_directories(Gallery::PhoneStorage());
        qmtest::WriteBytes(picture, Png(8, 8));
        // Granted up front, so a pick goes straight to the scripted answer.
        world.engine().Service<GalleryService>().SetPermission(GalleryMediaType::Image, GalleryPermission::Granted);
    }
    void TearDown() override { AppConfig::Clear(); }
    void Pick(const std::string& path) {
        auto& g = world.engine().Service<GalleryService>();
        // An empty path stands for a user who closes the gallery without choosing.
        g.QueueAnswer(path.empty() ? GalleryAnswer::Cancel() : GalleryAnswer::Path(path));
        demo->PickImage();
    }
    void Run(int frames = 200) {
        auto& http = world.engine().Service<HttpService>();
        // Runs a fixed number of frames, so it also suits cases where no request is made; it waits
        // for the network only while one is running.
        for (int i = 0; i < frames; ++i) {
            if (http.running()) http.WaitForActivity(20);
            world.Step();
        }
    }
    std::string Reply(int w, int h) {
        return R"({"foreground":")" + base64::Encode(Png(w, h)) + R"("})";
    }

    qmtest::SegmentationFake fake;
    UiImage* image = nullptr;
    qm::PortraitSegmentation* demo = nullptr;
    std::string picture;
};

TEST_F(PortraitDemo, TwoPicksShowTheirResultsAndTheLastStays) {
    fake.Queue(Answer::Raw(200, Reply(30, 20)));
    fake.Queue(Answer::Raw(200, Reply(50, 70)));
    Pick(picture);
    // Picked without a step after the first, so neither reply has been shown yet. The sizes 30 x
    // 20 and 50 x 70 tell which result stays at the end.
    Pick(picture);
    Run();
    ASSERT_EQ(fake.uploads().size(), 2u);
    EXPECT_NE(fake.uploads()[0].body.find("type=foreground"), std::string::npos);
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->texture()->width(), 50) << "the result's own size, not 1080 x 640";
    EXPECT_EQ(image->sprite->texture()->height(), 70);
    EXPECT_TRUE(world.log().Contains("Image path: " + picture));
}

TEST_F(PortraitDemo, FailuresShowNothing) {
    struct Case {
        const char* name;
        // Each row fails one stage later than the one before: the status, the missing field, the
        // Base64 text, and last the decoded bytes, which are no picture.
        Answer answer;
    } cases[] = {{"refused", Answer::Raw(401, "{}")},
                 {"no foreground", Answer::Raw(200, R"({"log_id":1})")},
                 {"not Base64", Answer::Raw(200, R"({"foreground":"@@@"})")},
                 {"not a picture", Answer::Raw(200, R"({"foreground":"YWJj"})")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Queue(c.answer);
        Pick(picture);
        Run(60);
        EXPECT_FALSE(image->sprite);
    }
    Pick("");  // cancelled: nothing
    Run(10);
    // Four uploads for the four rows; the cancelled pick adds none.
    EXPECT_EQ(fake.uploads().size(), 4u);
}

}  // namespace
