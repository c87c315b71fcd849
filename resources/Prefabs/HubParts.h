// Shared parts of the hub's templates, laid out for a 1920 x 1080 reference canvas: stretching,
// labels, and the body of the prompt templates ("Prefabs/PromptMsgButton", "Prefabs/PromptMsgButton2",
// "Prefabs/PromptMsgButton_NoClose"): a dimmed full-screen layer that swallows taps, a box with the
// message, and up to two buttons along its bottom.
#pragma once
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/PromptMsgButton.h"

namespace qm::prefabs {

inline void Stretch(eng::Object* o, eng::Vector2 inset = {0, 0}) {
    eng::RectTransform* r = o->rectTransform();
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({-2 * inset.x, -2 * inset.y});
    r->SetAnchoredPosition({0, 0});
}

inline eng::Text* AddLabel(eng::Object* o, const std::string& text, int fontSize) {
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = eng::Color::white();
    t->raycastTarget = false;
    return t;
}

// A button with a caption; the caption's text element is returned through `caption`.
inline eng::Button* AddDialogButton(eng::Object* parent, const std::string& name, const std::string& text,
                                    eng::Vector2 pos, eng::Color color, eng::Text*& caption) {
    eng::Object* o = eng::Object::CreateUI(name, parent);
    o->rectTransform()->SetSizeDelta({360, 110});
    o->rectTransform()->SetAnchoredPosition(pos);
    auto* img = o->AddComponent<eng::UiImage>();
    img->color = color;
    auto* b = o->AddComponent<eng::Button>();
    b->targetGraphic = img;
    eng::Object* label = eng::Object::CreateUI("Text", o);
    Stretch(label);
    caption = AddLabel(label, text, 40);
    return b;
}

struct DialogButtons {
    bool close = false;   // a close or cancel button, bound to OnClose
    bool action = false;  // the action button FuncButton
    bool actionCloses = false;
    std::string closeCaption, actionCaption;
};

inline eng::Object* BuildPromptDialog(const std::string& name, const DialogButtons& buttons) {
    const eng::Color closeColor{0.35f, 0.35f, 0.38f, 1};
    const eng::Color actionColor{0.12f, 0.52f, 0.95f, 1};

    eng::Object* root = eng::Object::CreateUI(name);
    Stretch(root);
    root->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0.55f);
    auto* prompt = root->AddComponent<PromptMsgButton>();

    eng::Object* box = eng::Object::CreateUI("Box", root);
    box->rectTransform()->SetSizeDelta({1000, 560});
    box->AddComponent<eng::UiImage>()->color = eng::Color(0.13f, 0.13f, 0.15f, 0.96f);

    eng::Object* msg = eng::Object::CreateUI("MsgText", box);
    msg->rectTransform()->SetAnchors({0, 0}, {1, 1});
    msg->rectTransform()->SetSizeDelta({-100, -220});
    msg->rectTransform()->SetAnchoredPosition({0, 60});
    prompt->showMsgText = AddLabel(msg, "", 42);

    eng::Text* caption = nullptr;
    const float y = -190;
    if (buttons.close) {
        eng::Vector2 pos = buttons.action ? eng::Vector2{-220, y} : eng::Vector2{0, y};
        eng::Button* b = AddDialogButton(box, "CloseButton", buttons.closeCaption, pos, closeColor, caption);
        b->onClick.AddPersistentListener(prompt, "OnClose");
        prompt->buttonText = caption;
    }
    if (buttons.action) {
        eng::Vector2 pos = buttons.close ? eng::Vector2{220, y} : eng::Vector2{0, y};
        eng::Button* b = AddDialogButton(box, "FuncButton", buttons.actionCaption, pos, actionColor, caption);
        if (buttons.actionCloses) b->onClick.AddPersistentListener(prompt, "OnClose");
        prompt->FuncButton = b;
        prompt->buttonText2 = caption;
    }
    return root;
}

}  // namespace qm::prefabs
