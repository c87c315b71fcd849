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
#include "resources/Prefabs/TemplateText.h"
#include "shell/ItemInfoCard.h"
#include "shell/ViewContents.h"

namespace qm {
namespace {

using eng::Object;

// Light texts on the dark box.
eng::Text* Light(eng::Text* t) {
    t->color = eng::Color::white();
    return t;
}
eng::Button* Light(eng::Button* b) {
    if (eng::Object* caption = b->gameObject()->child(0)) Light(caption->GetComponent<eng::Text>());
    return b;
}


constexpr float kWindowH = 360, kBodyH = 520;

struct CardTexts {
    const char* name;
    const char* title;
    const char* body;
    const char* sample;
};

Object* BuildCard(const CardTexts& t) {
    Object* root = Object::CreateUI(t.name);
    root->rectTransform()->SetAnchors({0, 0}, {1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    auto* shade = root->AddComponent<eng::UiImage>();
    shade->color = eng::Color(0, 0, 0, 0.6f);
    shade->SetEnabled(false);
    auto* card = root->AddComponent<ItemInfoCard>();
    card->isCoverPanel = true;

    Object* content = parts::Element("Content", root, {0, 0}, {1200, 800});
    content->AddComponent<eng::UiImage>()->color = eng::Color(0.12f, 0.12f, 0.14f, 0.97f);
    Light(parts::Label("Title", content, t.title, {0, 330}, {1000, 80}, 46));

    Object* window = parts::Element("Window", content, {0, 60}, {1080, kWindowH});
    window->AddComponent<eng::UiImage>()->color = eng::Color(1, 1, 1, 0.03f);
    window->AddComponent<eng::Mask>()->showMaskGraphic = true;
    Object* body = eng::Object::CreateUI("Body", window);
    auto* brt = body->rectTransform();
    brt->SetAnchors({0.5f, 1}, {0.5f, 1});
    brt->SetPivot({0.5f, 1});
    brt->SetSizeDelta({1080, kBodyH});
    brt->SetAnchoredPosition({0, 0});
    body->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0);  // takes the finger for the scroll
    body->AddComponent<ViewContents>()->maxPosY = kBodyH - kWindowH;
    eng::Text* text = Light(parts::Label("Text", body, t.body, {0, 0}, {0, 0}, 36));
    text->rectTransform()->SetAnchors({0, 0}, {1, 1});
    text->alignment = eng::TextAnchor::UpperLeft;

    Object* sample = parts::Element("SampleResText", content, {0, -190}, {1080, 80});
    eng::Text* sampleText = Light(parts::Label("Text", sample, t.sample, {-170, 0}, {740, 80}, 32));
    sampleText->alignment = eng::TextAnchor::MiddleLeft;
    Light(parts::PushButton("LinkButton", sample, "下载示例资源", {370, 0}, {320, 72}, 32))
        ->onClick.AddPersistentListener(card, "OnClick3");
    sample->SetActive(false);
    card->SampleResTextG = sample;

    Light(parts::PushButton("CloseButton", content, "关闭", {0, -320}, {260, 90}, 36))->onClick.AddPersistentListener(card, "OnClose");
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
