// The environment-scene loaders against moto_server with its signature checks on: the first download
// over two scenes and both encryptions, the download counter with its event record and the refused
// third download, the failures that take the network-error path and the tap that retries, the progress
// line and bar, the 4096-byte copy measured in frames, and the shipped archive of DownloadingScenes2.
#include <httplib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fakes/MotoServer.h"
#include "media/scenes/DownloadingScenes.h"
#include "media/scenes/DownloadingScenes2.h"
#include "online/UpdateMessage.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ZipArchive.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Material.h"
#include "platform/engine/Resources.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/InitSet.h"
#include "shell/StartScene.h"
#include "support/Files.h"
#include "support/TestWorld.h"
#include "vrview/gyroscope3D.h"

namespace {

namespace fs = std::filesystem;
using qmtest::ReadFile;
using qmtest::WriteFile;
using eng::Object;
using eng::ZipEncryption;
using qm::DownloadingScenes;
using qm::DownloadingScenes2;

constexpr const char* kBucket = "quelmora";
// The closing slash is needed because Upload adds the lower-cased scene name straight after it:
// "BlackHole" gives "apps/quelmora/scenes/blackhole/bh.zip", the key that
// DownloadingScenes::ObjectKey is expected to return.
constexpr const char* kPrefix = "apps/quelmora/scenes/";
// ArchiveBytes encrypts with this by default and Configure hands the same text to the loader, so
// the two must stay one constant. A case that wants a mismatch passes another password to
// ArchiveBytes.
const std::string kPassword = "0123456789abcdefghijklmnopqr";


// The scene's files: two pictures and a loop, made once.
struct Assets {
    std::string png, jpg, mp3;
};
// The files are built on the first call and shared by the tests of the process, so ffmpeg runs
// once. A failed ffmpeg run leaves mp3 empty instead of stopping here; SetUp checks for that and
// fails the test with a clear reason.
const Assets& SceneFiles() {
    static const Assets a = [] {
        Assets out;
        eng::Image img(64, 32);
        // The picture is a gradient whose values stay within a byte: x * 4 ends at 252 and y * 8
        // at 248. Its width of 64 is what ExpectFilled looks for in the sky texture.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                img.SetPixel(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 8), 90, 255});
        auto png = eng::ImageCodec::EncodePNG(img);
        auto jpg = eng::ImageCodec::EncodeJPG(img, 80);
        out.png.assign(png.bytes.begin(), png.bytes.end());
        out.jpg.assign(jpg.bytes.begin(), jpg.bytes.end());
        // The process id in the name keeps test processes that run side by side from writing over
        // each other's file.
        const fs::path mp3 = fs::temp_directory_path() / ("qm-scene-loop-" + std::to_string(::getpid()) + ".mp3");
        // The tone lasts one second because ExpectFilled compares the clip's length with 1.0.
        const std::string cmd = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=330:duration=1 "
                                "-c:a libmp3lame -b:a 48k '" + mp3.string() + "'";
        if (std::system(cmd.c_str()) == 0) out.mp3 = ReadFile(mp3);
        fs::remove(mp3);
        return out;
    }();
    return a;
}

// These names must match TexNames and AudNames in Build, since the loader looks for its files by
// name.
std::vector<eng::ZipEntry> Entries() {
    const Assets& a = SceneFiles();
    return {{"sky.png", a.png}, {"ground.jpg", a.jpg}, {"loop.mp3", a.mp3}};
}

// The archive goes through a temporary file, as ZipArchive::Write takes a path, and comes back as
// bytes that a test can upload, cut short or put in the streaming folder. An empty string from
// Write counts as success here.
std::string ArchiveBytes(const std::vector<eng::ZipEntry>& entries, ZipEncryption enc = ZipEncryption::Aes256,
                         const std::string& password = kPassword) {
    const fs::path p = fs::temp_directory_path() / ("qm-scene-" + std::to_string(::getpid()) + ".zip");
    EXPECT_EQ(eng::ZipArchive::Write(p.string(), entries, password, enc), "");
    std::string bytes = ReadFile(p);
    fs::remove(p);
    return bytes;
}

// The scene as a builder would lay it out: the loader with its download panel under it, the playback
// panel, the dispatcher and the environment object switched off.
struct Scene {
    // Build sets one of these two pointers and leaves the other null. With the shipped loader the
    // panel, prompt, progress and fill pointers stay null too.
    DownloadingScenes* loader = nullptr;
    DownloadingScenes2* shipped = nullptr;
    // This is a Ref because the loader's object goes away once its work is done. The tests wait
    // for it to turn false and take that as the end of loading.
    eng::Ref<Object> loaderObj;
    Object* panel = nullptr;
    Object* eventPanel = nullptr;
    Object* sceneG = nullptr;
    qm::gyroscope3D* g3d = nullptr;
    std::vector<std::shared_ptr<eng::Material>> mats;
    eng::AudioSource* sound = nullptr;
    eng::Text* prompt = nullptr;
    eng::Text* progress = nullptr;
    eng::RectTransform* fill = nullptr;
};

// Two local servers stand behind each test. The moto server holds the archives and the uploaded
// event record and lives as long as the suite; the seed server answers 404 and is started anew for
// each test. SetUp writes process-wide settings again each time, so a test may change the key, the
// language flag or the configuration without touching the next one.
class LoaderTest : public qmtest::WorldTest {
protected:
    static void SetUpTestSuite() { moto.Start(kBucket); }
    static void TearDownTestSuite() { moto.Stop(); }
    void SetUp() override {
        // A skip or a failed assertion here leaves SetUp at once and the test body does not run,
        // but TearDown still does. TearDown must therefore cope with a seed thread that was never
        // started.
        if (!moto.available()) GTEST_SKIP() << moto.why();
        ASSERT_TRUE(moto.running()) << moto.why();
        ASSERT_FALSE(SceneFiles().mp3.empty()) << "ffmpeg made no MP3";
        // The event log's seeding finds no server copy: a "not found" peer.
        seed.Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        const int port = seed.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        // The loop below holds SetUp back until the server really runs.
        seedThread = std::thread([this] { seed.listen_after_bind(); });
        while (!seed.is_running()) std::this_thread::yield();
        qm::InitSet::urlqorv = "http://127.0.0.1:" + std::to_string(port) + "/quelmora/apps/quelmora/";
        // The loader signs its requests with these, so they must be the moto server's own pair.
        // The "403" case swaps the second one to make the server refuse.
        qm::InitSet::accId = moto.keyId();
        qm::InitSet::accSecret = moto.secret();
        // The platform mark and the device identifier below form the name of the uploaded record,
        // "webdev-1.txt", which the second-download test fetches.
        qm::InitSet::PlatformMark = "web";
        world.engine().Service<eng::SystemInfoService>().SetDeviceUniqueIdentifier("dev-1");
        Configure(moto.endpoint());
        // With the flag on, the loader shows the Chinese texts that most checks here compare with.
        // The language test turns it off again.
        qm::StartScene::isSelectLanCN = true;
        eng::AppFolders::SetStreamingAssetsFolder(world.folder() + "/streaming");
    }
    void TearDown() override {
        seed.stop();
        // joinable is false when SetUp left before starting the thread, and join would then throw.
        // A started thread must be joined, because destroying a joinable std::thread ends the
        // process.
        if (seedThread.joinable()) seedThread.join();
        eng::AppConfig::Clear();
    }
    static void Configure(const std::string& endpoint) {
        // The JSON is put together from raw pieces without escaping, so the endpoint, prefix and
        // password must hold no quotes or backslashes. Tests call Configure again to move the
        // loader to another server or to restore the usual settings.
        eng::AppConfig::LoadText(R"({"objectStorage": {"endpoint": ")" + endpoint +
                                 R"(", "region": "us-east-1", "bucket": "quelmora", "archivePrefix": ")" + kPrefix +
                                 R"("}, "archivePassword": ")" + kPassword + R"("})");
    }
    static void Upload(const std::string& scene, const std::string& bytes) {
        // Only the object key is in lower case; the folder on disk keeps the scene's spelling, as
        // Folder shows. The cast to unsigned char is needed because tolower is undefined for
        // negative values.
        std::string lower = scene;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto r = moto.Client().PutObject(kBucket, std::string(kPrefix) + lower + "/bh.zip", bytes);
        ASSERT_TRUE(r.ok) << r.Describe();
    }
    static fs::path Folder(const std::string& scene) {
        // CitySquare keeps its files one level deeper, in "Texture". For other scenes the empty
        // last part only adds a separator, so the path still names "Scene" plus the scene name.
        return fs::path(eng::AppFolders::DataFolder()) / ("Scene" + scene) / (scene == "CitySquare" ? "Texture" : "");
    }

    // Lays out the scene; `shipped` chooses DownloadingScenes2.
    Scene Build(const std::string& sceneName, bool shipped = false) {
        Scene s;
        world.Build([&] {
            s.eventPanel = Object::Create("EventPanel");
            // The event panel, the gyroscope component and the scene box all start switched off.
            // Shown asks for all three to be on, so it can become true only after the loader has
            // switched them.
            s.eventPanel->SetActive(false);
            Object* tracking = Object::Create("Gyroscope");
            s.g3d = tracking->AddComponent<qm::gyroscope3D>();
            s.g3d->SetEnabled(false);
            s.sceneG = Object::Create("SceneBox");
            s.sound = Object::Create("Sound", s.sceneG)->AddComponent<eng::AudioSource>();
            s.sound->loop = true;
            s.sceneG->SetActive(false);
            for (const char* n : {"SkyMat", "GroundMat"}) {
                s.mats.push_back(eng::Material::Create("Unlit/Texture"));
                s.mats.back()->SetName(n);
            }
            Object* o = Object::CreateUI("Loader");
            s.loaderObj = o;
            qm::SceneAssetLoader* l = nullptr;
            if (shipped) {
                s.shipped = o->AddComponent<DownloadingScenes2>();
                // The first-use text starts hidden, so a test can tell from its active flag
                // whether the loader went through unpacking.
                Object* first = Object::CreateUI("FirstText", o);
                first->SetActive(false);
                s.shipped->firstTextG = first;
                l = s.shipped;
            } else {
                s.loader = o->AddComponent<DownloadingScenes>();
                s.panel = Object::CreateUI("DownloadPanel", o);
                s.prompt = Object::CreateUI("Prompt", s.panel)->AddComponent<eng::Text>();
                s.progress = Object::CreateUI("Progress", s.panel)->AddComponent<eng::Text>();
                Object* bar = Object::CreateUI("Bar", s.panel);
                // The fill inside this bar starts at width 0 and keeps the height of 162. The
                // progress tests expect it to reach 960 when the download is complete.
                bar->rectTransform()->SetSizeDelta({1000, 162});
                s.fill = Object::CreateUI("Fill", bar)->rectTransform();
                s.fill->SetSizeDelta({0, 162});
                s.loader->PanelG = s.panel;
                s.loader->promptText = s.prompt;
                s.loader->progressText = s.progress;
                s.loader->progressImageRecT = s.fill;
                l = s.loader;
            }
            l->sceneName = sceneName;
            l->EventPanelG = s.eventPanel;
            l->gyr3D = s.g3d;
            l->SceneG = s.sceneG;
            // Names and targets pair up by index: sky.png goes to SkyMat, ground.jpg to GroundMat
            // and loop.mp3 to the one audio source. ExpectFilled checks the same order.
            l->TexNames = {"sky.png", "ground.jpg"};
            l->SceneboxMaterials = s.mats;
            l->AudNames = {"loop.mp3"};
            l->audioSous = {s.sound};
        });
        return s;
    }

    // Runs frames until `done` or `seconds` of game time; between frames gives the servers a moment.
    template <class F>
    bool RunUntil(F done, double seconds = 30) {
        auto& http = world.engine().Service<eng::HttpService>();
        // A second of game time counts as 64 steps, so the default of 30 seconds allows 1920
        // frames before the wait gives up.
        const int frames = static_cast<int>(seconds * 64);
        for (int i = 0; i < frames && !done(); ++i) {
            // The servers answer in real time while Step moves game time on as fast as it can.
            // Without this short sleep the frame budget could run out before a reply arrives. When
            // no request is running there is no sleep, so plain frames stay quick.
            if (http.running() || world.engine().Service<eng::ObjectStorageService>().running())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Step();
        }
        // The condition is evaluated once more after the loop, so a lambda that also collects data
        // must bear being called twice in the same state.
        return done();
    }
    static bool Shown(const Scene& s) {
        // This is true only when all three are on, so EXPECT_FALSE(Shown(s)) says that at least
        // one is still off, not that all are.
        return s.eventPanel->activeSelf() && s.g3d->enabled() && s.sceneG->activeSelf();
    }
    static std::vector<std::string> CacheFiles() {
        std::vector<std::string> out;
        // The cache folder may not exist yet, and directory_iterator throws on a missing path. A
        // missing folder gives an empty list.
        if (fs::exists(eng::AppFolders::CacheFolder()))
            for (const auto& e : fs::directory_iterator(eng::AppFolders::CacheFolder())) out.push_back(e.path().filename());
        return out;
    }
    static void ExpectFilled(const Scene& s) {
        // The assertions guard the dereferences below. A failed one leaves only this helper, and
        // the calling test goes on.
        ASSERT_NE(s.mats[0]->mainTexture(), nullptr);
        ASSERT_NE(s.mats[1]->mainTexture(), nullptr);
        EXPECT_EQ(s.mats[0]->mainTexture()->name(), "sky.png");
        EXPECT_EQ(s.mats[1]->mainTexture()->name(), "ground.jpg");
        EXPECT_EQ(s.mats[0]->mainTexture()->wrapMode(), eng::WrapMode::Clamp);
        EXPECT_EQ(s.mats[0]->mainTexture()->width(), 64);
        ASSERT_TRUE(s.sound->clip);
        EXPECT_EQ(s.sound->clip->name(), "loop.mp3");
        // MP3 audio is stored in whole frames with padding, so the decoded clip need not last
        // exactly one second.
        EXPECT_NEAR(s.sound->clip->length(), 1.0f, 0.06f);
    }

    static qmtest::MotoServer moto;
    httplib::Server seed;
    std::thread seedThread;
};
qmtest::MotoServer LoaderTest::moto;

