/*
 * Reads a file whole through POSIX descriptors, and replaces one by writing a neighbour and
 * renaming it over the original. An interrupted read or write is retried, and a failed step is
 * reported through an optional error string. Write keeps a fixed order: fill the temporary file,
 * flush it, close it, rename it, then flush the folder.
 */
#include "platform/engine/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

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

}  // namespace

// The caller's text is emptied first and filled only on Ok, so a partial read never shows.
TextFile::ReadStatus TextFile::Read(const std::string& file, std::string& text, std::string* error) {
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
    // Data shorter than three bytes can't compare equal, so nothing is cut from it.
    if (data.compare(0, 3, kBom) == 0) data.erase(0, 3);
    text = std::move(data);
    return ReadStatus::Ok;
}

bool TextFile::Write(const std::string& file, const std::string& text, std::string* error) {
    const std::string tmp = file + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, Errno("cannot create", tmp));
        return false;
    }
    // errno is put into the message before close and unlink, which could overwrite it.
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
        // write may take only part of the buffer, so the next call starts after the bytes already
        // taken.
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    if (::fsync(fd) != 0) return fail("cannot flush");
    int closed = ::close(fd);
    // Marks the descriptor as closed, so fail doesn't close it a second time.
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        SetError(error, Errno("cannot replace", file));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable; the new content is in place either way.
    const std::string folder = FolderOf(file);
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng
