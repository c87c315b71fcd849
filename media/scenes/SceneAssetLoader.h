// What the two environment-scene loaders share: the scene's asset lists, its scene folder, and the
// passes that fill the scene's materials and sound sources from that folder.
//
// The scene folder is the data folder + "/Scene" + sceneName + "/" ("Texture/" appended for
// "CitySquare"); it is made when missing and nothing here deletes from it. Textures load through the
// gallery's image load at full size (clamp wrapping, named by file name); sounds through the HTTP
// client's "file:///" GET, decoded as MP3, the clip named by file name. A material that already has a
// main texture is never overwritten and its file is not needed.
//
// The archive password is the configuration's "archivePassword"; extraction follows ZipArchive's rules
// (hostile entries refused, a total cap, each file atomic, nothing deleted).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace eng {
class AudioSource;
class Material;
class Texture2D;
struct ZipExtractResult;
}  // namespace eng

namespace qm {

class gyroscope3D;

class SceneAssetLoader : public eng::Component {
    QM_COMPONENT(SceneAssetLoader, eng::Component)
public:
    eng::Ref<eng::Object> EventPanelG;  // the scene's playback panel, activated when the assets are in place
    eng::Ref<gyroscope3D> gyr3D;        // the head-tracking dispatcher, enabled then
    eng::Ref<eng::Object> SceneG;       // the scene's environment object, activated then (may be empty)
    std::string sceneName = "BlackHole";
    std::string ObjName = "bh.zip";
    std::vector<std::string> TexNames;                              // one per entry of SceneboxMaterials
    std::vector<std::shared_ptr<eng::Material>> SceneboxMaterials;  // main textures filled, same order
    std::vector<std::string> AudNames;                              // one per entry of audioSous
    std::vector<eng::Ref<eng::AudioSource>> audioSous;              // clips filled, same order
    std::string savePath;                                           // the scene folder, set when the routine runs

    // The scene folder of that scene, made when missing; empty when it cannot be made (logged).
    static std::string SceneFolder(const std::string& sceneName);
    // A texture from the file at full size, clamp wrapping, named by file name; null when it does not load.
    static eng::Texture2D* LoadTexture(const std::string& path);
    // A fresh, empty file in the cache folder whose name ends in `name`; empty when none can be made.
    static std::string UniqueCacheFile(const std::string& name);
    // Extracts the archive with the configured password into `folder`.
    static eng::ZipExtractResult Unpack(const std::string& archive, const std::string& folder);
    static std::string ArchivePassword();

protected:
    // The first pass: the textures, then the sounds. A missing or unloadable file sets *needDownload
    // and ends that list's pass. Before each load: with `panel` set, it is hidden and 0.025 s pass;
    // without, one frame.
    eng::Routine AssetPass(eng::Ref<eng::Object> panel, bool* needDownload);
    // After unpacking: every material still without a texture and every source still without a clip,
    // one frame before each load. A failed load sets *failed; with `stopOnFailure` the pass ends there.
    eng::Routine SecondPass(bool stopOnFailure, bool* failed);
    // Loads the sound file into the source; *ok tells whether it did.
    eng::Routine LoadClip(std::string path, eng::Ref<eng::AudioSource> source, bool* ok);
    // The finish both loaders share: the panel, head tracking and the environment object switched on.
    void ShowScene();
};

}  // namespace qm