TEST_F(LoaderTest, AFirstDownloadFillsTheSceneInEitherEncryption) {
    struct Case {
        std::string scene;
        ZipEncryption enc;
    };
    for (const Case& c : std::vector<Case>{{"BlackHole", ZipEncryption::Aes256},
                                           {"BlackHole", ZipEncryption::Traditional},
                                           {"CitySquare", ZipEncryption::Aes256},
                                           {"CitySquare", ZipEncryption::Traditional}}) {
        SCOPED_TRACE(c.scene + (c.enc == ZipEncryption::Traditional ? " traditional" : " AES"));
        // Each scene appears twice in the table. Without removing the files, the second pass would
        // find them on disk and fetch nothing; without deleting the key, it would count as a
        // repeated download.
        fs::remove_all(eng::AppFolders::DataFolder() + "/Scene" + c.scene);
        eng::Prefs::DeleteKey(DownloadingScenes::DownloadKey(c.scene));
        Upload(c.scene, ArchiveBytes(Entries(), c.enc));
        Scene s = Build(c.scene);
        ASSERT_TRUE(RunUntil([&] { return !s.loaderObj; })) << s.prompt->text;
        EXPECT_TRUE(Shown(s));
        ExpectFilled(s);
        for (const char* f : {"sky.png", "ground.jpg", "loop.mp3"}) EXPECT_TRUE(fs::is_regular_file(Folder(c.scene) / f)) << f;
        // The default of -1 tells a missing key from the value 0, which is what a first completed
        // download stores.
        EXPECT_EQ(eng::Prefs::GetInt(DownloadingScenes::DownloadKey(c.scene), -1), 0);
        EXPECT_FALSE(fs::exists(qm::UpdateMessage::FilePath())) << "a first download writes no record";
        EXPECT_TRUE(CacheFiles().empty()) << "the temporary files are gone";
        eng::Destroy(s.eventPanel);
    }
    EXPECT_EQ(DownloadingScenes::DownloadKey("CitySquare"), "downloadAsscitysquare");
    EXPECT_EQ(DownloadingScenes::ObjectKey("BlackHole", "bh.zip"), "apps/quelmora/scenes/blackhole/bh.zip");
}

