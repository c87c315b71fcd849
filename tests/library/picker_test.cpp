// The gallery picker sheet: the read-permission check and its two prompts, the three picks with the
// answer a frame or more later, the folder record, the import variant, and the close that sends the
// cover count's "OnSysUIShow" false exactly once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "media/library/SelectingAlbumType.h"
#include "media/library/SystemAlbum.h"
#include "platform/device/Gallery.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/CanvasScene.h"
#include "shell/PromptMsgButton.h"
#include "shell/StartScene.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"

namespace {

using eng::GalleryAnswer;
using eng::Object;
using qm::SelectingAlbumType;
using Perm = eng::GalleryPermission;
using Type = eng::GalleryMediaType;

// Records what a receiver of the picker gets.
class Probe : public eng::Component {
    QM_COMPONENT(Probe, eng::Component)
public:
    // Probe is local to this test, so the picker cannot name its type and reaches these handlers
    // through the strings bound here. Each string must match the name the picker sends, or the
    // call never arrives in got or hides.
    static void Bind(eng::ClassBinder<Probe>& b) {
        b.Method("LoadMovie", &Probe::LoadMovie)
            .Method("GetTexture2D", &Probe::GetTexture2D)
            .Method("receiveImport", &Probe::receiveImport)
            .Method("OnSysUIShow", &Probe::OnSysUIShow);
    }
    // One entry per call, in arrival order: the handler's name, a space, then the path. Comparing
    // the whole vector therefore checks which handler ran, with what, and how often.
    std::vector<std::string> got;
    int hides = 0;
    void LoadMovie(std::string p) { got.push_back("LoadMovie " + p); }
    void GetTexture2D(std::string p) { got.push_back("GetTexture2D " + p); }
    // Joins the whole list into one entry, so {"a", "b"} becomes "receiveImport a b" and two
    // separate calls would show up as two entries. An empty list would still leave a bare
    // "receiveImport".
    void receiveImport(std::vector<std::string> ps) {
        std::string s = "receiveImport";
        for (auto& p : ps) s += " " + p;
        got.push_back(s);
    }
    // Counts only the false calls. A true leaves no trace here, so no test can conclude anything
    // about it from hides.
    void OnSysUIShow(bool show) {
        if (!show) ++hides;
    }
};

// Matches the name of the object that carries the button and returns the first hit under root.
// Null means no such button, which the import test relies on to prove that the single-pick buttons
// are absent.
eng::Button* ButtonNamed(Object* root, const std::string& name) {
    for (eng::Button* b : root->GetComponentsInChildren<eng::Button>())
        if (b->gameObject()->name() == name) return b;
    return nullptr;
}

class PickerTest : public qmtest::WorldTest {
protected:
    Object* hubObj = nullptr;
    qm::CanvasScene* hub = nullptr;
    Probe* panel = nullptr;  // the playback panel at the hub's child 0
    // Refs rather than raw pointers, because the sheet is destroyed in the middle of most tests.
    // They turn false once it is gone, and the tests check exactly that.
    eng::Ref<Object> sheetObj;
    eng::Ref<SelectingAlbumType> sheet;

    void SetUp() override {
        // The expected prompt texts below are Chinese, so the language is chosen before anything
        // is built.
        qm::StartScene::isSelectLanCN = true;
        world.Build([&] {
            hubObj = Object::CreateUI("CanvasScene");
            hubObj->AddComponent<eng::Canvas>();
            hub = hubObj->AddComponent<qm::CanvasScene>();
            // Created before anything else is parented to the hub, which is what gives it child 0.
            // Sheets and extra receivers are added later and must not take that place.
            panel = Object::CreateUI("EventPanel", hubObj)->AddComponent<Probe>();
            Object* w = Object::Create("CanvasWorld");
            for (int i = 0; i < 3; ++i) hub->MenuWorldParentTs[i] = Object::Create("Anchor", w)->transform();
        });
        // Full permission is the default, so a plain Open() raises no prompt. Tests that need
        // another state call Grant again before opening.
        Grant(Perm::Granted, Perm::Granted);
        world.Step();
    }

