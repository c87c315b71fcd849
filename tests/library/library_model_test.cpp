// The media library model: the favourites text and file (parse, add, remove, the bytes on disk, failed
// writes and reads, byte-order mark, unterminated last entry, duplicates), the folder listing and its
// classification, the folder and favourites orders with the frames their answers take, and pruning.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/library/CollectPanel.h"
#include "media/library/FavouritesFile.h"
#include "media/library/NextPathScr.h"
#include "media/library/SystemAlbum.h"
#include "media/library/SystemAlbumBase.h"
#include "media/playback/EventPanelBase.h"
#include "media/playback/EventPanelPS.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/Texture2D.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"

namespace {

namespace fs = std::filesystem;
using qm::CanvasWorld;
using qm::CollectPanel;
using qm::FavouritesFile;
using qm::SystemAlbumBase;
using Strings = std::vector<std::string>;

// Stands in for a playback panel: records the keeper's answers.
class AnswerSink : public eng::Component {
    QM_COMPONENT(AnswerSink, eng::Component)
public:
    // The keeper's answer arrives under this name, so the string must stay even if the method is
    // renamed.
    static void Bind(eng::ClassBinder<AnswerSink>& b) { b.Method("WaitNextPlay", &AnswerSink::WaitNextPlay); }
    // An empty vector means no answer yet, while {""} means an answer saying there is no file. The
    // order tests depend on that difference.
    Strings answers;
    void WaitNextPlay(std::string path) { answers.push_back(path); }
};

void WriteBytes(const std::string& path, const std::string& bytes) {
    // Makes the parent folders first, so a test can name a file in a folder that does not exist
    // yet. The write replaces the contents.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as "", so the tests check fs::exists separately where that matters.
    return {std::istreambuf_iterator<char>(in), {}};
}

class LibraryTest : public qmtest::WorldTest {
protected:
    std::string root;  // the phone's storage, with "/" at the end

    void SetUp() override {
        // An ordinary folder inside the test world; these tests need no gallery service.
        root = world.folder() + "/phone/";
        fs::create_directories(root);
    }