TEST_F(LoaderTest, TheSecondDownloadIsRecordedAndTheThirdIsRefused) {
    Upload("BlackHole", ArchiveBytes(Entries()));
    // First entry: downloaded, key 0.
    Scene s = Build("BlackHole");
    ASSERT_TRUE(RunUntil([&] { return !s.loaderObj; }));
    EXPECT_EQ(eng::Prefs::GetInt("downloadAssblackhole", -1), 0);

    // Second entry with every file there: nothing is fetched, the panel is hidden at the first file.
    Scene again = Build("BlackHole");
    // The panel is awaited before the loader's end because it is hidden earlier, when the first
    // file is found, while the loader still has files to read.
    ASSERT_TRUE(RunUntil([&] { return !again.panel->activeSelf(); }));
    ASSERT_TRUE(RunUntil([&] { return !again.loaderObj; }));
    EXPECT_TRUE(Shown(again));
    EXPECT_EQ(eng::Prefs::GetInt("downloadAssblackhole", -1), 0);

    // Files deleted: a second download, key 1, the record uploaded before the loader goes.
    fs::remove_all(Folder("BlackHole"));
    Scene second = Build("BlackHole");
    // Waiting for the scene first and for the loader's end afterwards catches the moment in
    // between, when the scene is already usable but the record is still being uploaded.
    ASSERT_TRUE(RunUntil([&] { return Shown(second); }));
    EXPECT_TRUE(second.loaderObj) << "the loader waits for its record";
    EXPECT_TRUE(second.loader->isUping);
    ASSERT_TRUE(RunUntil([&] { return !second.loaderObj; }));
    EXPECT_EQ(eng::Prefs::GetInt("downloadAssblackhole", -1), 1);
    const std::string log = ReadFile(qm::UpdateMessage::FilePath());
    // The number after "x" equals the stored key: the second download sets the key to 1 and is
    // logged as "x 1". The uploaded copy must match the local log byte for byte.
    EXPECT_NE(log.find("\n重复下载：BlackHole x 1\n\n"), std::string::npos) << log;
    auto uploaded = moto.Client().GetObject(kBucket, "apps/quelmora/usereventrecords/webdev-1.txt");
    ASSERT_TRUE(uploaded.ok) << uploaded.Describe();
    EXPECT_EQ(uploaded.content, log);

    // Deleted again: the third need stops with the first-load texts, and a tap does nothing.
    fs::remove_all(Folder("BlackHole"));
    Scene third = Build("BlackHole");
    world.Run(5);
    EXPECT_TRUE(third.loaderObj);
    EXPECT_TRUE(third.panel->activeSelf());
    EXPECT_EQ(third.prompt->text, "首次加载，正在下载场景资源...");
    EXPECT_EQ(third.progress->text, "0.0/-- MB");
    EXPECT_FALSE(third.loader->isDownError);
    // The refusal is not reported as a download error, so isDownError is false and the tap has no
    // retry to start. The missing file and the unchanged key below confirm it.
    third.loader->ReDonwload();
    world.Run(3);
    EXPECT_FALSE(fs::exists(Folder("BlackHole") / "sky.png"));
    EXPECT_FALSE(Shown(third));
    EXPECT_EQ(eng::Prefs::GetInt("downloadAssblackhole", -1), 1);
}

