/*
 * Plays the part of the phone's gallery: permission dialogs and pickers are answered from scripted
 * queues, and saved media goes into a folder tree that stands for the phone's storage. Permission
 * requests and picks share one queue in which only the front entry is open. OnPhase moves that
 * entry along in the Devices phase: it opens, waits, hands the focus back through AppService and
 * then has its answer delivered to the callback. Saving skips the queue and finishes within the
 * call. The static Gallery calls at the end forward to the current engine's service.
 */
#include "platform/device/Gallery.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device/Application.h"
#include "platform/device/DeviceCommon.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Log.h"
#include "platform/media/ImageCodec.h"
#include "platform/render/Texture2D.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

struct MimeEntry {
    const char* extension;
    const char* mime;
};

// The extensions the phone's media store knows for what this app opens.
constexpr MimeEntry kMimeTable[] = {
    {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},     {"png", "image/png"},
    {"gif", "image/gif"},         {"bmp", "image/bmp"},       {"webp", "image/webp"},
    {"heic", "image/heic"},       {"mp4", "video/mp4"},       {"m4v", "video/x-m4v"},
    {"mkv", "video/x-matroska"},  {"webm", "video/webm"},     {"mov", "video/quicktime"},
    {"avi", "video/x-msvideo"},   {"3gp", "video/3gpp"},      {"ts", "video/mp2ts"},
    {"flv", "video/x-flv"},       {"wmv", "video/x-ms-wmv"},  {"mpg", "video/mpeg"},
    {"mpeg", "video/mpeg"},       {"mp3", "audio/mpeg"},      {"aac", "audio/aac"},
    {"wav", "audio/x-wav"},       {"ogg", "audio/ogg"},       {"flac", "audio/flac"},
    {"m4a", "audio/mp4"},
};

// Changes only A to Z, whatever the locale, and leaves the bytes of UTF-8 characters alone.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::size_t TypeIndex(GalleryMediaType t) {
    auto i = static_cast<std::size_t>(t);
    // Values outside 0 to 3, negative ones included, share slot 3, so the index into permissions_
    // stays in that range.
    return i < 4 ? i : 3;
}

