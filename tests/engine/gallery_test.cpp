// The phone-gallery stand-in: media types by extension, read permissions and their system dialogs,
// picks answered frames later with the focus changes around them, saving into albums, loading pictures.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/Gallery.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Object.h"
#include "platform/media/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "support/TestWorld.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using Type = GalleryMediaType;
using Perm = GalleryPermission;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison, not as an exception.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of the text without a terminator. The saving test passes them as picture data under a
// .png name and reads the same text back, so saving does not depend on the bytes being a real
// picture.
std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

TEST(GalleryMediaTypes, ByExtensionCaseInsensitive) {
    const std::pair<const char*, Type> cases[] = {
        {"/storage/emulated/0/DCIM/a.JPG", Type::Image}, {"b.jpeg", Type::Image}, {"c.Png", Type::Image},
        {"d.gif", Type::Image}, {"e.bmp", Type::Image}, {"f.webp", Type::Image}, {"g.HEIC", Type::Image},
        {"a.mp4", Type::Video}, {"a.M4V", Type::Video}, {"a.mkv", Type::Video}, {"a.webm", Type::Video},
        {"a.mov", Type::Video}, {"a.avi", Type::Video}, {"a.3gp", Type::Video}, {"a.TS", Type::Video},
        {"a.flv", Type::Video}, {"a.wmv", Type::Video}, {"a.mpg", Type::Video}, {"a.mpeg", Type::Video},
        {"a.mp3", Type::Audio}, {"a.aac", Type::Audio}, {"a.wav", Type::Audio}, {"a.ogg", Type::Audio},
        {"a.flac", Type::Audio}, {"a.m4a", Type::Audio},
        {"photo.png.mp4", Type::Video},      // the last extension counts
        {"/x/clip.mp4/readme", Type::Other}, // a folder's extension does not
        {"notes.txt", Type::Other}, {"noextension", Type::Other}, {"trailing.", Type::Other}, {"", Type::Other},
    };
    // The path is streamed into the failure message because the loop gives every row the same
    // line.
    for (auto [path, type] : cases) EXPECT_EQ(GalleryMediaTypeOf(path), type) << path;
    EXPECT_EQ(GalleryMimeType("a.MP4"), "video/mp4");
    EXPECT_EQ(GalleryMimeType("a.ts"), "video/mp2ts");
    EXPECT_EQ(GalleryMimeType("a.txt"), "");
    EXPECT_STREQ(GalleryPermissionName(Perm::ShouldAsk), "ShouldAsk");
    EXPECT_STREQ(GalleryPermissionName(Perm::Granted), "Granted");
    EXPECT_STREQ(GalleryPermissionName(Perm::Denied), "Denied");
}

// What a script sees, frame by frame: the app's focus and the answers delivered so far.
class GalleryTest : public qmtest::WorldTest {
protected:
    GalleryService& gallery() { return world.engine().Service<GalleryService>(); }
    AppService& app() { return world.engine().Service<AppService>(); }

    // Steps frames, noting the focus after each: "F" focused, "-" not.
    std::string StepFocus(int frames) {
        // Focus is read once after each step, so the string has exactly one character per frame. A
        // loss and return of focus inside a single step would not show.
        std::string trace;
        for (int i = 0; i < frames; ++i) {
            world.Step();
            trace += app().isFocused() ? 'F' : '-';
        }
        return trace;
    }
    // A callback that notes the path and the frame it came in.
    GalleryService::PathCallback Note() {
        // The lambda writes into the fixture through this. Focus is sampled inside the callback
        // because a check made after the step could not tell whether focus came back before or
        // after the answer.
        return [this](const std::string& path) {
            got = path;
            gotFrame = world.engine().frameCount();
            focusedAtAnswer = app().isFocused();
        };
    }

