// "Prefabs/PlayingSpeedUI": the playback-speed popup. PlayingSpeedUI at the root; child 0 is the box
// whose child 2 shows the speed; the step buttons send their step to OnPlaySpeedAdjust, the close
// button calls OnClose.
#include "media/playback/PlayingSpeedUI.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

using eng::Object;
using eng::Vector2;

// A button whose caption is a number or a sign, not a text to translate.
eng::Button* StepButton(const std::string& name, Object* parent, const std::string& caption, Vector2 pos, Vector2 size) {
    eng::Button* b = kit::MakeButton(kit::Element(name, parent, pos, size));
    kit::Plain(kit::Element("Text", b->gameObject(), {0, 0}, size), caption, Style::Get().fontLarge);
    return b;
}

Object* BuildPlayingSpeedUI() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("PlayingSpeedUI");
    auto* popup = root->AddComponent<PlayingSpeedUI>();
    // A dim backdrop that keeps taps off the panel below.
    kit::Fill(root, s.scrimLight);

    Object* box = kit::Element("Box", root, {0, 0}, {760, 300});
    kit::Fill(box, s.box);
    struct Step {
        const char* name;
        const char* caption;
        float step;
        float x;
    };
    // Children 0 and 1 of the box are the slower buttons, 2 the speed, 3 and 4 the faster ones.
    const Step slower[] = {{"Minus05", "-0.5", -0.5f, -300}, {"Minus025", "-0.25", -0.25f, -170}};
    const Step faster[] = {{"Plus025", "+0.25", 0.25f, 170}, {"Plus05", "+0.5", 0.5f, 300}};
    for (const Step& st : slower)
        StepButton(st.name, box, st.caption, {st.x, -20}, {120, 100})->onClick.AddPersistentListener(popup, "OnPlaySpeedAdjust", st.step);
    kit::Plain(kit::Element("Speed", box, {0, -20}, {180, 100}), "1.0", s.fontDisplay);
    for (const Step& st : faster)
        StepButton(st.name, box, st.caption, {st.x, -20}, {120, 100})->onClick.AddPersistentListener(popup, "OnPlaySpeedAdjust", st.step);
    StepButton("Close", box, "X", {340, 110}, {70, 70})->onClick.AddPersistentListener(popup, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/PlayingSpeedUI", &BuildPlayingSpeedUI);
}  // namespace qm