TEST_F(LoaderTest, WhatIsAlreadyThereIsKeptAndAMissingSoundDownloadsTheWhole) {
    Upload("BlackHole", ArchiveBytes(Entries()));
    const Assets& a = SceneFiles();
    WriteFile(Folder("BlackHole") / "sky.png", a.png);
    WriteFile(Folder("BlackHole") / "ground.jpg", a.jpg);  // the sound is missing
    Scene s = Build("BlackHole");
    eng::Texture2D* own = eng::Texture2D::Create(8, 8, "own");
    s.mats[1]->SetMainTexture(own);  // set in the scene: never overwritten
    ASSERT_TRUE(RunUntil([&] { return !s.loaderObj; }));
    EXPECT_EQ(s.mats[1]->mainTexture(), static_cast<eng::Texture*>(own));
    EXPECT_EQ(s.mats[0]->mainTexture()->name(), "sky.png");
    ASSERT_TRUE(s.sound->clip);
    // The key exists only after a completed download, so 0 instead of the default -1 proves that
    // the archive was fetched although both pictures were on disk.
    EXPECT_EQ(eng::Prefs::GetInt("downloadAssblackhole", -1), 0) << "the missing sound fetched the archive";
}

TEST_F(LoaderTest, FailuresShowTheNetworkErrorAndATapRetries) {
    struct Case {
        const char* what;
        std::function<void()> breakIt, fixIt;
    };
    const std::string good = ArchiveBytes(Entries());
    // The entry with the climbing path comes last, after the good ones. The check below that
    // sky.png is absent thus shows that the good entries are not written before the bad one is
    // found.
    std::vector<eng::ZipEntry> hostile = Entries();
    hostile.push_back({"../../escape.png", "x"});
    std::string damaged = good;
    // A zip file keeps its central directory at the end, so half of the bytes is no longer a
    // readable archive. The download itself succeeds, and the failure comes only when the archive
    // is opened.
    damaged.resize(good.size() / 2);
    auto& app = world.engine().Service<eng::AppService>();
    // breakIt runs before the scene is built and fixIt just before the tap, so each case fails
    // once and then succeeds with the same loader. The lambdas capture by reference, so the locals
    // above must outlive the loop. The wrong password has 28 characters like the real one, so only
    // its content differs.
    const std::vector<Case> cases = {
        {"no network", [&] { Upload("BlackHole", good); app.SetInternetReachability(eng::NetworkReachability::NotReachable); },
         [&] { app.SetInternetReachability(eng::NetworkReachability::ViaLocalArea); }},
        {"403", [&] { Upload("BlackHole", good); qm::InitSet::accSecret = "not-the-secret"; },
         [&] { qm::InitSet::accSecret = moto.secret(); }},
        {"404", [&] { moto.Client().PutObject(kBucket, "other", "x"); Configure(moto.endpoint()); eng::AppConfig::LoadText(
                          R"({"objectStorage": {"endpoint": ")" + moto.endpoint() + R"(", "bucket": "quelmora", "archivePrefix": "none/"}, "archivePassword": ")" + kPassword + R"("})"); },
         [&] { Configure(moto.endpoint()); }},
        {"wrong password", [&] { Upload("BlackHole", ArchiveBytes(Entries(), ZipEncryption::Aes256, "another-password-another-pwd")); },
         [&] { Upload("BlackHole", good); }},
        {"hostile entry", [&] { Upload("BlackHole", ArchiveBytes(hostile)); }, [&] { Upload("BlackHole", good); }},
        {"damaged archive", [&] { Upload("BlackHole", damaged); }, [&] { Upload("BlackHole", good); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(eng::AppFolders::DataFolder() + "/SceneBlackHole");
        // This file belongs to no archive. It must survive both the failed attempt and the retry.
        WriteFile(Folder("BlackHole") / "keep.txt", "mine");
        eng::Prefs::DeleteKey("downloadAssblackhole");
        c.breakIt();
        Scene s = Build("BlackHole");
        ASSERT_TRUE(RunUntil([&] { return s.loader->isDownError; }));
        world.Run(1);
        EXPECT_EQ(s.prompt->text, "网络错误！请检查网络后点此重试");
        EXPECT_TRUE(s.panel->activeSelf());
        EXPECT_FALSE(Shown(s));
        EXPECT_TRUE(s.loaderObj);
        EXPECT_TRUE(CacheFiles().empty()) << "the temporary files are gone";
        EXPECT_FALSE(fs::exists(Folder("BlackHole") / "sky.png")) << "nothing of a failed archive is written";
        EXPECT_FALSE(fs::exists(fs::path(eng::AppFolders::DataFolder()) / "escape.png"));
        // The count matters because a third download is refused: a failure that counted would use
        // up one of the user's downloads. After the retry the key is 0, as for an untroubled first
        // download.
        EXPECT_FALSE(eng::Prefs::HasKey("downloadAssblackhole")) << "an incomplete download does not count";
        c.fixIt();
        // No frame runs between this call and the next two checks, so ReDonwload itself must put
        // back the loading text and the bar's starting width.
        s.loader->ReDonwload();
        EXPECT_EQ(s.prompt->text, "首次加载，正在下载场景资源...");
        EXPECT_FLOAT_EQ(s.fill->sizeDelta().x, 1.62f);
        ASSERT_TRUE(RunUntil([&] { return !s.loaderObj; })) << s.prompt->text;
        EXPECT_TRUE(Shown(s));
        ExpectFilled(s);
        EXPECT_EQ(ReadFile(Folder("BlackHole") / "keep.txt"), "mine") << "the loader never deletes";
        EXPECT_EQ(eng::Prefs::GetInt("downloadAssblackhole", -1), 0);
        eng::Destroy(s.eventPanel);
    }
}

TEST_F(LoaderTest, AStreamThatEndsEarlyIsANetworkErrorAndALeftoverFileDoesNotSpoilTheNext) {
    // A leftover archive by the plain name, longer than the real one.
    WriteFile(fs::path(eng::AppFolders::CacheFolder()) / "bh.zip", std::string(1 << 20, 'L'));
    httplib::Server peer;
    peer.Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
        // The reply announces 200000 bytes but sends five chunks of 10000, at offsets 0 to 40000.
        // At offset 50000 the provider returns false, which ends the connection with a quarter of
        // the body sent.
        res.set_content_provider(200000, "application/octet-stream", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset >= 50000) return false;
            std::string chunk(10000, 'a');
            sink.write(chunk.data(), chunk.size());
            return true;
        });
    });
    const int port = peer.bind_to_any_port("127.0.0.1");
    std::thread serve([&] { peer.listen_after_bind(); });
    while (!peer.is_running()) std::this_thread::yield();
    Configure("http://127.0.0.1:" + std::to_string(port));
    Scene s = Build("BlackHole");
    // The result is kept and asserted only after the peer is stopped and joined. An ASSERT that
    // returned earlier would destroy a running thread and end the whole process.
    const bool failed = RunUntil([&] { return s.loader->isDownError; });
    peer.stop();
    serve.join();
    ASSERT_TRUE(failed);
    EXPECT_EQ(s.prompt->text, "网络错误！请检查网络后点此重试");
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{"bh.zip"}) << "only the leftover, untouched";

    Configure(moto.endpoint());
    Upload("BlackHole", ArchiveBytes(Entries()));
    s.loader->ReDonwload();
    ASSERT_TRUE(RunUntil([&] { return !s.loaderObj; }));
    ExpectFilled(s);
    // The leftover still has its 1048576 bytes, so the retry neither wrote into it nor took it for
    // its own download.
    EXPECT_EQ(ReadFile(fs::path(eng::AppFolders::CacheFolder()) / "bh.zip").size(), 1u << 20);
}