    // No value means that no callback has come; an empty string means that one came with no file.
    // Tests that pick more than once reset it between picks, or an old answer would pass for a new
    // one.
    std::optional<std::string> got;
    std::int64_t gotFrame = -1;
    bool focusedAtAnswer = false;
};

TEST_F(GalleryTest, PermissionRequestShowsADialogAndAnswersLater) {
    EXPECT_EQ(gallery().CheckPermission(Type::Image), Perm::ShouldAsk);  // a fresh install
    std::vector<std::pair<Type, Perm>> answers;
    // The kind t is captured by value because it is a parameter of the outer lambda, which has
    // returned long before the answer comes. The list is shared by reference, so the order of its
    // entries is the order of delivery.
    auto note = [&](Type t) { return [&answers, t](Perm p) { answers.push_back({t, p}); }; };

    gallery().QueuePermissionAnswer(Perm::Granted);
    gallery().QueuePermissionAnswer(Perm::Denied);
    // Scripted answers are used in the order of the requests: Granted goes to Video and Denied to
    // Image. The returned value is the state at the time of the call, before any dialog has been
    // answered.
    EXPECT_EQ(gallery().RequestPermission(Type::Video, {}, note(Type::Video)), Perm::ShouldAsk);
    EXPECT_EQ(gallery().RequestPermission(Type::Image, {}, note(Type::Image)), Perm::ShouldAsk);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(gallery().CheckPermission(Type::Video), Perm::ShouldAsk);  // not yet answered

    // Two dialogs, one after the other, each taking the focus away and giving it back.
    EXPECT_EQ(StepFocus(6), "-F-FFF");
    // An ASSERT, because the next lines index into the list and would read past its end if an
    // answer were missing.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], std::pair(Type::Video, Perm::Granted));
    EXPECT_EQ(answers[1], std::pair(Type::Image, Perm::Denied));
    EXPECT_EQ(gallery().CheckPermission(Type::Video), Perm::Granted);
    EXPECT_EQ(gallery().CheckPermission(Type::Image), Perm::Denied);

    // Granted or denied already: no dialog, the answer at the next frame, no scripted answer used.
    gallery().QueuePermissionAnswer(Perm::ShouldAsk);
    // Emptied so that index 0 below is the new answer and not the Video one from the first dialog.
    answers.clear();
    // The known state is returned at once, yet the callback still waits for the next frame.
    // Callers therefore see the same order, return first and callback later, whether or not a
    // dialog was needed.
    EXPECT_EQ(gallery().RequestPermission(Type::Image, {}, note(Type::Image)), Perm::Denied);
    EXPECT_EQ(StepFocus(1), "F");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].second, Perm::Denied);
    EXPECT_EQ(gallery().queuedPermissionAnswers(), 1u);

    // The answer left over goes to the next dialog; with none left the user dismisses it.
    gallery().RequestPermission(Type::Audio);
    // Asked twice before any frame runs. The first dialog uses up the queued ShouldAsk, which
    // leaves the permission open, so the second request has to show its own dialog: hence two dips
    // in the trace. That one finds the queue empty and logs it.
    gallery().RequestPermission(Type::Audio);
    EXPECT_EQ(StepFocus(5), "-F-FF");
    EXPECT_EQ(gallery().CheckPermission(Type::Audio), Perm::ShouldAsk);
    EXPECT_TRUE(world.log().Contains("no scripted answer to the Audio permission dialog"));
}

