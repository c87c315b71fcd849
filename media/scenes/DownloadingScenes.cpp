/*
 * Runs a scene's loading as a chain of coroutines: LoadingAss checks the assets, Download fetches,
 * copies and unpacks the archive when something is missing, and Finish shows the scene. Start
 * enters the chain directly for Chinese, otherwise through LoadStrings once the translated texts
 * arrive. Failures in the chain set isDownError, which keeps Finish from showing the scene and
 * lets ReDonwload start again from the top. The download count is read at the start but stored
 * only after the second asset pass succeeds, so failed attempts do not count.
 */
#include "media/scenes/DownloadingScenes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "online/UpdateMessage.h"
#include "platform/device/Application.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/media/ZipArchive.h"
#include "platform/net/ObjectStorageClient.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/InitSet.h"
#include "shell/StartScene.h"

namespace qm {

namespace {

// The temporary files of one download, removed however the routine ends (also when its object goes).
struct TempFiles {
    std::vector<std::string> paths;
    // Runs when the coroutine frame is destroyed, which covers each co_return as well as a routine
    // cut short at a co_await.
    ~TempFiles() { RemoveAll(); }
    void RemoveAll() {
        std::error_code ec;
        // The error code overload does not throw, which matters in a destructor, and a file that
        // was never created is no error.
        for (const std::string& p : paths) std::filesystem::remove(p, ec);
        paths.clear();
    }
};

std::string Lower(std::string s) {
    // The unsigned char parameter is needed because std::tolower is undefined for negative char
    // values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void SetText(const eng::Ref<eng::Text>& t, const std::string& text) {
    if (eng::Text* live = t.live()) live->text = text;
}

}  // namespace

// "Forest" gives "downloadAssforest". LoadingAss reads this key and Download writes it, so a
// changed form would lose the counts already stored.
std::string DownloadingScenes::DownloadKey(const std::string& sceneName) { return "downloadAss" + Lower(sceneName); }

std::string DownloadingScenes::ObjectKey(const std::string& sceneName, const std::string& objName) {
    return eng::AppConfig::GetString("objectStorage.archivePrefix") + Lower(sceneName) + "/" + objName;
}

std::string DownloadingScenes::Megabytes(std::uint64_t bytes) {
    char buf[32];
    // 1048576 is 1024 * 1024, so 1572864 bytes give "1.50".
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(bytes) / 1048576.0);
    return buf;
}

void DownloadingScenes::Start() {
    if (StartScene::isSelectLanCN) {
        StartCoroutine(LoadingAss());
        return;
    }
    SetText(promptText, "");
    // The prompt stays empty until the table arrives, and the routine starts only then, so no
    // untranslated prompt is shown in the meantime.
    MyStringTable.TableChanged.Subscribe(eng::Ref<eng::EngineObject>(this),
                                         [this](eng::StringTable& table) { LoadStrings(table); });
}

void DownloadingScenes::LoadStrings(eng::StringTable& table) {
    // Unsubscribing first keeps a later table change from starting a second routine. It would also
    // look up the wrong keys, as the loop overwrites each Chinese text with its translation.
    MyStringTable.TableChanged.Unsubscribe(eng::Ref<eng::EngineObject>(this));
    // Keyed by their Chinese texts; a missing entry keeps the Chinese text.
    for (std::string* text : {&downloadAssetsStr, &networkError}) {
        std::optional<std::string> entry = table.GetEntry(*text);
        if (entry) *text = *entry;
        else eng::Log::Warning("ddd DownloadingScenes: no entry \"" + *text + "\" in " + table.TableName());
    }
    SetText(promptText, downloadAssetsStr);
    StartCoroutine(LoadingAss());
}

void DownloadingScenes::ReDonwload() {
    if (!isDownError) return;
    // Cleared before the routine starts, so a second tap during its one-second wait does not start
    // another one.
    isDownError = false;
    SetText(promptText, downloadAssetsStr);
    if (eng::RectTransform* fill = progressImageRecT.live()) fill->SetSizeDelta({0.01f * kBarHeight, kBarHeight});
    StartCoroutine(LoadingAss());
}

