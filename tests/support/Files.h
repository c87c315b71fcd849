// Whole-file reads and writes for tests: bytes exactly as they are, folders made as needed.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qmtest {

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace qmtest
