// "Prefabs/PlayingSpeedUI": the playback-speed popup. PlayingSpeedUI at the root; child 0 is the box
// whose child 2 shows the speed; the step buttons send their step to OnPlaySpeedAdjust, the close
// button calls OnClose.
#include "media/playback/PlayingSpeedUI.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace qm {
namespace {

using eng::Object;
using eng::Vector2;

eng::RectTransform* Place(Object* o, Vector2 pos, Vector2 size) {
    eng::RectTransform* rt = o->rectTransform();
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

Object* Label(const std::string& name, Object* parent, const std::string& text, int fontSize, Vector2 pos, Vector2 size) {
    Object* o = Object::CreateUI(name, parent);
    Place(o, pos, size);
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return o;
}

eng::Button* MakeButton(const std::string& name, Object* parent, const std::string& caption, Vector2 pos, Vector2 size) {
    Object* o = Object::CreateUI(name, parent);
    Place(o, pos, size);
    auto* img = o->AddComponent<eng::UiImage>();
    img->color = eng::Color(0.25f, 0.25f, 0.25f, 1);
    auto* b = o->AddComponent<eng::Button>();
    b->targetGraphic = img;
    if (!caption.empty()) Label("Text", o, caption, 40, {0, 0}, size);
    return b;
}

Object* BuildPlayingSpeedUI() {
    Object* root = Object::CreateUI("PlayingSpeedUI");
    eng::RectTransform* rrt = root->rectTransform();
    rrt->SetAnchors({0, 0}, {1, 1});
    rrt->SetSizeDelta({0, 0});
    auto* popup = root->AddComponent<PlayingSpeedUI>();
    // A dim backdrop that keeps taps off the panel below.
    root->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0.4f);

    Object* box = Object::CreateUI("Box", root);
    Place(box, {0, 0}, {760, 300});
    box->AddComponent<eng::UiImage>()->color = eng::Color(0.1f, 0.1f, 0.1f, 0.9f);
    struct Step {
        const char* name;
        const char* caption;
        float step;
        float x;
    };
    // Children 0 and 1 of the box are the slower buttons, 2 the speed, 3 and 4 the faster ones.
    const Step slower[] = {{"Minus05", "-0.5", -0.5f, -300}, {"Minus025", "-0.25", -0.25f, -170}};
    const Step faster[] = {{"Plus025", "+0.25", 0.25f, 170}, {"Plus05", "+0.5", 0.5f, 300}};
    for (const Step& s : slower)
        MakeButton(s.name, box, s.caption, {s.x, -20}, {120, 100})->onClick.AddPersistentListener(popup, "OnPlaySpeedAdjust", s.step);
    Label("Speed", box, "1.0", 56, {0, -20}, {180, 100});
    for (const Step& s : faster)
        MakeButton(s.name, box, s.caption, {s.x, -20}, {120, 100})->onClick.AddPersistentListener(popup, "OnPlaySpeedAdjust", s.step);
    MakeButton("Close", box, "X", {340, 110}, {70, 70})->onClick.AddPersistentListener(popup, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/PlayingSpeedUI", &BuildPlayingSpeedUI);
}  // namespace qm
