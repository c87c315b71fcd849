// The body-segmentation demo: a picture from the gallery goes to the second AI service with the option
// to return the foreground, and the returned foreground is shown in an image element. No scene opens it
// and no other component refers to it: it is a component to drop on a panel whose button is bound to
// PickImage (the tests build one so). Every failure is silent but for the engine's exception line.
//
// Credentials: API_KEY and SECRET_KEY, settings; empty ones are taken from the configuration
// ("portraitSegmentation.apiKey", ".secretKey") at each call. The endpoint: "portraitSegmentation.endpoint".
//
// Bound: "PickImage". Routine: "Processing" (string path).
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace eng {
class UiImage;
}

namespace qm {

class PortraitSegmentation : public eng::Component {
    QM_COMPONENT(PortraitSegmentation, eng::Component)
public:
    static void Bind(eng::ClassBinder<PortraitSegmentation>& b);

    static constexpr long kTimeoutMs = 600000;
    static std::string API_KEY;     // 24 letters and digits
    static std::string SECRET_KEY;  // 32 letters and digits

    eng::Ref<eng::UiImage> testImage;  // template: where the foreground is shown

    void PickImage();
    eng::Routine Processing(std::string path);
    // Decodes the Base64 picture and shows it; any failure shows nothing and logs nothing.
    void Base64StringToImage(const std::string& base64);
};

}  // namespace qm