TEST_F(LoaderTest, ProgressShowsTheTotalFromTheFirstReportAndKeepsIt) {
    Scene s = Build("BlackHole");
    s.loaderObj->SetActive(false);  // the routine does not run; only the handler is driven
    struct Step {
        std::uint64_t transferred, total;
        std::string line;
        float width;
    };
    const std::uint64_t MB = 1048576;
    // The width is 960 times the share transferred: 3.25 of 12.50 MB is 0.26, or 249.6, and 6.25
    // of 12.50 MB is half, or 480. The height is checked only when a total is known.
    for (const Step& st : std::vector<Step>{
             {0, 0, "0.00/-- MB", 0},                              // total not known: nothing to divide by
             {3 * MB + MB / 4, 12 * MB + MB / 2, "3.25/12.50 MB", 960 * 0.26f},
             {6 * MB + MB / 4, 12 * MB + MB / 2, "6.25/12.50 MB", 960 * 0.5f},
             {12 * MB + MB / 2, 12 * MB + MB / 2, "12.50/12.50 MB", 960},
         }) {
        s.loader->streamProgressCallback(st.transferred, st.total);
        EXPECT_EQ(s.progress->text, st.line);
        EXPECT_NEAR(s.fill->sizeDelta().x, st.width, 0.01f) << st.line;
        if (st.total) {
            EXPECT_FLOAT_EQ(s.fill->sizeDelta().y, 162);
        }
    }
    EXPECT_EQ(s.loader->TotalMB, "12.50");
    EXPECT_FLOAT_EQ(s.loader->progressWidth, 960);
}

