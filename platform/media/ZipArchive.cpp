/*
 * Unpacks and writes ZIP archives with libzip. Extract works in three passes: it plans and checks
 * each entry from the archive's directory, unpacks the files into temporary files beside their
 * targets, then renames these into place. The plan carries each entry's announced size from the
 * first pass to the second, where the real data is held to it. The pending list carries the
 * temporary names, which failing returns in the later passes must remove. Write adds the entries
 * to a new archive, whose data is read and stored only at zip_close.
 */
#include "platform/media/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <memory>

namespace eng {

namespace fs = std::filesystem;

namespace {

// zip_discard closes without writing anything back, which suits the read-only archive in Extract.
struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipPtr = std::unique_ptr<zip_t, ArchiveCloser>;
using ZipFilePtr = std::unique_ptr<zip_file_t, FileCloser>;

std::string ZipError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // The text belongs to the error object, so it is copied before zip_error_fini.
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

// A temporary file that is removed unless it was moved to its target.
struct PendingFile {
    std::string temp, target;
};

// PendingFile has no destructor, so a return from Extract that gives up after making temporary
// files has to call this itself.
void RemoveTemps(const std::vector<PendingFile>& files) {
    for (const PendingFile& f : files) ::unlink(f.temp.c_str());
}

// Compares whole path parts, since a plain text prefix would let /data/outside pass for a root of
// /data/out. The root itself counts as inside, so Extract tests separately for a file that
// resolves to it.
bool IsInside(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q)
        if (q == p.end() || *r != *q) return false;
    return true;
}

}  // namespace

std::string ZipArchive::UnsafeName(const std::string& name) {
    if (name.empty()) return "an entry has no name";
    if (name.front() == '/') return "entry \"" + name + "\" has an absolute name";
    if (name.size() > 1 && name[1] == ':') return "entry \"" + name + "\" names a drive";
    if (name.find('\\') != std::string::npos) return "entry \"" + name + "\" holds a backslash";
    // Without the cast, a signed char would make UTF-8 bytes negative and thus below 0x20.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return "entry \"" + name + "\" holds a control character";
    std::size_t start = 0;
    // Only a whole part equal to ".." is refused: "a/../b" fails, "a..b" passes. For "a/" the last
    // round compares an empty part at start = 2, the name's length, which compare still accepts.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return "entry \"" + name + "\" leaves the folder (\"..\")";
        start = end + 1;
    }
    return "";
}

