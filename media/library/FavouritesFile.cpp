#include "media/library/FavouritesFile.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr const char kBom[] = "\xEF\xBB\xBF";

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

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

FavouritesFile::ReadStatus FavouritesFile::Read(const std::string& file, std::string& text, std::string* error) {
    text.clear();
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        SetError(error, Errno("cannot stat", file));
        return ReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, "not a regular file: " + file);
        return ReadStatus::Failed;
    }
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, Errno("cannot open", file));
        return ReadStatus::Failed;
    }
    std::string data;
    char buf[8192];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, Errno("cannot read", file));
            ::close(fd);
            return ReadStatus::Failed;
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (data.compare(0, 3, kBom) == 0) data.erase(0, 3);
    text = std::move(data);
    return ReadStatus::Ok;
}

bool FavouritesFile::Write(const std::string& file, const std::string& text, std::string* error) {
    const std::string tmp = file + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, Errno("cannot create", tmp));
        return false;
    }
    auto fail = [&](const std::string& what) {
        SetError(error, Errno(what, tmp));
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot flush");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        SetError(error, Errno("cannot replace", file));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable; the new content is in place either way.
    std::string folder = FolderOf(file);
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

FavouritesFile::FileState FavouritesFile::Probe(const std::string& path) {
    if (path.empty() || path.front() != '/') return FileState::Gone;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? FileState::Exists : FileState::Unknown;
    if (errno != ENOENT) return FileState::Unknown;
    return FolderReadable(FolderOf(path)) ? FileState::Gone : FileState::Unknown;
}

}  // namespace qm
