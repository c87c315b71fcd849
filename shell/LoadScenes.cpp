#include "shell/LoadScenes.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "shell/CanvasScene.h"

namespace qm {

void LoadScenes::Bind(eng::ClassBinder<LoadScenes>& b) {
    b.Method("OnLoadScenes", &LoadScenes::OnLoadScenes)
        .Method("DisNewG", &LoadScenes::DisNewG)
        .Method("OnOpenMenu", &LoadScenes::OnOpenMenu)
        .Method("OnClose", &LoadScenes::OnClose)
        .Method("OnContactUs", &LoadScenes::OnContactUs)
        .Method("OtherLink", &LoadScenes::OtherLink);
}

// ---- Scene switch ----

void LoadScenes::OnLoadScenes(eng::Transform* msgT) {
    if (!msgT) {
        eng::Log::Warning("ddd LoadScenes.OnLoadScenes(): no entry");
        return;
    }
    const std::string scene = "Scene" + msgT->gameObject()->name();
    if (!eng::Scenes::Find(scene)) {
        eng::Log::Error("ddd LoadScenes.OnLoadScenes(): no scene " + scene + " in this build");
        return;
    }
    CanvasScene* hub = CanvasScene::Of(this, CanvasScene::Reach::World);
    if (!hub) {
        eng::Log::Warning("ddd LoadScenes.OnLoadScenes(): no scene canvas for " + scene);
        return;
    }
    // The list stays open and goes with the old scene.
    hub->gameObject()->SendMessage("OnLoadScenes", scene);
}

// ---- Badge ----

void LoadScenes::DisNewG() {
    eng::Object* badge = NewG.live();
    if (!badge || !badge->activeSelf()) return;
    eng::Destroy(badge);
    eng::Prefs::SetInt(kNewBadgeKey, 1);
}

// ---- Small menu and contact form ----

eng::Object* LoadScenes::OpenOverlay(const eng::TemplateRef& pre, const char* what) {
    CanvasScene* hub = CanvasScene::Of(this);
    if (!hub) {
        eng::Log::Warning(std::string("ddd LoadScenes: no CanvasScene at the root; ") + what + " not opened");
        return nullptr;
    }
    eng::Object* o = eng::Resources::Instantiate(pre, transform());
    if (!o) return nullptr;  // the missing template is logged by Resources
    hub->ObjsManage(true, o);
    // Forget the ones already gone, so a long-open list does not collect handles.
    std::erase_if(overlays_, [](const eng::Ref<eng::Object>& r) { return !r; });
    overlays_.emplace_back(o);
    return o;
}

void LoadScenes::OnOpenMenu() { OpenOverlay(MenuButsLSPre, "MenuLS"); }

void LoadScenes::OnContactUs() { OpenOverlay(eng::Resources::Load(kContactUsPath), "ContactUs"); }

void LoadScenes::CloseOverlays(CanvasScene* hub) {
    // Newest first, as the back key would close them. Each closes itself; one that did not leave the
    // stack (a contact form that already left it stays until its own delayed destroy) is taken off here,
    // so no entry outlives the list that holds it.
    std::vector<eng::Ref<eng::Object>> open;
    open.swap(overlays_);
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        eng::Object* o = it->live();
        if (!o || !hub || !hub->IsOnStack(o)) continue;
        o->SendMessage("OnClose");
        while (hub->IsOnStack(o)) hub->LeaveStack(o);
    }
}

// ---- Closing ----

void LoadScenes::ReleaseCover(CanvasScene* hub) {
    if (isWorld || !hub) return;
    close_.Leave(hub, gameObject());
    close_.Lift(hub->gameObject()->child(0));
    hub->gameObject()->SendMessage("OnGyrPause", false);
}

void LoadScenes::OnClose() {
    if (!close_.Close()) return;
    CanvasScene* hub = CanvasScene::Of(this);
    CloseOverlays(hub);
    ReleaseCover(hub);
    eng::Destroy(gameObject());
}

void LoadScenes::OnDisable() {
    // Destroyed without its close (not by a scene unload, which takes the hub too): the stack is
    // cleaned and the cover answered, so the panel does not stay paused.
    if (IsAlive() || !close_.Close()) return;
    CanvasScene* hub = CanvasScene::Of(this);
    if (!hub || !hub->IsAlive()) return;
    for (auto& r : overlays_)
        if (eng::Object* o = r.get())
            while (hub->IsOnStack(o)) hub->LeaveStack(o);
    overlays_.clear();
    ReleaseCover(hub);
}

}  // namespace qm
