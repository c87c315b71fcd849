// The phone's gallery, as a stand-in: a storage folder in the phone's path shape, read permissions per
// media type, picks answered from a script, loading pictures into textures and saving into albums.
//
// - Storage: <root>/storage/emulated/0/ (root settable; the runner's --gallery option). By default the
//   root is "gallery" in the app's data folder.
// - Permissions: one state per media type (ShouldAsk at start, as on a fresh install). A request shows
//   the system's dialog only when the state is ShouldAsk; the answer comes from the queue of scripted
//   permission answers (none queued: the user dismisses the dialog, the state stays ShouldAsk).
// - Picks return the permission state at once. Denied: no picker is shown and no callback comes.
//   Otherwise the callback comes exactly once, from the frame's device step, never inside the pick
//   call: with the chosen path(s), or with none ("" or an empty list) when the user cancels. The answer
//   is taken from the queue of scripted pick answers when the picker closes (none queued: cancel); a
//   relative answer path is a path under the phone storage. When a needed permission is still ShouldAsk
//   the picker first asks for it (one permission answer per such type); not granted: none.
// - System screens (permission dialog, picker) run one at a time, in call order. Each takes the app's
//   focus away (AppService::QueueFocus false) when it opens and gives it back (true) `answerDelayFrames`
//   frames later; the callback comes at the device step after the focus is back, so the app is in the
//   foreground when it runs. A request that needs no dialog answers at the next frame, focus untouched.
// - A callback given with a receiver is dropped (one log line) when the receiver is gone by then.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace eng {

class AppService;
class Texture2D;

enum class GalleryMediaType { Image, Video, Audio, Other };
const char* GalleryMediaTypeName(GalleryMediaType t);  // "Image", "Video", "Audio", "Other"

// Read-permission states, named as the pickers' callers log them.
enum class GalleryPermission { Denied, Granted, ShouldAsk };
const char* GalleryPermissionName(GalleryPermission p);  // "Denied", "Granted", "ShouldAsk"

// MIME type of a file by its extension (case-insensitive), from a built-in table; "" when unknown.
std::string GalleryMimeType(const std::string& path);
// Media type of a file by its extension: Other when the table does not know it.
GalleryMediaType GalleryMediaTypeOf(const std::string& path);

// What the user does in a scripted picker.
struct GalleryAnswer {
    enum class Kind { Path, Paths, Cancel };
    Kind kind = Kind::Cancel;
    std::vector<std::string> paths;

    static GalleryAnswer Path(const std::string& path) { return {Kind::Path, {path}}; }
    static GalleryAnswer Paths(const std::vector<std::string>& paths) { return {Kind::Paths, paths}; }
    static GalleryAnswer Cancel() { return {}; }
};

enum class GalleryPickKind { Image, Video, Images, Media, MultipleMedia };

// One pick call as the gallery saw it (for tests and the runner's trace).
struct GalleryPickRecord {
    GalleryPickKind kind;
    std::string title;
    std::string mime;                       // the type filter ("image/*"); "" for the mixed picks
    std::vector<GalleryMediaType> types;    // the media types offered
    GalleryPermission returned;
};

// The outcome of a save: the path written, or an error.
struct GallerySaveResult {
    std::string path;
    std::string error;
    bool ok() const { return error.empty(); }
};

class GalleryService : public EngineService {
public:
    using PathCallback = std::function<void(const std::string& path)>;  // "" = none
    using PathsCallback = std::function<void(const std::vector<std::string>& paths)>;  // empty = none
    using PermissionCallback = std::function<void(GalleryPermission state)>;

    static constexpr const char* kDefaultAlbum = "Quelmora";

    explicit GalleryService(Engine& engine);
    void OnPhase(FramePhase phase) override;

    // ---- Storage ----
    // The folder that holds storage/emulated/0 (trailing slashes dropped, made absolute). Empty: back to
    // the default.
    void SetStorageRoot(const std::string& root);
    const std::string& storageRoot();
    // "<root>/storage/emulated/0/" (with the trailing slash).
    std::string phoneStorage();
    // A path under the phone storage; "" when `relative` is absolute or holds a ".." component.
    std::string PhonePath(const std::string& relative);