TEST_F(GalleryTest, PickAnswersFramesLaterInTheForeground) {
    // Granted beforehand so that no permission dialog takes part and the frames counted below
    // belong to the picker alone.
    gallery().SetPermission(Type::Video, Perm::Granted);
    gallery().QueueAnswer(GalleryAnswer::Path("DCIM/Camera/a.mp4"));
    // Taken before the pick to count from the call: the first step shows the picker and loses
    // focus, the second returns focus and delivers the answer, which makes calledAt + 2.
    std::int64_t calledAt = world.engine().frameCount();
    EXPECT_EQ(Gallery::PickVideo({}, Note(), "", "video/*"), Perm::Granted);
    EXPECT_FALSE(got);  // never inside the call
    EXPECT_EQ(StepFocus(1), "-");
    EXPECT_FALSE(got);
    EXPECT_EQ(StepFocus(1), "F");
    // Stops the test here if no answer came, since the next line dereferences the optional.
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, gallery().phoneStorage() + "DCIM/Camera/a.mp4");
    EXPECT_EQ(gotFrame, calledAt + 2);
    EXPECT_TRUE(focusedAtAnswer);
    ASSERT_EQ(gallery().picks().size(), 1u);
    EXPECT_EQ(gallery().picks()[0].mime, "video/*");
    EXPECT_EQ(gallery().picks()[0].kind, GalleryPickKind::Video);

    // A longer stay in the system's gallery screen.
    got.reset();
    // Three frames without focus in place of one: the trace becomes three dashes, then the answer
    // with the focus back in the fourth frame.
    gallery().SetAnswerDelayFrames(3);
    gallery().QueueAnswer(GalleryAnswer::Cancel());
    gallery().PickVideo({}, Note());
    EXPECT_EQ(StepFocus(5), "---FF");
    // An optional without a value is not equal to an empty string, so this checks both that the
    // callback ran and that the cancelled pick carried no path.
    EXPECT_EQ(got, "");
}

// One row of the table below: kind selects which pick method is called, and an empty expect list
// stands for a pick that was answered without a file.
struct AnswerCase {
    const char* name;
    GalleryPickKind kind;
    std::optional<GalleryAnswer> answer;  // none queued when empty
    std::vector<std::string> expect;      // relative entries are under the phone storage
};

// All rows run in one world, one after the other, so each must use up its scripted answer or the
// next row would receive it.
TEST_F(GalleryTest, PickAnswersByKind) {
    const std::vector<AnswerCase> cases = {
        {"one image", GalleryPickKind::Image, GalleryAnswer::Path("Pictures/a.jpg"), {"Pictures/a.jpg"}},
        {"absolute path as given", GalleryPickKind::Image, GalleryAnswer::Path("/sd/b.png"), {"/sd/b.png"}},
        {"single pick takes the first", GalleryPickKind::Media, GalleryAnswer::Paths({"/a.jpg", "/b.mp4"}), {"/a.jpg"}},
        {"several images", GalleryPickKind::Images, GalleryAnswer::Paths({"/a.jpg", "/b.jpg"}), {"/a.jpg", "/b.jpg"}},
        {"mixed files", GalleryPickKind::MultipleMedia, GalleryAnswer::Paths({"/a.jpg", "v.mp4"}), {"/a.jpg", "v.mp4"}},
        {"one path for several", GalleryPickKind::MultipleMedia, GalleryAnswer::Path("/a.jpg"), {"/a.jpg"}},
        {"cancel", GalleryPickKind::Images, GalleryAnswer::Cancel(), {}},
        {"nothing scripted", GalleryPickKind::Video, std::nullopt, {}},
        {"escaping path skipped", GalleryPickKind::Image, GalleryAnswer::Path("../../etc/passwd"), {}},
    };
    for (Type t : {Type::Image, Type::Video}) gallery().SetPermission(t, Perm::Granted);
    for (const AnswerCase& c : cases) {
        // Created anew for each row, so a row whose callback does not run cannot pass with the
        // result of the row before. The lambdas refer to it, so the answer has to arrive within
        // this pass of the loop.
        std::optional<std::vector<std::string>> result;
        // Turns the single path into a list, and an empty path into an empty list, so that single
        // and multiple picks can be compared with the same expect field.
        auto one = [&](const std::string& p) { result = p.empty() ? std::vector<std::string>{} : std::vector{p}; };
        auto many = [&](const std::vector<std::string>& p) { result = p; };
        // The row without an answer queues nothing; its pick must still be answered, with no file.
        if (c.answer) gallery().QueueAnswer(*c.answer);
        switch (c.kind) {
            case GalleryPickKind::Image: gallery().PickImage({}, one); break;
            case GalleryPickKind::Video: gallery().PickVideo({}, one); break;
            case GalleryPickKind::Images: gallery().PickImages({}, many); break;
            case GalleryPickKind::Media: gallery().PickMedia({}, one, "Select an image or video"); break;
            case GalleryPickKind::MultipleMedia: gallery().PickMultipleMedia({}, many, "Select an image or video"); break;
        }
        world.Step(2);
        ASSERT_TRUE(result) << c.name;
        std::vector<std::string> expect;
        // A leading slash marks a path expected as it stands: "/sd/b.png" stays, while
        // "Pictures/a.jpg" gets the phone storage in front. Entries must not be empty because
        // front() is called on them.
        for (const std::string& e : c.expect) expect.push_back(e.front() == '/' ? e : gallery().phoneStorage() + e);
        EXPECT_EQ(*result, expect) << c.name;
        // A scripted answer is used up whole: the single pick given two paths takes "/a.jpg" and
        // does not leave "/b.mp4" for a later pick.
        EXPECT_EQ(gallery().queuedAnswers(), 0u) << c.name;
    }
    // Every shown picker is recorded, including the cancelled and the unscripted one, so the
    // indices below match the rows of the table.
    ASSERT_EQ(gallery().picks().size(), cases.size());
    EXPECT_EQ(gallery().picks()[0].mime, "image/*");
    EXPECT_EQ(gallery().picks()[2].title, "Select an image or video");
    EXPECT_EQ(gallery().picks()[2].mime, "");
}

