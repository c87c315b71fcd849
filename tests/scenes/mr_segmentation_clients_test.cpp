// The two segmentation clients against the loopback fake: what they send and how they read replies.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "fakes/SegmentationFake.h"
#include "platform/engine/AppConfig.h"
#include "platform/net/Base64.h"
#include "platform/net/BodySegClient.h"
#include "platform/net/ImageSegClient.h"
#include "support/TestWorld.h"

namespace {

using eng::HttpRequest;
using Answer = qmtest::SegmentationFake::Answer;

// Holds the loopback fake, so each test gets its own queue of answers and its own record of
// uploads.
class SegmentationClients : public qmtest::WorldTest {
protected:
    // Pumps the engine until the request is done or maxFrames have passed. A request that hangs
    // therefore shows up as false, which the callers assert on, and not as a test that runs
    // forever.
    bool Drive(const std::shared_ptr<HttpRequest>& req, int maxFrames = 2000) {
        auto& http = world.engine().Service<eng::HttpService>();
        for (int i = 0; i < maxFrames && !req->isDone(); ++i) {
            http.WaitForActivity(20);
            world.Step();
        }
        return req->isDone();
    }
    // Returns the client by value. The tests call SegmentHDBody on that temporary, which is gone
    // by the end of the statement, so the request has to complete in Drive without its client.
    eng::ImageSegClient Client(long timeoutMs = eng::ImageSegClient::kDefaultTimeoutMs) {
        return eng::ImageSegClient(fake.url("/seg"), {"AKIDTEST", "SECRETTEST", "us-east-1", "imageseg"}, timeoutMs);
    }
    qmtest::SegmentationFake fake;
};

TEST_F(SegmentationClients, FirstClientReadsEachReplyKind) {
    struct Case {
        const char* name;
        Answer answer;
        std::string url;    // expected on success
        // Separates an error the service reported from a reply that could not be used. An error
        // code inside a 200 counts as the first kind; absent data, HTML or an empty address count
        // as the second.
        bool serviceError;  // expected on failure
        bool ok;
    } cases[] = {
        {"success", Answer::Success("http://x/cut.png"), "http://x/cut.png", false, true},
        {"service error", Answer::ServiceError(400, "InvalidImage.Content"), "", true, false},
        {"error code in a 200", Answer::ServiceError(200, "Throttling"), "", true, false},
        {"no data", Answer::NoData(), "", false, false},
        {"not JSON", Answer::Raw(200, "<html>"), "", false, false},
        {"empty address", Answer::Success(""), "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Queue(c.answer);
        std::istringstream picture("PICTUREBYTES");
        auto req = Client().SegmentHDBody(picture);
        ASSERT_TRUE(Drive(req));
        auto r = eng::ImageSegClient::ReadResult(*req);
        EXPECT_EQ(r.ok(), c.ok) << r.error;
        EXPECT_EQ(r.imageUrl, c.url);
        if (!c.ok) {
            EXPECT_EQ(r.serviceError, c.serviceError) << r.error;
        }
        // Looks for the first part of the secret key, so a reason that holds just a piece of it
        // fails too.
        EXPECT_EQ(r.error.find("SECRET"), std::string::npos);
    }
}

TEST_F(SegmentationClients, FirstClientUploadsThePictureSigned) {
    fake.Queue(Answer::Success("http://x/cut.png"));
    // The explicit length of 7 matters: without it the string would end at the zero byte and hold
    // 4 bytes, and the binary check below would prove little.
    std::string bytes("\x89PNG\0\x01\x02", 7);
    std::istringstream picture(bytes);
    auto req = Client().SegmentHDBody(picture);
    ASSERT_TRUE(Drive(req));
    ASSERT_EQ(fake.uploads().size(), 1u);
    const auto u = fake.uploads()[0];
    EXPECT_EQ(u.path, "/seg");
    EXPECT_EQ(u.body, bytes) << "the stream's bytes, binary-safe";
    EXPECT_EQ(u.Header("Content-Type"), "application/octet-stream");
    const std::string auth = u.Header("Authorization");
    // rfind with start position 0 can match at the front alone, so this is a starts-with test.
    EXPECT_EQ(auth.rfind("AWS4-HMAC-SHA256 Credential=AKIDTEST/", 0), 0u) << auth;
    EXPECT_NE(auth.find("/us-east-1/imageseg/aws4_request"), std::string::npos);
    EXPECT_EQ(auth.find("SECRETTEST"), std::string::npos);
}

TEST_F(SegmentationClients, AStalledServiceEndsInTheErrorPath) {
    fake.Queue(Answer::Stall());
    std::istringstream picture("x");
    // The short timeout lets the request fail by itself while Drive still has frames left; with no
    // reply at all, the failure must not be marked as a service error.
    auto req = Client(300).SegmentHDBody(picture);
    ASSERT_TRUE(Drive(req));
    auto r = eng::ImageSegClient::ReadResult(*req);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.serviceError);
    fake.Release();
}

// The result is 5000 bytes against a cap of 1000. The request must fail with a reason that names
// the cap, and the part already received must not be readable as text.
TEST_F(SegmentationClients, ADownloadPastItsCapFailsAndKeepsNothing) {
    fake.SetResult("/result/big.png", std::string(5000, 'x'));
    auto req = HttpRequest::Get(fake.url("/result/big.png"));
    req->SetMaxResponseBytes(1000);
    req->Send();
    ASSERT_TRUE(Drive(req));
    EXPECT_TRUE(req->failed());
    EXPECT_EQ(req->error(), "reply larger than 1000 bytes");
    EXPECT_TRUE(req->text().empty());
}

TEST_F(SegmentationClients, SecondClientSendsBase64AndOptionsAndReadsTheObject) {
    eng::BodySegClient client(fake.url("/body"), "APIKEY", "SECRETKEY");
    client.SetTimeoutMs(600000);
    struct Case {
        const char* name;
        Answer answer;
        bool throws;
    } cases[] = {
        {"success", Answer::Raw(200, R"({"foreground":"QUJD","log_id":1})"), false},
        {"refused", Answer::Raw(401, R"({"error_code":110})"), true},
        {"error code", Answer::Raw(200, R"({"error_code":216201,"error_msg":"image format error"})"), true},
        {"not JSON", Answer::Raw(200, "oops"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.Queue(c.answer);
        auto req = client.BodySeg({'a', 'b', 'c'}, {{"type", "foreground"}});
        ASSERT_TRUE(Drive(req));
        if (c.throws) {
            // This client reports failure by throwing from ReadReply, where the first one returns
            // a result with an error and a flag.
            EXPECT_THROW(eng::BodySegClient::ReadReply(*req), std::runtime_error);
        } else {
            EXPECT_EQ(eng::BodySegClient::ReadReply(*req)["foreground"], "QUJD");
        }
    }
    // All four cases send the same picture and options, so the last upload stands for each of
    // them.
    const auto u = fake.uploads().back();
    // The three bytes abc become YWJj, and the option follows as a further form field.
    EXPECT_EQ(u.body, "image=YWJj&type=foreground");
    EXPECT_EQ(u.Header("X-Api-Key"), "APIKEY");
    EXPECT_EQ(u.Header("X-Signature").size(), 64u);
    EXPECT_EQ(u.body.find("SECRETKEY"), std::string::npos);
}

TEST(Base64, RoundTripsAndRefusesNonsense) {
    EXPECT_EQ(eng::base64::Encode("abc"), "YWJj");
    auto d = eng::base64::Decode("YWI=");
    ASSERT_TRUE(d);
    EXPECT_EQ(std::string(d->begin(), d->end()), "ab");
    // Two bytes need one padding character, so the same text without it is refused; the next line
    // has a character outside the Base64 alphabet.
    EXPECT_FALSE(eng::base64::Decode("YWI"));
    EXPECT_FALSE(eng::base64::Decode("Y!I="));
}

}  // namespace