TEST_F(LoaderTest, TheCopyMovesAtMost4096BytesAFrame) {
    std::vector<eng::ZipEntry> entries = Entries();
    // Noise hardly compresses, so the archive stays around 60000 bytes or more and needs at least
    // 15 chunks. The generator starts from a fixed value and relies on the defined wrap of
    // unsigned arithmetic, so the noise is the same on each run.
    std::string noise(60000, '\0');
    std::uint32_t x = 7;
    for (char& ch : noise) ch = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
    entries.push_back({"noise.bin", noise});
    const std::string bytes = ArchiveBytes(entries);
    Upload("BlackHole", bytes);
    Scene s = Build("BlackHole");
    std::vector<float> widths;
    // A width is stored only when it differs from the last one, so frames spent waiting for the
    // server add nothing and the list holds one entry for each frame that copied data.
    ASSERT_TRUE(RunUntil([&] {
        if (s.loaderObj && s.fill->sizeDelta().x > 0 &&
            (widths.empty() || widths.back() != s.fill->sizeDelta().x))
            widths.push_back(s.fill->sizeDelta().x);
        return !s.loaderObj;
    }));
    // This rounds up, so a partly filled last chunk counts as a frame: 60000 bytes give 15, while
    // exactly 8192 give 2.
    const std::size_t frames = (bytes.size() + 4095) / 4096;
    ASSERT_EQ(widths.size(), frames) << "one chunk a frame for " << bytes.size() << " bytes";
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // This turns the width back into bytes: 480 of 960 means half of the archive. Frame 0
        // should show 4096 bytes, frame 1 should show 8192, and the last frame is capped at the
        // archive's size. The tolerance of one byte absorbs float rounding.
        const double copied = widths[i] / 960.0 * static_cast<double>(bytes.size());
        EXPECT_NEAR(copied, std::min<double>(4096.0 * (i + 1), bytes.size()), 1.0) << "frame " << i;
    }
    EXPECT_EQ(s.progress->text, DownloadingScenes::Megabytes(bytes.size()) + "/" +
                                    DownloadingScenes::Megabytes(bytes.size()) + " MB");
}

