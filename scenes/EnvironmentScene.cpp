/*
 * Builds an environment scene in one pass: the canvas root with its hub, then the mesh panel, the
 * start-up objects, the view and eye rigs and the input, and last the surroundings and their asset
 * loader. EnvironmentParts carries the results between the steps: the builder fills in the panel,
 * box and materials, the scene's dress function hangs meshes on them and adds its sounds, and the
 * loader receives the lot. The order matters, because later steps read fields that earlier ones
 * leave on the hub and the panel.
 */
#include "scenes/EnvironmentScene.h"

#include <cmath>

#include "media/playback/EventPanel3D.h"
#include "media/scenes/DownloadingScenes.h"
#include "media/scenes/DownloadingScenes2.h"
#include "online/ComBoScript.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/AudioSource.h"
#include "resources/Prefabs/Kit.h"
#include "scenes/EyeRig.h"
#include "scenes/SceneAssetNames.h"
#include "scenes/ViewScene.h"
#include "shell/CanvasScene.h"
#include "vrview/gyroscope3D.h"

namespace qm::scenes {

namespace {

// Unit sphere on a latitude and longitude grid of (segments + 1) * (rings + 1) vertices. The extra
// column repeats the first one's positions with u = 1 instead of 0, so the texture closes at the
// seam without running backwards through the last strip.
eng::Mesh* SphereMesh(const std::string& name, int segments, int rings) {
    eng::Mesh* m = eng::Mesh::Create(name);
    constexpr float kPi = 3.14159265f;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        // v = 0 gives -90 degrees (the bottom), 0.5 the horizon and 1 the top.
        const float lat = (v - 0.5f) * kPi;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            // Seen from inside, u runs to the right as the view turns right.
            const float lon = u * 2 * kPi;
            m->vertices.push_back({std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)});
            m->uv.push_back({u, v});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // b is the vertex straight above a, one row of segments + 1 further on. With 48
            // segments, r = 1 and s = 2 give a = 51 and b = 100, so the triangles are 51, 100, 52
            // and 52, 100, 101. This order runs clockwise as seen from the centre; reversing it
            // would turn the faces outwards.
            const int a = r * (segments + 1) + s, b = a + segments + 1;
            m->triangles.insert(m->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

eng::Object* MeshObject(const std::string& name, eng::Object* parent, eng::Mesh* mesh,
                        const std::shared_ptr<eng::Material>& material) {
    eng::Object* o = eng::Object::Create(name, parent);
    o->AddComponent<eng::MeshFilter>()->sharedMesh = mesh;
    o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    return o;
}

}  // namespace

eng::Object* InsideSphere(const std::string& name, eng::Object* parent, float radius,
                          const std::shared_ptr<eng::Material>& material) {
    // 48 by 24 cells make 1225 vertices; the mesh has radius 1, so the scale below is the radius
    // itself.
    eng::Object* o = MeshObject(name, parent, SphereMesh(name + "Mesh", 48, 24), material);
    o->transform()->SetLocalScale({radius, radius, radius});
    return o;
}

eng::Object* Surface(const std::string& name, eng::Object* parent, eng::Vector3 pos, eng::Vector3 euler,
                     eng::Vector2 size, const std::shared_ptr<eng::Material>& material) {
    eng::Object* o = MeshObject(name, parent, eng::Mesh::CreateQuad(name + "Quad"), material);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalEulerAngles(euler);
    // Height is the quad's own y, which the turn may lay flat: the cinema floor, 34 by 32 turned
    // 90 degrees about x at z 6, reaches from z -10 to 22.
    o->transform()->SetLocalScale({size.x, size.y, 1});
    return o;
}

// Leaves the clip unset. The caller puts the source into EnvironmentParts::sounds, through which
// the loader gets it.
eng::AudioSource* LoopSound(eng::Object* o) {
    auto* src = o->AddComponent<eng::AudioSource>();
    src->loop = true;
    src->playOnAwake = true;
    return src;
}

void BuildEnvironmentScene(const std::string& name, void (*dress)(EnvironmentParts&)) {
    const AssetScene* assets = FindAssetScene(name);
    eng::Object* root = kit::CanvasRoot("CanvasScene");
    auto* hub = root->AddComponent<CanvasScene>();
    hub->SceneName = name;
    hub->enableButs = {true, true, true, true, true, true, true, true, true, false};
    root->AddComponent<ComBoScript>();

    EnvironmentParts parts;
    // Must precede AddStartUp, which takes the start text from this panel.
    parts.panel = BuildMeshPanel(root, hub, false);  // child 0
    AddStartUp(root, hub, parts.panel->StartTextG.get());
    BuildViewRig(hub);
    // Takes the cameras that the hub holds after BuildViewRig, so the eye rig adds its effects to
    // them and makes none of its own.
    AddEyeRig(hub, {.camL = hub->camL.get(), .camR = hub->camR.get(), .distortion = true});
    parts.panel->worldCamera = hub->camL;
    AddViewInput(hub, parts.panel);

    parts.g3d = hub->gyroscopeG->GetComponent<gyroscope3D>();
    parts.sceneBox = parts.g3d->SceneBoxT->gameObject();
    if (assets)
        for (const std::string& file : assets->textures) {
            // Dress functions pick materials by index, so this order is a contract with the asset
            // table: in CitySquare, materials[2] is the sky because cs_sky.jpg is listed third.
            parts.materials.push_back(eng::Material::Create("Unlit/Texture"));
            parts.materials.back()->SetName(file.substr(0, file.find('.')));
        }
    dress(parts);

    // Switched on by the loader once the assets are in place.
    parts.panel->gameObject()->SetActive(false);
    // Disables just the component, whereas the panel and the box are switched off as whole
    // objects.
    parts.g3d->SetEnabled(false);
    parts.sceneBox->SetActive(false);

    if (!assets) {
        eng::Log::Error("ddd " + name + ": no asset list; the scene shows without its surroundings");
        return;
    }
    eng::Object* loaderObj = eng::Resources::Instantiate(
        eng::Resources::Load(assets->shipped ? "Prefabs/DownloadingScenes2" : "Prefabs/DownloadingScenes"),
        root->transform());
    // Looked up by the type SceneAssetLoader, so the same assignments serve both prefabs.
    auto* loader = loaderObj->GetComponent<SceneAssetLoader>();
    loader->sceneName = name;
    loader->ObjName = assets->archive;
    loader->EventPanelG = parts.panel->gameObject();
    loader->gyr3D = parts.g3d;
    loader->SceneG = parts.sceneBox;
    loader->TexNames = assets->textures;
    loader->SceneboxMaterials = parts.materials;
    loader->AudNames = assets->sounds;
    // Matched to AudNames by position, so dress has to add its sources in the table's order;
    // Cinema lists no sounds and adds none.
    for (eng::AudioSource* s : parts.sounds) loader->audioSous.push_back(s);
}

}  // namespace qm::scenes
