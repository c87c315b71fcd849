// Draws its object's mesh with its materials (one per sub-mesh; the first is "the" material).
//
// sharedMaterial is the material as assigned, shared with whatever else holds it. material() gives
// this renderer its own copy, made on the first call (named "<name> (Instance)") and kept from then
// on, so changing it changes only this renderer. Assigning a shared material drops the instance.
#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace eng {

class MeshRenderer : public Component {
    QM_COMPONENT(MeshRenderer, Component)
public:
    const std::shared_ptr<Material>& sharedMaterial() const;  // null when none
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of the first material (made on first access); null when there is none.
    std::shared_ptr<Material> material();
    // Uses `m` as this renderer's own material (no copy is made).
    void SetMaterial(std::shared_ptr<Material> m);

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
    // Instances of every material (made on first access, as material()).
    std::vector<std::shared_ptr<Material>> materials();

private:
    std::shared_ptr<Material> InstanceAt(std::size_t i);
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;  // slot i holds this renderer's own copy
};

}  // namespace eng