// A name from outside that must stay one path component.
std::string NameProblem(const std::string& name, const char* what) {
    // An empty result means the name can be used; otherwise it is the reason that Save reports.
    if (name.empty()) return std::string(what) + " name is empty";
    // The two dots are refused anywhere in the name, so 'a..b.png' fails as well as '..' itself.
    if (name.find("..") != std::string::npos || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return std::string(what) + " name '" + name + "' holds '..', '/' or '\\'";
    // The loop variable is unsigned on purpose of the comparison: as a signed char, a UTF-8 byte
    // above 0x7f would be negative and count as below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return std::string(what) + " name holds a control character";
    // A single dot passes the tests above, yet as an album it would mean the top folder itself.
    if (name == ".") return std::string(what) + " name is '.'";
    return {};
}

// "a.png" -> "a (n).png"; n == 0 gives the name itself.
std::string NumberedName(const std::string& name, int n) {
    if (n == 0) return name;
    std::size_t dot = name.rfind('.');
    // A leading dot does not start an extension: '.png' with n = 1 becomes '.png (1)'. Only the
    // last dot counts, so 'a.tar.gz' with n = 2 becomes 'a.tar (2).gz'.
    if (dot == std::string::npos || dot == 0) dot = name.size();
    return name.substr(0, dot) + " (" + std::to_string(n) + ")" + name.substr(dot);
}

// One write may take fewer bytes than it was given, so the loop goes on from where the last one
// stopped. After a false return errno still holds the cause, and the caller has to read it before
// making another system call.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal came before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace

const char* GalleryMediaTypeName(GalleryMediaType t) {
    switch (t) {
        case GalleryMediaType::Image: return "Image";
        case GalleryMediaType::Video: return "Video";
        case GalleryMediaType::Audio: return "Audio";
        case GalleryMediaType::Other: break;
    }
    return "Other";
}

const char* GalleryPermissionName(GalleryPermission p) {
    switch (p) {
        case GalleryPermission::Denied: return "Denied";
        case GalleryPermission::Granted: return "Granted";
        case GalleryPermission::ShouldAsk: return "ShouldAsk";
    }
    return "Denied";
}

std::string GalleryMimeType(const std::string& path) {
    // Only the last path component is searched for a dot; otherwise '/a.b/photo' would seem to
    // have the extension 'b/photo'.
    std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = LowerAscii(name.substr(dot + 1));
    // Table entries are lower case, which is why the extension was lowered first. An extension not
    // listed gives an empty string, just as a name without a dot does.
    for (const MimeEntry& e : kMimeTable)
        if (ext == e.extension) return e.mime;
    return {};
}

GalleryMediaType GalleryMediaTypeOf(const std::string& path) {
    std::string mime = GalleryMimeType(path);
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // An empty type matches none of the three and ends as Other.
    if (mime.rfind("image/", 0) == 0) return GalleryMediaType::Image;
    if (mime.rfind("video/", 0) == 0) return GalleryMediaType::Video;
    if (mime.rfind("audio/", 0) == 0) return GalleryMediaType::Audio;
    return GalleryMediaType::Other;
}

// ---- The service ----

GalleryService::GalleryService(Engine& engine) : engine_(engine), app_(engine.Service<AppService>()) {
    // Until an answer or SetPermission changes a slot, a request for that type opens a dialog.
    permissions_.fill(GalleryPermission::ShouldAsk);
}

void GalleryService::SetStorageRoot(const std::string& root) {
    if (root.empty()) {
        // The next storageRoot call fills in the default folder again.
        root_.clear();
        return;
    }
    std::error_code ec;
    // Made absolute now, so a later change of working directory does not move the storage.
    fs::path p = fs::absolute(fs::path(root), ec);
    // If no absolute path can be made, the root is used as given. Normalising turns '/tmp/x/../g/'
    // into '/tmp/g/', and the loop below then trims it to '/tmp/g' while leaving a lone '/' alone.
    std::string s = (ec ? fs::path(root) : p).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    root_ = s;
}

const std::string& GalleryService::storageRoot() {
    // Worked out on first use and then kept, so the data folder is asked for again only after the
    // root has been cleared.
    if (root_.empty()) root_ = AppFolders::DataFolder() + "/gallery";
    return root_;
}

std::string GalleryService::phoneStorage() {
    const std::string& root = storageRoot();
    // The result ends in a slash, and callers append to it directly. A root of '/' is dropped to
    // avoid a double slash: it gives '/storage/emulated/0/', while '/tmp/g' gives
    // '/tmp/g/storage/emulated/0/'.
    return (root == "/" ? std::string() : root) + "/storage/emulated/0/";
}

std::string GalleryService::PhonePath(const std::string& relative) {
    // An empty result means the path was refused.
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos) return {};
    // Compares whole components, so 'DCIM/../x.png' is refused but 'DCIM/a..b.png' passes, unlike
    // in NameProblem.
    for (const fs::path& part : fs::path(relative))
        if (part == "..") return {};
    return phoneStorage() + relative;
}

// ---- Permissions ----

GalleryPermission GalleryService::CheckPermission(GalleryMediaType type) const {
    return permissions_[TypeIndex(type)];
}

void GalleryService::SetPermission(GalleryMediaType type, GalleryPermission state) {
    permissions_[TypeIndex(type)] = state;
}

// The strictest state wins: one Denied settles it, and otherwise one ShouldAsk outweighs any
// number of Granted. Images granted and videos not yet asked give ShouldAsk. An empty list would
// count as Granted, so StartPick fills it in before asking.
GalleryPermission GalleryService::PermissionFor(const std::vector<GalleryMediaType>& types) const {
    bool ask = false;
    for (GalleryMediaType t : types) {
        GalleryPermission p = CheckPermission(t);
        if (p == GalleryPermission::Denied) return p;
        ask = ask || p == GalleryPermission::ShouldAsk;
    }
    return ask ? GalleryPermission::ShouldAsk : GalleryPermission::Granted;
}

