// The object-storage client: signature version 4 against AWS's published example, then real requests
// against moto_server (which checks the signatures) on a free loopback port.
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/engine/AppConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/net/ObjectStorageClient.h"
#include "fakes/MotoServer.h"
#include "support/TestWorld.h"

using eng::ObjectStorageClient;
namespace sigv4 = eng::sigv4;

// ---- Signature version 4 ----

TEST(ObjectStorageSigV4, GetVanillaMatchesThePublishedExample) {
    sigv4::Request r;
    r.method = "GET";
    r.canonicalUri = "/";
    r.headers = {{"Host", "example.amazonaws.com"}, {"X-Amz-Date", "20150830T123600Z"}};
    r.payloadHash = sigv4::Sha256Hex("");
    EXPECT_EQ(sigv4::CanonicalRequest(r),
              "GET\n/\n\nhost:example.amazonaws.com\nx-amz-date:20150830T123600Z\n\nhost;x-amz-date\n"
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sigv4::Sha256Hex(sigv4::CanonicalRequest(r)),
              "bb579772317eb040ac9ed261061d46c1f17a8133879d6129b6e1c25292927e63");
    EXPECT_EQ(sigv4::Authorization("AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "us-east-1", "service",
                                   "20150830T123600Z", r),
              "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
              "SignedHeaders=host;x-amz-date, "
              "Signature=5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31");
}

