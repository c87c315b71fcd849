/*
 * Keeps a registry of template builders and reads text files under a root folder. Load only checks
 * that a path is registered, while Asset and Instantiate run the builder: the first caches one
 * dormant copy per engine, the second makes a new instance each time. Builders run under
 * Engine::Guard between a begin and an end call on the engine. Registry, root folder and counters
 * are statics shared by all engines.
 */
#include "platform/engine/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#ifndef QM_RESOURCE_DIR
#define QM_RESOURCE_DIR "resources"
#endif

namespace eng {
namespace {

// Created on first use, because QM_REGISTER_TEMPLATE runs during static initialisation, whose
// order across source files is not fixed.
std::map<std::string, TemplateBuilder>& Templates() {
    static std::map<std::string, TemplateBuilder> t;
    return t;
}

std::string& RootFolder() {
    // The environment is read once, at first use; later changes to it have no effect, but SetRoot
    // still replaces the folder.
    static std::string root = [] {
        const char* env = std::getenv("QM_RESOURCES");
        return std::string(env && *env ? env : QM_RESOURCE_DIR);
    }();
    return root;
}

struct Counters {
    int unload = 0;
    int gc = 0;
    std::vector<std::function<void()>> hooks;
};
Counters& Count() {
    static Counters c;
    return c;
}

// "Prefabs/Toast" gives "Toast"; a path without a slash comes back whole.
std::string LastSegment(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The dormant copies of loaded templates, per engine.
class TemplateAssets : public EngineService {
public:
    explicit TemplateAssets(Engine&) {}
    std::map<std::string, Ref<Object>> built;
};

}  // namespace

bool Resources::RegisterTemplate(const std::string& path, TemplateBuilder build) {
    if (Templates().count(path)) {
        Log::Error("Template " + path + " is registered twice");
        return false;
    }
    Templates()[path] = std::move(build);
    return true;
}

bool Resources::HasTemplate(const std::string& path) { return Templates().count(path) > 0; }

TemplateRef Resources::Load(const std::string& path) {
    if (!HasTemplate(path)) {
        Log::Warning("Resources.Load: no template at " + path);
        return {};
    }
    return TemplateRef{path};
}

Object* Resources::Asset(const TemplateRef& ref) {
    if (ref.empty() || !HasTemplate(ref.path)) return nullptr;
    Engine& e = Engine::Current();
    auto& assets = e.Service<TemplateAssets>();
    auto it = assets.built.find(ref.path);
    // A cached copy that has been destroyed tests false, so it is built again and its entry
    // replaced.
    if (it != assets.built.end() && it->second) return it->second.get();
    e.BeginAssetBuild();
    Object* root = nullptr;
    Engine::Guard("template build", nullptr, [&] { root = Templates()[ref.path](); });
    e.EndAssetBuild();
    if (!root) {
        Log::Error("Template " + ref.path + " built nothing");
        return nullptr;
    }
    root->SetName(LastSegment(ref.path));
    assets.built[ref.path] = Ref<Object>(root);
    return root;
}

Object* Resources::Instantiate(const TemplateRef& ref, Transform* parent, bool worldPositionStays) {
    if (ref.empty() || !HasTemplate(ref.path)) {
        Log::Error("Instantiate: the template " + (ref.empty() ? std::string("reference is empty") : ref.path + " is unknown"));
        return nullptr;
    }
    Engine& e = Engine::Current();
    e.BeginBuild();
    Object* root = nullptr;
    Engine::Guard("template build", nullptr, [&] { root = Templates()[ref.path](); });
    if (root) {
        root->SetName(LastSegment(ref.path) + "(Clone)");
        if (parent) root->transform()->SetParent(parent, worldPositionStays);
    } else {
        Log::Error("Template " + ref.path + " built nothing");
    }
    // Ends the build after the name and parent are set, so callbacks see both. It also runs when
    // the builder gave no root, to balance BeginBuild.
    e.EndBuild();
    return root;
}

bool Resources::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // A NUL would cut the file name short in system calls, and a colon can introduce a drive or
    // stream name on Windows.
    if (path.find('\0') != std::string::npos || path.find(':') != std::string::npos) return false;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    // getline yields no empty part after a final slash: "a/b/" splits into "a" and "b", so the
    // ending needs its own test.
    return path.back() != '/';
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (!IsSafeRelativePath(path)) {
        Log::Error("Resources.Load: refused the path \"" + path + "\"");
        return std::nullopt;
    }
    // The bare name is tried first and the first file that opens wins, so "en" hides "en.txt".
    for (const char* ext : {"", ".txt", ".json", ".bytes"}) {
        std::string file = RootFolder() + "/" + path + ext;
        // With an error code, a failed lookup counts as no file instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;  // a folder opens, but is no text
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::ostringstream out;
        out << in.rdbuf();
        std::string text = out.str();
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark is not text
        return text;
    }
    return std::nullopt;
}

std::string Resources::Root() { return RootFolder(); }
void Resources::SetRoot(const std::string& folder) { RootFolder() = folder; }

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    ++Count().unload;
    // Runs a copy, since a hook may call AddUnloadHook or ResetCounters and change the list. A
    // hook added meanwhile first runs at the next call.
    auto hooks = Count().hooks;
    for (auto& h : hooks) Engine::Guard("unload hook", nullptr, h);
    auto op = std::make_shared<AsyncOperation>();
    // The hooks have already run, so the operation is returned complete.
    op->Complete();
    return op;
}

int Resources::unloadUnusedAssetsCount() { return Count().unload; }
void Resources::AddUnloadHook(std::function<void()> hook) { Count().hooks.push_back(std::move(hook)); }
void Resources::CollectGarbage() { ++Count().gc; }
int Resources::collectGarbageCount() { return Count().gc; }
void Resources::ResetCounters() {
    Count().unload = 0;
    Count().gc = 0;
    Count().hooks.clear();
}

}  // namespace eng