    std::string FavFile() const { return eng::AppFolders::DataFolder() + "/PlayRecords.txt"; }
    std::string Media(const std::string& relative) {
        // One byte is enough, because the listing goes by name and the orders ask only whether the
        // file exists.
        WriteBytes(root + relative, "x");
        return root + relative;
    }
    Strings Favourites() const {
        // Before a load there is no list at all, which this shows as {} too. Tests that must tell
        // the two apart look at PAImagePathNames_Coll itself.
        return SystemAlbumBase::PAImagePathNames_Coll ? *SystemAlbumBase::PAImagePathNames_Coll : Strings{};
    }
};

// ---- Favourites text ----

struct ParseCase {
    std::string text;
    Strings entries;
};

TEST(FavouritesText, Parse) {
    // "|" ends an entry rather than standing between two. So "" has no entries, "|" has one empty
    // entry, and a doubled "|" keeps an empty entry in the middle. Text after the last "|" still
    // counts as an entry.
    const ParseCase cases[] = {
        {"", {}},
        {"/a.mp4|", {"/a.mp4"}},
        {"/b.jpg|/a.mp4|", {"/b.jpg", "/a.mp4"}},
        {"/b.jpg|/a.mp4", {"/b.jpg", "/a.mp4"}},  // unterminated last entry kept whole
        {"/a.mp4", {"/a.mp4"}},
        {"/a.mp4||/b.jpg|", {"/a.mp4", "", "/b.jpg"}},
        {"|", {""}},
        {"/有 空格/视频.mp4|", {"/有 空格/视频.mp4"}},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(FavouritesFile::Parse(c.text), c.entries) << "text: " << c.text;
}

struct EditCase {
    // The favourites text before the edit; `want` is the text after it, and `add` chooses between
    // Added and Removed.
    std::string text;
    bool add;
    std::string path;
    std::string want;
};

TEST(FavouritesText, AddAndRemoveWholeEntries) {
    // Both functions compare whole entries, so removing "/x/a.mp4" leaves "/s/x/a.mp4" alone.
    // Removed takes out every copy. Added puts the new entry in front and returns the rest as it
    // was, even an unterminated last entry, so ending each entry on disk is left to the code that
    // writes the file.
    const EditCase cases[] = {
        {"", true, "/a.mp4", "/a.mp4|"},
        {"/b.jpg|", true, "/a.mp4", "/a.mp4|/b.jpg|"},
        {"/a.mp4|/b.jpg|", true, "/b.jpg", "/a.mp4|/b.jpg|"},  // stored at most once
        {"/b.jpg|/a.mp4", true, "/c.jpg", "/c.jpg|/b.jpg|/a.mp4"},
        {"/a.mp4|/b.jpg|/a.mp4|", false, "/a.mp4", "/b.jpg|"},
        {"/s/x/a.mp4|/x/a.mp4|", false, "/x/a.mp4", "/s/x/a.mp4|"},  // the longer path stays whole
        {"/x/a.mp4|", false, "a.mp4", "/x/a.mp4|"},
        {"/b.jpg|/a.mp4", false, "/a.mp4", "/b.jpg|"},
        {"/b.jpg|", false, "/a.mp4", "/b.jpg|"},
        {"/a.mp4|", false, "/a.mp4", ""},
    };
    for (const EditCase& c : cases) {
        std::string got = c.add ? FavouritesFile::Added(c.text, c.path) : FavouritesFile::Removed(c.text, c.path);
        EXPECT_EQ(got, c.want) << (c.add ? "add " : "remove ") << c.path << " in " << c.text;
    }
    // One path is the tail of the other, so a plain substring search would wrongly find it.
    EXPECT_FALSE(FavouritesFile::HasEntry("/s/x/a.mp4|", "/x/a.mp4"));
    EXPECT_TRUE(FavouritesFile::HasEntry("/s/x/a.mp4|/b.jpg", "/b.jpg"));
}

// ---- Favourites file through OnAddCollect ----

TEST_F(LibraryTest, HeartTogglesWriteTheExactBytesNewestFirst) {
    struct Step {
        bool add;
        std::string path;
        std::string bytes;
    };
    // The steps run on one file, each starting from the bytes the step before left. Adding a path
    // that is there keeps its place, and removing an unknown one leaves the bytes as they are.
    const Step steps[] = {
        {true, "/p/a.mp4", "/p/a.mp4|"},
        {true, "/p/视频 b.jpg", "/p/视频 b.jpg|/p/a.mp4|"},
        {true, "/p/a.mp4", "/p/视频 b.jpg|/p/a.mp4|"},  // already there: not again
        {false, "/p/a.mp4", "/p/视频 b.jpg|"},
        {false, "/p/none.mp4", "/p/视频 b.jpg|"},
        {false, "/p/视频 b.jpg", ""},
    };
    // With no file yet the text is "". This call also sets txtPathsContFile, checked at the end.
    EXPECT_EQ(CollectPanel::getTxtPathsCont(), "");
    for (const Step& s : steps) {
        CollectPanel::OnAddCollect(s.add, s.path);
        EXPECT_EQ(ReadBytes(FavFile()), s.bytes) << (s.add ? "add " : "remove ") << s.path;
        // The text held in memory must match the disk after each step, or the next change would
        // start from old entries.
        EXPECT_EQ(CollectPanel::getTxtPathsCont(), s.bytes);
    }
    // Removing the last favourite leaves an empty file, not a missing one.
    EXPECT_TRUE(fs::exists(FavFile()));
    EXPECT_FALSE(fs::exists(FavFile() + ".tmp"));
    EXPECT_EQ(SystemAlbumBase::txtPathsContFile, FavFile());
}

TEST_F(LibraryTest, UnstorablePathsChangeNothing) {
    CollectPanel::OnAddCollect(true, "");
    // Stored, this path would be read back as two entries, "/p/a" and "b.mp4". It is refused
    // before any file is made.
    CollectPanel::OnAddCollect(true, "/p/a|b.mp4");
    EXPECT_FALSE(fs::exists(FavFile()));
    EXPECT_EQ(CollectPanel::getTxtPathsCont(), "");
}

TEST_F(LibraryTest, LoadedListAndCacheFollowEveryChangeAtTheSameIndex) {
    WriteBytes(FavFile(), "/p/b.jpg|/p/a.mp4|");
    CollectPanel::getTxtPathsCont();
    ASSERT_TRUE(CollectPanel::LoadFavourites());
    ASSERT_EQ(CollectPanel::ThumbnailT2Ds_Coll.size(), 2u);
    // A recognisable texture: following this pointer shows that a thumbnail moves together with
    // its path.
    eng::Texture2D* thumbB = eng::Texture2D::Create(2, 2, "b");
    CollectPanel::ThumbnailT2Ds_Coll[0] = thumbB;
    // Three things share one index: the list, the thumbnail cache and the play index. An insert at
    // the front must shift all of them, so b's thumbnail goes from 0 to 1 and the play index from
    // 1 to 2. The removal afterwards undoes both.
    CollectPanel::playInx_Coll = 1;  // on /p/a.mp4

    CollectPanel::OnAddCollect(true, "/p/c.mp4");
    EXPECT_EQ(Favourites(), (Strings{"/p/c.mp4", "/p/b.jpg", "/p/a.mp4"}));
    ASSERT_EQ(CollectPanel::ThumbnailT2Ds_Coll.size(), 3u);
    // The new favourite gets an empty slot, not the thumbnail that was at index 0.
    EXPECT_FALSE(CollectPanel::ThumbnailT2Ds_Coll[0]);
    EXPECT_EQ(CollectPanel::ThumbnailT2Ds_Coll[1].get(), thumbB);
    EXPECT_EQ(CollectPanel::playInx_Coll, 2) << "the play index stays on its favourite";

    CollectPanel::OnAddCollect(false, "/p/c.mp4");
    EXPECT_EQ(Favourites(), (Strings{"/p/b.jpg", "/p/a.mp4"}));
    EXPECT_EQ(CollectPanel::ThumbnailT2Ds_Coll[0].get(), thumbB);
    EXPECT_EQ(CollectPanel::playInx_Coll, 1);
    EXPECT_EQ(ReadBytes(FavFile()), "/p/b.jpg|/p/a.mp4|");
}

TEST_F(LibraryTest, ByteOrderMarkIsDroppedOnReadAndNeverWritten) {
    // The last hex escape ends at "/", which is no hex digit, so the path begins right after the
    // three mark bytes.
    WriteBytes(FavFile(), "\xEF\xBB\xBF/p/a.mp4|");
    EXPECT_EQ(CollectPanel::getTxtPathsCont(), "/p/a.mp4|");
    // Had the mark stayed in the text, the first entry would be the mark plus the path, and this
    // whole-entry lookup would fail.
    EXPECT_TRUE(CollectPanel::IsFavourite("/p/a.mp4"));
    CollectPanel::OnAddCollect(true, "/p/b.jpg");
    EXPECT_EQ(ReadBytes(FavFile()), "/p/b.jpg|/p/a.mp4|");
}

TEST_F(LibraryTest, UnterminatedLastEntryStaysAFavourite) {
    WriteBytes(FavFile(), "/p/b.jpg|/p/a.mp4");
    EXPECT_TRUE(CollectPanel::IsFavourite("/p/a.mp4"));
    // A shorter prefix of the last entry is not a favourite; the missing "|" does not loosen the
    // comparison.
    EXPECT_FALSE(CollectPanel::IsFavourite("/p/a.mp"));
    CollectPanel::getTxtPathsCont();
    ASSERT_TRUE(CollectPanel::LoadFavourites());
    EXPECT_EQ(Favourites(), (Strings{"/p/b.jpg", "/p/a.mp4"}));
    CollectPanel::OnAddCollect(false, "/p/b.jpg");
    // The entry that lacked its separator was not the one removed, yet the rewrite gives it one.
    EXPECT_EQ(ReadBytes(FavFile()), "/p/a.mp4|");
}

// A file cut off or edited by hand, its last entry without "|": every rewrite puts the format back.
TEST_F(LibraryTest, EveryRewriteEndsEachEntryWithTheSeparator) {
    struct Case {
        const char* label;
        bool loaded;  // the list is loaded before the change
        bool add;
        std::string path;
        std::string bytes;
    };
    // The change goes through the loaded list in some cases and through the text alone in others.
    // Both ways must write the same bytes, so the heart's add appears once for each.
    const Case cases[] = {
        {"heart adds", false, true, "/p/c.jpg", "/p/c.jpg|/p/b.jpg|/p/a.mp4|"},
        {"heart adds, list loaded", true, true, "/p/c.jpg", "/p/c.jpg|/p/b.jpg|/p/a.mp4|"},
        {"heart removes the first", false, false, "/p/b.jpg", "/p/a.mp4|"},
        {"heart removes the unterminated one", true, false, "/p/a.mp4", "/p/b.jpg|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // These are statics that outlive a case. A text still held would keep getTxtPathsCont from
        // reading the file written below, and a list still loaded would make every case a loaded
        // one.
        SystemAlbumBase::txtPathsCont.clear();
        SystemAlbumBase::PAImagePathNames_Coll.reset();
        WriteBytes(FavFile(), "/p/b.jpg|/p/a.mp4");
        CollectPanel::getTxtPathsCont();
        if (c.loaded) {
            ASSERT_TRUE(CollectPanel::LoadFavourites());
        }
        CollectPanel::OnAddCollect(c.add, c.path);
        EXPECT_EQ(ReadBytes(FavFile()), c.bytes);
        EXPECT_EQ(SystemAlbumBase::txtPathsCont, c.bytes);
    }
}

TEST_F(LibraryTest, DuplicatesInTheFileLoadOnceAndGoTogether) {
    WriteBytes(FavFile(), "/p/a.mp4|/p/b.jpg|/p/a.mp4|");
    CollectPanel::getTxtPathsCont();
    ASSERT_TRUE(CollectPanel::LoadFavourites());
    // The first occurrence keeps its place and the later one is dropped from the list, so the
    // cache has two slots, not three.
    EXPECT_EQ(Favourites(), (Strings{"/p/a.mp4", "/p/b.jpg"}));
    EXPECT_EQ(CollectPanel::ThumbnailT2Ds_Coll.size(), 2u);
    CollectPanel::OnAddCollect(false, "/p/a.mp4");
    // The removal must clear both copies from the text. If one stayed in the file, the favourite
    // would be back after the next load.
    EXPECT_EQ(ReadBytes(FavFile()), "/p/b.jpg|");
    EXPECT_EQ(Favourites(), (Strings{"/p/b.jpg"}));
}

// An empty text counts as not read yet, so the file is looked at on each call until it has
// content. Once a text is held it is returned without reading, which is why the last write here
// goes unnoticed.
TEST_F(LibraryTest, EmptyTextIsReadAgainButAHeldTextIsNot) {
    WriteBytes(FavFile(), "");
    EXPECT_EQ(CollectPanel::getTxtPathsCont(), "");
    WriteBytes(FavFile(), "/p/a.mp4|");
    EXPECT_EQ(CollectPanel::getTxtPathsCont(), "/p/a.mp4|");
    WriteBytes(FavFile(), "/p/b.jpg|");
    EXPECT_EQ(CollectPanel::getTxtPathsCont(), "/p/a.mp4|");
}

TEST_F(LibraryTest, FailedWriteLeavesTheOldFileAndTheModelAsTheyWere) {
    WriteBytes(FavFile(), "/p/a.mp4|");
    CollectPanel::getTxtPathsCont();
    ASSERT_TRUE(CollectPanel::LoadFavourites());
    fs::create_directory(FavFile() + ".tmp");  // the temporary file cannot be made

    // An add and a remove both fail here. Each must leave the file, the text, the list and the
    // cache alone; a change made in memory before the write would show in one of the four.
    CollectPanel::OnAddCollect(true, "/p/b.jpg");
    CollectPanel::OnAddCollect(false, "/p/a.mp4");
    EXPECT_EQ(ReadBytes(FavFile()), "/p/a.mp4|");
    EXPECT_EQ(SystemAlbumBase::txtPathsCont, "/p/a.mp4|");
    EXPECT_EQ(Favourites(), (Strings{"/p/a.mp4"}));
    EXPECT_EQ(CollectPanel::ThumbnailT2Ds_Coll.size(), 1u);
    EXPECT_TRUE(world.log().Contains("ddd favourites not written"));

    fs::remove(FavFile() + ".tmp");
    // Once the way is clear the same add succeeds, and the result holds only the old favourite and
    // the new one.
    CollectPanel::OnAddCollect(true, "/p/b.jpg");
    EXPECT_EQ(ReadBytes(FavFile()), "/p/b.jpg|/p/a.mp4|");
}

// If a file that is there but cannot be read were taken for an empty list, the next heart would
// replace all favourites with one. So a failed read has to block every later write, even when an
// older text is still held.
TEST_F(LibraryTest, UnreadableFileIsNeverWrittenOver) {
    // A FIFO: there, not readable as a file; a rename would replace it.
    ASSERT_EQ(::mkfifo(FavFile().c_str(), 0644), 0);
    CollectPanel::OnAddCollect(true, "/p/a.mp4");
    EXPECT_EQ(SystemAlbumBase::txtPathsCont, "");
    EXPECT_TRUE(world.log().Contains("ddd favourites not read"));

    // A text held from before: a later failed read still blocks the write.
    SystemAlbumBase::txtPathsCont = "/p/a.mp4|";
    // The failed reread is what blocks the two changes below, although there is a text in memory
    // to work from.
    EXPECT_FALSE(SystemAlbumBase::RereadFavouritesText());
    // The list comes from the held text, so index 0 exists, and the refused removal is due to the
    // unread file and not to a bad index.
    ASSERT_TRUE(CollectPanel::LoadFavourites());
    EXPECT_FALSE(CollectPanel::RemoveFavouriteAt(0));
    CollectPanel::OnAddCollect(true, "/p/b.jpg");

    struct stat st {};
    // lstat looks at the entry without opening it; opening a FIFO to read would wait for a writer.
    // If it is still a FIFO, no rename has put a regular file in its place.
    ASSERT_EQ(::lstat(FavFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Favourites(), (Strings{"/p/a.mp4"}));
}

// ---- Folder listing ----

TEST_F(LibraryTest, ListingKeepsFoldersFirstAndOnlyPicturesAndVideos) {
    enum Kind { Folder, File, LinkToFolder };
    // The expected outcome, apart from what is created: a folder named clip.mp4 and a file named
    // y.mp4 end up in different groups, and Left means not in the listing.
    enum Want { AsFolder, AsMedia, Left };
    struct Entry {
        std::string name;
        Kind kind;
        Want want;
    };
    const Entry entries[] = {
        {"Camera", Folder, AsFolder},
        {"a", Folder, AsFolder},
        {".thumbnails", Folder, AsFolder},   // no name is hidden
        {"clip.mp4", Folder, AsFolder},      // a folder by what it is, not by its name
        {"linked", LinkToFolder, AsFolder},
        {"x.JPG", File, AsMedia},
        {"y.mp4", File, AsMedia},
        {"z.Mp4", File, AsMedia},
        {"w.jpeg", File, AsMedia},
        {".hidden.png", File, AsMedia},
        {"noext", File, Left},
        {"doc.txt", File, Left},
        {"song.mp3", File, Left},
        {"archive.", File, Left},
    };
    const std::string folder = root + "DCIM/";
    fs::create_directories(folder);
    // The link's target lies outside the listed folder, so it adds no entry of its own.
    fs::create_directories(world.folder() + "/elsewhere");
    for (const Entry& e : entries) {
        if (e.kind == Folder) fs::create_directory(folder + e.name);
        else if (e.kind == File) WriteBytes(folder + e.name, "x");
        else fs::create_directory_symlink(world.folder() + "/elsewhere", folder + e.name);
    }

    std::vector<SystemAlbumBase::FolderEntry> read;
    ASSERT_TRUE(SystemAlbumBase::ReadFolderEntries(folder, read));
    // ReadFolderEntries returns all 14 entries with their kind. Dropping the four that are neither
    // folder nor media is left to MakeListing, which keeps 10.
    ASSERT_EQ(read.size(), std::size(entries)) << "every entry, none hidden";
    // Expected: the file system's order, folders first, then the kept files.
    Strings folders, files;
    // The file system's order is not fixed, so the expected listing is built from what was read,
    // not from the table. The check counts on both reads of the unchanged folder giving the same
    // order.
    for (const auto& r : read) {
        auto it = std::find_if(std::begin(entries), std::end(entries), [&](const Entry& e) { return e.name == r.name; });
        ASSERT_NE(it, std::end(entries)) << r.name;
        EXPECT_EQ(r.isFolder, it->want == AsFolder) << r.name;
        if (it->want == AsFolder) folders.push_back(r.name);
        else if (it->want == AsMedia) files.push_back(r.name);
    }
    Strings want = folders;
    want.insert(want.end(), files.begin(), files.end());

    SystemAlbumBase::InsertCount = 7;  // stale from another folder
    ASSERT_TRUE(SystemAlbumBase::MakeListing(folder));
    ASSERT_TRUE(SystemAlbumBase::PAImageNames);
    EXPECT_EQ(*SystemAlbumBase::PAImageNames, want);
    // The number of folders, 5 here, is also the index of the first file. The orders use it to
    // step over the folders.
    EXPECT_EQ(SystemAlbumBase::InsertCount, static_cast<int>(folders.size()));
    ASSERT_EQ(SystemAlbumBase::ThumbnailT2Ds.size(), want.size());
    for (const auto& t : SystemAlbumBase::ThumbnailT2Ds) EXPECT_FALSE(t);
}

TEST_F(LibraryTest, FolderThatCannotBeListedLeavesNoListing) {
    // A missing folder, a file in place of a folder and an empty path must each return false.
    // After the first one there is no listing at all, not an empty one.
    EXPECT_FALSE(SystemAlbumBase::MakeListing(root + "gone/"));
    EXPECT_FALSE(SystemAlbumBase::PAImageNames);
    EXPECT_FALSE(SystemAlbumBase::MakeListing(Media("file.jpg")));
    EXPECT_FALSE(SystemAlbumBase::MakeListing(""));
}

// ---- Next/previous ----

class OrderTest : public LibraryTest {
protected:
    qm::NextPathScr* keeper = nullptr;
    AnswerSink* panel = nullptr;   // a flat or stereo panel
    AnswerSink* psPanel = nullptr; // the segmentation panel (carries EventPanelPS)

    void SetUp() override {
        LibraryTest::SetUp();
        world.Build([&] {
            eng::Object* p = eng::Object::CreateUI("EventPanel");
            panel = p->AddComponent<AnswerSink>();
            keeper = eng::Object::CreateUI("Keeper", p)->AddComponent<qm::NextPathScr>();
            eng::Object* ps = eng::Object::CreateUI("EventPanelPS");
            ps->AddComponent<qm::EventPanelPS>();
            psPanel = ps->AddComponent<AnswerSink>();
        });
        world.Step();
        // Something must count as shown in the current slot, or nextPath answers "" at once
        // without taking a step.
        qm::EventPanelBase::TempPath[0] = "/shown.mp4";
    }

    // Steps until the panel's first answer; returns the frames it took (-1: none within 20).
    int FramesToAnswer(AnswerSink* sink) {
        // The check comes before the step, so an answer given within the call itself counts as 0
        // frames. Clear `answers` before asking again, or an old answer gives 0 as well.
        for (int f = 0; f <= 20; ++f) {
            if (!sink->answers.empty()) return f;
            world.Step();
        }
        return -1;
    }

    // A held listing of `folder`: two sub-folders, then three files that exist.
    std::string HeldListing() {
        const std::string folder = root + "Movies/";
        for (const char* f : {"f1.jpg", "f2.mp4", "f3.jpg"}) Media(std::string("Movies/") + f);
        // d1 and d2 are only names in the held list, not folders on the disk; the orders must
        // never answer with them. InsertCount 2 makes f1.jpg, at index 2, the first file.
        SystemAlbumBase::PAImageNames = Strings{"d1", "d2", "f1.jpg", "f2.mp4", "f3.jpg"};
        SystemAlbumBase::InsertCount = 2;
        SystemAlbumBase::ThumbnailT2Ds.assign(5, {});
        // Equal paths mark the listing as current, so the keeper uses it and does not read the
        // folder again.
        CanvasWorld::NewFolderPath = CanvasWorld::OldFolderPath = folder;
        return folder;
    }
};

TEST_F(OrderTest, FolderOrderStepsAndWrapsInTwoFrames) {
    struct Case {
        int from;
        std::string picked;  // SystemAlbum::TempName
        int dir;
        std::string answer;  // name in the folder, "" = none
        int to;
    };
    // The expected indexes follow one rule: add dir, take InsertCount when past the end, and take
    // the last index when below InsertCount. From 4, +1 gives 5 and so 2. From 2, -1 gives 1 and
    // so 4. A pick replaces `from` by its own index: f2.mp4 is 3, so +1 gives 4. An unknown pick
    // gives -1, so +1 lands on 0, a folder, and goes to 4.
    const Case cases[] = {
        {-2, "", +1, "f3.jpg", 4},  // from the start both ways give the last entry
        {-2, "", -1, "f3.jpg", 4},
        {2, "", +1, "f2.mp4", 3},
        {4, "", +1, "f1.jpg", 2},   // after the last file: the first one after the folders
        {2, "", -1, "f3.jpg", 4},   // before the first file: the last entry
        {0, "f2.mp4", +1, "f3.jpg", 4},  // a gallery pick counts once, from its place
        {4, "f2.mp4", -1, "f1.jpg", 2},
        {3, "elsewhere.jpg", +1, "f3.jpg", 4},  // not in the listing: from -1
    };
    const std::string folder = HeldListing();
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " picked '" + c.picked + "' dir " + std::to_string(c.dir));
        panel->answers.clear();
        SystemAlbumBase::playInx = c.from;
        qm::SystemAlbum::TempName = c.picked;
        keeper->nextPath(c.dir, panel->gameObject());
        EXPECT_EQ(FramesToAnswer(panel), 2);
        EXPECT_EQ(panel->answers, Strings{folder + c.answer});
        EXPECT_EQ(SystemAlbumBase::playInx, c.to);
        // The pick is used up by the step, so the next one goes on from playInx.
        EXPECT_EQ(qm::SystemAlbum::TempName, "");
    }
}

TEST_F(OrderTest, FolderOrderAnswersNothingWhenThereIsNoNextFile) {
    const std::string folder = HeldListing();
    // The name stays in the held listing while its file is gone. The step still moves from 3 to 4,
    // and the missing file turns the answer into "".
    fs::remove(folder + "f3.jpg");
    SystemAlbumBase::playInx = 3;
    keeper->nextPath(+1, panel->gameObject());
    EXPECT_EQ(FramesToAnswer(panel), 2);
    EXPECT_EQ(panel->answers, Strings{""});
    EXPECT_EQ(SystemAlbumBase::playInx, 4) << "the index stays where it moved";

    struct Case {
        const char* what;
        Strings names;
        int insertCount;
    };
    // The single entry gives no answer even though f1.jpg exists on the disk: with one entry there
    // is nothing else to go to. Two entries that are both folders give none either.
    const Case cases[] = {
        {"one entry", {"f1.jpg"}, 0},
        {"only folders", {"d1", "d2"}, 2},
        {"empty folder", {}, 0},
    };
    for (const Case& c : cases) {
        for (int dir : {+1, -1}) {
            SCOPED_TRACE(std::string(c.what) + " dir " + std::to_string(dir));
            panel->answers.clear();
            SystemAlbumBase::PAImageNames = c.names;
            SystemAlbumBase::InsertCount = c.insertCount;
            SystemAlbumBase::playInx = -2;
            keeper->nextPath(dir, panel->gameObject());
            EXPECT_EQ(FramesToAnswer(panel), 2);
            EXPECT_EQ(panel->answers, Strings{""});
        }
    }
}

TEST_F(OrderTest, FolderOrderWithNothingShownAnswersInTheCall) {
    const std::string folder = HeldListing();
    qm::EventPanelBase::TempPath[0] = "";
    qm::EventPanelBase::TempPath[1] = "/a.mp4";
    keeper->nextPath(+1, panel->gameObject());
    // No step has run since the call, so the answer came from within it and the index was left at
    // -2.
    EXPECT_EQ(panel->answers, Strings{""});
    EXPECT_EQ(SystemAlbumBase::playInx, -2);

    // The current slot decides.
    panel->answers.clear();
    // Slot 1 holds a path, so the same request now takes the ordinary two frames.
    qm::EventPanelBase::currScreen = 1;
    keeper->nextPath(+1, panel->gameObject());
    EXPECT_EQ(FramesToAnswer(panel), 2);
    EXPECT_EQ(panel->answers, Strings{folder + "f3.jpg"});
}

// Each half fills one class's slot and empties the other's. Reading the wrong slots would
// therefore fail both: an answer too late in the first half, and an early "" in the second.
TEST_F(OrderTest, SegmentationPanelIsJudgedByItsOwnSlots) {
    const std::string folder = HeldListing();
    qm::EventPanelBase::TempPath[0] = "/shown.mp4";
    qm::EventPanelPS::TempPath[0] = "";
    keeper->nextPath(+1, psPanel->gameObject());
    EXPECT_EQ(psPanel->answers, Strings{""});

    psPanel->answers.clear();
    qm::EventPanelBase::TempPath[0] = "";
    qm::EventPanelPS::TempPath[0] = folder + "f1.jpg";
    keeper->nextPath(+1, psPanel->gameObject());
    EXPECT_EQ(FramesToAnswer(psPanel), 2);
    EXPECT_EQ(psPanel->answers, Strings{folder + "f3.jpg"});
}

TEST_F(OrderTest, FolderOrderListsANewFolderInSevenFrames) {
    // Leaves a current listing of another folder, so only the changed NewFolderPath can cause the
    // new one.
    HeldListing();
    const std::string folder = root + "Pictures/";
    Media("Pictures/p1.jpg");
    Media("Pictures/p2.png");
    Media("Pictures/notes.txt");
    fs::create_directory(folder + "sub");
    SystemAlbumBase::ContentPosYRecord = 300;
    SystemAlbumBase::ContentPosYRecord_PS = 200;
    CanvasWorld::NewFolderPath = folder;

    keeper->nextPath(+1, panel->gameObject());
    EXPECT_EQ(FramesToAnswer(panel), 7);
    ASSERT_TRUE(SystemAlbumBase::PAImageNames);
    const Strings& names = *SystemAlbumBase::PAImageNames;
    // The sub-folder and the two pictures; notes.txt is left out.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "sub");
    EXPECT_EQ(SystemAlbumBase::InsertCount, 1);
    EXPECT_EQ(SystemAlbumBase::ThumbnailT2Ds.size(), 3u);
    EXPECT_EQ(CanvasWorld::OldFolderPath, folder);
    // The recorded scroll position belonged to the old folder, so it is reset, while the _PS one
    // keeps its value.
    EXPECT_EQ(SystemAlbumBase::ContentPosYRecord, 0);
    EXPECT_EQ(SystemAlbumBase::ContentPosYRecord_PS, 200);
    // The order of the two pictures depends on the file system, so the expected name is taken from
    // the listing. From the start index the step goes to the last entry.
    EXPECT_EQ(panel->answers, Strings{folder + names.back()});

    // Listed once: the next step takes two frames.
    panel->answers.clear();
    keeper->nextPath(+1, panel->gameObject());
    EXPECT_EQ(FramesToAnswer(panel), 2);
}

// A failed listing must not be remembered as done. The second request takes seven frames again,
// which shows that the folder was read anew, and now there are files to answer with.
TEST_F(OrderTest, FolderThatCannotBeListedAnswersNothingAndIsAskedAgain) {
    CanvasWorld::NewFolderPath = root + "gone/";
    keeper->nextPath(+1, panel->gameObject());
    EXPECT_EQ(FramesToAnswer(panel), 7);
    EXPECT_EQ(panel->answers, Strings{""});
    EXPECT_FALSE(SystemAlbumBase::PAImageNames);

    Media("gone/a.jpg");
    Media("gone/b.jpg");
    panel->answers.clear();
    keeper->nextPath(+1, panel->gameObject());
    EXPECT_EQ(FramesToAnswer(panel), 7);
    ASSERT_EQ(panel->answers.size(), 1u);
    // Either picture may be last in the file system's order, so only a non-empty answer is
    // required.
    EXPECT_NE(panel->answers[0], "");
}

TEST_F(OrderTest, FavouritesOrderStepsAndWrapsInTwoFrames) {
    struct Case {
        int from;
        int dir;
        int to;
    };
    // All entries are files, so the index simply wraps: 2 + 1 gives 0 and 0 - 1 gives 2. From -2
    // both directions end at 2, the last entry, which is the oldest because new favourites go in
    // front.
    const Case cases[] = {
        {-2, +1, 2},  // from the start both ways give the oldest
        {-2, -1, 2},
        {0, +1, 1},
        {2, +1, 0},
        {0, -1, 2},
    };
    const Strings favs = {Media("a.jpg"), Media("b.mp4"), Media("c.jpg")};
    // Set directly, so the list counts as loaded and the answer takes two frames, without the
    // extra one for reading the file.
    SystemAlbumBase::PAImagePathNames_Coll = favs;
    CollectPanel::ThumbnailT2Ds_Coll.assign(3, {});
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " dir " + std::to_string(c.dir));
        panel->answers.clear();
        CollectPanel::playInx_Coll = c.from;
        keeper->nextPath_Coll(c.dir, panel->gameObject());
        EXPECT_EQ(FramesToAnswer(panel), 2);
        EXPECT_EQ(panel->answers, Strings{favs[static_cast<std::size_t>(c.to)]});
        EXPECT_EQ(CollectPanel::playInx_Coll, c.to);
    }