TEST(ObjectStorageSigV4, SigningKeyMatchesThePublishedDerivation) {
    EXPECT_EQ(sigv4::Hex(sigv4::SigningKey("wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "20120215", "us-east-1", "iam")),
              "f4780e2d9f65fa895f9c67b32ce1baf0b0d8a43505a000a1a9e090d414db404d");
}

TEST(ObjectStorageSigV4, UriEncodingKeepsOnlyUnreservedBytes) {
    struct Case {
        std::string in;
        bool keepSlash;
        std::string out;
    };
    for (const Case& c : std::vector<Case>{
             {"AZaz09-._~", false, "AZaz09-._~"},
             {"a b+c", true, "a%20b%2Bc"},
             {"场景/a", true, "%E5%9C%BA%E6%99%AF/a"},
             {"a/b", false, "a%2Fb"},
             {"%2F=&?#", true, "%252F%3D%26%3F%23"},
         })
        EXPECT_EQ(sigv4::UriEncode(c.in, c.keepSlash), c.out) << c.in;
}

TEST(ObjectStorageXml, ExtractsOneTextElementOnly) {
    struct Case {
        std::string xml, out;
    };
    for (const Case& c : std::vector<Case>{
             {"<Error><Code>NoSuchKey</Code><Message>gone</Message></Error>", "NoSuchKey"},
             {"<Code>A&amp;B &lt;x&gt;</Code>", "A&B <x>"},
             {"<Code><b>nested</b></Code>", ""},
             {"<Code>unterminated", ""},
             {"", ""},
         })
        EXPECT_EQ(eng::XmlElementText(c.xml, "Code"), c.out) << c.xml;
}

class ObjectStorageConfig : public qmtest::WorldTest {};

TEST_F(ObjectStorageConfig, ClientComesFromTheConfiguration) {
    ASSERT_TRUE(eng::AppConfig::LoadText(
        R"({"accId":"id","accSecret":"sec","objectStorage":{"endpoint":"https://s3.test:9443","region":"eu-west-1"}})"));
    auto c = ObjectStorageClient::FromAppConfig();
    EXPECT_EQ(c.endpoint(), "https://s3.test:9443");
    EXPECT_EQ(c.region(), "eu-west-1");
    EXPECT_EQ(c.ObjectUrl("b", "k"), "https://s3.test:9443/b/k");
}

TEST(ObjectStorageClientTest, UrlIsPathStyleWithTheKeyEncoded) {
    ObjectStorageClient c("http://127.0.0.1:19000/", "id", "secret", "us-east-1");
    EXPECT_EQ(c.ObjectUrl("bk", "scenes/城 a+b.zip"), "http://127.0.0.1:19000/bk/scenes/%E5%9F%8E%20a%2Bb.zip");
}

TEST(ObjectStorageClientTest, BadEndpointOrNoServerIsAClearFailure) {
    ObjectStorageClient bad("ftp://127.0.0.1:1", "id", "secret", "us-east-1");
    auto r = bad.GetObject("b", "k");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.httpStatus, 0);
    EXPECT_NE(r.transportError.find("http(s)"), std::string::npos);
}

// TLS: the server's certificate is checked, against the configured CA bundle when there is one.
class ObjectStorageTls : public qmtest::WorldTest {};

TEST_F(ObjectStorageTls, UntrustedCertificateIsRefusedAndTheBundleTrustsIt) {
    std::string d = world.folder();
    std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
                       " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                       d + "/key.pem -out " + d + "/cert.pem >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a test certificate";
    httplib::SSLServer server((d + "/cert.pem").c_str(), (d + "/key.pem").c_str());
    ASSERT_TRUE(server.is_valid());
    bool signedRequest = false;
    server.Get(R"(/.*)", [&](const httplib::Request& q, httplib::Response& res) {
        signedRequest = q.has_header("Authorization") && q.has_header("x-amz-date");
        res.set_content("over tls", "application/octet-stream");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });  // bound and listening already: no wait
    std::string endpoint = "https://127.0.0.1:" + std::to_string(port);

    auto refused = ObjectStorageClient(endpoint, "id", "secret", "us-east-1").GetObject("b", "k");
    auto trusted = ObjectStorageClient(endpoint, "id", "secret", "us-east-1", d + "/cert.pem").GetObject("b", "k");
    server.stop();
    serving.join();

    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.httpStatus, 0);
    EXPECT_FALSE(refused.transportError.empty());
    ASSERT_TRUE(trusted.ok) << trusted.Describe();
    EXPECT_EQ(trusted.content, "over tls");
    EXPECT_TRUE(signedRequest);
}

// ---- Against moto_server ----

class ObjectStorageMoto : public qmtest::WorldTest {
protected:
    static void SetUpTestSuite() { moto.Start(kBucket); }
    static void TearDownTestSuite() { moto.Stop(); }
    void SetUp() override {
        if (!moto.available()) GTEST_SKIP() << moto.why();
        ASSERT_TRUE(moto.running()) << moto.why();
    }
    static void SetChecking(bool on) { moto.SetChecking(on); }
    static ObjectStorageClient Client() { return moto.Client(); }
    static ObjectStorageClient Client(const std::string& secret) { return moto.Client(secret); }
    // Runs frames until the operation is done; the transfer itself runs on a worker thread in real time.
    void StepUntilDone(const std::shared_ptr<eng::ObjectStorageOperation>& op) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!op->isDone() && std::chrono::steady_clock::now() < until) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(op->isDone());
    }

    static constexpr const char* kBucket = "quelmora-test";
    static inline qmtest::MotoServer moto;
};

TEST_F(ObjectStorageMoto, SignedPutAndGetOfAPlainKey) {
    auto client = Client();
    ASSERT_TRUE(client.PutObject(kBucket, "apps/quelmora/usereventrecords/42.txt", "line\n").ok);
    auto got = client.GetObject(kBucket, "apps/quelmora/usereventrecords/42.txt");
    ASSERT_TRUE(got.ok) << got.Describe();
    EXPECT_EQ(got.content, "line\n");
}

TEST_F(ObjectStorageMoto, KeysKeepTheirExactTextAndContentRoundTrips) {
    // moto recomputes the signature over the decoded path, not the encoded one S3 signs, so it cannot
    // check requests for these keys; their signing is covered by the encoding table above.
    SetChecking(false);
    struct Restore {
        ~Restore() { SetChecking(true); }
    } restore;
    auto client = Client();
    // Keys that a wrong encoding would merge: "+" read as a space, a percent sign decoded, UTF-8 mangled.
    const std::vector<std::string> keys = {"场景/城市 广场+1.bin", "a+b", "a b", "a%2Bb", "usereventrecords/账号.txt"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto put = client.PutObject(kBucket, keys[i], "content " + std::to_string(i));
        ASSERT_TRUE(put.ok) << keys[i] << ": " << put.Describe();
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto got = client.GetObject(kBucket, keys[i]);
        ASSERT_TRUE(got.ok) << keys[i] << ": " << got.Describe();
        EXPECT_EQ(got.content, "content " + std::to_string(i)) << keys[i];
    }
}