TEST_F(LoaderTest, WithTheLanguageFlagOffTheTextsComeFromTheTable) {
    qm::StartScene::isSelectLanCN = false;
    Upload("BlackHole", ArchiveBytes(Entries()));
    Scene s = Build("BlackHole");
    // A visible text is put in first so that the blanking can be told from a prompt that was empty
    // anyway.
    s.prompt->text = "placeholder";
    world.Step();
    EXPECT_EQ(s.prompt->text, "") << "blanked until the table comes";
    eng::StringTable table("MyStringTableVary", {"English", "en"});
    table.SetEntry("首次加载，正在下载场景资源...", "Downloading...");
    table.SetEntry("网络错误！请检查网络后点此重试", "Network error, tap to retry");
    // The table is handed over directly, so the test does not wait for a real one to load. Its
    // keys are the Chinese sentences themselves. Afterwards the loader must have no handler left
    // on TableChanged.
    s.loader->LoadStrings(table);
    EXPECT_EQ(s.prompt->text, "Downloading...");
    EXPECT_EQ(s.loader->networkError, "Network error, tap to retry");
    EXPECT_EQ(s.loader->MyStringTable.TableChanged.SubscriberCount(), 0u);
    ASSERT_TRUE(RunUntil([&] { return !s.loaderObj; }));
    // Both language files must hold the two sentences as quoted keys, or the lookup would find no
    // text for them.
    for (const char* code : {"en", "zh-CN"}) {
        auto text = eng::Resources::LoadText(std::string("Localizations/StringTables/MyStringTableVary/") + code);
        ASSERT_TRUE(text);
        for (const char* key : {"首次加载，正在下载场景资源...", "网络错误！请检查网络后点此重试"})
            EXPECT_NE(text->find(std::string("\"") + key + "\""), std::string::npos) << code << " " << key;
    }
}

