// The configuration file: every endpoint, credential, mailbox and link of the online services, as JSON.
// Its path comes from the program's --config option, else the QUELMORA_CONFIG environment variable,
// else <data folder>/quelmora.json. Values are never logged: log lines name keys only.
//
// Keys are dotted paths into the JSON ("objectStorage.bucket", "mailboxes.1.user"). A missing file or
// key reads as the given default; a malformed file is logged and read as empty (the file is untouched).
#pragma once
#include <string>

namespace eng {

class AppConfig {
public:
    // Loads the file at this path (empty: the default path as above). Returns false when it is missing
    // or malformed; the configuration is then empty.
    static bool Load(const std::string& path = "");
    // Loads from JSON text (tests).
    static bool LoadText(const std::string& json);
    static std::string DefaultPath();
    static const std::string& LoadedPath();

    static bool Has(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static int GetInt(const std::string& key, int def = 0);
    static void Clear();
};

}  // namespace eng
