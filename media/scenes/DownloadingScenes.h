// The loader of an environment scene whose assets come from object storage: the scene's archive is
// fetched when a file is missing or does not load, unpacked into the scene folder, and the scene's
// materials and sound sources are filled; then the playback panel, head tracking and the environment
// object are switched on and the loader's object (with the download panel under it) is destroyed.
//
// The download panel shows a prompt line, a progress line and a bar; after a network error a tap on it
// (ReDonwload) runs the whole routine again. Downloads are counted per scene under "downloadAss" + the
// scene name in lower case (0 after the first, 1 after the second); a second download writes the event
// record "重复下载：{scene} x {count}" and uploads the log, and the loader waits for that before it goes.
// A third need of a download shows the first-load texts and stays, without a retry.
//
// The fetch streams into a temporary file on the object-storage service (the frame is not held), then
// the copy into the archive file moves at most 4096 bytes per frame, and the progress follows the bytes
// copied. Both files are unique and removed on every exit. An early end of the stream, a 403, a 404, a
// wrong password or a damaged or hostile archive take the network-error path (its text, a tap
// retries); files already in the scene folder are never removed.
//
// Configuration: "objectStorage.endpoint", "objectStorage.region", "objectStorage.bucket",
// "objectStorage.archivePrefix", "archivePassword", "caBundle"; InitSet::accId and accSecret.
// Template bindings: "ReDonwload".
#pragma once
#include <cstdint>
#include <string>

#include "media/scenes/SceneAssetLoader.h"
#include "platform/l10n/StringTable.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

namespace qm {

class DownloadingScenes : public SceneAssetLoader {
    QM_COMPONENT(DownloadingScenes, SceneAssetLoader)
public:
    static void Bind(eng::ClassBinder<DownloadingScenes>& b) { b.Method("ReDonwload", &DownloadingScenes::ReDonwload); }

    static constexpr std::size_t kCopyChunk = 4096;  // bytes per frame
    static constexpr float kBarHeight = 162;

    eng::Ref<eng::Object> PanelG;  // the download panel; tapping it calls ReDonwload
    eng::LocalizedStringTable MyStringTable{"MyStringTableVary"};
    eng::Ref<eng::RectTransform> progressImageRecT;  // the bar's fill; its parent's width sets the full length
    eng::Ref<eng::Text> promptText;
    eng::Ref<eng::Text> progressText;
    bool isDownError = false;  // a network error is shown; only then does a tap retry
    std::string downloadAssetsStr = "首次加载，正在下载场景资源...";
    std::string networkError = "网络错误！请检查网络后点此重试";
    std::string TotalMB = "0";
    float progressWidth = -1;
    bool isUping = false;  // a repeated-download record is being written

    // The download key of that scene.
    static std::string DownloadKey(const std::string& sceneName);
    // The object key of that scene's archive: the prefix + scene name in lower case + "/" + ObjName.
    static std::string ObjectKey(const std::string& sceneName, const std::string& objName);
    // "#0.00" of bytes in MB.
    static std::string Megabytes(std::uint64_t bytes);

    void Start() override;
    // Retries after a network error; does nothing otherwise.
    void ReDonwload();
    // One progress report: bytes so far and the total (0: unknown, shown as "--").
    void streamProgressCallback(std::uint64_t transferred, std::uint64_t total);
    // Takes the two texts from the delivered table and starts the routine, once.
    void LoadStrings(eng::StringTable& table);

    eng::Routine LoadingAss();

private:
    eng::Routine Download(int count);
    eng::Routine RecordRepeat(std::string text);
    void ShowNetworkError();
    void Finish();
};

}  // namespace qm
