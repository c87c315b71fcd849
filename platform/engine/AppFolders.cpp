#include "platform/engine/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"

#ifndef QM_RESOURCE_DIR
#define QM_RESOURCE_DIR "resources"
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

enum class Kind { Data, Cache, StreamingAssets };

struct Folder {
    std::string path;
    bool resolved = false;   // path holds the override or the default read once
    bool created = false;    // the folder is known to exist
    bool reported = false;   // a creation failure for this path was logged already
};

struct State {
    std::mutex mutex;
    Folder folders[3];
};

State& Shared() {
    static State s;
    return s;
}

Folder& Of(State& s, Kind k) { return s.folders[static_cast<int>(k)]; }

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No $HOME (a service, a stripped environment): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    std::error_code ec;
    std::string tmp = fs::temp_directory_path(ec).string();
    if (ec || tmp.empty()) tmp = "/tmp";
    Log::Warning("AppFolders: no home folder found; using " + tmp);
    return tmp;
}

// An XDG base directory: the variable when it holds an absolute path, else the home-relative default.
std::string XdgBase(const char* variable, const char* homeRelative) {
    if (const char* value = std::getenv(variable); value && *value) {
        if (value[0] == '/') return WithoutTrailingSlash(value);
        // Relative values are invalid in the XDG base directory rules and must be ignored.
        Log::Warning(std::string("AppFolders: ignoring relative $") + variable + " '" + value + "'");
    }
    return WithoutTrailingSlash(HomeFolder()) + "/" + homeRelative;
}

std::string DefaultPath(Kind k) {
    switch (k) {
        case Kind::Data: return XdgBase("XDG_DATA_HOME", ".local/share") + "/quelmora";
        case Kind::Cache: return XdgBase("XDG_CACHE_HOME", ".cache") + "/quelmora";
        case Kind::StreamingAssets: break;
    }
    return WithoutTrailingSlash(QM_RESOURCE_DIR) + "/StreamingAssets";
}

std::string Get(Kind k, bool create) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Folder& f = Of(s, k);
    if (!f.resolved) {
        f.path = DefaultPath(k);
        f.resolved = true;
    }
    if (create && !f.created) {
        std::error_code ec;
        fs::create_directories(f.path, ec);
        if (!ec && fs::is_directory(f.path, ec)) {
            f.created = true;
        } else if (!f.reported) {
            // Logged once per path; later calls try again quietly (the cause may go away).
            f.reported = true;
            Log::Error("AppFolders: cannot create folder '" + f.path + "': " +
                       (ec ? ec.message() : std::string("a file of that name is in the way")));
        }
    }
    return f.path;
}

void Set(Kind k, const std::string& path) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    Folder& f = Of(s, k);
    f = Folder{};
    if (!path.empty()) {
        f.path = WithoutTrailingSlash(path);
        f.resolved = true;
    }
}

}  // namespace

std::string AppFolders::DataFolder() { return Get(Kind::Data, true); }
std::string AppFolders::CacheFolder() { return Get(Kind::Cache, true); }
std::string AppFolders::StreamingAssetsFolder() { return Get(Kind::StreamingAssets, false); }

void AppFolders::SetDataFolder(const std::string& path) { Set(Kind::Data, path); }
void AppFolders::SetCacheFolder(const std::string& path) { Set(Kind::Cache, path); }
void AppFolders::SetStreamingAssetsFolder(const std::string& path) { Set(Kind::StreamingAssets, path); }

void AppFolders::Reset() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    for (Folder& f : s.folders) f = Folder{};
}

}  // namespace eng