    // ---- Permissions ----
    GalleryPermission CheckPermission(GalleryMediaType type) const;
    // Sets the state directly (tests; the runner's start-up state).
    void SetPermission(GalleryMediaType type, GalleryPermission state);
    // Shows the system's dialog when the state is ShouldAsk. Returns the state as it is now; the
    // callback (optional) gets the state after the answer.
    GalleryPermission RequestPermission(GalleryMediaType type, Ref<EngineObject> receiver = {},
                                        PermissionCallback callback = {});
    // The user's answers to the next permission dialogs, in order.
    void QueuePermissionAnswer(GalleryPermission answer) { permissionAnswers_.push_back(answer); }
    std::size_t queuedPermissionAnswers() const { return permissionAnswers_.size(); }

    // ---- Picks ----
    GalleryPermission PickImage(Ref<EngineObject> receiver, PathCallback callback, const std::string& title = "",
                                const std::string& mime = "image/*");
    GalleryPermission PickVideo(Ref<EngineObject> receiver, PathCallback callback, const std::string& title = "",
                                const std::string& mime = "video/*");
    GalleryPermission PickImages(Ref<EngineObject> receiver, PathsCallback callback, const std::string& title = "",
                                 const std::string& mime = "image/*");
    // One file of any of `types` (pictures and videos by default). Needs CanSelectMultipleMediaTypes;
    // without it no picker opens and the callback gets none.
    GalleryPermission PickMedia(Ref<EngineObject> receiver, PathCallback callback, const std::string& title = "",
                                std::vector<GalleryMediaType> types = {GalleryMediaType::Image,
                                                                       GalleryMediaType::Video});
    // Several files of any of `types`; the same rules as PickMedia.
    GalleryPermission PickMultipleMedia(Ref<EngineObject> receiver, PathsCallback callback,
                                        const std::string& title = "",
                                        std::vector<GalleryMediaType> types = {GalleryMediaType::Image,
                                                                               GalleryMediaType::Video});
    bool CanSelectMultipleMediaTypes() const { return mixedSupported_; }
    void SetCanSelectMultipleMediaTypes(bool on) { mixedSupported_ = on; }

    // The user's choices in the next pickers, in order.
    void QueueAnswer(const GalleryAnswer& answer) { pickAnswers_.push_back(answer); }
    std::size_t queuedAnswers() const { return pickAnswers_.size(); }
    const std::vector<GalleryPickRecord>& picks() const { return picks_; }

    // Frames a system screen stays up before it gives the focus back (at least 1).
    void SetAnswerDelayFrames(int frames) { delayFrames_ = frames < 1 ? 1 : frames; }
    int answerDelayFrames() const { return delayFrames_; }
    // A system screen is up, or waiting for its turn, or an answer is still to be delivered.
    bool busy() const { return !pending_.empty(); }

    // ---- Saving ----
    // Copies a file, or writes bytes, into Pictures/<album>/ (images) or Movies/<album>/ (videos) under
    // the phone storage, as `fileName`. An existing file is never replaced: "a.png" becomes "a (1).png",
    // "a (2).png"... Album and file names holding "..", "/", "\\" or control characters are refused.
    GallerySaveResult SaveImageToGallery(const std::string& sourceFile, const std::string& album,
                                         const std::string& fileName);
    GallerySaveResult SaveImageToGallery(const std::vector<std::uint8_t>& bytes, const std::string& album,
                                         const std::string& fileName);
    GallerySaveResult SaveVideoToGallery(const std::string& sourceFile, const std::string& album,
                                         const std::string& fileName);
    GallerySaveResult SaveVideoToGallery(const std::vector<std::uint8_t>& bytes, const std::string& album,
                                         const std::string& fileName);

