/*
 * Makes meshes, hands them to RenderAssets to own, and checks their arrays against each other.
 * Callers fill the public arrays freely, so nothing is checked until IsValid is called.
 */
#include "platform/render/Mesh.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/render/Texture.h"

namespace eng {

Mesh* Mesh::Create(const std::string& name) {
    Mesh* m = RenderAssets::Own(std::unique_ptr<Mesh>(new Mesh()));
    m->name = name;
    return m;
}

Mesh* Mesh::CreateQuad(const std::string& name) {
    Mesh* m = Create(name);
    // Corners run lower left, lower right, upper left, upper right, and the uvs below follow the
    // same order. The two triangles share the diagonal between corners 1 and 2.
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    m->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Clockwise seen from -z: the front face in a left-handed frame.
    m->triangles = {0, 2, 1, 2, 3, 1};
    return m;
}

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
}

// Stops at the first problem, so one call logs at most one message. A mesh with no triangles
// passes, as do empty uv and colour arrays.
bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh '" + name + "': " + std::to_string(triangles.size()) + " triangle indices, not a multiple of 3");
        return false;
    }
    for (int i : triangles)
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Mesh '" + name + "': triangle index " + std::to_string(i) + " out of " +
                       std::to_string(vertexCount()) + " vertices");
            return false;
        }
    if (!uv.empty() && uv.size() != vertices.size()) {
        Log::Error("Mesh '" + name + "': " + std::to_string(uv.size()) + " uvs for " + std::to_string(vertexCount()) +
                   " vertices");
        return false;
    }
    if (!colors.empty() && colors.size() != vertices.size()) {
        Log::Error("Mesh '" + name + "': " + std::to_string(colors.size()) + " colours for " +
                   std::to_string(vertexCount()) + " vertices");
        return false;
    }
    return true;
}

std::string Mesh::ToString() const { return name + " (Mesh)"; }

}  // namespace eng