TEST_F(ObjectStorageMoto, GetReportsProgressUpToTheTotal) {
    auto client = Client();
    std::string bytes(3 * 1024 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
    ASSERT_TRUE(client.PutObject(kBucket, "scenes/citysquare/bh.zip", bytes).ok);

    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    auto got = client.GetObject(kBucket, "scenes/citysquare/bh.zip",
                                [&](std::uint64_t now, std::uint64_t total) { reports.emplace_back(now, total); });
    ASSERT_TRUE(got.ok) << got.Describe();
    EXPECT_TRUE(got.content == bytes);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().first, bytes.size());
    EXPECT_EQ(reports.back().second, bytes.size());
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].first, reports[i - 1].first);
    auto stream = got.ContentStream();
    std::string streamed((std::istreambuf_iterator<char>(stream)), {});
    EXPECT_EQ(streamed.size(), bytes.size());
}

TEST_F(ObjectStorageMoto, ErrorsCarryStatusAndS3Code) {
    auto missing = Client().GetObject(kBucket, "no/such-key.txt");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.httpStatus, 404);
    EXPECT_EQ(missing.errorCode, "NoSuchKey");
    EXPECT_TRUE(missing.content.empty());

    auto forged = Client("not-the-secret").PutObject(kBucket, "x", "y");
    EXPECT_FALSE(forged.ok);
    EXPECT_EQ(forged.httpStatus, 403);
    EXPECT_EQ(forged.errorCode, "SignatureDoesNotMatch");
}

// A routine waits for the operation; it completes on the main thread and logs failures without
// credentials.
class Holder : public eng::Component {};

eng::Routine FetchInto(std::shared_ptr<eng::ObjectStorageOperation> op, std::string* out) {
    auto w = eng::WaitFor(op);
    co_await w;
    *out = op->result().ok ? op->result().content : "failed: " + op->result().errorCode;
}

TEST_F(ObjectStorageMoto, AsyncOperationsCompleteOnTheMainThreadForRoutines) {
    auto& service = world.engine().Service<eng::ObjectStorageService>();
    auto put = service.PutObject(Client(), kBucket, "async/hello.txt", "hello 世界");
    StepUntilDone(put);
    ASSERT_TRUE(put->result().ok) << put->result().Describe();
    EXPECT_EQ(put->progress(), 1.f);

    auto* holder = eng::Object::Create("holder")->AddComponent<Holder>();
    std::string fetched, forged;
    auto get = service.GetObject(Client(), kBucket, "async/hello.txt");
    holder->StartCoroutine(FetchInto(get, &fetched));
    StepUntilDone(get);
    world.Step();
    EXPECT_EQ(fetched, "hello 世界");
    EXPECT_EQ(get->bytesTransferred(), std::string("hello 世界").size());

    auto bad = service.GetObject(Client("wrong-secret-value"), kBucket, "async/hello.txt");
    holder->StartCoroutine(FetchInto(bad, &forged));
    StepUntilDone(bad);
    world.Step();
    EXPECT_EQ(forged, "failed: SignatureDoesNotMatch");
    EXPECT_EQ(service.running(), 0u);

    EXPECT_TRUE(world.log().Contains("Object storage GET"));
    for (const auto& line : world.log().Lines()) {
        EXPECT_EQ(line.find(moto.secret()), std::string::npos) << line;
        EXPECT_EQ(line.find("wrong-secret-value"), std::string::npos) << line;
        EXPECT_EQ(line.find("Authorization"), std::string::npos) << line;
        EXPECT_EQ(line.find("Signature="), std::string::npos) << line;
    }
}