// Returns the state as it stands before any dialog. The callback gets the outcome later through
// the queue, even when the type is already granted or denied.
GalleryPermission GalleryService::RequestPermission(GalleryMediaType type, Ref<EngineObject> receiver,
                                                    PermissionCallback callback) {
    GalleryPermission now = CheckPermission(type);
    Pending p;
    p.isPick = false;
    p.types = {type};
    // Noted before the receiver is moved away on the next line. Deliver needs it to tell a
    // receiver that has since gone from one that was never given.
    p.hasReceiver = receiver.LifeBlock() != nullptr;
    p.receiver = std::move(receiver);
    p.onPermission = std::move(callback);
    Enqueue(std::move(p));
    return now;
}

GalleryPermission GalleryService::TakePermissionAnswer(GalleryMediaType type) {
    // With nothing scripted the type stays at ShouldAsk, so the next request opens a dialog again.
    GalleryPermission answer = GalleryPermission::ShouldAsk;
    if (permissionAnswers_.empty()) {
        Log::Info(std::string("Gallery: no scripted answer to the ") + GalleryMediaTypeName(type) +
                  " permission dialog; the user dismisses it");
    } else {
        answer = permissionAnswers_.front();
        permissionAnswers_.pop_front();
    }
    // Stored before returning, so entries waiting in the queue see this answer and need not use up
    // another one for the same type.
    SetPermission(type, answer);
    Log::Info(std::string("Gallery: read permission for ") + GalleryMediaTypeName(type) + ": " +
              GalleryPermissionName(answer));
    return answer;
}

// ---- Picks ----

GalleryPermission GalleryService::PickImage(Ref<EngineObject> receiver, PathCallback callback,
                                            const std::string& title, const std::string& mime) {
    // One of the two callbacks is passed empty; Deliver chooses between a single path and a list
    // by which one is set.
    return StartPick(GalleryPickKind::Image, std::move(receiver), std::move(callback), {}, title, mime,
                     {GalleryMediaType::Image});
}

GalleryPermission GalleryService::PickVideo(Ref<EngineObject> receiver, PathCallback callback,
                                            const std::string& title, const std::string& mime) {
    return StartPick(GalleryPickKind::Video, std::move(receiver), std::move(callback), {}, title, mime,
                     {GalleryMediaType::Video});
}

GalleryPermission GalleryService::PickImages(Ref<EngineObject> receiver, PathsCallback callback,
                                             const std::string& title, const std::string& mime) {
    return StartPick(GalleryPickKind::Images, std::move(receiver), {}, std::move(callback), title, mime,
                     {GalleryMediaType::Image});
}

GalleryPermission GalleryService::PickMedia(Ref<EngineObject> receiver, PathCallback callback,
                                            const std::string& title, std::vector<GalleryMediaType> types) {
    return StartPick(GalleryPickKind::Media, std::move(receiver), std::move(callback), {}, title, "",
                     std::move(types));
}

GalleryPermission GalleryService::PickMultipleMedia(Ref<EngineObject> receiver, PathsCallback callback,
                                                    const std::string& title, std::vector<GalleryMediaType> types) {
    return StartPick(GalleryPickKind::MultipleMedia, std::move(receiver), {}, std::move(callback), title, "",
                     std::move(types));
}

GalleryPermission GalleryService::StartPick(GalleryPickKind kind, Ref<EngineObject> receiver, PathCallback one,
                                            PathsCallback many, const std::string& title, const std::string& mime,
                                            std::vector<GalleryMediaType> types) {
    // Filled in before anything reads the list, as Open and Deliver rely on it having a first
    // element.
    if (types.empty()) types = {GalleryMediaType::Image, GalleryMediaType::Video};
    GalleryPermission state = PermissionFor(types);
    // Recorded ahead of the permission test, so refused picks are listed too. The types are copied
    // here because the queue entry takes them over below.
    picks_.push_back({kind, title, mime, types, state});
    // A denied pick ends here without its callback being called; the caller learns of it only from
    // the return value. ShouldAsk goes on, since the question is settled when the pick is
    // delivered.
    if (state == GalleryPermission::Denied) {
        Log::Info("Gallery: no picker shown: read permission denied");
        return state;
    }
    Pending p;
    p.kind = kind;
    p.types = std::move(types);
    // The kind decides, not the number of types, so a mixed pick asking only for images is refused
    // as well. It still goes through the queue and calls back with nothing, but it takes no focus
    // and uses no scripted answer.
    p.noPicker = (kind == GalleryPickKind::Media || kind == GalleryPickKind::MultipleMedia) && !mixedSupported_;
    if (p.noPicker) Log::Warning("Gallery: this phone cannot pick mixed media; the pick answers none");
    p.hasReceiver = receiver.LifeBlock() != nullptr;
    p.receiver = std::move(receiver);
    p.onPath = std::move(one);
    p.onPaths = std::move(many);
    Enqueue(std::move(p));
    return state;
}