    eng::GalleryService& gallery() { return world.engine().Service<eng::GalleryService>(); }
    // Video comes first, image second. Both have the same type, so swapped arguments would compile
    // without a warning.
    void Grant(Perm video, Perm image) {
        gallery().SetPermission(Type::Video, video);
        gallery().SetPermission(Type::Image, image);
    }
    // As an opener does: instantiate under the hub, push, OnInit.
    SelectingAlbumType* Open(const char* path = "Prefabs/SelectingAlbumType", Object* receiver = nullptr) {
        Object* o = eng::Resources::Instantiate(eng::Resources::Load(path), hubObj->transform());
        sheetObj = o;
        sheet = o->GetComponent<SelectingAlbumType>();
        // The push comes before OnInit, so the sheet is already the top of the hub's stack when
        // its permission check may raise a prompt over it.
        hub->ObjsManage(true, o);
        // Without a receiver the panel plays both roles: it gets the picked path and the
        // OnSysUIShow call. Passing another object separates the two, as the import tests do.
        sheet->OnInit(receiver ? receiver : panel->gameObject(), hub);
        return sheet.live();
    }
    void Press(const std::string& button) {
        eng::Button* b = ButtonNamed(sheetObj.get(), button);
        // A fatal assertion returns only from Press, not from the calling test. A missing button
        // is reported here and the test then runs on without the press.
        ASSERT_NE(b, nullptr) << button;
        b->Press();
    }
    // Until every system screen has answered, then past the sheet's delayed destroy.
    void Settle() {
        // The cap of 200 frames ends the loop even if the gallery stays busy, and leaves ample
        // room for the longest delay set here, 20 frames. The 0.1 run afterwards is twice the
        // sheet's 0.05 s destroy delay.
        for (int i = 0; i < 200 && gallery().busy(); ++i) world.Step();
        world.Run(0.1);
    }
    bool Loading() const { return static_cast<bool>(hub->LoadingVoideoClone); }
    // Looks at the top entry only, so a sheet buried under another one would count as not on the
    // stack. The empty test comes first because back() on an empty vector is undefined.
    bool OnStack() const { return !hub->tmpObjs.empty() && hub->tmpObjs.back() == sheetObj; }
    // Reads the slot used by the ask and refusal prompts. The wrong-type message sits in a
    // different slot, ShowingMsgClone, so the two are checked separately. Null when no such prompt
    // is live.
    qm::PromptMsgButton* Prompt2() const {
        Object* o = hub->ShowingMsgClone2.live();
        return o ? o->GetComponent<qm::PromptMsgButton>() : nullptr;
    }
    // The order is message, buttonText, buttonText2. kAskTexts and kDeniedTexts must keep it,
    // since vectors compare position by position.
    static std::vector<std::string> Texts(qm::PromptMsgButton* p) {
        return {p->showMsgText->text, p->buttonText->text, p->buttonText2->text};
    }
    // The search starts at the prompt because the sheet has a button called "CloseButton" as well.
    eng::Button* CancelOf(qm::PromptMsgButton* p) { return ButtonNamed(p->gameObject(), "CloseButton"); }
};

// The message comes from the class but the button labels are spelled out, so changing a label in
// the class alone makes these tests fail.
const std::vector<std::string> kAskTexts{SelectingAlbumType::kAskText, "取消", "申请"};
const std::vector<std::string> kDeniedTexts{SelectingAlbumType::kDeniedText, "关闭", "去开启"};

// ---- Permission check ----

struct PermCase {
    Perm video, image;
    // Points at one of the two namespace-scope vectors above, which outlive every parameterised
    // case.
    const std::vector<std::string>* prompt;  // null: no prompt
};

class PermissionMatrixTest : public PickerTest, public ::testing::WithParamInterface<PermCase> {};

TEST_P(PermissionMatrixTest, OpeningShowsTheRightPromptAndKeepsTheSheet) {
    const PermCase& c = GetParam();
    // Must precede Open(), because the permission check runs while the sheet is being opened.
    Grant(c.video, c.image);
    Open();
    if (!c.prompt) {
        EXPECT_FALSE(hub->ShowingMsgClone2);
    } else {
        ASSERT_NE(Prompt2(), nullptr);
        EXPECT_EQ(Texts(Prompt2()), *c.prompt);
    }
    EXPECT_FALSE(hub->ShowingMsgClone);
    EXPECT_TRUE(OnStack());
    EXPECT_TRUE(sheetObj);
    // Opening only checks permission; it must not start a gallery screen by itself.
    EXPECT_TRUE(gallery().picks().empty());
}

// The rows fix the precedence. Two grants give no prompt. ShouldAsk on either side gives the ask
// prompt, even beside a refusal as in {ShouldAsk, Denied}. Denied with no ShouldAsk gives the
// refusal prompt.
INSTANTIATE_TEST_SUITE_P(Picker, PermissionMatrixTest,
                         ::testing::Values(PermCase{Perm::Granted, Perm::Granted, nullptr},
                                           PermCase{Perm::Granted, Perm::ShouldAsk, &kAskTexts},
                                           PermCase{Perm::ShouldAsk, Perm::Granted, &kAskTexts},
                                           PermCase{Perm::ShouldAsk, Perm::Denied, &kAskTexts},
                                           PermCase{Perm::Denied, Perm::Granted, &kDeniedTexts},
                                           PermCase{Perm::Granted, Perm::Denied, &kDeniedTexts},
                                           PermCase{Perm::Denied, Perm::Denied, &kDeniedTexts}));

TEST_F(PickerTest, RequestOnTheAskPromptAsksForVideoThenImageAndKeepsTheSheet) {
    Grant(Perm::ShouldAsk, Perm::ShouldAsk);
    // The two answers differ on purpose, so that the order of the requests shows. If images were
    // asked for first, the two permission checks below would come out swapped.
    gallery().QueuePermissionAnswer(Perm::Granted);
    gallery().QueuePermissionAnswer(Perm::Denied);
    Open();
    Prompt2()->FuncButton->Press();
    Settle();
    EXPECT_EQ(gallery().CheckPermission(Type::Video), Perm::Granted);  // the first answer went to videos
    EXPECT_EQ(gallery().CheckPermission(Type::Image), Perm::Denied);
    EXPECT_TRUE(sheetObj);
    EXPECT_TRUE(OnStack());
    EXPECT_FALSE(hub->ShowingMsgClone2) << "no refusal prompt after a request";
    EXPECT_EQ(panel->hides, 0);
}

TEST_F(PickerTest, CancelOnTheAskPromptClosesTheSheetUnderTheRefusalPrompt) {
    Grant(Perm::Granted, Perm::ShouldAsk);
    Open();
    CancelOf(Prompt2())->Press();
    world.Step();
    // The sheet leaves the stack at once, while its object lives on until the delayed destroy that
    // Settle() waits for.
    EXPECT_FALSE(OnStack());
    ASSERT_NE(Prompt2(), nullptr);
    // The refusal prompt has taken over the slot that held the ask prompt, so the texts are what
    // tells the two apart.
    EXPECT_EQ(Texts(Prompt2()), kDeniedTexts);
    Settle();
    EXPECT_FALSE(sheetObj);
    EXPECT_EQ(panel->hides, 1);
    EXPECT_EQ(gallery().queuedPermissionAnswers(), 0u);
    EXPECT_EQ(gallery().CheckPermission(Type::Image), Perm::ShouldAsk) << "nothing was requested";
}

TEST_F(PickerTest, RefusalPromptOpensTheSettingsPageAfterTheSheetIsGone) {
    Grant(Perm::Denied, Perm::Denied);
    Open();
    // Taken before the sheet closes, so that the later check on the Ref proves the prompt's button
    // outlives the sheet.
    eng::Ref<eng::Button> action = Prompt2()->FuncButton;
    sheet->OnClose();
    Settle();
    ASSERT_FALSE(sheetObj);
    ASSERT_TRUE(action);
    action->Press();
    EXPECT_EQ(gallery().settingsOpened(), 1);
    world.Step();
    EXPECT_FALSE(hub->ShowingMsgClone2) << "the action also closes the dialog";
}

// ---- Picks ----

struct PickCase {
    // Also used as the suffix of the generated test name, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    const char* button;       // on the normal sheet; "" = PickImageOrVideo by handler
    GalleryAnswer answer;
    // Written in Probe's format, handler name, space and path, because it is compared directly
    // with an entry of got.
    const char* sent;         // "" = nothing
    const char* folder;       // expected album folder, "" = none recorded
    const char* file;
    // True in the rows for the image and mixed picks, even when they are cancelled, and false for
    // the video pick, which logs no result.
    bool logsPermission;      // "Permission result: Granted"
    bool wrongTypePrompt;
};

class PickTableTest : public PickerTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTableTest, AnswerFolderRecordAndClose) {
    const PickCase& c = GetParam();
    // A marker whose value is never read: an accepted pick deletes the key, while a cancelled or
    // rejected one must leave it in place.
    eng::Prefs::SetInt("_isNextPlayRecords", 1);
    Open();
    gallery().QueueAnswer(c.answer);
    if (*c.button)
        Press(c.button);
    else
        sheet->PickImageOrVideo();
    EXPECT_TRUE(Loading());
    EXPECT_TRUE(panel->got.empty()) << "the answer never comes inside the pick call";
    world.Step();
    EXPECT_TRUE(panel->got.empty()) << "nor in the next frame, while the gallery is up";
    Settle();

