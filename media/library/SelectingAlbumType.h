// The media picker sheet: takes a video or a picture from the phone's gallery and hands it to the
// object that opened it. It asks for the gallery read permissions first (a prompt of its own before the
// system's request, and a prompt that leads to the system settings after a refusal), and records the
// picked file's folder as the current album folder.
//
// Two variants, by the template flag isImport:
// - normal (opened by a playback panel): one file, answered with "LoadMovie" or "GetTexture2D";
// - import (opened by the favourites panel): the mixed pick takes several files, answered with
//   "receiveImport" (text list); its single-type picks do nothing.
//
// The opener sends "OnSysUIShow" true to the playback panel, instantiates the sheet, pushes it on the
// hub's open-panel stack and calls OnInit. Every pick that gets an answer closes the sheet; a pick
// refused at once (denied) leaves it open under the refusal prompt. When the sheet is destroyed it sends
// "OnSysUIShow" false exactly once: to the receiver (normal) or to the hub's child 0 (import).
//
// Handlers: "OnClose" (back key, cancel button), "PickVideo", "PickImage", "PickImageOrVideo"
// (buttons), "NoAlbumPermission". Routine: "OnInit2" (the permission prompt). Writes the settings
// "_pathFolder" and deletes "_isNextPlayRecords" after every accepted pick. Log: "Permission result: "
// + the state's name after the picture and mixed picks.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"
#include "shell/CanvasScene.h"

namespace qm {


class SelectingAlbumType : public eng::Component {
    QM_COMPONENT(SelectingAlbumType, eng::Component)
public:
    static void Bind(eng::ClassBinder<SelectingAlbumType>& b);

    // Prompt texts; the dialogs look them up in "MyStringTableVary" when the language flag is off.
    static constexpr const char* kAskText = "需要申请本地媒体文件访问权限，仅用于打开本地视频/图片、加载缩略图";
    static constexpr const char* kAskCancel = "取消";
    static constexpr const char* kAskAction = "申请";
    static constexpr const char* kDeniedText = "您已拒绝系统相册访问权限！请在系统设置中开启";
    static constexpr const char* kDeniedClose = "关闭";
    static constexpr const char* kDeniedAction = "去开启";
    static constexpr const char* kWrongTypeText = "打开失败！请换个不同的试试";
    static constexpr const char* kPickTitle = "Select an image or video";
    static constexpr const char* kFolderKey = "_pathFolder";
    static constexpr const char* kNextRecordsKey = "_isNextPlayRecords";

    // ---- Fields ----
    bool isImport = false;            // template setting: the import variant
    eng::TemplateRef sysAlbumPre;     // scene setting: the folder album (its TempName is a static)
    eng::Ref<eng::Object> receiveObject;  // from OnInit: gets the answer (and, normal, the closing cover)
    eng::Ref<CanvasScene> canSceScr;      // from OnInit: the scene's hub

    // ---- Operations ----
    // Remembers whom to answer and checks the read permissions: both granted, nothing; either should
    // ask, the permission prompt (OnInit2); otherwise the refusal prompt.
    void OnInit(eng::Object* receiveObject, CanvasScene* canSceScr);
    // The permission prompt: "申请" requests both read permissions (video, then image) and keeps the
    // sheet open; any other way out of the dialog closes the sheet and shows the refusal prompt.
    eng::Routine OnInit2();
    void PickVideo();
    void PickImage();
    // Normal: one picture or video. Import: several, answered with "receiveImport".
    void PickImageOrVideo();
    // Leaves the open-panel stack and destroys the sheet 0.05 s later. Idempotent.
    void OnClose();
    // The picked file becomes the album's current file and folder.
    void SetFolderPath(std::string path);
    // Hides the loading overlay and opens the refusal prompt, whose action opens the app's settings.
    void NoAlbumPermission();

    void OnDestroy() override;

private:
    enum class Want { Video, Image, Any };
    // The answer of a one-file pick.
    void OnPicked(Want want, const std::string& path);
    void OnImported(const std::vector<std::string>& paths);
    void ShowLoading(bool show);

    bool isApply_ = false;      // the permission prompt's action was clicked
    // Stacked by its opener; leaves the stack at its close and lifts the cover its opener put (at
    // receiveObject, or child 0 of the scene canvas for the import sheet) when it is destroyed.
    PanelClose close_;
    bool pickPending_ = false;  // a pick was started and its answer has not come
};

}  // namespace qm