// The steps build on each other: "/a.jpg" is queued once, survives two refused picks and is
// delivered in the third. Reordering the steps changes which answer is in the queue.
TEST_F(GalleryTest, PermissionDecidesWhetherThePickerShows) {
    // Denied: refused at once; nothing shown, nothing answered, the scripted answer stays.
    gallery().SetPermission(Type::Image, Perm::Denied);
    gallery().QueueAnswer(GalleryAnswer::Path("/a.jpg"));
    EXPECT_EQ(gallery().PickImage({}, Note()), Perm::Denied);
    // Three frames, one more than a pick normally needs, so that a wrongly delivered late answer
    // would still be noticed.
    EXPECT_EQ(StepFocus(3), "FFF");
    EXPECT_FALSE(got);
    EXPECT_EQ(gallery().queuedAnswers(), 1u);

    // Still to ask: the picker asks first; refused there, the pick answers none.
    gallery().SetPermission(Type::Image, Perm::ShouldAsk);
    gallery().QueuePermissionAnswer(Perm::Denied);
    EXPECT_EQ(gallery().PickImage({}, Note()), Perm::ShouldAsk);
    // The single dip is the permission dialog. No second one follows because the refusal ends the
    // pick before a picker is shown.
    EXPECT_EQ(StepFocus(2), "-F");
    EXPECT_EQ(got, "");
    EXPECT_EQ(gallery().CheckPermission(Type::Image), Perm::Denied);
    EXPECT_EQ(gallery().queuedAnswers(), 1u);

    // A mixed pick asks only for what is missing; granted, the file comes.
    got.reset();
    // Set back because the refusal above was stored as Denied, and a denied pick is turned away
    // without asking.
    gallery().SetPermission(Type::Image, Perm::ShouldAsk);
    gallery().SetPermission(Type::Video, Perm::Granted);
    gallery().QueuePermissionAnswer(Perm::Granted);
    gallery().QueuePermissionAnswer(Perm::Denied);  // must stay unused
    // Image is still open, so the call reports ShouldAsk although Video is granted. The two steps
    // below are enough for the permission dialog and the picker together.
    EXPECT_EQ(gallery().PickMedia({}, Note()), Perm::ShouldAsk);
    world.Step(2);
    EXPECT_EQ(got, "/a.jpg");
    // One dialog for Image used Granted. The Denied left over shows that Video, already granted,
    // was not asked about again.
    EXPECT_EQ(gallery().queuedPermissionAnswers(), 1u);

    // A phone without mixed picks: no picker, none answered, no focus change.
    got.reset();
    gallery().SetCanSelectMultipleMediaTypes(false);
    gallery().QueueAnswer(GalleryAnswer::Path("/b.jpg"));
    // Both permissions are granted by now. The return value tells only about permission, not
    // whether a picker appeared: that shows in the empty answer and the untouched queue.
    EXPECT_EQ(gallery().PickMedia({}, Note()), Perm::Granted);
    EXPECT_EQ(StepFocus(1), "F");
    EXPECT_EQ(got, "");
    EXPECT_EQ(gallery().queuedAnswers(), 1u);
}

