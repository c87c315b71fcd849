// A mesh as data: vertices, texture coordinates, triangles (three vertex indices each) and a name.
// An engine asset like a texture: Mesh::Create hands it to the engine, Destroy(mesh) makes handles
// false at once and the sweep frees it.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Maths.h"
#include "platform/engine/Ref.h"

namespace eng {

class Mesh final : public EngineObject {
public:
    static Mesh* Create(const std::string& name = "");

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;          // one per vertex, or empty
    std::vector<Color> colors;        // one per vertex, or empty
    std::vector<int> triangles;       // a multiple of three indices into vertices

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void Clear();
    // Triangles in range and uv/colour counts matching; logs what is wrong.
    bool IsValid() const;
    std::string ToString() const override;  // "<name> (Mesh)"

    // A unit quad in the xy plane facing -z (toward a camera behind it), centred, uv over [0, 1].
    static Mesh* CreateQuad(const std::string& name = "Quad");

private:
    Mesh() = default;
};

}  // namespace eng
