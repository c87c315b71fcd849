/*
 * Turns the favourites text into entries and back, and separately asks the file system about one
 * path. Parse is the only reader of the format: HasEntry and Removed both go through it, so they
 * agree on what counts as an entry. The text functions take and return whole strings and keep no
 * state; writing the result is left to the caller.
 */
#include "media/library/FavouritesFile.h"

#include <cerrno>

#include <dirent.h>
#include <sys/stat.h>

namespace qm {

namespace {

// The folder part of an absolute path ("/" for a file at the root).
std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool FolderReadable(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return false;
    ::closedir(d);
    return true;
}

}  // namespace

// "/a||/b" gives "/a", "" and "/b"; "/a|" gives only "/a", because start is then 3, the size of
// the text.
std::vector<std::string> FavouritesFile::Parse(const std::string& text) {
    std::vector<std::string> entries;
    if (text.empty()) return entries;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = text.find(kSeparator, start);
        if (bar == std::string::npos) {
            // An unterminated last entry is kept whole rather than losing its last character.
            if (start < text.size()) entries.push_back(text.substr(start));
            break;
        }
        entries.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return entries;
}

bool FavouritesFile::HasEntry(const std::string& text, const std::string& path) {
    for (const std::string& e : Parse(text))
        if (e == path) return true;
    return false;
}

// The path must be Storable: Parse would split one holding "|", so HasEntry could never find it
// again.
std::string FavouritesFile::Added(const std::string& text, const std::string& path) {
    if (HasEntry(text, path)) return text;
    return path + kSeparator + text;
}

std::string FavouritesFile::Removed(const std::string& text, const std::string& path) {
    std::vector<std::string> entries = Parse(text);
    std::vector<std::string> kept;
    kept.reserve(entries.size());
    for (std::string& e : entries)
        if (e != path) kept.push_back(std::move(e));
    // Equal counts mean nothing was dropped. Returning the text itself keeps it byte for byte,
    // where Join would add a "|" to an unterminated last entry.
    if (kept.size() == entries.size()) return text;
    return Join(kept);
}

std::string FavouritesFile::Join(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& e : entries) {
        text += e;
        text += kSeparator;
    }
    return text;
}

bool FavouritesFile::Storable(const std::string& path) {
    return !path.empty() && path.find(kSeparator) == std::string::npos;
}

FavouritesFile::FileState FavouritesFile::Probe(const std::string& path) {
    if (path.empty() || path.front() != '/') return FileState::Gone;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? FileState::Exists : FileState::Unknown;
    if (errno != ENOENT) return FileState::Unknown;
    // ENOENT also comes back when a parent folder is missing, so the folder itself has to open
    // before the file counts as gone.
    return FolderReadable(FolderOf(path)) ? FileState::Gone : FileState::Unknown;
}

}  // namespace qm
