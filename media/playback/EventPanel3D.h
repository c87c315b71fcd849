// The stereo playback panel of the scene "GeneralLR" and of the 3D scenes that show media on screen
// meshes. It shares the flat panel's core (taps, cover count, seek bar, controller axes, next/previous)
// and differs in how it shows a file:
//
// - UI screens (displayUGUI set): each slot's player object carries the picture image, the slot's UI
//   display shows videos; nothing is fitted, turned or scaled.
// - Mesh screens (displayUGUI empty): each slot's player object is a child of an object whose material
//   display (ApplyToMaterial) puts the video on Screen3DMats[slot]; a picture becomes the material's main
//   texture with the display off. Outside the stereo scene the aspect is corrected by the main-texture
//   tiling (x = f * h / w, f 1.8 single, 1.0 A/B, snapped to 1 within (0.9, 1.1)).
// - In the stereo scene (isGeneralLR) the two eye renderers show slot 0's material through a pair of eye
//   meshes chosen from r = h / w: below 0.6667 side by side, below 1.3333 over-under near square, else
//   over-under tall. A half-screen switch shows both eyes the left half.
// - The green screen is one switch for slot 0 only: both eye renderers go to ChromaKeyMat and the camera
//   picture (WebCamTextureG) shows behind them. Switches within 0.5 s of the last are dropped.
// - Zoom is the field of view of the view camera and of the camera on its child 0, in [10, 130].
//
// The loads themselves are the base's (EventPanelBase); this panel gives them its display: a video
// load switches the UI display off before it opens the file, the start hint goes when the video is
// recorded or before a picture is read, and the video's display is on before it plays. Sizes of 0 skip
// the tiling and the eye-mesh choice. The A/B layouts look alike: switching between them moves nothing.
//
// Messages (besides the base's loads and layout switch): "SwitchGreenMR" (object indicator),
// "setGMRButActive" (object indicator), "OnZoomIn" (bool held), "OnZoomOut" (bool held). Bindings:
// OnHalfScreenSwitch, OnUDLRScreenSwitch. Timers: "Zooming". Routines: "SwitchScreenMode" (int),
// "StartRoutine".
#pragma once
#include <array>
#include <memory>
#include <string>

#include "media/playback/EventPanelBase.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Mesh.h"

namespace eng {
class ApplyToMaterial;
class Material;
class MeshRenderer;
class RawImage;
class Texture;
class Transform;
}  // namespace eng

namespace qm {

class EventPanel3D : public EventPanelBase {
    QM_COMPONENT(EventPanel3D, EventPanelBase)
public:
    static void Bind(eng::ClassBinder<EventPanel3D>& b);

    // ---- Fields (scene settings are filled by the scene) ----
    bool isGeneralLR = false;  // scene setting: the stereo scene
    bool isGreenMR = false;    // slot 0 is keyed
    eng::Ref<eng::MeshRenderer> ScreenMeshRender;   // left eye / single screen; carries slot 0's display
    eng::Ref<eng::MeshRenderer> ScreenMeshRenderR;  // right eye
    eng::Ref<eng::Transform> ScreenABT;             // the A and B screen meshes
    eng::Ref<eng::Transform> ScreenABUIT;           // holders of A (child 0) and B (child 1), with a "Text" hint
    eng::Ref<eng::Mesh> PanoramicL, PanoramicR;     // halves of a side-by-side frame
    eng::Ref<eng::Mesh> PanoramicU, PanoramicD;     // halves of a tall over-under frame
    eng::Ref<eng::Mesh> PanoramicU_Square, PanoramicD_Square;  // halves of a near-square over-under frame
    bool isHalfScreen = false;  // both eyes see the left half; loads leave the meshes alone
    bool isLToR = false;        // the eye pair is side by side (else over-under)
    eng::Ref<eng::Object> WebCamTextureG;  // the camera picture behind keyed media
    float switchInter = 0;                 // game seconds before which a green-screen switch is dropped
    std::shared_ptr<eng::Material> ChromaKeyMat;
    std::array<std::shared_ptr<eng::Material>, 3> Screen3DMats;  // per slot, mesh screens
    eng::TemplateRef visualFieldTextPre;   // "Prefabs/visualFieldText", loaded on first use
    eng::Ref<eng::Object> visualFieldTextClone;

    // ---- Switches ----
    void OnHalfScreenSwitch();
    void OnUDLRScreenSwitch();
    void SwitchGreenMR(eng::Object* indicator);
    void setGMRButActive(eng::Object* indicator);

    // ---- Layout ----
    eng::Routine SwitchScreenMode(int type);

    // ---- Zoom and gestures ----
    void Zooming();
    void OnBeginDrag(float x, float y);
    void OnDrag(float x, float y);
    void OnEndDrag(float x, float y);

    // In the stereo scene the start comes up single; elsewhere a top/bottom layout comes back side by
    // side. Then the last scene's media are reopened.
    eng::Routine StartRoutine() override;

    // x = f * h / w with f 1.8 in the single layout and 1 in A/B, snapped to 1 within (0.9, 1.1);
    // 0 when a side is 0.
    static double TilingX(double w, double h, bool single);
    // The label text: the field of view to a whole number, halves to the even neighbour.
    static std::string FovText(float fov);

protected:
    std::string VideoErrorLine(eng::VideoErrorCode code, const std::string& path) const override;
    void VideoLoadStarts(int slot) override;
    void VideoRecorded(int slot) override;
    eng::Routine PrepareVideo(int slot, eng::Vector2 size) override;
    void PictureLoadStarts(int slot) override;
    eng::Routine ShowPicture(int slot, eng::TextureRef<eng::Texture2D> tex, bool heldVideo) override;
    // The field-of-view label goes 2 s after the button is released.
    void ZoomButton(float dir, bool isDown) override;

private:
    bool UiScreens() const;
    // The material display on the parent of the slot's player object (mesh screens).
    eng::ApplyToMaterial* MaterialDisplay(int slot) const;
    // The material that holds a picture of the slot: ChromaKeyMat for keyed slot 0.
    std::shared_ptr<eng::Material> PictureMaterial(int slot) const;
    void RemoveStartHint();
    // Removes the empty-screen hint of A or B.
    void RemoveSlotHint(int slot);
    void SetEyeMeshes(eng::Mesh* left, eng::Mesh* right);
    void ChooseEyeMeshes(int w, int h);
    void SetEyeMaterial(const std::shared_ptr<eng::Material>& mat);
    // Sets scaleV[0] (clamped) on both view cameras.
    void SetFieldOfView(float fov);
    void ShowFovLabel();
    void ShowSingle(bool show);
    void ShowDouble(bool show);
};

}  // namespace qm
