/*
 * Fills a scene's materials and sound sources from the files in its folder, in two passes meant
 * for derived loaders. AssetPass tries the files and raises a flag at the first gap in a list;
 * SecondPass then fills what is still empty. The awaited routines hand back their results through
 * pointers, so the variables behind these must live until the routine has ended. The passes append
 * file names directly to savePath, so it must be set beforehand and end in a slash.
 */
#include "media/scenes/SceneAssetLoader.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/device/Gallery.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/media/Mp3Clip.h"
#include "platform/media/ZipArchive.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ObjectStorageClient.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AudioSource.h"
#include "vrview/gyroscope3D.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// "a/b.png" gives "b.png"; a name without a slash comes back unchanged.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first pass's step before each load: *present tells whether the file is there; only then, with
// a panel it is hidden and 0.025 s pass, without one a frame.
eng::Routine BeforeAssetLoad(std::string path, eng::Ref<eng::Object> panel, bool withPanel, bool* present) {
    *present = fs::is_regular_file(path);
    if (!*present) co_return;
    if (withPanel) {
        if (eng::Object* p = panel.live()) p->SetActive(false);
        co_await eng::WaitForSeconds(0.025f);
    } else {
        co_await eng::NextFrame();
    }
}

}  // namespace

std::string SceneAssetLoader::SceneFolder(const std::string& sceneName) {
    std::string folder = eng::AppFolders::DataFolder() + "/Scene" + sceneName + "/";
    if (sceneName == "CitySquare") folder += "Texture/";
    std::error_code ec;
    // The error code is not looked at: the directory test below decides, so a folder that already
    // exists counts as success.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        eng::Log::Error("ddd SceneAssetLoader: the scene folder cannot be made: " + folder);
        return "";
    }
    return folder;
}

eng::Texture2D* SceneAssetLoader::LoadTexture(const std::string& path) {
    eng::Texture2D* tex = eng::Gallery::LoadImageAtPath(path, -1);
    if (!tex) return nullptr;
    tex->SetName(FileName(path));
    tex->SetWrapMode(eng::WrapMode::Clamp);
    return tex;
}

std::string SceneAssetLoader::UniqueCacheFile(const std::string& name) {
    std::error_code ec;
    fs::create_directories(eng::AppFolders::CacheFolder(), ec);
    std::string path = eng::AppFolders::CacheFolder() + "/XXXXXX-" + FileName(name);
    // mkstemps needs the length of what follows the six X's. For "bh.zip" the path ends in
    // "XXXXXX-bh.zip", 13 characters from the first X, so the suffix is 13 - 6 = 7, the length of
    // "-bh.zip".
    const int suffix = static_cast<int>(path.size() - path.rfind("XXXXXX") - 6);
    // This writes the chosen name into path and creates the file at once, so no other caller can
    // get the same name. Only the path is needed, so the descriptor is closed.
    const int fd = ::mkstemps(path.data(), suffix);
    if (fd < 0) return "";
    ::close(fd);
    return path;
}

std::string SceneAssetLoader::ArchivePassword() { return eng::AppConfig::GetString("archivePassword"); }

eng::ZipExtractResult SceneAssetLoader::Unpack(const std::string& archive, const std::string& folder) {
    return eng::ZipArchive::Extract(archive, ArchivePassword(), folder);
}

// *ok becomes true only once the clip is in the source. A failed read, a failed decode or a source
// that has gone leaves it false.
eng::Routine SceneAssetLoader::LoadClip(std::string path, eng::Ref<eng::AudioSource> source, bool* ok) {
    *ok = false;
    // "file:///" + the absolute path, escaped as a URL path.
    auto req = eng::HttpRequest::Get("file://" + eng::sigv4::UriEncode(path, true));
    req->Send();
    auto read = eng::WaitFor(req);
    co_await read;
    eng::AudioSource* src = source.live();
    // The source may have been destroyed during the read; the request still has to be disposed
    // before leaving.
    if (!src) {
        req->Dispose();
        co_return;
    }
    if (req->failed()) {
        eng::Log::Warning("ddd SceneAssetLoader: the sound " + FileName(path) + " cannot be read: " + req->error());
    } else {
        std::string error;
        eng::AudioClip* clip = eng::Mp3Clip::Decode(req->bytes(), FileName(path), &error);
        if (clip) {
            src->clip = clip;
            *ok = true;
        } else {
            eng::Log::Warning("ddd SceneAssetLoader: the sound " + FileName(path) + " does not decode: " + error);
        }
    }
    req->Dispose();
}

