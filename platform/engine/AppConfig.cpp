#include "platform/engine/AppConfig.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/AppFolders.h"
#include "platform/engine/Log.h"

namespace eng {
namespace {
struct State {
    nlohmann::json root = nlohmann::json::object();
    std::string path;
};
State& S() {
    static State s;
    return s;
}

const nlohmann::json* Lookup(const std::string& key) {
    const nlohmann::json* node = &S().root;
    std::stringstream ss(key);
    std::string part;
    while (std::getline(ss, part, '.')) {
        if (node->is_object()) {
            auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            char* end = nullptr;
            unsigned long i = std::strtoul(part.c_str(), &end, 10);
            if (part.empty() || *end || i >= node->size()) return nullptr;
            node = &(*node)[i];
        } else {
            return nullptr;
        }
    }
    return node;
}
}  // namespace

std::string AppConfig::DefaultPath() {
    const char* env = std::getenv("QUELMORA_CONFIG");
    if (env && *env) return env;
    return AppFolders::DataFolder() + "/quelmora.json";
}

bool AppConfig::LoadText(const std::string& json) {
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        S().root = nlohmann::json::object();
        Log::Error("configuration: " + (S().path.empty() ? std::string("the text") : S().path) +
                   " is not a JSON object; the online services have no endpoints");
        return false;
    }
    S().root = std::move(parsed);
    return true;
}

bool AppConfig::Load(const std::string& path) {
    S().path = path.empty() ? DefaultPath() : path;
    std::ifstream in(S().path, std::ios::binary);
    if (!in) {
        S().root = nlohmann::json::object();
        Log::Warning("configuration: no file at " + S().path + "; the online services have no endpoints");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
    return LoadText(s);
}

const std::string& AppConfig::LoadedPath() { return S().path; }

bool AppConfig::Has(const std::string& key) { return Lookup(key) != nullptr; }

std::string AppConfig::GetString(const std::string& key, const std::string& def) {
    const nlohmann::json* n = Lookup(key);
    if (!n) return def;
    if (n->is_string()) return n->get<std::string>();
    if (n->is_number_integer()) return std::to_string(n->get<long long>());
    return def;
}

int AppConfig::GetInt(const std::string& key, int def) {
    const nlohmann::json* n = Lookup(key);
    if (n && n->is_number_integer()) return n->get<int>();
    if (n && n->is_string()) {
        char* end = nullptr;
        long v = std::strtol(n->get_ref<const std::string&>().c_str(), &end, 10);
        if (end && !*end) return static_cast<int>(v);
    }
    return def;
}

void AppConfig::Clear() {
    S().root = nlohmann::json::object();
    S().path.clear();
}

}  // namespace eng
