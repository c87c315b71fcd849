// Developer screenshot tool: releasing the key Q saves a screenshot, and while isConShots is set one
// is saved at every check, once a second. Files go to the app's data folder, named by a number that
// persists across launches ("sCount"), at least two digits: 00.png, 01.png, ..., 99.png, 100.png.
//
// Timer: "OnConShots" (the check, every 1 s from the start).
#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace qm {

class Screenshots : public eng::Component {
    QM_COMPONENT(Screenshots, eng::Component)
public:
    static void Bind(eng::ClassBinder<Screenshots>& b) { b.Method("OnConShots", &Screenshots::OnConShots); }

    bool isConShots = false;  // a screenshot at every check
    int i = 0;                // the next file number

    static constexpr const char* kCountKey = "sCount";

    // The file name of number n: at least two digits, then ".png".
    static std::string FileName(int n);

    void OnConShots();
    // Saves the screen as the next number and counts on.
    void TakeShot();

    void Start() override;
    void Update() override;
};

}  // namespace qm
