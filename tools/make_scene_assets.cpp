// Makes the environment scenes' assets: procedural pictures (PNG and JPEG through the image codecs) and
// MP3 loops (the ffmpeg command line), packed per scene into an AES-encrypted ZIP with the configured
// archive password.
//
//   make_scene_assets CONFIG.json OUT_DIR
//   make_scene_assets --upload CONFIG.json OUT_DIR
//
// The first writes OUT_DIR/streaming/<archive> for the scenes whose archive ships with the app and
// OUT_DIR/upload/<scene in lower case>/<archive> for those fetched from object storage. The second
// puts those under the configured bucket and key prefix ("objectStorage.*", "accId", "accSecret";
// scripts/upload_scene_assets.sh runs it). The pictures are small enough that the build stays quick.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/media/ImageCodec.h"
#include "platform/engine/AppConfig.h"
#include "platform/media/ZipArchive.h"
#include "platform/net/ObjectStorageClient.h"
#include "scenes/SceneAssetNames.h"

namespace fs = std::filesystem;
using qm::scenes::kAssetScenes;

namespace {

// Each picture is a shading function that Picture calls once per pixel, and all texture comes from
// Hash by way of Smooth and Fbm, so no random state is kept and a given pixel gets the same colour
// on each run. The sound loops come from Mp3, which goes through one shared temporary file. main
// holds every finished asset in memory, keyed by file name, before it writes the first archive,
// then lets each scene pick its entries by name. Upload generates nothing: it reads the archives
// an earlier plain run left under the same output directory, so that run has to come first.
constexpr float kPi = 3.14159265f;

// Maps a lattice point to a repeatable value from 0 to 1, both ends included. The arithmetic is
// unsigned so that overflow wraps and negative coordinates, which Disk produces, are well defined.
float Hash(int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.f;
}
// Blends the hashes of the four surrounding lattice points. The weights u and v flatten out at 0
// and 1, so no creases show at cell borders. std::floor matters for negative input: -0.25 belongs
// to cell -1 with fraction 0.75, where a plain cast would give cell 0.
float Smooth(float x, float y) {  // value noise
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    const float a = Hash(xi, yi), b = Hash(xi + 1, yi), c = Hash(xi, yi + 1), d = Hash(xi + 1, yi + 1);
    const float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}
// Four octaves, each twice as fine and half as strong. The amplitudes add up to 0.9375, so the
// result stays below 1; thresholds such as the cloud cut-off in Valley depend on that range.
float Fbm(float x, float y) {
    float s = 0, amp = 0.5f;
    for (int i = 0; i < 4; ++i, x *= 2, y *= 2, amp *= 0.5f) s += amp * Smooth(x, y);
    return s;
}
// The clamp has to precede the cast, since converting an out-of-range float to an integer is
// undefined. Shaders may therefore overshoot 1 on purpose. Adding 0.5 rounds: 0.5 becomes 128.
std::uint8_t C(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

using Shade = std::function<eng::Color32(float u, float v, int x, int y)>;

// Samples at pixel centres, so u and v lie strictly between 0 and 1 and an index such as int(u *
// 16) never reaches 16. JPEG has no alpha channel, so a shader whose alpha matters, like Disk,
// must be encoded as PNG.
std::string Picture(int w, int h, const Shade& shade, bool jpeg) {
    eng::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixel(x, y, shade((x + 0.5f) / w, (y + 0.5f) / h, x, y));
    auto enc = jpeg ? eng::ImageCodec::EncodeJPG(img, 82) : eng::ImageCodec::EncodePNG(img);
    return std::string(enc.bytes.begin(), enc.bytes.end());
}

// Stars on black with a faint band; v = 0 is the bottom row.
eng::Color32 Stars(float u, float v, int x, int y) {
    // The sine runs through one whole period across the width, so the band's centre line meets
    // itself at the left and right edges.
    const float band = std::exp(-std::pow((v - 0.5f - 0.12f * std::sin(u * 2 * kPi)) * 7, 2.f)) * 0.25f;
    // Works on pixel numbers, not u and v, so a star is one pixel at any picture size; about 1 in
    // 250 passes. Brightness uses the swapped arguments because the first hash is already known to
    // be above 0.996 and would make all stars equally white.
    const float star = Hash(x, y) > 0.996f ? Hash(y, x) : 0.f;
    const float glow = band * Fbm(u * 24, v * 12);
    return {C(star + glow * 0.8f), C(star + glow * 0.7f), C(star + glow + 0.02f), 255};
}

// The accretion disk: a hot ring around a black centre, streaked along its turn.
eng::Color32 Disk(float u, float v, int, int) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    // r is 1 at the middle of each edge and about 1.41 in the corners.
    const float r = std::sqrt(dx * dx + dy * dy) * 2, a = std::atan2(dy, dx);
    if (r < 0.32f) return {0, 0, 0, 255};
    const float ring = std::exp(-std::pow((r - 0.55f) * 4.5f, 2.f));
    const float streak = 0.6f + 0.4f * Fbm(a * 3 + r * 10, r * 30);
    // The extra term climbs inwards from 0 at r = 0.36 to 0.8 at r = 0.32, where the black centre
    // begins.
    const float t = ring * streak + (r < 0.36f ? (0.36f - r) * 20 : 0);  // the photon ring
    // Fully opaque from t = 0.4 upwards, fading with the ring below that; past r = 0.98 it is
    // forced to 0 so the square's corners stay clear.
    const std::uint8_t alpha = C(r > 0.98f ? 0 : std::min(1.f, t * 2.5f + (r < 0.98f ? 0.f : 0.f)));
    return {C(t * 1.6f), C(t * 0.9f), C(t * 0.35f), alpha};
}

eng::Color32 Paving(float u, float v, int, int) {
    const float tu = u * 24, tv = v * 12;
    // Distance to the nearest whole number catches both sides of a slab's edge, so a joint is 0.08
    // of a slab wide.
    const float joint = (std::fabs(tu - std::round(tu)) < 0.04f || std::fabs(tv - std::round(tv)) < 0.04f) ? 0.55f : 1.f;
    // The Hash term is constant within a slab and gives each its own tone, while Fbm adds the
    // grain.
    const float n = 0.55f + 0.25f * Fbm(u * 40, v * 40) + 0.1f * Hash(static_cast<int>(tu), static_cast<int>(tv));
    return {C(n * joint * 0.78f), C(n * joint * 0.74f), C(n * joint * 0.68f), 255};
}

// Facades: storeys of windows on warm plaster, a cornice on top.
eng::Color32 Facade(float u, float v, int, int) {
    const int bay = static_cast<int>(u * 16), storey = static_cast<int>(v * 6);
    const float bu = u * 16 - bay, bv = v * 6 - storey;
    // Integer division gives four neighbouring bays the same plaster tone, so the 16 bays read as
    // four houses.
    const float tone = 0.75f + 0.2f * Hash(bay / 4, 7);
    // Storey 0 is the bottom one and gets wide shop fronts instead of windows.
    const bool window = storey > 0 && bu > 0.25f && bu < 0.75f && bv > 0.25f && bv < 0.8f;
    const bool shop = storey == 0 && bu > 0.1f && bu < 0.9f && bv < 0.75f;
    if (window || shop) {
        const float lit = Hash(bay, storey) > 0.6f ? 0.9f : 0.25f;
        return {C(lit * 0.9f), C(lit * 0.8f), C(lit * 0.5f + 0.15f), 255};
    }
    // Only plaster gets here, so the cornice never darkens a window, although the top storey's
    // windows reach v = 5.8 / 6, about 0.967.
    const float n = tone * (0.9f + 0.1f * Fbm(u * 50, v * 50)) * (v > 0.95f ? 0.7f : 1.f);
    return {C(n * 0.92f), C(n * 0.8f), C(n * 0.64f), 255};
}

// Blue stays fixed while red and green rise towards the bottom, from (0.35, 0.45) to (0.7, 0.65),
// which warms the horizon.
eng::Color32 DuskSky(float, float v, int, int) {
    return {C(0.35f + 0.35f * (1 - v)), C(0.45f + 0.2f * (1 - v)), C(0.75f), 255};
}

eng::Color32 Curtain(float u, float v, int, int) {
    // Thirty whole periods, so the folds line up where the left and right edges meet.
    const float fold = 0.6f + 0.4f * std::sin(u * 2 * kPi * 30);
    const float n = fold * (0.85f + 0.15f * v);
    return {C(0.55f * n), C(0.06f * n), C(0.08f * n), 255};
}

eng::Color32 Seats(float u, float v, int, int) {
    const float row = v * 10 - std::floor(v * 10), seat = u * 24 - std::floor(u * 24);
    const bool back = row > 0.35f && seat > 0.1f && seat < 0.9f;
    const float n = back ? 0.5f + 0.1f * Fbm(u * 60, v * 60) : 0.08f;
    return {C(n * 0.8f), C(n * 0.12f), C(n * 0.15f), 255};
}

eng::Color32 Carpet(float u, float v, int, int) {
    // The parity of the two square indices makes a faint 20 by 20 checkerboard: u = 0.12, v = 0.07
    // gives 2 + 1, an odd sum, and the lighter square.
    const float n = 0.2f + 0.1f * Fbm(u * 80, v * 80) + ((static_cast<int>(u * 20) + static_cast<int>(v * 20)) % 2) * 0.03f;
    return {C(n * 0.6f), C(n * 0.2f), C(n * 0.25f), 255};
}

// An equirectangular valley: sky, a range of hills, a lake.
eng::Color32 Valley(float u, float v, int, int) {
    // The fixed second argument turns the noise into a one-dimensional skyline. The ridge stays
    // between 0.45 and about 0.66, hence always above the lake's edge at 0.38, and 1 - ridge below
    // cannot be zero.
    const float ridge = 0.5f + 0.12f * Fbm(u * 8, 3.1f) + 0.05f * std::sin(u * 2 * kPi * 3);
    if (v > ridge) {
        const float t = (v - ridge) / (1 - ridge);
        const float cloud = std::max(0.f, Fbm(u * 16, v * 6) - 0.55f) * 2;
        return {C(0.55f - 0.3f * t + cloud), C(0.72f - 0.25f * t + cloud), C(0.95f - 0.1f * t + cloud), 255};
    }
    if (v < 0.38f) {  // the lake mirrors the sky, darker
        const float ripple = 0.05f * std::sin(v * 400 + Fbm(u * 30, v * 30) * 6);
        return {C(0.2f + ripple), C(0.32f + ripple), C(0.45f + ripple), 255};
    }
    const float g = 0.35f + 0.3f * Fbm(u * 40, v * 40);
    return {C(g * 0.45f), C(g * 0.75f), C(g * 0.35f), 255};
}

// Returns the encoded bytes, not a path, because the next call overwrites tmp (-y). The single
// quotes keep the shell away from the parentheses and asterisks in the filter, so source must not
// contain one itself. A failure ends the program, at a point where main has not written any
// archive.
std::string Mp3(const std::string& source, const fs::path& tmp) {
    const std::string cmd = "ffmpeg -nostdin -loglevel error -y -f lavfi -i '" + source +
                            "' -ac 1 -ar 22050 -c:a libmp3lame -b:a 48k '" + tmp.string() + "'";
    if (std::system(cmd.c_str()) != 0) {
        std::cerr << "make_scene_assets: ffmpeg failed: " << cmd << "\n";
        std::exit(1);
    }
    std::ifstream in(tmp, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int Upload(const std::string& configPath, const fs::path& out) {
    // Must come before the GetString calls, which read the loaded configuration.
    if (!eng::AppConfig::Load(configPath)) {
        std::cerr << "make_scene_assets: the configuration " << configPath << " cannot be read\n";
        return 2;
    }
    eng::ObjectStorageClient client = eng::ObjectStorageClient::FromAppConfig();
    const std::string bucket = eng::AppConfig::GetString("objectStorage.bucket");
    const std::string prefix = eng::AppConfig::GetString("objectStorage.archivePrefix");
    client.CreateBucket(bucket);  // already there is fine
    for (const auto& scene : kAssetScenes) {
        if (scene.shipped) continue;
        std::ifstream in(out / "upload" / scene.lowerName / scene.archive, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // A missing file fails the stream, but an empty one leaves it good, hence the second test.
        // The first failure stops the run; archives already uploaded stay in place.
        if (!in || ss.str().empty()) {
            std::cerr << "make_scene_assets: no archive for " << scene.name << " under " << out << "\n";
            return 1;
        }
        // The prefix is used as it stands, so it needs its own trailing slash: "a/" with scene "x"
        // and archive "y.zip" gives "a/x/y.zip".
        const std::string key = prefix + scene.lowerName + "/" + scene.archive;
        auto r = client.PutObject(bucket, key, ss.str());
        if (!r.ok) {
            std::cerr << "make_scene_assets: the upload of " << key << " failed: " << r.Describe() << "\n";
            return 1;
        }
        std::cout << "uploaded " << bucket << "/" << key << " (" << ss.str().size() << " bytes)\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--upload") return Upload(argv[2], argv[3]);
    if (argc != 3) {
        std::cerr << "usage: make_scene_assets [--upload] CONFIG.json OUT_DIR\n";
        return 2;
    }
    std::ifstream cfg(argv[1]);
    // With exceptions turned off, an unreadable or malformed file yields a discarded value that is
    // not an object, so it ends in the same empty password and message as a missing or non-string
    // key.
    const nlohmann::json config = nlohmann::json::parse(cfg, nullptr, false);
    const std::string password = config.is_object() && config.contains("archivePassword") &&
                                         config["archivePassword"].is_string()
                                     ? config["archivePassword"].get<std::string>()
                                     : "";
    if (password.empty()) {
        std::cerr << "make_scene_assets: " << argv[1] << " has no archivePassword\n";
        return 2;
    }
    const fs::path out = argv[2];
    const fs::path tmp = out / "loop.tmp.mp3";
    fs::create_directories(out);

    // The keys must match the names the scenes list in Files(). The hum's tones complete whole
    // cycles in its 4 seconds (55 Hz makes 220, 82.5 Hz makes 330, the 0.5 Hz swell 2), so the end
    // of the wave joins its start.
    std::map<std::string, std::string> files = {
        {"bh_sky.jpg", Picture(2048, 1024, Stars, true)},
        {"bh_disk.png", Picture(512, 512, Disk, false)},
        {"bh_hum.mp3", Mp3("aevalsrc=0.35*sin(2*PI*55*t)*(0.7+0.3*sin(2*PI*0.5*t))+0.1*sin(2*PI*82.5*t):d=4:s=22050", tmp)},
        {"cs_ground.jpg", Picture(1024, 512, Paving, true)},
        {"cs_facade.jpg", Picture(1024, 512, Facade, true)},
        {"cs_sky.jpg", Picture(256, 256, DuskSky, true)},
        {"cs_ambience.mp3", Mp3("anoisesrc=d=4:c=pink:a=0.08:r=22050", tmp)},
        {"cinema_curtain.jpg", Picture(1024, 512, Curtain, true)},
        {"cinema_seats.jpg", Picture(1024, 512, Seats, true)},
        {"cinema_carpet.jpg", Picture(512, 512, Carpet, true)},
        {"pano_valley.jpg", Picture(2048, 1024, Valley, true)},
        {"pano_wind.mp3", Mp3("anoisesrc=d=4:c=brown:a=0.15:r=22050", tmp)},
    };
    fs::remove(tmp);

    for (const auto& scene : kAssetScenes) {
        std::vector<eng::ZipEntry> entries;
        for (const std::string& name : scene.Files()) {
            // Entries are looked up and left in the map, so several scenes may list the same file.
            auto it = files.find(name);
            if (it == files.end()) {
                std::cerr << "make_scene_assets: no asset " << name << "\n";
                return 1;
            }
            entries.push_back({name, it->second});
        }
        // Upload rebuilds the second of these paths on its own; change both together.
        fs::path dir = scene.shipped ? out / "streaming" : out / "upload" / scene.lowerName;
        fs::create_directories(dir);
        const std::string why = eng::ZipArchive::Write((dir / scene.archive).string(), entries, password,
                                                       eng::ZipEncryption::Aes256);
        // Write reports success with an empty string and otherwise the reason. Archives finished
        // before a failure remain on disk.
        if (!why.empty()) {
            std::cerr << "make_scene_assets: " << why << "\n";
            return 1;
        }
    }
    return 0;
}
