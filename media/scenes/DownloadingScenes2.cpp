/*
 * Loads a scene whose archive ships with the app, in one coroutine from Start to Finish. When the
 * asset pass finds something missing, the archive is read from the streaming assets, written to a
 * cache file, unpacked into the scene folder and removed, and a second pass follows. A failed read
 * or unpacking is logged and does not stop the routine, which still shows the scene and destroys
 * its object.
 */
#include "media/scenes/DownloadingScenes2.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/AppFolders.h"
#include "platform/engine/Log.h"
#include "platform/media/ZipArchive.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ObjectStorageClient.h"

namespace qm {

void DownloadingScenes2::Start() { StartCoroutine(LoadingAss()); }

eng::Routine DownloadingScenes2::LoadingAss() {
    co_await eng::WaitForSeconds(0.1f);
    savePath = SceneFolder(sceneName);
    bool needDownload = false;
    // Without a scene folder the pass is skipped and needDownload stays false, so the routine goes
    // straight to Finish.
    if (!savePath.empty()) {
        co_await AssetPass({}, &needDownload);
    }
    if (needDownload) {
        if (eng::Object* text = firstTextG.live()) text->SetActive(true);
        auto req = eng::HttpRequest::Get("file://" +
                                         eng::sigv4::UriEncode(eng::AppFolders::StreamingAssetsFolder() + "/" + ObjName, true));
        req->Send();
        auto read = eng::WaitFor(req);
        co_await read;
        co_await eng::NextFrame();
        // The name stays empty after a failed read, which skips the writing, unpacking and removal
        // below.
        const std::string archive = req->failed() ? "" : UniqueCacheFile(ObjName);
        bool written = false;
        if (req->failed()) {
            eng::Log::Error("ddd DownloadingScenes2: the shipped archive " + ObjName + " cannot be read: " + req->error());
        } else if (!archive.empty()) {
            std::ofstream out(archive, std::ios::binary | std::ios::trunc);
            out.write(req->text().data(), static_cast<std::streamsize>(req->text().size()));
            out.close();
            // Tested after close, so that an error while flushing the last bytes also counts and a
            // partial archive is not unpacked.
            written = static_cast<bool>(out);
        }
        // Only now may the request go, since the write above takes the bytes from its body.
        req->Dispose();
        co_await eng::WaitForEndOfFrame();
        co_await eng::NextFrame();
        if (written) {
            const eng::ZipExtractResult unpacked = Unpack(archive, savePath);
            if (!unpacked.ok)
                eng::Log::Error("ddd DownloadingScenes2: the shipped archive " + ObjName +
                                " cannot be unpacked: " + unpacked.error);
        }
        co_await eng::WaitForEndOfFrame();
        co_await eng::NextFrame();
        if (!archive.empty()) {
            std::error_code ec;
            std::filesystem::remove(archive, ec);
        }
        co_await eng::WaitForEndOfFrame();
        co_await eng::NextFrame();
        bool failed = false;
        co_await SecondPass(false, &failed);
    }
    co_await eng::WaitForSeconds(0.02f);
    Finish();
}

void DownloadingScenes2::Finish() {
    ShowScene();
    eng::Destroy(gameObject());
}

}  // namespace qm