    fs::remove(favs[2]);
    panel->answers.clear();
    CollectPanel::playInx_Coll = 1;
    keeper->nextPath_Coll(+1, panel->gameObject());
    EXPECT_EQ(FramesToAnswer(panel), 2);
    EXPECT_EQ(panel->answers, Strings{""});
    // The index moves to the missing favourite although the answer is "", so the next step goes on
    // from there.
    EXPECT_EQ(CollectPanel::playInx_Coll, 2);
}

TEST_F(OrderTest, FavouritesOrderLoadsTheFileFirst) {
    const std::string a = Media("a.jpg"), b = Media("b.mp4");
    WriteBytes(FavFile(), a + "|" + b + "|");
    // Set by hand here; getTxtPathsCont normally does it. Without a known path the keeper does not
    // load the file, as the next test's third case shows.
    SystemAlbumBase::txtPathsContFile = FavFile();
    keeper->nextPath_Coll(+1, panel->gameObject());
    // One frame more than with a list already loaded, for reading the file.
    EXPECT_EQ(FramesToAnswer(panel), 3);
    EXPECT_EQ(panel->answers, Strings{b});
    EXPECT_EQ(Favourites(), (Strings{a, b}));
    EXPECT_EQ(CollectPanel::ThumbnailT2Ds_Coll.size(), 2u);
}