eng::Routine SceneAssetLoader::AssetPass(eng::Ref<eng::Object> panel, bool* needDownload) {
    // Decided once at the start: if the panel is destroyed midway, the pass keeps the timed pause
    // and does not change to single frames.
    const bool withPanel = static_cast<bool>(panel);
    // The shorter list sets the count, so 6 names with 5 materials load 5 textures and the sixth
    // name is ignored.
    const std::size_t textures = std::min(TexNames.size(), SceneboxMaterials.size());
    for (std::size_t i = 0; i < textures; ++i) {
        std::shared_ptr<eng::Material> mat = SceneboxMaterials[i];
        if (!mat || mat->mainTexture()) continue;
        const std::string path = savePath + TexNames[i];
        bool present = false;
        co_await BeforeAssetLoad(path, panel, withPanel, &present);
        if (!present) {
            *needDownload = true;
            // Only the texture loop ends here; the sounds are still tried, so those already in the
            // folder get loaded in this pass.
            break;
        }
        eng::Texture2D* tex = LoadTexture(path);
        if (!tex) {
            *needDownload = true;
            break;
        }
        mat->SetMainTexture(tex);
    }
    const std::size_t sounds = std::min(AudNames.size(), audioSous.size());
    // Unlike SecondPass, this loop does not skip a source that already has a clip. An empty source
    // makes LoadClip report failure and so raises the flag.
    for (std::size_t i = 0; i < sounds; ++i) {
        const std::string path = savePath + AudNames[i];
        bool present = false;
        co_await BeforeAssetLoad(path, panel, withPanel, &present);
        if (!present) {
            *needDownload = true;
            break;
        }
        bool ok = false;
        co_await LoadClip(path, audioSous[i], &ok);
        if (!ok) {
            *needDownload = true;
            break;
        }
    }
}

// Neither pass ever sets its flag back to false, so the caller must initialise it.
eng::Routine SceneAssetLoader::SecondPass(bool stopOnFailure, bool* failed) {
    eng::Resources::UnloadUnusedAssets();
    const std::size_t textures = std::min(TexNames.size(), SceneboxMaterials.size());
    for (std::size_t i = 0; i < textures; ++i) {
        std::shared_ptr<eng::Material> mat = SceneboxMaterials[i];
        // Picks up where AssetPass stopped: with 5 materials and a gap at index 2, entries 0 and 1
        // have their textures and are skipped, and 2 to 4 are loaded.
        if (!mat || mat->mainTexture()) continue;
        co_await eng::NextFrame();
        eng::Texture2D* tex = LoadTexture(savePath + TexNames[i]);
        if (tex) {
            mat->SetMainTexture(tex);
            continue;
        }
        *failed = true;
        // Without stopOnFailure the failure is only recorded and the loop goes on, so one bad file
        // does not keep the later entries from being filled.
        if (stopOnFailure) co_return;
    }
    const std::size_t sounds = std::min(AudNames.size(), audioSous.size());
    for (std::size_t i = 0; i < sounds; ++i) {
        eng::AudioSource* src = audioSous[i].live();
        // A source that no longer exists is passed over and not counted as a failure.
        if (!src || src->clip) continue;
        co_await eng::NextFrame();
        bool ok = false;
        co_await LoadClip(savePath + AudNames[i], audioSous[i], &ok);
        if (ok) continue;
        *failed = true;
        if (stopOnFailure) co_return;
    }
}

// Each reference is tested on its own, so a scene without an environment object still gets its
// panel and head tracking.
void SceneAssetLoader::ShowScene() {
    if (eng::Object* panel = EventPanelG.live()) panel->SetActive(true);
    if (gyroscope3D* g = gyr3D.live()) g->SetEnabled(true);
    if (eng::Object* scene = SceneG.live()) scene->SetActive(true);
}

}  // namespace qm
