// The app's folders: the data folder (kept between runs), the cache folder (may be cleared by the
// system) and the streaming-assets folder (read-only files shipped with the app). Process-wide.
//
// Each folder can be set (tests point them at a temporary folder, the runner at its --data option);
// until then it has its default, read from the environment on first use and kept until Reset():
//   data             $XDG_DATA_HOME/quelmora   (~/.local/share/quelmora when unset, empty or relative)
//   cache            $XDG_CACHE_HOME/quelmora  (~/.cache/quelmora likewise)
//   streaming assets <the build's resources folder>/StreamingAssets
// Paths come without a trailing slash: callers append "/" + name.
#pragma once
#include <string>

namespace eng {

class AppFolders {
public:
    AppFolders() = delete;

    // The data folder. Created (with its parents) on first use; a failure is logged, never thrown,
    // and the path is returned all the same.
    static std::string DataFolder();
    // The cache folder, created like the data folder.
    static std::string CacheFolder();
    // The streaming-assets folder. Never created: it is read-only content.
    static std::string StreamingAssetsFolder();

    // Points a folder elsewhere (trailing slashes are dropped). An empty path returns it to its default.
    static void SetDataFolder(const std::string& path);
    static void SetCacheFolder(const std::string& path);
    static void SetStreamingAssetsFolder(const std::string& path);

    // Drops every override and forgets the defaults, so the next use reads the environment again.
    static void Reset();
};

}  // namespace eng
