#include "vrview/VRBoxButtonsU.h"

#include "platform/render/Material.h"

namespace qm {

void VRBoxButtonsU::OnRayUp() { eng::SendMessage(SendObj, voidName); }

// A hidden button gets no trigger exit, so it would come back highlighted.
void VRBoxButtonsU::OnDisable() { TriggerExit(); }

void VRBoxButtonsU::Tint(const eng::Color& c) {
    if (eng::UiImage* img = butImage.live()) {
        img->color = c;
    } else if (eng::MeshRenderer* r = butRender.live()) {
        if (auto m = r->material()) m->SetColor(c);
    }
}

}  // namespace qm
