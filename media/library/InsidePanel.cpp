/*
 * Turns a gallery pick into list cells and loads their thumbnails one at a time. Control runs from
 * OnImport through the gallery's answer to OnPicked and then the Importing routine, which makes
 * all the cells first and then waits on canLoadNext, the flag the cells set. close_ covers the
 * playback panel from Start until OnDestroy and lets OnClose act only once.
 */
#include "media/library/InsidePanel.h"

#include "media/library/InsideImages.h"
#include "platform/device/Gallery.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/StartScene.h"
#include "vrview/CanvasWorld.h"

namespace qm {

void InsidePanel::Bind(eng::ClassBinder<InsidePanel>& b) {
    b.Method("OnImport", &InsidePanel::OnImport)
        .Method("OnManagemet", &InsidePanel::OnManagemet)
        .Method("videoShowSwitch", &InsidePanel::videoShowSwitch)
        .Method("imageShowSwitch", &InsidePanel::imageShowSwitch)
        .Method("OnClose", &InsidePanel::OnClose)
        .Method("setButtParent", &InsidePanel::setButtParent)
        .Method("Importing", &InsidePanel::Importing);
}

void InsidePanel::Start() {
    if (isWorClone) {
        if (CanvasWorld* w = OpenWorldCopy()) close_.Cover(w->EventPanelG.live());
    } else if (CanvasScene* hub = CanvasScene::Of(this)) {
        // Not on the open-panel stack: the back key leaves it open, its close button closes it.
        close_.Cover(hub->gameObject()->child(0));
    }
    NoteScene();
    // With the language flag on, the default texts already fit and the short timer starts at once.
    // Otherwise it starts from StringsLoaded, so LoadingG stays up until the string table has
    // arrived.
    if (StartScene::isSelectLanCN)
        Invoke("setButtParent", 0.1f);
    else
        ListenForStrings();
    if (eng::Object* loading = LoadingG.live()) loading->SetActive(true);
}

void InsidePanel::StringsLoaded() { Invoke("setButtParent", 0.1f); }

void InsidePanel::setButtParent() {
    if (eng::Text* t = ManagemetText.live()) t->transform()->SetParent(transform());
    if (eng::Animator* a = ImportingAni.live()) a->transform()->SetParent(transform());
    // The list is ready once the panel has opened.
    if (eng::Object* loading = LoadingG.live()) loading->SetActive(false);
}

void InsidePanel::ShowImporting(bool on) {
    if (eng::Object* indicator = LoadingImportG.live()) indicator->SetActive(on);
    if (eng::Animator* a = ImportingAni.live()) a->SetEnabled(on);
}

void InsidePanel::OnImport() {
    if (close_.closed()) return;
    ShowImporting(true);
    // The gallery may answer after the panel has been destroyed; the weak reference then drops the
    // answer.
    eng::Ref<InsidePanel> self(this);
    auto answer = [self](const std::vector<std::string>& paths) {
        if (InsidePanel* p = self.live()) p->OnPicked(paths);
    };
    eng::Ref<eng::EngineObject> owner(gameObject());
    eng::GalleryPermission state;
    // The segmentation scene takes pictures only. Elsewhere the pick must offer both kinds, and
    // when it cannot, the indicator is stopped here because no pick was started that could answer.
    if (isSceneMR_PS) {
        state = eng::Gallery::PickImages(owner, answer, "", "image/*");
    } else if (!eng::Gallery::CanSelectMultipleMediaTypes()) {
        eng::Log::Warning("ddd InsidePanel.OnImport(): the gallery cannot offer pictures and videos together");
        ShowImporting(false);
        return;
    } else {
        state = eng::Gallery::PickMultipleMedia(owner, answer, kPickTitle);
    }
    eng::Log::Info(std::string("Permission result: ") + eng::GalleryPermissionName(state));
    if (state == eng::GalleryPermission::Denied) ShowImporting(false);  // no answer will come
}

// An empty answer starts no routine, so the indicator that OnImport turned on has to be turned off
// here.
void InsidePanel::OnPicked(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        ShowImporting(false);
        return;
    }
    StartCoroutine(Importing(paths));
}

