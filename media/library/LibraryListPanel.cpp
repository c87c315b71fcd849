/*
 * Scrolls the shared list, fills the manage label and finds the world canvas and the menu around
 * the panel. The scroll handlers only work out a new y from the viewport and content heights and
 * do nothing without a content. Texts arrive once: ListenForStrings subscribes, LoadStrings stores
 * them, unsubscribes and then calls the StringsLoaded hook of the derived panel.
 */
#include "media/library/LibraryListPanel.h"

#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/InitSet.h"
#include "vrview/CanvasWorld.h"

namespace qm {

void LibraryListPanel::Bind(eng::ClassBinder<LibraryListPanel>& b) {
    b.Method("OnScrBarUp", &LibraryListPanel::OnScrBarUp)
        .Method("OnScrBarDown", &LibraryListPanel::OnScrBarDown)
        .Method("OnScrBarCenter", &LibraryListPanel::OnScrBarCenter);
}

void LibraryListPanel::OnScrBarUp() {
    eng::RectTransform* content = ContentRecT.live();
    if (!content) return;
    eng::Vector2 p = content->anchoredPosition();
    p.y = PageUpY(p.y, ViewportHeight(content));
    content->SetAnchoredPosition(p);
}

void LibraryListPanel::OnScrBarDown() {
    eng::RectTransform* content = ContentRecT.live();
    if (!content) return;
    eng::Vector2 p = content->anchoredPosition();
    p.y = PageDownY(p.y, ViewportHeight(content), content->rect().height);
    content->SetAnchoredPosition(p);
}

void LibraryListPanel::OnScrBarCenter(float v) {
    eng::RectTransform* content = ContentRecT.live();
    if (!content) return;
    // Unlike the two paging handlers, which keep x, a jump also sets x back to 0.
    content->SetAnchoredPosition({0, JumpY(v, ViewportHeight(content), content->rect().height)});
}

CanvasWorld* LibraryListPanel::OpenWorldCopy() {
    canWorScr = gameObject()->transform()->root()->gameObject()->GetComponent<CanvasWorld>();
    // Gaze mode is the flag isVRBoxBut being off. The button and backdrop are set even when no
    // world canvas was found.
    const bool gaze = !InitSet::isVRBoxBut;
    if (eng::Object* close = CloseG.live()) close->SetActive(gaze);
    if (eng::Object* backdrop = ClosePanelG.live(); backdrop && gaze) backdrop->SetName("Panel");
    return canWorScr.live();
}

void LibraryListPanel::NoteScene() { isSceneMR_PS = eng::SceneManager::ActiveSceneName() == "SceneMR_PS"; }

void LibraryListPanel::ListenForStrings() {
    // Only the label is emptied; ManagemetStr and DoneStr must keep their Chinese texts, as they
    // are the lookup keys.
    if (eng::Text* t = ManagemetText.live()) t->text.clear();
    MyStringTable.TableChanged.Subscribe(eng::Ref<eng::EngineObject>(this),
                                         [this](eng::StringTable& table) { LoadStrings(table); });
}

void LibraryListPanel::LoadStrings(eng::StringTable& table) {
    // Each field is both the key and the result, so this works once: a second run would look up
    // the translated text. That is why listening stops below. A missing entry keeps the Chinese
    // text.
    ManagemetStr = table.GetEntry(ManagemetStr).value_or(ManagemetStr);
    DoneStr = table.GetEntry(DoneStr).value_or(DoneStr);
    if (eng::Text* t = ManagemetText.live()) t->text = ManagemetStr;
    StopListening();
    StringsLoaded();
}

void LibraryListPanel::StopListening() { MyStringTable.TableChanged.Unsubscribe(eng::Ref<eng::EngineObject>(this)); }

void LibraryListPanel::ShowMenuAgain() {
    if (!isWorClone || InitSet::isVRBoxBut) return;
    // The climb is panel, parent, menu, then the menu's child 0; a missing link ends it quietly.
    eng::Transform* parent = transform()->parent();
    eng::Transform* menu = parent ? parent->parent() : nullptr;
    if (eng::Object* body = menu ? menu->gameObject()->child(0) : nullptr) body->SetActive(true);
}

// The mode is not stored but read from the first cell. When its child 0 shows, `on` is true and
// the label already gets the manage text, because the caller is about to switch the mode off. With
// no cell, `on` is left as the caller set it.
eng::Object* LibraryListPanel::ToggleManageLabel(bool& on) {
    eng::Text* label = ManagemetText.live();
    eng::RectTransform* content = ContentRecT.live();
    eng::Object* list = content ? content->gameObject() : nullptr;
    eng::Object* first = list ? list->child(0) : nullptr;
    if (!first) {
        if (label) label->text = ManagemetStr;
        return nullptr;
    }
    eng::Object* mark = first->child(0);
    on = mark && mark->activeSelf();
    if (label) label->text = on ? ManagemetStr : DoneStr;
    return list;
}

}  // namespace qm