// A pick is bound to the object passed as its receiver, and its callback must not run once that
// object has been destroyed.
TEST_F(GalleryTest, AnswerToADestroyedReceiverIsDropped) {
    gallery().SetPermission(Type::Image, Perm::Granted);
    Object* gone = Object::Create("Gone");
    Object* kept = Object::Create("Kept");
    gallery().QueueAnswer(GalleryAnswer::Path("/a.jpg"));
    gallery().QueueAnswer(GalleryAnswer::Path("/b.jpg"));
    int goneCalls = 0;
    gallery().PickImage(gone, [&](const std::string&) { ++goneCalls; });
    gallery().PickImage(kept, Note());
    // Destroyed after both picks were requested and before any frame has run, so the first pick is
    // already waiting when its receiver goes.
    Destroy(gone);
    // Long enough for both pickers in turn, at two frames each.
    world.Step(6);
    EXPECT_EQ(goneCalls, 0);
    EXPECT_TRUE(world.log().Contains("pick answer dropped: its receiver is gone"));
    EXPECT_EQ(got, "/b.jpg");  // the first answer went with the dead receiver's picker
}

TEST_F(GalleryTest, StoragePathsKeepThePhoneShape) {
    EXPECT_EQ(gallery().phoneStorage(), world.folder() + "/data/gallery/storage/emulated/0/");
    // The doubled slash at the end must not reach the resulting path, which is compared as plain
    // text.
    gallery().SetStorageRoot(world.folder() + "/phone//");
    EXPECT_EQ(gallery().phoneStorage(), world.folder() + "/phone/storage/emulated/0/");
    EXPECT_EQ(gallery().PhonePath("DCIM/a.jpg"), world.folder() + "/phone/storage/emulated/0/DCIM/a.jpg");
    // Refused are paths that climb out with "..", also from the middle, as well as absolute paths,
    // backslashes and the empty path. The refusal is an empty string, so callers have to check for
    // it before using the result.
    for (const char* bad : {"../a.jpg", "DCIM/../../a.jpg", "/etc/passwd", "a\\b.jpg", ""})
        EXPECT_EQ(gallery().PhonePath(bad), "") << bad;
    // A root made up of a single slash must not give a path that starts with two.
    gallery().SetStorageRoot("/");
    EXPECT_EQ(gallery().phoneStorage(), "/storage/emulated/0/");
}

