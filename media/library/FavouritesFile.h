// The favourites file PlayRecords.txt and its text rules, apart from any component.
//
// The text is UTF-8 without a byte-order mark: each absolute path followed by "|", newest first, no
// other framing. A path holding "|" cannot be stored (it would read back as two entries).
//
// - Parse: split at every "|", keeping empty pieces; a final "|" ends the last entry, and a last entry
//   without one (a hand-edited or cut-off file) is still kept whole.
// - A path is stored at most once, and entries are compared whole ("/a/b.mp4" is not in "/x/a/b.mp4|").
// - The file is replaced atomically (eng::TextFile), so a failed write leaves the old content as it was.
#pragma once
#include <string>
#include <vector>

namespace qm {

struct FavouritesFile {
    static constexpr const char* kFileName = "PlayRecords.txt";
    static constexpr char kSeparator = '|';

    // ---- Text rules ----
    static std::vector<std::string> Parse(const std::string& text);
    static bool HasEntry(const std::string& text, const std::string& path);
    // path + "|" + text; the text unchanged when it already holds the path.
    static std::string Added(const std::string& text, const std::string& path);
    // Every entry equal to the path taken out, the others kept in their order; the text unchanged when
    // it does not hold the path.
    static std::string Removed(const std::string& text, const std::string& path);
    // The text of these entries, each followed by "|".
    static std::string Join(const std::vector<std::string>& entries);
    // Whether the path can be stored: not empty and without "|".
    static bool Storable(const std::string& path);

    // ---- The file (read and written with eng::TextFile) ----
    // Whether a favourite's file is there. Gone only when that is certain: the entry is not an absolute
    // path, or the file is not found in a folder that can be read. An unreadable or missing folder
    // (storage not mounted, permission not granted), a folder at the path, or any other error is
    // Unknown.
    enum class FileState { Exists, Gone, Unknown };
    static FileState Probe(const std::string& path);
};

}  // namespace qm
