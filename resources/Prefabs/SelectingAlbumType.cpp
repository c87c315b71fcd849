// "Prefabs/SelectingAlbumType": the media picker sheet a playback panel opens: a dimmed layer that
// swallows taps, and a sheet along the bottom with the video, picture and cancel buttons.
// "Prefabs/SelectingAlbumType_Import": the import variant the favourites panel opens; its single-type
// picks do nothing, so it offers the mixed pick and cancel only.
#include "media/library/SelectingAlbumType.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

constexpr eng::Vector2 kButtonSize{460, 150};

// The root with its layer and the picker, and the sheet the buttons go on.
eng::Object* BuildSheet(bool isImport, eng::Object*& sheet, SelectingAlbumType*& picker) {
    eng::Object* root = kit::FullScreen("SelectingAlbumType");
    kit::Fill(root, Style::Get().scrim);
    picker = root->AddComponent<SelectingAlbumType>();
    picker->isImport = isImport;

    sheet = eng::Object::CreateUI("Sheet", root);
    auto* rt = sheet->rectTransform();
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({0, 300});
    rt->SetAnchoredPosition({0, 0});
    kit::Fill(sheet, Style::Get().box);
    return root;
}

void AddButton(eng::Object* sheet, SelectingAlbumType* picker, const char* name, const char* caption, float x,
               const char* handler) {
    kit::PushButton(name, sheet, caption, {x, 0}, kButtonSize, Style::Get().fontLarge)->onClick.AddPersistentListener(picker, handler);
}

eng::Object* BuildSelectingAlbumType() {
    eng::Object* sheet = nullptr;
    SelectingAlbumType* picker = nullptr;
    eng::Object* root = BuildSheet(false, sheet, picker);
    AddButton(sheet, picker, "VideoButton", "选择视频", -540, "PickVideo");
    AddButton(sheet, picker, "ImageButton", "选择图片", 0, "PickImage");
    AddButton(sheet, picker, "CloseButton", "取消", 540, "OnClose");
    return root;
}

eng::Object* BuildSelectingAlbumTypeImport() {
    eng::Object* sheet = nullptr;
    SelectingAlbumType* picker = nullptr;
    eng::Object* root = BuildSheet(true, sheet, picker);
    AddButton(sheet, picker, "MediaButton", "导入图片或视频", -280, "PickImageOrVideo");
    AddButton(sheet, picker, "CloseButton", "取消", 280, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/SelectingAlbumType", &BuildSelectingAlbumType);
QM_REGISTER_TEMPLATE("Prefabs/SelectingAlbumType_Import", &BuildSelectingAlbumTypeImport);
}  // namespace qm