std::vector<std::string> GalleryService::TakePickAnswer(bool multiple) {
    std::vector<std::string> paths;
    // An empty list is the result both for a cancelled picker and for one with no scripted answer.
    if (pickAnswers_.empty()) {
        Log::Info("Gallery: no scripted answer to the picker; the user cancels");
        return paths;
    }
    GalleryAnswer answer = std::move(pickAnswers_.front());
    pickAnswers_.pop_front();
    // A scripted cancel has already been taken off the queue, so it counts for this pick alone.
    if (answer.kind == GalleryAnswer::Kind::Cancel) return paths;
    for (const std::string& raw : answer.paths) {
        if (raw.empty()) continue;
        // Absolute paths are used as they are; relative ones such as 'DCIM/a.jpg' are placed under
        // the phone storage.
        std::string path = raw.front() == '/' ? raw : PhonePath(raw);
        if (path.empty()) {
            Log::Warning("Gallery: scripted answer '" + raw + "' leaves the phone storage; skipped");
            continue;
        }
        paths.push_back(std::move(path));
    }
    // Cut only after unusable entries are gone: a single pick answered with an empty string,
    // 'a.jpg' and 'b.jpg' gives 'a.jpg'.
    if (!multiple && paths.size() > 1) paths.resize(1);
    return paths;
}

// ---- System screens, one at a time ----

void GalleryService::Enqueue(Pending p) {
    pending_.push_back(std::move(p));
    // A size of one means no other screen is up, so this one opens within the call. Otherwise it
    // waits until OnPhase finds it at the front.
    if (pending_.size() == 1) Open(pending_.front());
}

void GalleryService::Open(Pending& p) {
    // A negative openFrame marks an entry that is still waiting; setting it starts the count for
    // the delay.
    p.openFrame = engine_.frameCount();
    // Decided on opening, not on queuing. When two image requests are queued and the first is
    // answered Granted, the second finds nothing left to ask and opens without a dialog.
    p.dialog = p.isPick ? !p.noPicker : CheckPermission(p.types.front()) == GalleryPermission::ShouldAsk;
    // Only a screen that covers the app takes its focus, and OnPhase gives it back for the same
    // entries, so the two calls stay paired.
    if (p.dialog) app_.QueueFocus(false);
}

// Two frame numbers hold the front entry's stage: with openFrame negative it has yet to open, and
// with returnFrame negative it is still waiting on screen. Once both are set, the answer goes out
// when returnFrame is reached.
void GalleryService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Devices) return;
    while (!pending_.empty()) {
        Pending& p = pending_.front();
        // The previous entry has just been delivered; the next one opens in the same frame, and
        // its own wait begins here.
        if (p.openFrame < 0) {
            Open(p);
            return;
        }
        const std::int64_t frame = engine_.frameCount();
        if (p.returnFrame < 0) {
            // With a delay of 2, a dialog opened in frame 10 gives the focus back in frame 12 and
            // its answer arrives in frame 13. Without a dialog the answer comes in frame 11, so a
            // callback never runs inside the call that asked for it.
            if (frame < p.openFrame + (p.dialog ? delayFrames_ : 1)) return;
            if (p.dialog) {
                // Back in the foreground first; the answer follows once the app has its focus.
                app_.QueueFocus(true);
                p.returnFrame = frame + 1;
                return;
            }
            // No focus has to return, so the answer goes out in this same pass.
            p.returnFrame = frame;
        }
        if (frame < p.returnFrame) return;
        // Moved out and popped before the callback runs, because the callback may queue a new
        // request. With the finished entry gone, that request can open at once if nothing else
        // waits.
        Pending done = std::move(p);
        pending_.pop_front();
        Deliver(done);
    }
}