void DownloadingScenes::streamProgressCallback(std::uint64_t transferred, std::uint64_t total) {
    eng::RectTransform* fill = progressImageRecT.live();
    if (total == 0) {  // not known (yet): nothing to divide by
        SetText(progressText, Megabytes(transferred) + "/-- MB");
        return;
    }
    // A negative width means not measured yet. The first report with a known total sets the full
    // length, the parent's width less 40, and the total's text; later reports reuse both.
    if (progressWidth < 0) {
        auto* parent = fill ? dynamic_cast<eng::RectTransform*>(fill->parent()) : nullptr;
        progressWidth = (parent ? parent->rect().width : 0) - 40;
        TotalMB = Megabytes(total);
    }
    SetText(progressText, Megabytes(transferred) + "/" + TotalMB + " MB");
    if (fill) {
        // The min keeps the fill within its full length. With a parent 1000 wide the full length
        // is 960, and half of the bytes give 480.
        const double part = static_cast<double>(std::min(transferred, total)) / static_cast<double>(total);
        fill->SetSizeDelta({static_cast<float>(progressWidth * part), kBarHeight});
    }
}

void DownloadingScenes::ShowNetworkError() {
    SetText(promptText, networkError);
    isDownError = true;
}

eng::Routine DownloadingScenes::LoadingAss() {
    co_await eng::WaitForSeconds(1.f);
    const std::string key = DownloadKey(sceneName);
    // The number of this download if one is needed: 0 without a stored key, 1 when 0 is stored, 2
    // when 1 is stored. Download refuses from 2 on.
    const int count = eng::Prefs::HasKey(key) ? eng::Prefs::GetInt(key) + 1 : 0;
    isDownError = false;
    savePath = SceneFolder(sceneName);
    bool needDownload = false;
    // Without a scene folder there is nowhere to unpack to, so this ends as an error that a tap
    // can retry.
    if (savePath.empty()) {
        ShowNetworkError();
        co_return;
    }
    // The pass reports through needDownload; the panel goes along with it, and the scene is
    // finished without a download when the flag stays false.
    co_await AssetPass(PanelG, &needDownload);
    if (!needDownload) {
        co_await eng::WaitForSeconds(0.025f);
        Finish();
        co_return;
    }
    co_await Download(count);
}