TEST_F(GalleryTest, SavingNeverReplacesAFileAndRefusesBadNames) {
    gallery().SetStorageRoot(world.folder() + "/phone");
    const std::string album = gallery().phoneStorage() + "Pictures/Quelmora/";
    // The constant and the literal name below have to mean the same album: the numbering runs on
    // across the three calls, from "shot.png" to "shot (1).png" and "shot (2).png".
    GallerySaveResult first = gallery().SaveImageToGallery(Text("one"), GalleryService::kDefaultAlbum, "shot.png");
    GallerySaveResult second = Gallery::SaveImageToGallery(Text("two"), "Quelmora", "shot.png");
    GallerySaveResult third = gallery().SaveImageToGallery(Text("three"), "Quelmora", "shot.png");
    ASSERT_TRUE(first.ok() && second.ok() && third.ok()) << first.error << second.error << third.error;
    EXPECT_EQ(first.path, album + "shot.png");
    EXPECT_EQ(second.path, album + "shot (1).png");
    EXPECT_EQ(third.path, album + "shot (2).png");
    // Read after all three saves, so it shows that the later ones left the first file alone.
    EXPECT_EQ(ReadFile(first.path), "one");
    EXPECT_EQ(ReadFile(third.path), "three");

    // A video copied from a file, into Movies.
    const std::string source = world.folder() + "/clip.mp4";
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before it is copied.
    std::ofstream(source) << "frames";
    GallerySaveResult video = gallery().SaveVideoToGallery(source, "Quelmora", "clip.mp4");
    ASSERT_TRUE(video.ok()) << video.error;
    EXPECT_EQ(video.path, gallery().phoneStorage() + "Movies/Quelmora/clip.mp4");
    EXPECT_EQ(ReadFile(video.path), "frames");
    EXPECT_FALSE(gallery().SaveVideoToGallery(world.folder() + "/missing.mp4", "Quelmora", "m.mp4").ok());

    // Each row pairs an album with a file name, and one of the two is unusable: empty, a dot name,
    // or holding a separator or a line break.
    const std::pair<const char*, const char*> bad[] = {
        {"..", "a.png"}, {"Quel/mora", "a.png"}, {"Quel\\mora", "a.png"}, {"", "a.png"}, {"A", ""},
        {"A", "../a.png"}, {"A", "sub/a.png"}, {"A", "a\\b.png"}, {"A", "a\n.png"}, {"A", "."},
    };
    for (auto [albumName, fileName] : bad) {
        GallerySaveResult r = gallery().SaveImageToGallery(Text("x"), albumName, fileName);
        EXPECT_FALSE(r.ok()) << albumName << " / " << fileName;
        EXPECT_EQ(r.path, "");
    }
    // Only what was saved is there: no temporaries, nothing from the refused names.
    std::vector<std::string> names;
    // The walk also lists folders, so the album name appears twice, once under Movies and once
    // under Pictures. Album "A" from the refused rows is absent: a refusal must not leave an empty
    // folder behind either.
    for (const auto& e : fs::recursive_directory_iterator(gallery().phoneStorage())) names.push_back(e.path().filename());
    // Directory order is unspecified, hence the sort. It compares bytes: capitals come before
    // small letters, and the space in "shot (1).png" before the dot in "shot.png".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Movies", "Pictures", "Quelmora", "Quelmora", "clip.mp4", "shot (1).png",
                                               "shot (2).png", "shot.png"}));

    // The static call must reach the same service as gallery(), whose counter is read next.
    Gallery::OpenSettings();
    EXPECT_EQ(gallery().settingsOpened(), 1);
}

TEST_F(GalleryTest, LoadImageAtPathShrinksIntoATexture) {
    const std::string path = world.folder() + "/wide.png";
    // With a maximum size of 10 the longer side, 40, shrinks to a quarter, and the shorter side
    // follows from 20 to 5. A single colour is used because scaling leaves it unchanged, so one
    // pixel can be compared exactly.
    EncodedImage png = ImageCodec::EncodePNG(Image(40, 20, Color32(10, 200, 30)));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.bytes.data()),
                                                std::streamsize(png.bytes.size()));
    Texture2D* tex = Gallery::LoadImageAtPath(path, 10);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 10);
    EXPECT_EQ(tex->height(), 5);
    EXPECT_EQ(tex->name(), "wide.png");
    EXPECT_EQ(tex->image().GetPixel(3, 3), Color32(10, 200, 30));  // applied

    // The extension says JPEG but the content does not. The load returns null and logs the reason
    // instead of throwing.
    std::ofstream(world.folder() + "/broken.jpg") << "not a picture";
    EXPECT_EQ(Gallery::LoadImageAtPath(world.folder() + "/broken.jpg"), nullptr);
    EXPECT_TRUE(world.log().Contains("unrecognised signature"));
}