void GalleryService::Deliver(Pending& p) {
    // The user's answers are taken whether or not the receiver is still there to hear them.
    GalleryPermission state = GalleryPermission::Granted;
    // Stays empty unless a picker was shown, permission was granted and a usable path was
    // scripted.
    std::vector<std::string> paths;
    if (!p.isPick) {
        GalleryMediaType type = p.types.front();
        // Without a dialog no scripted answer is used up; the state is read afresh and may have
        // changed since the request was made.
        state = p.dialog ? TakePermissionAnswer(type) : CheckPermission(type);
    } else if (!p.noPicker) {
        // Each type not yet asked takes its own permission answer, in list order. A pick of images
        // and videos with neither asked uses two of them before the picker's answer is considered.
        for (GalleryMediaType t : p.types)
            if (CheckPermission(t) == GalleryPermission::ShouldAsk) TakePermissionAnswer(t);
        // Checked again after the dialogs. If any type was not granted, the scripted picker answer
        // stays in its queue for a later pick.
        if (PermissionFor(p.types) == GalleryPermission::Granted)
            paths = TakePickAnswer(p.kind == GalleryPickKind::Images || p.kind == GalleryPickKind::MultipleMedia);
        else
            Log::Info("Gallery: read permission not granted; the pick answers none");
    }
    // Only a receiver that was given and has since gone drops the answer. A request made without
    // one still gets its callback.
    if (p.hasReceiver && !p.receiver) {
        Log::Info(std::string("Gallery: ") + (p.isPick ? "pick" : "permission") +
                  " answer dropped: its receiver is gone");
        return;
    }
    EngineObject* who = p.receiver.get();
    Engine::Guard("gallery callback", who, [&] {
        if (!p.isPick) {
            if (p.onPermission) p.onPermission(state);
        } else if (p.onPaths) {
            p.onPaths(paths);
        } else if (p.onPath) {
            // The callback gets an empty path alike for a cancelled pick, a missing permission and
            // a phone without a mixed picker.
            p.onPath(paths.empty() ? std::string() : paths.front());
        }
    });
}

// ---- Saving ----

GallerySaveResult GalleryService::SaveImageToGallery(const std::string& sourceFile, const std::string& album,
                                                     const std::string& fileName) {
    // The null pointer tells Save which source to use. Images and videos differ only in the top
    // folder passed here.
    return Save(&sourceFile, nullptr, "Pictures", album, fileName);
}
GallerySaveResult GalleryService::SaveImageToGallery(const std::vector<std::uint8_t>& bytes, const std::string& album,
                                                     const std::string& fileName) {
    return Save(nullptr, &bytes, "Pictures", album, fileName);
}
GallerySaveResult GalleryService::SaveVideoToGallery(const std::string& sourceFile, const std::string& album,
                                                     const std::string& fileName) {
    return Save(&sourceFile, nullptr, "Movies", album, fileName);
}
GallerySaveResult GalleryService::SaveVideoToGallery(const std::vector<std::uint8_t>& bytes, const std::string& album,
                                                     const std::string& fileName) {
    return Save(nullptr, &bytes, "Movies", album, fileName);
}