TEST_F(OrderTest, FavouritesOrderWithoutTwoFavouritesAnswersNothing) {
    struct Case {
        const char* what;
        bool fileKnown;
        std::string bytes;  // "-" = no file
    };
    const std::string a = Media("a.jpg"), b = Media("b.jpg");
    const Case cases[] = {
        {"no file", true, "-"},
        {"empty file", true, ""},
        {"file not asked for yet", false, a + "|" + b + "|"},
        {"one favourite", true, a + "|"},
    };
    for (const Case& c : cases) {
        for (int dir : {+1, -1}) {
            SCOPED_TRACE(std::string(c.what) + " dir " + std::to_string(dir));
            // List, text, file name and file are all reset for each case and direction, because a
            // list loaded by one round would answer for the next. The old file is removed first,
            // so that "-" really means no file.
            qm::SystemAlbumBase::PAImagePathNames_Coll.reset();
            SystemAlbumBase::txtPathsCont.clear();
            SystemAlbumBase::txtPathsContFile.reset();
            if (c.fileKnown) SystemAlbumBase::txtPathsContFile = FavFile();
            fs::remove(FavFile());
            if (c.bytes != "-") WriteBytes(FavFile(), c.bytes);
            panel->answers.clear();
            keeper->nextPath_Coll(dir, panel->gameObject());
            // The number of frames is left open, since the cases may take different ways. A
            // missing answer gives -1 and fails here too.
            EXPECT_GE(FramesToAnswer(panel), 2);
            EXPECT_EQ(panel->answers, Strings{""});
        }
    }
}