    // Stays empty when nothing should be sent, so the same comparison also catches an unwanted or
    // repeated call.
    std::vector<std::string> want;
    if (*c.sent) want.push_back(c.sent);
    EXPECT_EQ(panel->got, want);
    if (*c.folder) {
        // The fallback "absent" keeps a missing key from being mistaken for a stored empty string.
        EXPECT_EQ(eng::Prefs::GetString("_pathFolder", "absent"), c.folder);
        EXPECT_EQ(qm::CanvasWorld::NewFolderPath, c.folder);
        EXPECT_EQ(qm::SystemAlbum::TempName, c.file);
        EXPECT_FALSE(eng::Prefs::HasKey("_isNextPlayRecords"));
        EXPECT_TRUE(Loading()) << "the receiver's own load takes the overlay down";
    } else {
        EXPECT_FALSE(eng::Prefs::HasKey("_pathFolder"));
        EXPECT_EQ(qm::CanvasWorld::NewFolderPath, "");
        EXPECT_EQ(qm::SystemAlbum::TempName, "");
        EXPECT_TRUE(eng::Prefs::HasKey("_isNextPlayRecords"));
        EXPECT_FALSE(Loading());
    }
    EXPECT_EQ(world.log().Count("Permission result: Granted"), c.logsPermission ? 1 : 0);
    Object* one = hub->ShowingMsgClone.live();
    // Only the mixed pick that gets an .mp3 shows this message. A picture chosen through the video
    // button, or the reverse, is dropped without one.
    EXPECT_EQ(one != nullptr, c.wrongTypePrompt);
    if (one) {
        EXPECT_EQ(one->GetComponent<qm::PromptMsgButton>()->showMsgText->text, "打开失败！请换个不同的试试");
    }
    EXPECT_FALSE(sheetObj) << "every answered pick closes the sheet";
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_EQ(panel->hides, 1);
}