// Exactly one of sourceFile and bytes must be set. The steps go from checks that leave no trace to
// those that write, and from the temporary file on, each way out removes it.
GallerySaveResult GalleryService::Save(const std::string* sourceFile, const std::vector<std::uint8_t>* bytes,
                                       const char* topFolder, const std::string& album, const std::string& fileName) {
    GallerySaveResult result;
    // Clears the path, so a caller never gets both a path and an error.
    auto fail = [&](const std::string& why) {
        result.path.clear();
        result.error = why;
        Log::Error("Gallery: save into '" + album + "' failed: " + why);
        return result;
    };
    std::string problem = NameProblem(album, "album");
    if (problem.empty()) problem = NameProblem(fileName, "file");
    // Both names must pass before either becomes part of a path; this keeps the file inside its
    // album folder.
    if (!problem.empty()) return fail(problem);

    // The source is opened before the album folder is made, so a missing file does not leave an
    // empty album behind.
    std::ifstream source;
    if (sourceFile) {
        std::error_code ec;
        if (!fs::is_regular_file(*sourceFile, ec)) return fail("no such file: " + *sourceFile);
        source.open(*sourceFile, std::ios::binary);
        if (!source) return fail("cannot read " + *sourceFile);
    }
    const std::string folder = phoneStorage() + topFolder + "/" + album + "/";
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot make " + folder + ": " + ec.message());

    // Written in full to a hidden temporary file first, then linked under a free name: the link fails
    // rather than replace a file that is already there, and nothing half-written ever carries the name.
    std::string temp = folder + ".saving-XXXXXX";
    // Fills in the X's inside the string itself, so from here on temp holds the real name. It lies
    // in the target's folder because a hard link cannot cross file systems.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("cannot write in " + folder + ": " + std::strerror(errno));
    ::fchmod(fd, 0644);  // mkstemp's 0600 would hide the file from the gallery's other readers
    std::string writeError;
    if (bytes) {
        if (!WriteAll(fd, reinterpret_cast<const char*>(bytes->data()), bytes->size())) writeError = std::strerror(errno);
    } else {
        std::vector<char> chunk(1 << 16);
        // The last read usually comes back short and ends the loop, but its bytes are still
        // written, since gcount tells how many arrived. A file of 100000 bytes goes out as 65536
        // and then 34464.
        while (writeError.empty() && source) {
            source.read(chunk.data(), std::streamsize(chunk.size()));
            if (!WriteAll(fd, chunk.data(), std::size_t(source.gcount()))) writeError = std::strerror(errno);
        }
        // The loop also stops on a read error; only reaching the end of the file means that
        // everything was copied.
        if (writeError.empty() && !source.eof()) writeError = "reading " + *sourceFile + " failed";
    }
    // Flushed before the file gets its final name, so a disk error found only now still fails the
    // save. An earlier error is kept, as it is nearer to the cause.
    if (::fsync(fd) != 0 && writeError.empty()) writeError = std::strerror(errno);
    ::close(fd);
    if (!writeError.empty()) {
        ::unlink(temp.c_str());
        return fail("writing " + fileName + " failed: " + writeError);
    }
    constexpr int kMaxSuffix = 9999;
    // Tries 'a.png', then 'a (1).png' and so on up to 'a (9999).png', which makes 10000 names in
    // all.
    for (int n = 0; n <= kMaxSuffix; ++n) {
        std::string target = folder + NumberedName(fileName, n);
        // Linking tests for a free name and claims it in one step, so another writer cannot slip
        // in between. The file then has two names, and removing the temporary one leaves the
        // target.
        if (::link(temp.c_str(), target.c_str()) == 0) {
            ::unlink(temp.c_str());
            result.path = target;
            Log::Info("Gallery: saved " + target);
            return result;
        }
        // Only a taken name is worth another try; other errors would most likely come back for
        // each number.
        if (errno != EEXIST) {
            // Copied before the unlink below, which may change errno.
            std::string why = std::strerror(errno);
            ::unlink(temp.c_str());
            return fail("cannot name " + target + ": " + why);
        }
    }
    ::unlink(temp.c_str());
    return fail("no free name for " + fileName + " in " + folder);
}

void GalleryService::OpenSettings() {
    ++settingsOpened_;
    Log::Info("Gallery: the app's settings page opened");
}

// ---- Facade ----

namespace {
GalleryService* Svc() { return device_detail::CurrentService<GalleryService>("Gallery"); }
// Has the same form as a failed save, an empty path with a reason, so callers need just one check.
GallerySaveResult NoService() { return {"", "no engine running"}; }
}  // namespace

GalleryService* Gallery::Service() { return Svc(); }