// A picture too big for a full decode under the budget still loads at a maximum size.
TEST_F(GalleryTest, LoadImageAtPathKeepsTheDecodeBudget) {
    const std::string path = world.folder() + "/large.png";
    // At four bytes per pixel, 1024 x 512 comes to 2,097,152 bytes, the 2 MB named in the message.
    // The reduced 300 x 150 picture needs only 180,000 bytes.
    EncodedImage png = ImageCodec::EncodePNG(Image(1024, 512, Color32(200, 40, 90)));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.bytes.data()),
                                                std::streamsize(png.bytes.size()));
    ASSERT_TRUE(AppConfig::LoadText(R"({"imageDecodeBudgetMB": 1})"));
    EXPECT_EQ(Gallery::LoadImageAtPath(path), nullptr);
    EXPECT_TRUE(world.log().Contains("large.png: PNG: image is 1024x512 pixels: its 2 MB exceed the decode budget of 1 MB"));
    Texture2D* small = Gallery::LoadImageAtPath(path, 300);
    // The configuration is global, so it is cleared before the ASSERT below, which leaves the test
    // on failure and would carry the small budget into later tests.
    AppConfig::Clear();
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width(), 300);
    EXPECT_EQ(small->height(), 150);
    // The corner farthest from the origin, which shows that the picture was filled to its last row
    // and column.
    EXPECT_EQ(small->image().GetPixel(299, 149), Color32(200, 40, 90));
}

// A picture whose header claims the largest size and whose data ends soon after: a load at a maximum size
// (a thumbnail) fails without memory following the claim. Measured in a child process: the growth of
// its peak resident size.
TEST_F(GalleryTest, AThumbnailLoadDoesNotAllocateWhatTheHeaderClaims) {
    const std::string path = world.folder() + "/claims.png";
    // libpng writes the signature and the header (with its checksum).
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng takes a plain function pointer, so the lambda captures nothing and gets the vector
    // back through png_get_io_ptr. No flush function is needed when writing to memory.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + n);
        },
        nullptr);
    // Decoded in full, 16384 x 16384 pixels of four bytes each would take 1024 MB, far above the
    // 64 MB of growth allowed below.
    png_set_IHDR(png, info, 16384, 16384, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_destroy_write_struct(&png, &info);
    // Then only the start of the pixel data: a decoder gets past the header before the data ends.
    bytes.insert(bytes.end(), {0, 0, 0x10, 0, 'I', 'D', 'A', 'T', 0x78, 0x9C});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The child reports through its exit code: 0 only if the load returned null and the peak grew
    // by less than 64 MB. On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    // _Exit ends the child without running destructors of the copied test world. The empty pattern
    // accepts whatever is printed.
    EXPECT_EXIT(
        {
            rusage before{};
            rusage after{};
            getrusage(RUSAGE_SELF, &before);
            Texture2D* t = Gallery::LoadImageAtPath(path, 300);
            getrusage(RUSAGE_SELF, &after);
            const long grew = (after.ru_maxrss - before.ru_maxrss) / 1024;
            std::fprintf(stderr, "texture %p, peak grew by %ld MB\n", static_cast<void*>(t), grew);
            std::_Exit(t == nullptr && grew < 64 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Loaded once more in this process so that the message can be looked up in its own log.
    EXPECT_EQ(Gallery::LoadImageAtPath(path, 300), nullptr);
    EXPECT_TRUE(world.log().Contains("claims.png: PNG: truncated data"));
}

}  // namespace