ZipExtractResult ZipArchive::Extract(const std::string& archive, const std::string& password,
                                     const std::string& folder, std::uint64_t maxTotalBytes) {
    ZipExtractResult r;
    int code = 0;
    ZipPtr za(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!za) {
        r.error = "the archive cannot be opened: " + ZipError(code);
        return r;
    }
    if (!password.empty() && zip_set_default_password(za.get(), password.c_str()) != 0) {
        r.error = "the password cannot be set";
        return r;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path root = fs::weakly_canonical(fs::absolute(folder), ec);
    if (ec || !fs::is_directory(root)) {
        r.error = "the target folder cannot be made: " + folder;
        return r;
    }

    // Every entry is checked before anything is written.
    struct Planned {
        zip_uint64_t index;
        std::string name;
        fs::path target;
        bool folder;
        zip_uint64_t size;
    };
    std::vector<Planned> plan;
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        if (zip_stat_index(za.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            r.error = "entry " + std::to_string(i) + " cannot be read";
            return r;
        }
        const std::string name = st.name;
        if (std::string why = UnsafeName(name); !why.empty()) {
            r.error = why;
            return r;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za.get(), index, 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // The upper 16 bits hold the Unix mode. A type of 0 means none was recorded and is let
            // through.
            const mode_t mode = attributes >> 16;
            const mode_t type = mode & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR) {
                r.error = "entry \"" + name + "\" is " + (type == S_IFLNK ? "a link" : "not a plain file");
                return r;
            }
        }
        const bool isFolder = name.back() == '/';
        // weakly_canonical follows links that already exist on disk, so a name that looks harmless
        // but runs through a link to another place is caught by IsInside.
        const fs::path target = fs::weakly_canonical(root / name, ec);
        if (ec || !IsInside(root, target) || (!isFolder && target == root)) {
            r.error = "entry \"" + name + "\" would be written outside the folder";
            return r;
        }
        // An entry without a recorded size counts as 0, so any data it yields fails later as more
        // than announced.
        const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        total += size;
        if (total > maxTotalBytes) {
            r.error = "the archive unpacks to more than " + std::to_string(maxTotalBytes) + " bytes";
            return r;
        }
        plan.push_back({index, name, target, isFolder, size});
    }

    std::vector<PendingFile> pending;
    std::vector<char> buffer(64 * 1024);
    for (const Planned& p : plan) {
        if (p.folder) {
            fs::create_directories(p.target, ec);
            if (ec) {
                RemoveTemps(pending);
                r.error = "folder \"" + p.name + "\" cannot be made";
                return r;
            }
            continue;
        }
        // An archive need not list its folders: "a/b.txt" may come without "a/". If the parent
        // cannot be made, mkstemp fails below.
        fs::create_directories(p.target.parent_path(), ec);
        ZipFilePtr in(zip_fopen_index(za.get(), p.index, 0));
        if (!in) {
            RemoveTemps(pending);
            const int err = zip_error_code_zip(zip_get_error(za.get()));
            r.error = "entry \"" + p.name + "\" cannot be opened: " +
                      (err == ZIP_ER_WRONGPASSWD || err == ZIP_ER_NOPASSWD ? "wrong password" : ZipError(err));
            return r;
        }
        // Being in the target's own folder keeps the later rename on one file system. For "b.txt"
        // the pattern is ".b.txt.XXXXXX"; mkstemp writes the chosen letters into temp, so it is
        // stored in pending only afterwards.
        std::string temp = (p.target.parent_path() / ("." + p.target.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkstemp(temp.data());
        if (fd < 0) {
            RemoveTemps(pending);
            r.error = "no temporary file can be made beside \"" + p.name + "\"";
            return r;
        }
        pending.push_back({temp, p.target.string()});
        std::uint64_t written = 0;
        std::string failure;
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
            if (n < 0) {
                const int err = zip_error_code_zip(zip_file_get_error(in.get()));
                // Traditional encryption has only a short password check, so a wrong password can
                // get past opening and show up first as a checksum error.
                failure = err == ZIP_ER_CRC ? "wrong password or damaged data" : ZipError(err);
                break;
            }
            if (n == 0) break;
            written += static_cast<std::uint64_t>(n);
            // Tested before writing, so a file cannot outgrow the size that was counted against
            // maxTotalBytes.
            if (written > p.size) {
                failure = "more data than announced";
                break;
            }
            // write may take fewer bytes than asked: if 40000 of 65536 go out, the next round
            // sends the other 25536.
            for (zip_int64_t off = 0; off < n;) {
                const ssize_t w = ::write(fd, buffer.data() + off, static_cast<std::size_t>(n - off));
                if (w <= 0) {
                    failure = "the file cannot be written";
                    break;
                }
                off += w;
            }
            if (!failure.empty()) break;
        }
        if (failure.empty() && written != p.size) failure = "less data than announced";
        if (failure.empty() && ::fsync(fd) != 0) failure = "the file cannot be written";
        // close stands first in the condition so that it runs after a failure too; the second test
        // keeps the first reason.
        if (::close(fd) != 0 && failure.empty()) failure = "the file cannot be written";
        if (!failure.empty()) {
            RemoveTemps(pending);
            r.error = "entry \"" + p.name + "\": " + failure;
            return r;
        }
        r.bytes += written;
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (::rename(pending[i].temp.c_str(), pending[i].target.c_str()) != 0) {
            // Earlier temporary files have already been renamed, so only those from i on are left
            // to remove.
            RemoveTemps({pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end()});
            r.error = "\"" + pending[i].target + "\" cannot be replaced";
            r.files.clear();
            return r;
        }
    }
    for (const Planned& p : plan)
        if (!p.folder) r.files.push_back(p.name);
    r.ok = true;
    return r;
}

std::string ZipArchive::Write(const std::string& archive, const std::vector<ZipEntry>& entries,
                              const std::string& password, ZipEncryption encryption) {
    int code = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) return "the archive cannot be made: " + ZipError(code);
    const zip_uint16_t method = encryption == ZipEncryption::Traditional ? ZIP_EM_TRAD_PKWARE
                                : encryption == ZipEncryption::Aes128    ? ZIP_EM_AES_128
                                : encryption == ZipEncryption::Aes256    ? ZIP_EM_AES_256
                                                                         : ZIP_EM_NONE;
    for (const ZipEntry& e : entries) {
        // The final 0 means libzip neither copies nor frees the bytes, so entries must stay
        // unchanged until zip_close has read them.
        zip_source_t* src = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t index = src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds.
            if (src) zip_source_free(src);
            std::string why = "entry \"" + e.name + "\" cannot be added: " + zip_strerror(za);
            zip_discard(za);
            return why;
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // This sets the mode bits that Extract reads back, and it refuses such an entry as a link.
        if (e.isLink) zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        if (method != ZIP_EM_NONE && zip_file_set_encryption(za, i, method, password.c_str()) != 0) {
            std::string why = "entry \"" + e.name + "\" cannot be encrypted: " + zip_strerror(za);
            zip_discard(za);
            return why;
        }
    }
    if (zip_close(za) != 0) {
        std::string why = std::string("the archive cannot be written: ") + zip_strerror(za);
        // A failed zip_close leaves the archive open, so it must still be discarded, after its
        // error text is read.
        zip_discard(za);
        return why;
    }
    return "";
}

}  // namespace eng