std::string Gallery::PhoneStorage() {
    GalleryService* s = Svc();
    return s ? s->phoneStorage() : std::string();
}
GalleryPermission Gallery::CheckPermission(GalleryMediaType type) {
    GalleryService* s = Svc();
    return s ? s->CheckPermission(type) : GalleryPermission::Denied;
}
GalleryPermission Gallery::RequestPermission(GalleryMediaType type, Ref<EngineObject> receiver,
                                             GalleryService::PermissionCallback callback) {
    GalleryService* s = Svc();
    // With no engine the callback is dropped and never runs; Denied is the only sign the caller
    // gets. The picks below behave the same way.
    return s ? s->RequestPermission(type, std::move(receiver), std::move(callback)) : GalleryPermission::Denied;
}
GalleryPermission Gallery::PickImage(Ref<EngineObject> receiver, GalleryService::PathCallback callback,
                                     const std::string& title, const std::string& mime) {
    GalleryService* s = Svc();
    return s ? s->PickImage(std::move(receiver), std::move(callback), title, mime) : GalleryPermission::Denied;
}
GalleryPermission Gallery::PickVideo(Ref<EngineObject> receiver, GalleryService::PathCallback callback,
                                     const std::string& title, const std::string& mime) {
    GalleryService* s = Svc();
    return s ? s->PickVideo(std::move(receiver), std::move(callback), title, mime) : GalleryPermission::Denied;
}
GalleryPermission Gallery::PickImages(Ref<EngineObject> receiver, GalleryService::PathsCallback callback,
                                      const std::string& title, const std::string& mime) {
    GalleryService* s = Svc();
    return s ? s->PickImages(std::move(receiver), std::move(callback), title, mime) : GalleryPermission::Denied;
}
GalleryPermission Gallery::PickMedia(Ref<EngineObject> receiver, GalleryService::PathCallback callback,
                                     const std::string& title) {
    GalleryService* s = Svc();
    return s ? s->PickMedia(std::move(receiver), std::move(callback), title) : GalleryPermission::Denied;
}
GalleryPermission Gallery::PickMultipleMedia(Ref<EngineObject> receiver, GalleryService::PathsCallback callback,
                                             const std::string& title) {
    GalleryService* s = Svc();
    return s ? s->PickMultipleMedia(std::move(receiver), std::move(callback), title) : GalleryPermission::Denied;
}
bool Gallery::CanSelectMultipleMediaTypes() {
    GalleryService* s = Svc();
    return s && s->CanSelectMultipleMediaTypes();
}
void Gallery::OpenSettings() {
    if (GalleryService* s = Svc()) s->OpenSettings();
}
GallerySaveResult Gallery::SaveImageToGallery(const std::string& sourceFile, const std::string& album,
                                              const std::string& fileName) {
    GalleryService* s = Svc();
    return s ? s->SaveImageToGallery(sourceFile, album, fileName) : NoService();
}
GallerySaveResult Gallery::SaveImageToGallery(const std::vector<std::uint8_t>& bytes, const std::string& album,
                                              const std::string& fileName) {
    GalleryService* s = Svc();
    return s ? s->SaveImageToGallery(bytes, album, fileName) : NoService();
}
GallerySaveResult Gallery::SaveVideoToGallery(const std::string& sourceFile, const std::string& album,
                                              const std::string& fileName) {
    GalleryService* s = Svc();
    return s ? s->SaveVideoToGallery(sourceFile, album, fileName) : NoService();
}
GallerySaveResult Gallery::SaveVideoToGallery(const std::vector<std::uint8_t>& bytes, const std::string& album,
                                              const std::string& fileName) {
    GalleryService* s = Svc();
    return s ? s->SaveVideoToGallery(bytes, album, fileName) : NoService();
}

// Runs at once, without the queue or the service, and reads the path as given instead of placing
// it under the phone storage. Failures are logged and give null.
Texture2D* Gallery::LoadImageAtPath(const std::string& path, int maxSize, bool, bool, bool) {
    DecodedImage decoded = ImageCodec::DecodeFile(path, maxSize);
    if (!decoded.ok()) {
        Log::Error("Gallery.LoadImageAtPath: " + decoded.error);
        return nullptr;
    }
    std::size_t slash = path.find_last_of('/');
    // Created at the decoded size, so the pixels moved in below match it, and named after the last
    // path component.
    Texture2D* tex = Texture2D::Create(decoded.image.width(), decoded.image.height(),
                                       slash == std::string::npos ? path : path.substr(slash + 1));
    // A texture of zero width counts as a failure just like a null one.
    if (!tex || tex->width() == 0) {
        Log::Error("Gallery.LoadImageAtPath: " + path + ": no texture could be made");
        return nullptr;
    }
    // Takes the pixels over without copying them, so decoded.image must not be read after this.
    // Apply comes last because it has to see the new pixels.
    tex->pixels() = std::move(decoded.image);
    tex->Apply();
    return tex;
}

}  // namespace eng