TEST_F(OrderTest, AnswerToAPanelGoneMeanwhileIsDropped) {
    HeldListing();
    AnswerSink* other = nullptr;
    world.Build([&] { other = eng::Object::CreateUI("Other")->AddComponent<AnswerSink>(); });
    eng::Ref<AnswerSink> otherRef(other);
    // Both orders are under way for `other` when it is destroyed, before either could answer.
    keeper->nextPath(+1, other->gameObject());
    keeper->nextPath_Coll(+1, other->gameObject());
    eng::Destroy(other->gameObject());
    // One more than the seven frames of the longest order, so a late answer would have shown by
    // now.
    world.Step(8);
    EXPECT_FALSE(otherRef);
    // The answer must be dropped, not passed on to the panel the keeper sits under.
    EXPECT_TRUE(panel->answers.empty());
    EXPECT_EQ(SystemAlbumBase::playInx, 4) << "the step itself still happened";
}

// ---- Pruning ----

TEST_F(LibraryTest, ProbeCallsAFileGoneOnlyWhenThatIsCertain) {
    using State = FavouritesFile::FileState;
    fs::create_directories(root + "folder");
    struct Case {
        std::string path;
        State want;
    };
    // Gone needs a folder that can be read and does not hold the file. "missing/a.mp4" has no
    // readable folder, and "file.jpg/a.mp4" has a file where its folder should be, so both stay
    // Unknown, which keeps a favourite whose storage is away. A relative or empty path counts as
    // Gone.
    const Case cases[] = {
        {Media("here.mp4"), State::Exists},
        {root + "deleted.mp4", State::Gone},        // its folder reads fine
        {root + "missing/a.mp4", State::Unknown},   // the folder itself is not there (storage away?)
        {Media("file.jpg") + "/a.mp4", State::Unknown},
        {root + "folder", State::Unknown},          // a folder is not the file, but not gone either
        {"relative.mp4", State::Gone},
        {"", State::Gone},
    };
    for (const Case& c : cases) EXPECT_EQ(FavouritesFile::Probe(c.path), c.want) << c.path;
}

