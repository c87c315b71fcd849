#include "shell/Screenshots.h"

#include <cstdio>

#include "platform/device/Input.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/ScreenCapture.h"

namespace qm {

std::string Screenshots::FileName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d.png", n);
    return name;
}

void Screenshots::Start() {
    i = eng::Prefs::GetInt(kCountKey, 0);
    InvokeRepeating("OnConShots", 1.f, 1.f);
}

void Screenshots::OnConShots() {
    if (isConShots) TakeShot();
}

void Screenshots::Update() {
    if (eng::Input::GetKeyUp(eng::KeyCode::Q)) TakeShot();
}

void Screenshots::TakeShot() {
    const std::string path = eng::AppFolders::DataFolder() + "/" + FileName(i);
    if (!eng::ScreenCapture::CaptureScreenshot(path)) eng::Log::Warning("ddd Screenshots: " + FileName(i) + " not saved");
    eng::Log::Info(std::to_string(i));
    // The number moves on either way, so a failed shot never makes a later one overwrite a file.
    ++i;
    eng::Prefs::SetInt(kCountKey, i);
}

}  // namespace qm