TEST_F(LoaderTest, TheShippedArchiveIsUnpackedOnFirstUseAndItsLossDoesNotStopTheScene) {
    struct Case {
        const char* what;
        std::string archive;  // empty: none shipped
        bool filled;
    };
    std::string damaged = ArchiveBytes(Entries());
    damaged.resize(damaged.size() / 3);
    for (const Case& c : std::vector<Case>{{"shipped", ArchiveBytes(Entries(), ZipEncryption::Traditional), true},
                                           {"missing", "", false},
                                           {"damaged", damaged, false}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(eng::AppFolders::DataFolder() + "/SceneCinema");
        fs::remove_all(eng::AppFolders::StreamingAssetsFolder());
        if (!c.archive.empty()) WriteFile(fs::path(eng::AppFolders::StreamingAssetsFolder()) / "bh.zip", c.archive);
        Scene s = Build("Cinema", true);
        eng::Ref<Object> first = s.shipped->firstTextG;
        // The first-use text must appear in all three cases, even with no archive to unpack, and
        // the loader must still finish and show the scene.
        ASSERT_TRUE(RunUntil([&] { return first->activeSelf(); }, 2));
        ASSERT_TRUE(RunUntil([&] { return !s.loaderObj; }, 5));
        EXPECT_TRUE(Shown(s));
        // Comparing with c.filled checks both directions: a good archive must fill the material
        // and the sound, and a missing or damaged one must leave both empty.
        EXPECT_EQ(s.mats[0]->mainTexture() != nullptr, c.filled);
        EXPECT_EQ(static_cast<bool>(s.sound->clip), c.filled);
        if (c.filled) ExpectFilled(s);
        EXPECT_TRUE(CacheFiles().empty());
        eng::Destroy(s.eventPanel);
    }
    // Second use: every file there, nothing unpacked.
    fs::remove_all(eng::AppFolders::DataFolder() + "/SceneCinema");
    WriteFile(fs::path(eng::AppFolders::StreamingAssetsFolder()) / "bh.zip", ArchiveBytes(Entries()));
    Scene once = Build("Cinema", true);
    ASSERT_TRUE(RunUntil([&] { return !once.loaderObj; }, 5));
    // With the archive gone, the second entry can fill the scene only from the files that the
    // first one unpacked.
    fs::remove(fs::path(eng::AppFolders::StreamingAssetsFolder()) / "bh.zip");
    Scene twice = Build("Cinema", true);
    eng::Ref<Object> first = twice.shipped->firstTextG;
    bool shownFirst = false;
    // The flag gathers over all frames, because the text could show for a moment and vanish with
    // the loader. The test of the Ref comes first so that a destroyed text is not read.
    ASSERT_TRUE(RunUntil([&] { shownFirst |= first && first->activeSelf(); return !twice.loaderObj; }, 5));
    EXPECT_FALSE(shownFirst);
    ExpectFilled(twice);
}

}  // namespace
