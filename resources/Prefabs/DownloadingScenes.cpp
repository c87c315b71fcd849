// "Prefabs/DownloadingScenes" and "Prefabs/DownloadingScenes2": the loader objects of the environment
// scenes, each carrying its loader. The first holds the download panel (inactive until the loader
// shows it): a box with the prompt line, the progress line and the bar, the whole box a button that
// retries after a network error. The second holds the first-use text. The scene sets the asset lists
// and the objects to switch on.
#include "media/scenes/DownloadingScenes.h"
#include "media/scenes/DownloadingScenes2.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

eng::Object* BuildDownloadingScenes() {
    const Style& s = Style::Get();
    eng::Object* root = kit::FullScreen("DownloadingScenes");
    auto* loader = root->AddComponent<DownloadingScenes>();

    eng::Object* panel = kit::Element("DownloadPanel", root, {0, 0}, {1000, 330});
    kit::Fill(panel, s.box);
    kit::MakeButton(panel, s.box)->onClick.AddPersistentListener(loader, "ReDonwload");
    loader->PanelG = panel;
    loader->promptText = kit::Plain(kit::Element("PromptText", panel, {0, 90}, {940, 90}), loader->downloadAssetsStr,
                                    s.fontHeading);
    loader->progressText = kit::Plain(kit::Element("ProgressText", panel, {0, 0}, {940, 70}), "0.0/-- MB", s.fontBody);

    // The bar: its fill grows from the left over the track's width less 40, 162 units high; the track
    // is scaled down so the bar reads as a line.
    eng::Object* track = kit::Element("ProgressBar", panel, {0, -90}, {880, 162});
    track->transform()->SetLocalScale({1, 0.25f, 1});
    kit::Fill(track, s.track, false);
    eng::Object* fill = kit::Element("Fill", track, {20, 0}, {0.01f * DownloadingScenes::kBarHeight, DownloadingScenes::kBarHeight});
    fill->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    fill->rectTransform()->SetPivot({0, 0.5f});
    kit::Fill(fill, s.accent, false);
    loader->progressImageRecT = fill->rectTransform();
    panel->SetActive(false);
    return root;
}

eng::Object* BuildDownloadingScenes2() {
    const Style& s = Style::Get();
    eng::Object* root = kit::FullScreen("DownloadingScenes2");
    auto* loader = root->AddComponent<DownloadingScenes2>();
    eng::Object* box = kit::Element("FirstText", root, {0, 0}, {1000, 160});
    kit::Fill(box, s.toast, false);
    kit::Label("Text", box, "首次使用，正在准备场景资源...", {0, 0}, {960, 120}, s.fontHeading);
    box->SetActive(false);
    loader->firstTextG = box;
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/DownloadingScenes", &BuildDownloadingScenes);
QM_REGISTER_TEMPLATE("Prefabs/DownloadingScenes2", &BuildDownloadingScenes2);
}  // namespace qm
