// Placeholder: the UI developer fills this in (anchors, pivot, anchored position, size, rect).
#pragma once
#include "platform/engine/Transform.h"

namespace eng {

class RectTransform : public Transform {
    QM_COMPONENT(RectTransform, Transform)
public:
};

}  // namespace eng
