/*
 * Keeps a renderer's materials and, slot by slot, whether each is its own copy. The two vectors
 * must stay the same length, so the setters change both together; InstanceAt makes the copy when
 * one is first asked for.
 */
#include "platform/render/MeshRenderer.h"

namespace eng {

namespace {
// sharedMaterial() returns a reference, so the empty answer needs an object that outlives the
// call.
const std::shared_ptr<Material> kNone;
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? kNone : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        instanced_[0] = false;
    }
}

std::shared_ptr<Material> MeshRenderer::material() { return materials_.empty() ? nullptr : InstanceAt(0); }

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    instanced_[0] = materials_[0] != nullptr;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials_ = std::move(ms);
    instanced_.assign(materials_.size(), false);
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (std::size_t i = 0; i < materials_.size(); ++i) out.push_back(InstanceAt(i));
    return out;
}

std::shared_ptr<Material> MeshRenderer::InstanceAt(std::size_t i) {
    // An empty slot stays null, and a slot already holding its own copy is returned without
    // copying again.
    if (!materials_[i] || instanced_[i]) return materials_[i];
    auto copy = std::make_shared<Material>(*materials_[i]);
    copy->SetName(materials_[i]->name() + " (Instance)");
    materials_[i] = copy;
    instanced_[i] = true;
    return copy;
}

}  // namespace eng
