// Shared parts of the two account templates ("Prefabs/PhoneVerify", "Prefabs/logOff"): the dimmed
// layer with its box, and the loading layer the sign-in shows.
#pragma once
#include <string>

#include "platform/engine/Object.h"
#include "resources/Prefabs/Kit.h"

namespace qm::account_parts {

// A full-screen dimmed root that takes the taps.
inline eng::Object* Root(const std::string& name) {
    eng::Object* root = kit::FullScreen(name);
    kit::Fill(root, Style::Get().scrim);
    return root;
}

inline eng::Object* Box(eng::Object* root, eng::Vector2 size, const std::string& name = "Box") {
    eng::Object* box = kit::Element(name, root, {0, 0}, size);
    kit::Fill(box, Style::Get().box);
    return box;
}

// Covers the whole template while a request is under way, so no control takes a press meanwhile.
inline eng::Object* Loading(eng::Object* root) {
    eng::Object* loading = kit::FullScreen("Loading", root);
    kit::Fill(loading, Style::Get().scrim);
    kit::Label("Text", loading, "请稍候…", {0, 0}, {800, 100}, Style::Get().fontHeading);
    loading->SetActive(false);
    return loading;
}

}  // namespace qm::account_parts