// The paths are taken by value because the routine outlives the call that started it; a reference
// could dangle after the first co_await.
eng::Routine InsidePanel::Importing(std::vector<std::string> paths) {
    if (eng::Object* hint = ImportMptText.live()) eng::Destroy(hint);
    eng::RectTransform* content = ContentRecT.live();
    std::vector<eng::Ref<InsideImages>> made;
    if (content) {
        for (const std::string& path : paths) {
            const eng::GalleryMediaType type = eng::Gallery::GetMediaTypeOfFile(path);
            const eng::TemplateRef* pre = type == eng::GalleryMediaType::Image   ? &InsideImagesPre
                                          : type == eng::GalleryMediaType::Video ? &InsideVideosPre
                                                                                 : nullptr;
            if (!pre || !eng::Resources::HasTemplate(pre->path)) continue;
            bool listed = false;
            // Cells made earlier in this loop are already under the content, so a pick of a, b, a
            // gives two cells. A destroyed cell can still be counted as a child; the IsAlive test
            // lets a file just taken off the list be imported again.
            for (int i = 0; i < content->gameObject()->childCount() && !listed; ++i)
                if (auto* c = content->gameObject()->child(i)->GetComponent<InsideImages>())
                    listed = c->gameObject()->IsAlive() && c->path == path;
            if (listed) continue;
            eng::Object* cell = eng::Resources::Instantiate(*pre, content);
            const std::size_t slash = path.rfind('/');
            cell->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
            auto* scr = cell->GetComponent<InsideImages>();
            scr->path = path;
            made.emplace_back(scr);
        }
    }
    ShowImporting(false);
    // One thumbnail at a time; each cell says when it is done (at the latest after its time-out).
    for (const eng::Ref<InsideImages>& ref : made) {
        InsideImages* cell = ref.live();
        if (!cell) continue;
        // Must be cleared before the call: a picture sets the flag inside LoadPAFileName and
        // cancels its timer, so clearing it afterwards would leave the wait below without an end.
        canLoadNext = false;
        cell->LoadPAFileName(this, cell->transform()->GetSiblingIndex(), nullptr);
        // Named first: g++ 12 destroys a capturing lambda made inside a co_await expression twice.
        eng::WaitAwaiter cellDone = eng::WaitUntil([this, ref] { return canLoadNext || !ref; });
        co_await cellDone;
    }
    co_await eng::WaitForSeconds(1.f);
}

// m is the mode before the tap. If the first cell's child 0 shows, m is true: the controls are
// hidden and, on the screen copy, the cell's own image takes touches again. The world copy
// switches child 0 only.
void InsidePanel::OnManagemet() {
    bool m = false;
    eng::Object* list = ToggleManageLabel(m);
    if (!list) return;
    for (int i = 0; i < list->childCount(); ++i) {
        eng::Object* cell = list->child(i);
        if (!cell->IsAlive()) continue;
        if (eng::Object* c0 = cell->child(0)) c0->SetActive(!m);
        if (isWorClone) continue;
        if (eng::Object* c1 = cell->child(1)) c1->SetActive(!m);
        if (auto* img = cell->GetComponent<eng::UiImage>()) img->raycastTarget = m;
    }
}

// The check mark is flipped first and its new state is then given to the cells with this tag.
// Cells of the other tag are left alone, so the two filters work independently.
void InsidePanel::Filter(eng::Object* checkMark, const char* tag) {
    if (!checkMark) return;
    checkMark->SetActive(!checkMark->activeSelf());
    eng::RectTransform* content = ContentRecT.live();
    if (!content) return;
    for (int i = 0; i < content->gameObject()->childCount(); ++i) {
        eng::Object* cell = content->gameObject()->child(i);
        if (cell->CompareTag(tag)) cell->SetActive(checkMark->activeSelf());
    }
}

void InsidePanel::videoShowSwitch(eng::Object* checkMark) { Filter(checkMark, "Vidos"); }
void InsidePanel::imageShowSwitch(eng::Object* checkMark) { Filter(checkMark, "Images"); }

// The menu is found through the panel's parents, so it is brought back before the panel is
// destroyed. The cover is not lifted here but in OnDestroy.
void InsidePanel::OnClose() {
    if (!close_.Close()) return;
    ShowMenuAgain();
    eng::Destroy(gameObject());
}

// Also reached when the panel goes without OnClose. The string table's callback captures this
// panel, so a panel destroyed before its texts arrive has to unsubscribe.
void InsidePanel::OnDestroy() {
    close_.Lift();
    StopListening();
}

}  // namespace qm