    // ---- The app's settings page ----
    // Recorded only; nothing leaves this machine.
    void OpenSettings();
    int settingsOpened() const { return settingsOpened_; }

private:
    // A system screen (or a request that needs none), from the call to its answer.
    struct Pending {
        bool isPick = true;
        GalleryPickKind kind = GalleryPickKind::Image;
        std::vector<GalleryMediaType> types;  // the read permissions it needs
        bool noPicker = false;                // a mixed pick this phone cannot offer
        Ref<EngineObject> receiver;
        bool hasReceiver = false;
        PermissionCallback onPermission;
        PathCallback onPath;
        PathsCallback onPaths;
        bool dialog = false;           // takes the focus away while up
        std::int64_t openFrame = -1;   // -1 until it is its turn
        std::int64_t returnFrame = -1; // the frame whose device step delivers the answer
    };

    GalleryPermission PermissionFor(const std::vector<GalleryMediaType>& types) const;
    GalleryPermission StartPick(GalleryPickKind kind, Ref<EngineObject> receiver, PathCallback one,
                                PathsCallback many, const std::string& title, const std::string& mime,
                                std::vector<GalleryMediaType> types);
    void Enqueue(Pending p);
    void Open(Pending& p);
    void Deliver(Pending& p);
    GalleryPermission TakePermissionAnswer(GalleryMediaType type);
    std::vector<std::string> TakePickAnswer(bool multiple);
    GallerySaveResult Save(const std::string* sourceFile, const std::vector<std::uint8_t>* bytes,
                           const char* topFolder, const std::string& album, const std::string& fileName);

    Engine& engine_;
    AppService& app_;
    std::string root_;
    std::array<GalleryPermission, 4> permissions_;
    std::deque<GalleryPermission> permissionAnswers_;
    std::deque<GalleryAnswer> pickAnswers_;
    std::deque<Pending> pending_;
    std::vector<GalleryPickRecord> picks_;
    bool mixedSupported_ = true;
    int delayFrames_ = 1;
    int settingsOpened_ = 0;
};

// Script-side gallery of the current engine. With no engine: Denied / empty results, one log line.
struct Gallery {
    static GalleryService* Service();

    static std::string PhoneStorage();
    static GalleryPermission CheckPermission(GalleryMediaType type);
    static GalleryPermission RequestPermission(GalleryMediaType type, Ref<EngineObject> receiver = {},
                                               GalleryService::PermissionCallback callback = {});
    static GalleryPermission PickImage(Ref<EngineObject> receiver, GalleryService::PathCallback callback,
                                       const std::string& title = "", const std::string& mime = "image/*");
    static GalleryPermission PickVideo(Ref<EngineObject> receiver, GalleryService::PathCallback callback,
                                       const std::string& title = "", const std::string& mime = "video/*");
    static GalleryPermission PickImages(Ref<EngineObject> receiver, GalleryService::PathsCallback callback,
                                        const std::string& title = "", const std::string& mime = "image/*");
    static GalleryPermission PickMedia(Ref<EngineObject> receiver, GalleryService::PathCallback callback,
                                       const std::string& title = "");
    static GalleryPermission PickMultipleMedia(Ref<EngineObject> receiver, GalleryService::PathsCallback callback,
                                               const std::string& title = "");
    static bool CanSelectMultipleMediaTypes();
    static GalleryMediaType GetMediaTypeOfFile(const std::string& path) { return GalleryMediaTypeOf(path); }
    static void OpenSettings();
    static GallerySaveResult SaveImageToGallery(const std::string& sourceFile, const std::string& album,
                                                const std::string& fileName);
    static GallerySaveResult SaveImageToGallery(const std::vector<std::uint8_t>& bytes, const std::string& album,
                                                const std::string& fileName);
    static GallerySaveResult SaveVideoToGallery(const std::string& sourceFile, const std::string& album,
                                                const std::string& fileName);
    static GallerySaveResult SaveVideoToGallery(const std::vector<std::uint8_t>& bytes, const std::string& album,
                                                const std::string& fileName);

    // Decodes a PNG or JPEG file into a new texture (named after the file), its longer side shrunk to
    // maxSize when larger (maxSize <= 0: full size). Null, with a log line, when it cannot. CPU textures
    // are always readable, have no mipmaps and one colour space: those arguments are accepted and
    // ignored.
    static Texture2D* LoadImageAtPath(const std::string& path, int maxSize = -1, bool markTextureNonReadable = true,
                                      bool generateMipmaps = true, bool linearColorSpace = false);
};

}  // namespace eng