TEST_F(LibraryTest, PruningDropsOnlyFavouritesCertainlyGone) {
    const std::string here = Media("here.mp4"), alsoHere = Media("sub/also.jpg");
    const std::string deleted = root + "deleted.mp4", away = root + "unmounted/x.mp4";
    // The doubled "|" adds an empty entry, which must be out of the list and the file by the end
    // as well.
    WriteBytes(FavFile(), here + "|" + deleted + "|" + away + "||" + alsoHere + "|");
    CollectPanel::getTxtPathsCont();
    ASSERT_TRUE(CollectPanel::LoadFavourites());
    // As the panel's load does: look at the same index again after a removal.
    for (std::size_t i = 0; i < Favourites().size();)
        if (!CollectPanel::PruneFavouriteAt(i)) ++i;
    // The away file survives because its folder is missing, which leaves its state unknown. When
    // `deleted` goes, `away` moves up to the same index; a loop that always moved on would skip
    // it.
    EXPECT_EQ(Favourites(), (Strings{here, away, alsoHere}));
    EXPECT_EQ(CollectPanel::ThumbnailT2Ds_Coll.size(), 3u);
    EXPECT_EQ(ReadBytes(FavFile()), here + "|" + away + "|" + alsoHere + "|");
    // Three favourites are left at 0 to 2, so 3 is past the end, and the call refuses it and
    // returns false.
    EXPECT_FALSE(CollectPanel::RemoveFavouriteAt(3));
}

}  // namespace