eng::Routine DownloadingScenes::Download(int count) {
    if (eng::Object* panel = PanelG.live()) panel->SetActive(true);
    if (eng::Application::internetReachability() == eng::NetworkReachability::NotReachable) {
        ShowNetworkError();
        co_await eng::WaitForSeconds(0.025f);
        // isDownError is already set here, so Finish returns without showing the scene and the
        // panel stays up for a tap.
        Finish();
        co_return;
    }
    SetText(progressText, "0.0/-- MB");
    SetText(promptText, downloadAssetsStr);
    if (count >= 2) co_return;  // the third download is refused: the panel stays with these texts

    TempFiles temps;
    const std::string received = UniqueCacheFile(ObjName + ".part");
    const std::string archive = UniqueCacheFile(ObjName);
    // Each name is registered before the check below, so if only one of the two could be had, its
    // file is still removed on the early return.
    if (!received.empty()) temps.paths.push_back(received);
    if (!archive.empty()) temps.paths.push_back(archive);
    if (received.empty() || archive.empty()) {
        eng::Log::Error("ddd DownloadingScenes: no temporary file can be made in the cache folder");
        ShowNetworkError();
        co_return;
    }
    eng::ObjectStorageClient client(eng::AppConfig::GetString("objectStorage.endpoint"), InitSet::accId,
                                    InitSet::accSecret, eng::AppConfig::GetString("objectStorage.region", "us-east-1"),
                                    eng::AppConfig::GetString("caBundle"));
    co_await eng::WaitForEndOfFrame();

    auto fetch = eng::Engine::Current().Service<eng::ObjectStorageService>().GetObjectToFile(
        client, eng::AppConfig::GetString("objectStorage.bucket"), ObjectKey(sceneName, ObjName), received);
    auto fetched = eng::WaitFor(fetch);
    co_await fetched;
    if (!fetch->result().ok) {
        eng::Log::Error("ddd DownloadingScenes: the archive of " + sceneName + " could not be fetched: " +
                        fetch->result().Describe());
        ShowNetworkError();
        co_return;
    }
    co_await eng::WaitForEndOfFrame();

    // The copy into the archive file, one read and one write of at most 4096 bytes a frame.
    {
        std::FILE* in = std::fopen(received.c_str(), "rb");
        // The archive is opened only when the received file could be, so a failed first open
        // creates nothing.
        std::FILE* out = in ? std::fopen(archive.c_str(), "wb") : nullptr;
        const std::uint64_t total = fetch->totalBytes();
        std::uint64_t copied = 0;
        bool failed = !in || !out;
        std::vector<char> chunk(kCopyChunk);
        while (!failed) {
            // An archive of 10000 bytes takes three rounds of 4096, 4096 and 1808 bytes, each
            // followed by a frame. A read of 0 bytes means the end or an error, and ferror tells
            // them apart.
            const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
            if (n == 0) {
                failed = std::ferror(in) != 0;
                break;
            }
            if (std::fwrite(chunk.data(), 1, n, out) != n) {
                failed = true;
                break;
            }
            copied += n;
            streamProgressCallback(copied, total);
            co_await eng::NextFrame();
        }
        if (in) std::fclose(in);
        // Closing writes out what is still buffered, so a full disk may show only here. It must
        // also come before Unpack, which reads the archive by its path.
        if (out && std::fclose(out) != 0) failed = true;
        // The byte count catches a received file whose length differs from the total the fetch
        // reported, even when every read and write succeeded.
        if (failed || copied != total) {
            eng::Log::Error("ddd DownloadingScenes: the archive of " + sceneName + " could not be copied");
            ShowNetworkError();
            co_return;
        }
    }
    co_await eng::WaitForEndOfFrame();
    co_await eng::WaitForEndOfFrame();  // the progress handler is done with

    const eng::ZipExtractResult unpacked = Unpack(archive, savePath);
    co_await eng::WaitForEndOfFrame();
    // Removed before the result is looked at, so neither file outlives a failed unpacking while
    // the panel waits for a tap. The destructor then finds an empty list.
    temps.RemoveAll();
    co_await eng::WaitForEndOfFrame();
    if (!unpacked.ok) {
        eng::Log::Error("ddd DownloadingScenes: the archive of " + sceneName + " cannot be unpacked: " + unpacked.error);
        ShowNetworkError();
        co_return;
    }

    bool failed = false;
    co_await SecondPass(true, &failed);
    if (failed) {
        ShowNetworkError();
        co_return;
    }
    eng::Prefs::SetInt(DownloadKey(sceneName), count);
    if (count >= 1) {
        // Must be set before Finish runs, which otherwise destroys the object and the record
        // routine with it.
        isUping = true;
        StartCoroutine(RecordRepeat("重复下载：" + sceneName + " x " + std::to_string(count)));
    }
    co_await eng::WaitForSeconds(0.025f);
    Finish();
}

// Takes the text by value because the coroutine outlives the caller's temporary string. It takes
// over the destruction that Finish leaves out while isUping is set, once the record is done.
eng::Routine DownloadingScenes::RecordRepeat(std::string text) {
    co_await eng::WaitForSeconds(0.1f);
    auto* um = gameObject()->GetComponent<UpdateMessage>();
    if (!um) um = gameObject()->AddComponent<UpdateMessage>();
    co_await um->OnUpdate(text, true, "");
    eng::Destroy(gameObject());
}

void DownloadingScenes::Finish() {
    if (isDownError) return;  // the panel waits for a tap
    ShowScene();
    if (!isUping) eng::Destroy(gameObject());
}

}  // namespace qm
