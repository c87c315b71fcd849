// Holds the mesh its object's renderer draws.
#pragma once
#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace eng {

class MeshFilter : public Component {
    QM_COMPONENT(MeshFilter, Component)
public:
    Ref<Mesh> sharedMesh;  // shared with everything else that holds it; reads false once destroyed
};

}  // namespace eng