const char* kVideo = "/storage/emulated/0/DCIM/Camera/a.mp4";
// The folder has the same name as the file, so the path must be cut at its last slash:
// "/storage/1.jpg/" and "1.jpg". Cutting at the first "1.jpg" would give "/storage/" instead.
const char* kPicture = "/storage/1.jpg/1.jpg";

INSTANTIATE_TEST_SUITE_P(
    Picker, PickTableTest,
    ::testing::Values(
        PickCase{"Video", "VideoButton", GalleryAnswer::Path(kVideo),
                 "LoadMovie /storage/emulated/0/DCIM/Camera/a.mp4", "/storage/emulated/0/DCIM/Camera/", "a.mp4",
                 false, false},
        PickCase{"Picture", "ImageButton", GalleryAnswer::Path(kPicture), "GetTexture2D /storage/1.jpg/1.jpg",
                 "/storage/1.jpg/", "1.jpg", true, false},
        PickCase{"MixedVideo", "", GalleryAnswer::Path(kVideo), "LoadMovie /storage/emulated/0/DCIM/Camera/a.mp4",
                 "/storage/emulated/0/DCIM/Camera/", "a.mp4", true, false},
        PickCase{"MixedPicture", "", GalleryAnswer::Path(kPicture), "GetTexture2D /storage/1.jpg/1.jpg",
                 "/storage/1.jpg/", "1.jpg", true, false},
        PickCase{"VideoButtonGetsAPicture", "VideoButton", GalleryAnswer::Path(kPicture), "", "", "", false, false},
        PickCase{"ImageButtonGetsAVideo", "ImageButton", GalleryAnswer::Path(kVideo), "", "", "", true, false},
        PickCase{"MixedGetsAnotherType", "", GalleryAnswer::Path("/storage/emulated/0/Music/a.mp3"), "", "", "",
                 true, true},
        PickCase{"VideoCancelled", "VideoButton", GalleryAnswer::Cancel(), "", "", "", false, false},
        PickCase{"PictureCancelled", "ImageButton", GalleryAnswer::Cancel(), "", "", "", true, false},
        PickCase{"MixedCancelled", "", GalleryAnswer::Cancel(), "", "", "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickerTest, PickRefusedAtOnceHidesTheOverlayAndLeavesTheSheetUnderTheRefusalPrompt) {
    struct Case {
        const char* handler;
        // The one permission taken away. For the mixed pick, losing video alone is enough to be
        // refused.
        Type deniedType;
        bool logs;
    } cases[] = {{"PickVideo", Type::Video, false}, {"PickImage", Type::Image, true}, {"PickImageOrVideo", Type::Video, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // Log counts would otherwise add up over the loop: PickImage logs one denial, so
        // PickImageOrVideo would then see two.
        world.log().Clear();
        // Undoes the previous case's refusal; otherwise Open() itself would raise the refusal
        // prompt and hide what the pick does.
        Grant(Perm::Granted, Perm::Granted);
        Open();
        // Revoked only after opening, so the sheet's opening check passes and the refusal has to
        // come from the pick's own check.
        gallery().SetPermission(c.deniedType, Perm::Denied);
        sheet->CallHandler(c.handler);
        EXPECT_FALSE(Loading());
        ASSERT_NE(Prompt2(), nullptr);
        EXPECT_EQ(Texts(Prompt2()), kDeniedTexts);
        EXPECT_EQ(world.log().Count("Permission result: Denied"), c.logs ? 1 : 0);
        Settle();
        EXPECT_TRUE(sheetObj);
        EXPECT_TRUE(OnStack());
        EXPECT_TRUE(panel->got.empty());
        // Both are closed so that the next case starts with an empty prompt slot and stack. A
        // leftover prompt would satisfy its Prompt2() check without any refusal.
        Prompt2()->OnClose();
        sheet->OnClose();
        Settle();
    }
}

TEST_F(PickerTest, AnswerForADeadReceiverIsDroppedAndTakesTheOverlayDown) {
    Object* receiver = nullptr;
    world.Build([&] { receiver = Object::CreateUI("Receiver", hubObj); });
    Open("Prefabs/SelectingAlbumType", receiver);
    gallery().QueueAnswer(GalleryAnswer::Path(kVideo));
    Press("VideoButton");
    // Destroyed while the pick is still pending, so the answer finds its receiver gone.
    eng::Destroy(receiver);
    Settle();
    EXPECT_TRUE(world.log().Contains("the receiver is gone"));
    // The path itself is acceptable, yet no folder is recorded, because nobody was there to take
    // it.
    EXPECT_FALSE(eng::Prefs::HasKey("_pathFolder"));
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(sheetObj);
    // The panel is no substitute receiver.
    EXPECT_TRUE(panel->got.empty());
}

TEST_F(PickerTest, MixedPickTheGalleryCannotOfferEndsAsACancelDoes) {
    for (const char* path : {"Prefabs/SelectingAlbumType", "Prefabs/SelectingAlbumType_Import"}) {
        SCOPED_TRACE(path);
        gallery().SetCanSelectMultipleMediaTypes(false);
        // Both variants run against the same panel, so the count from the first would carry over
        // into the second.
        panel->hides = 0;
        Open(path);
        sheet->PickImageOrVideo();
        // Checked before any frame has passed: the pick has already ended inside the call, and the
        // gallery has recorded none.
        EXPECT_FALSE(Loading());
        EXPECT_TRUE(gallery().picks().empty());
        Settle();
        EXPECT_FALSE(sheetObj);
        EXPECT_TRUE(panel->got.empty());
        EXPECT_EQ(panel->hides, 1);
    }
}

// ---- Import variant ----

TEST_F(PickerTest, ImportSheetAnswersTheReceiverAndUncoversThePanel) {
    Probe* favourites = nullptr;
    world.Build([&] { favourites = Object::CreateUI("CollectPanel", hubObj)->AddComponent<Probe>(); });
    Open("Prefabs/SelectingAlbumType_Import", favourites->gameObject());
    EXPECT_TRUE(sheet->isImport);
    EXPECT_EQ(ButtonNamed(sheetObj.get(), "VideoButton"), nullptr);
    EXPECT_EQ(ButtonNamed(sheetObj.get(), "ImageButton"), nullptr);
    sheet->PickVideo();  // the import sheet's single picks do nothing
    sheet->PickImage();
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(gallery().picks().empty());

    gallery().QueueAnswer(GalleryAnswer::Paths({"DCIM/a.jpg", "Movies/b.mp4"}));
    Press("MediaButton");
    EXPECT_TRUE(Loading());
    ASSERT_EQ(gallery().picks().size(), 1u);
    EXPECT_EQ(gallery().picks()[0].kind, eng::GalleryPickKind::MultipleMedia);
    EXPECT_EQ(gallery().picks()[0].title, "Select an image or video");
    Settle();
    const std::string root = gallery().phoneStorage();
    // Both files arrive in a single call and in the order they were chosen. The queued names are
    // relative, and each comes back with the phone storage root put directly in front.
    EXPECT_EQ(favourites->got, std::vector<std::string>{"receiveImport " + root + "DCIM/a.jpg " + root + "Movies/b.mp4"});
    // Unlike an accepted album pick, which leaves the overlay to the receiver, an import takes it
    // down itself.
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(eng::Prefs::HasKey("_pathFolder")) << "an import is not an album pick";
    EXPECT_FALSE(sheetObj);
    EXPECT_EQ(favourites->hides, 0);
    EXPECT_EQ(panel->hides, 1) << "the import sheet uncovers the playback panel";
}

TEST_F(PickerTest, CancelledImportSendsNothing) {
    Probe* favourites = nullptr;
    world.Build([&] { favourites = Object::CreateUI("CollectPanel", hubObj)->AddComponent<Probe>(); });
    Open("Prefabs/SelectingAlbumType_Import", favourites->gameObject());
    gallery().QueueAnswer(GalleryAnswer::Cancel());
    Press("MediaButton");
    Settle();
    // A cancel makes no call at all. Being called with an empty list would have left
    // "receiveImport" here.
    EXPECT_TRUE(favourites->got.empty());
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(sheetObj);
    EXPECT_EQ(panel->hides, 1);
}

// ---- Close ----

TEST_F(PickerTest, CloseIsIdempotentAndUncoversOnce) {
    Open();
    Press("CloseButton");
    sheet->OnClose();
    hubObj->SendMessage("OnQuit");  // the stack is empty now: the hub's own first back press
    EXPECT_TRUE(hub->tmpObjs.empty());
    world.Step();
    EXPECT_TRUE(sheetObj) << "destroyed 0.05 s after the close";
    // The uncovering goes with the destruction, not with the close: no call while the object still
    // exists, one after Settle().
    EXPECT_EQ(panel->hides, 0);
    Settle();
    EXPECT_FALSE(sheetObj);
    EXPECT_EQ(panel->hides, 1);
    EXPECT_FALSE(world.log().Contains("不存在的obj"));
}

TEST_F(PickerTest, BackKeyDuringAPickClosesTheSheetAndTakesTheOverlayDown) {
    gallery().SetAnswerDelayFrames(20);  // the sheet is gone before the gallery answers
    Open();
    gallery().QueueAnswer(GalleryAnswer::Path(kVideo));
    Press("VideoButton");
    hubObj->SendMessage("OnQuit");
    Settle();
    EXPECT_FALSE(sheetObj);
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_FALSE(Loading());
    // The answer that arrives after the sheet is gone must not reach the receiver, although the
    // receiver itself is still alive.
    EXPECT_TRUE(panel->got.empty());
    EXPECT_EQ(panel->hides, 1);
}

TEST_F(PickerTest, SheetDestroyedWithoutACloseStillLeavesTheStackAndUncoversOnce) {
    Open();
    // Goes around OnClose, so leaving the stack and uncovering the panel have to happen as part of
    // the destruction.
    eng::Destroy(sheetObj);
    Settle();
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_EQ(panel->hides, 1);
}

// ---- Texts ----

TEST_F(PickerTest, EveryChineseTextHasAnEntryInBothStringTables) {
    // Gathers the texts set from code and then the keys carried by both prefabs, so a new prefab
    // label is covered without touching this test.
    std::vector<std::string> texts{SelectingAlbumType::kAskText,    SelectingAlbumType::kAskCancel,
                                   SelectingAlbumType::kAskAction,  SelectingAlbumType::kDeniedText,
                                   SelectingAlbumType::kDeniedClose, SelectingAlbumType::kDeniedAction,
                                   SelectingAlbumType::kWrongTypeText};
    for (const char* path : {"Prefabs/SelectingAlbumType", "Prefabs/SelectingAlbumType_Import"})
        for (auto* t : eng::Resources::Asset(eng::Resources::Load(path))->GetComponentsInChildren<qm::TemplateText>(true))
            texts.push_back(t->key);
    for (const char* lang : {"en", "zh-CN"}) {
        auto raw = eng::Resources::LoadText(std::string("Localizations/StringTables/MyStringTableVary/") + lang);
        ASSERT_TRUE(raw) << lang;
        nlohmann::json table = nlohmann::json::parse(*raw);
        for (const std::string& t : texts) {
            ASSERT_TRUE(table.contains(t)) << lang << ": " << t;
            // The Chinese text is itself the key, so the zh-CN table must map each one to itself.
            // For English only the presence of an entry is checked. The std::string makes this
            // compare characters, not pointers.
            if (std::string(lang) == "zh-CN") {
                EXPECT_EQ(table[t], t);
            }
        }
    }
}

}  // namespace
