// The environment scenes' asset files: which archive each scene's files travel in, whether it ships
// with the app (streaming assets) or comes from object storage, and its texture and sound files. The
// scene builders and the asset generator both read this table.
#pragma once
#include <string>
#include <vector>

namespace qm::scenes {

struct AssetScene {
    std::string name;       // as in "Scene" + name
    std::string lowerName;  // the object key's folder
    std::string archive;    // ObjName
    bool shipped;           // DownloadingScenes2 (streaming assets) rather than DownloadingScenes
    std::vector<std::string> textures, sounds;
    std::vector<std::string> Files() const {
        std::vector<std::string> all = textures;
        all.insert(all.end(), sounds.begin(), sounds.end());
        return all;
    }
};

inline const std::vector<AssetScene> kAssetScenes = {
    {"BlackHole", "blackhole", "bh.zip", false, {"bh_sky.jpg", "bh_disk.png"}, {"bh_hum.mp3"}},
    {"CitySquare", "citysquare", "cs.zip", false, {"cs_ground.jpg", "cs_facade.jpg", "cs_sky.jpg"}, {"cs_ambience.mp3"}},
    {"Cinema", "cinema", "cinema.zip", true, {"cinema_curtain.jpg", "cinema_seats.jpg", "cinema_carpet.jpg"}, {}},
    {"Panorama", "panorama", "panorama.zip", true, {"pano_valley.jpg"}, {"pano_wind.mp3"}},
};

inline const AssetScene* FindAssetScene(const std::string& name) {
    for (const AssetScene& s : kAssetScenes)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace qm::scenes
