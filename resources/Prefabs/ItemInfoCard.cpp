// "Prefabs/ItemInfoCard_GeneralLR" and "Prefabs/ItemInfoCard_MR": the item info cards of the scene
// list's stereo and mixed-reality tiles. A dimmed layer (its image off until the card opens) over the
// playback panel, and, as child 0, the content (hidden until the card opens): the title, a text that
// scrolls by itself (ViewContents) in a masked window, the sample-resources line with its link, and
// close.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "shell/ItemInfoCard.h"
#include "shell/ViewContents.h"

namespace qm {
namespace {

using eng::Object;

constexpr float kWindowH = 360, kBodyH = 520;

struct CardTexts {
    const char* name;
    const char* title;
    const char* body;
    const char* sample;
};

Object* BuildCard(const CardTexts& t) {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen(t.name);
    kit::Fill(root, s.window)->SetEnabled(false);  // covers the list: no title shows above the card
    auto* card = root->AddComponent<ItemInfoCard>();
    card->isCoverPanel = true;

    Object* content = kit::Element("Content", root, {0, 0}, {1200, 800});
    kit::Fill(content, s.box);
    kit::Label("Title", content, t.title, {0, 330}, {1000, 80}, s.fontHeading);

    Object* window = kit::Element("Window", content, {0, 60}, {1080, kWindowH});
    kit::Fill(window, s.inset);
    window->AddComponent<eng::Mask>()->showMaskGraphic = true;
    Object* body = eng::Object::CreateUI("Body", window);
    auto* brt = body->rectTransform();
    brt->SetAnchors({0.5f, 1}, {0.5f, 1});
    brt->SetPivot({0.5f, 1});
    brt->SetSizeDelta({1080, kBodyH});
    brt->SetAnchoredPosition({0, 0});
    kit::Fill(body, eng::Color::clear());  // takes the finger for the scroll
    body->AddComponent<ViewContents>()->maxPosY = kBodyH - kWindowH;
    eng::Text* text = kit::Label("Text", body, t.body, {0, 0}, {0, 0}, s.fontBody);
    text->rectTransform()->SetAnchors({0, 0}, {1, 1});
    text->alignment = eng::TextAnchor::UpperLeft;

    Object* sample = kit::Element("SampleResText", content, {0, -190}, {1080, 80});
    eng::Text* sampleText = kit::Label("Text", sample, t.sample, {-170, 0}, {740, 80}, s.fontControl);
    sampleText->alignment = eng::TextAnchor::MiddleLeft;
    kit::PushButton("LinkButton", sample, "下载示例资源", {370, 0}, {320, 72}, s.fontControl)
        ->onClick.AddPersistentListener(card, "OnClick3");
    sample->SetActive(false);
    card->SampleResTextG = sample;

    kit::PushButton("CloseButton", content, "关闭", {0, -320}, {260, 90}, s.fontBody)->onClick.AddPersistentListener(card, "OnClose");
    content->SetActive(false);
    return root;
}

Object* BuildGeneralLRCard() {
    return BuildCard({"ItemInfoCard_GeneralLR", "3D立体场景",
                      "播放左右格式或上下格式的3D视频和图片。把手机放进眼镜盒，左右眼分别看到各自的画面，"
                      "即可看到立体效果。\n\n进入场景后可在菜单中调节镜片距离，使画面清晰重合。",
                      "没有3D片源？可以下载示例资源体验。"});
}

Object* BuildMRCard() {
    return BuildCard({"ItemInfoCard_MR", "混合现实",
                      "以手机摄像头的实时画面为背景播放视频和图片，让媒体出现在你身边的真实环境中。\n\n"
                      "支持绿幕抠像：打开绿幕后，视频中的绿色背景会变透明。",
                      "没有绿幕视频？可以下载示例资源体验。"});
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/ItemInfoCard_GeneralLR", &BuildGeneralLRCard);
QM_REGISTER_TEMPLATE("Prefabs/ItemInfoCard_MR", &BuildMRCard);
}  // namespace qm
