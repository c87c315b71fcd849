// Password-protected ZIP archives through libzip: extraction into a folder, and writing (for the asset
// generator and tests). Both the traditional ZIP encryption and AES are read.
//
// Extraction is all or nothing for what it writes, and it never deletes:
// - Every entry is checked before anything is written. An absolute name, a ".." part, a backslash, a
//   link (or any entry that is not a plain file or folder), a name whose target would leave the folder,
//   or a total size above the cap fails the whole archive.
// - Each file is decrypted into a fresh temporary file in its target's folder; only when every entry
//   came out whole (password right, checksum right, size as announced and under the cap) are they
//   renamed over their targets, one by one. A failure removes the temporary files and leaves every file
//   that was there before untouched.
// - Nothing here logs; the result carries the reason (never the password).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct ZipExtractResult {
    bool ok = false;
    std::string error;                // why it failed; empty on success
    std::vector<std::string> files;   // the entry names written, in archive order
    std::uint64_t bytes = 0;          // their total size
};

enum class ZipEncryption { None, Traditional, Aes128, Aes256 };

struct ZipEntry {
    std::string name;
    std::string bytes;     // the file's content, or a link's target
    bool isLink = false;   // a symbolic link (only for tests of hostile archives)
};

class ZipArchive {
public:
    static constexpr std::uint64_t kDefaultMaxTotalBytes = 512ull << 20;

    // Extracts `archive` into `folder` (created when missing) with `password` (empty: none).
    static ZipExtractResult Extract(const std::string& archive, const std::string& password, const std::string& folder,
                                    std::uint64_t maxTotalBytes = kDefaultMaxTotalBytes);
    // Writes a new archive (replacing `archive`) with the entries in order, each encrypted as asked.
    // Returns the error, empty on success.
    static std::string Write(const std::string& archive, const std::vector<ZipEntry>& entries,
                             const std::string& password, ZipEncryption encryption);
    // Why an entry name may not be extracted, or empty when it may.
    static std::string UnsafeName(const std::string& name);
};

}  // namespace eng
