// Localisation: locales, start-up initialisation, string tables and their change notification, the
// text-as-key helper and per-language text assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/l10n/StringTable.h"
#include "platform/l10n/TextAsKey.h"

namespace fs = std::filesystem;
using eng::LocalizationSettings;
using eng::Locale;

namespace {

// One sixty-fourth has an exact binary value, so adding up frame times brings in no rounding error
// and frame counts stay predictable.
constexpr double kFrame = 1.0 / 64.0;
const char* kTable = "MyStringTableVary";
// This text is both the lookup key and its own zh-CN value, so a zh-CN lookup gives back the key.
// A result that differs from the key can only come from the "en" file.
const char* kRetryCN = "网络小差，请重试！";
const char* kRetryEN = "Network hiccup, please retry!";

// Stands in for a game component: tests use it as the owner of subscriptions and coroutines, and
// run code in the middle of a frame through onUpdate. An unset hook is skipped.
class Probe : public eng::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// A fresh engine over a private resources folder holding two locales and one table.
class L10nTest : public ::testing::Test {
protected:
    // The files, the resource root and the log capture are in place before the engine is built, so
    // the engine and what it logs are covered from its first moment.
    void SetUp() override {
        eng::Log::SetEcho(false);
        savedRoot_ = eng::Resources::Root();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together keep parallel test processes out of each
        // other's folders. The remove_all below clears leftovers in case an earlier run had the
        // same id.
        root_ = fs::temp_directory_path() /
                ("l10n_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        Write("Localizations/Locales.json",
              R"j([{"name": "Chinese (Simplified)", "code": "zh-CN"}, {"name": "English", "code": "en"}])j");
        // The JSON is glued together as {"key": "value"} without escaping, which works because
        // neither text holds a quote or a backslash.
        WriteTable(kTable, "zh-CN", std::string(R"({")") + kRetryCN + R"(": ")" + kRetryCN + R"("})");
        WriteTable(kTable, "en", std::string(R"({")") + kRetryCN + R"(": ")" + kRetryEN + R"("})");
        eng::Resources::SetRoot(root_.string());
        log_ = std::make_unique<eng::LogCapture>();
        engine_ = std::make_unique<eng::Engine>();
    }
    // Undoes SetUp in reverse: the engine goes while the log capture still exists, and the global
    // resource root is put back for the next test. The error_code overload keeps a failed clean-up
    // from throwing.
    void TearDown() override {
        engine_.reset();
        log_.reset();
        eng::Resources::SetRoot(savedRoot_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Creates missing folders first, since ofstream does not. Binary mode keeps the bytes as
    // given, and the temporary stream closes at the end of its statement, so the file is complete
    // when the call returns.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    void WriteTable(const std::string& table, const std::string& code, const std::string& json) {
        Write("Localizations/StringTables/" + table + "/" + code + ".json", json);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
    }
    // Gives each probe an object of its own, so a test can destroy one owner without touching the
    // others.
    Probe* MakeProbe(const std::string& name) { return eng::Object::Create(name)->AddComponent<Probe>(); }

    eng::LogCapture& log() { return *log_; }

    fs::path root_;
    std::string savedRoot_;
    std::unique_ptr<eng::LogCapture> log_;
    std::unique_ptr<eng::Engine> engine_;
};

// ---- Locales ----

TEST(L10nLocale, TextFormsAndLanguageNames) {
    struct Case {
        Locale locale;
        std::string text, language;
    };
    // Two codes may share one language name, and the bracketed part belongs to that name. An empty
    // locale gives an empty text, not a stray pair of brackets.
    const std::vector<Case> cases = {
        {{"Chinese (Simplified)", "zh-CN"}, "Chinese (Simplified) (zh-CN)", "Chinese (Simplified)"},
        {{"Chinese (Simplified)", "zh-Hans"}, "Chinese (Simplified) (zh-Hans)", "Chinese (Simplified)"},
        {{"English", "en"}, "English (en)", "English"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.locale.ToString(), c.text);
        EXPECT_EQ(c.locale.LanguageName(), c.language) << c.text;
    }
    // A single word is returned whole instead of becoming empty.
    EXPECT_EQ(eng::WithoutLastWord("English"), "English");
    // Codes compare without regard to letter case or to underscore against hyphen, but different
    // subtags stay different.
    EXPECT_TRUE(eng::SameLocaleCode("zh_cn", "zh-CN"));
    EXPECT_FALSE(eng::SameLocaleCode("zh-CN", "zh-Hans"));
    EXPECT_FALSE(Locale("Chinese (Simplified)", "zh-CN") == Locale("Chinese (Simplified)", "zh-Hans"));
}

TEST_F(L10nTest, SelectedLocaleFollowsTheSystemLanguage) {
    struct Case {
        std::string system, expected;
    };
    // The list's first locale is zh-CN; "zh-Hans" is added by the test.
    const std::vector<Case> cases = {
        {"zh-CN", "Chinese (Simplified) (zh-CN)"},
        {"en", "English (en)"},
        {"en-GB", "English (en)"},
        {"zh-Hans", "Chinese (Simplified) (zh-Hans)"},
        {"fr", "Chinese (Simplified) (zh-CN)"},
        {"", "Chinese (Simplified) (zh-CN)"},
    };
    // An exact code wins, so zh-Hans is chosen although zh-CN stands earlier in the list. en-GB
    // has no exact entry and falls to its language, en. An unlisted or empty system language takes
    // the first locale.
    for (const Case& c : cases) {
        // The old engine must be gone before the next is built; assigning directly would construct
        // the new one while the old still lived. The fresh engine also starts without zh-Hans,
        // which lets AddLocale succeed again in each round.
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>();
        LocalizationSettings::SetSystemLanguage(c.system);
        ASSERT_TRUE(LocalizationSettings::AddLocale({"Chinese (Simplified)", "zh-Hans"}));
        EXPECT_EQ(LocalizationSettings::SelectedLocale().ToString(), c.expected) << "system " << c.system;
        EXPECT_EQ(LocalizationSettings::IsSystemLanguageKnown(), !c.system.empty());
    }
}

TEST_F(L10nTest, DefaultsAndLocaleList) {
    EXPECT_EQ(LocalizationSettings::SystemLanguage(), "zh-CN");
    EXPECT_EQ(LocalizationSettings::SelectedLocale().ToString(), "Chinese (Simplified) (zh-CN)");
    EXPECT_FALSE(LocalizationSettings::AddLocale({"English again", "EN"}));  // same code
    EXPECT_TRUE(LocalizationSettings::AddLocale({"Chinese (Simplified)", "zh-Hans"}));
    std::vector<std::string> texts;
    for (const Locale& l : LocalizationSettings::AvailableLocales()) texts.push_back(l.ToString());
    // An added locale goes to the end of the list, and the refused duplicate leaves no trace in
    // it.
    EXPECT_EQ(texts, (std::vector<std::string>{"Chinese (Simplified) (zh-CN)", "English (en)",
                                               "Chinese (Simplified) (zh-Hans)"}));
    // Selecting a locale outside the list returns false, logs the refusal and keeps the current
    // selection.
    EXPECT_FALSE(LocalizationSettings::SetSelectedLocale({"French", "fr"}));
    EXPECT_TRUE(log().Contains("cannot select \"French (fr)\""));
    EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "zh-CN");
}

// ---- Initialisation ----

TEST_F(L10nTest, InitialisationCompletesAtTheNextFrame) {
    // Asking for the operation is what starts initialisation, and asking again returns the same
    // one. Until it is done GetTable returns null, so early callers have to wait or check.
    auto op = LocalizationSettings::InitializationOperation();
    ASSERT_TRUE(op);
    EXPECT_EQ(op, LocalizationSettings::InitializationOperation());
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(LocalizationSettings::GetTable(kTable), nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    ASSERT_NE(LocalizationSettings::GetTable(kTable), nullptr);
    EXPECT_EQ(LocalizationSettings::GetTable(kTable)->GetEntry(kRetryCN), kRetryCN);
}

TEST_F(L10nTest, InitialisationAskedDuringAFrameWaitsForTheNextOne) {
    Probe* p = MakeProbe("Asker");
    std::shared_ptr<eng::LocalizationInitOperation> op;
    bool doneRightAfterAsking = true;
    // The guard keeps the first operation, since this hook runs again in the second frame. It
    // captures test locals by reference, so no frame may run once the test body has returned.
    p->onUpdate = [&] {
        if (op) return;
        op = LocalizationSettings::InitializationOperation();
        doneRightAfterAsking = op->isDone();
    };
    Step();  // Update asks, after this frame's device step
    ASSERT_TRUE(op);
    EXPECT_FALSE(doneRightAfterAsking);
    EXPECT_FALSE(op->isDone());
    // Initialisation advances in the device step, which the asking frame had already passed when
    // Update ran. Asked in frame 1, it therefore completes in frame 2.
    Step();
    EXPECT_TRUE(op->isDone());
}

eng::Routine WaitForLocalisation(std::shared_ptr<eng::AsyncOperation> op, std::int64_t* resumedAt) {
    // The coroutine holds its own shared pointer to the operation, but resumedAt is a plain
    // pointer, so the caller's variable must outlive the wait.
    co_await eng::WaitFor(op);
    *resumedAt = eng::Engine::Current().frameCount();
}

TEST_F(L10nTest, RoutineWaitingForInitialisationResumesInTheCompletingFrame) {
    Probe* p = MakeProbe("Start");
    std::int64_t resumedAt = -1;
    p->StartCoroutine(WaitForLocalisation(LocalizationSettings::InitializationOperation(), &resumedAt));
    Step();
    // With a single step taken, resuming one frame late would leave resumedAt at -1 and fail here.
    EXPECT_EQ(resumedAt, engine_->frameCount());
}

TEST_F(L10nTest, InitialisationDelayIsConfigurable) {
    LocalizationSettings::SetInitializationDelayFrames(3);
    auto op = LocalizationSettings::InitializationOperation();
    // With a delay of 3, two frames are not enough and the third completes it.
    Step(2);
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());

    // A negative delay holds it until released.
    engine_.reset();
    engine_ = std::make_unique<eng::Engine>();
    LocalizationSettings::SetInitializationDelayFrames(-1);
    op = LocalizationSettings::InitializationOperation();
    Step(20);
    EXPECT_FALSE(op->isDone());
    // The delay is looked at while the operation is pending, not fixed when it was created. Twenty
    // frames have already gone by, so a delay of 1 is met at the next step.
    LocalizationSettings::SetInitializationDelayFrames(1);
    Step();
    EXPECT_TRUE(op->isDone());
}

TEST_F(L10nTest, BrokenTableFilesFailTheInitialisationButItCompletes) {
    struct Case {
        std::string name;
        bool writeFile;
        std::string json;
        std::string logged;
        std::size_t entriesKept;
    };
    // The first three cases lose the whole file and keep nothing. In the last, "a" is kept and "n"
    // is dropped, because a number is not a text.
    const std::vector<Case> cases = {
        {"missing file", false, "", "has no file for zh-CN", 0},
        {"not JSON", true, R"({"a": "b",)", "is malformed: not valid JSON", 0},
        {"not an object", true, R"(["a", "b"])", "a JSON object is expected", 0},
        {"one bad member", true, R"({"a": "A", "n": 3})", "\"n\" (number)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine goes before the files are swapped, so no engine sees them change underneath
        // it.
        engine_.reset();
        fs::remove(root_ / "Localizations/StringTables/Broken/zh-CN.json");
        // The table's folder is created even when its file is not. The folder makes the table
        // known, so the absent language file is reported as a problem.
        if (c.writeFile)
            WriteTable("Broken", "zh-CN", c.json);
        else
            fs::create_directories(root_ / "Localizations/StringTables/Broken");
        // Lines left from the previous case could otherwise satisfy the Contains checks below.
        log().Clear();
        engine_ = std::make_unique<eng::Engine>();

        auto op = LocalizationSettings::InitializationOperation();
        Step();
        ASSERT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        EXPECT_TRUE(log().Contains("Broken")) << c.name;
        EXPECT_TRUE(log().Contains(c.logged)) << c.name;
        EXPECT_TRUE(log().Contains("initialisation finished with 1 problem"));
        // The table that loaded stays usable, and so do the good entries of the broken one.
        EXPECT_EQ(LocalizationSettings::GetTable(kTable)->GetEntry(kRetryCN), kRetryCN);
        eng::StringTable* broken = LocalizationSettings::GetTable("Broken");
        // A table that failed to load is still returned, so callers must ask LoadFailed and not
        // rely on a null check.
        ASSERT_NE(broken, nullptr);
        EXPECT_TRUE(broken->LoadFailed());
        EXPECT_EQ(broken->size(), c.entriesKept);
    }
}

TEST_F(L10nTest, MissingLocaleListStillCompletes) {
    // SetUp has already built the engine, so this works because the list is read later, not in the
    // engine's constructor.
    fs::remove(root_ / "Localizations/Locales.json");
    auto op = LocalizationSettings::InitializationOperation();
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log().Contains("locale list missing"));
    EXPECT_TRUE(LocalizationSettings::AvailableLocales().empty());
    EXPECT_TRUE(LocalizationSettings::SelectedLocale().empty());
}

// ---- Change notification ----

TEST_F(L10nTest, NotificationComesAtALaterFrameNeverInsideSubscribe) {
    Probe* p = MakeProbe("Panel");
    eng::LocalizedStringTable ref(kTable);
    std::vector<std::string> got;
    // A missing entry is recorded as "?", so it shows up as a wrong value instead of passing
    // unnoticed.
    ref.TableChanged.Subscribe(p, [&](eng::StringTable& t) { got.push_back(t.GetEntry(kRetryCN).value_or("?")); });
    EXPECT_TRUE(got.empty());  // subscribing started the initialisation; nothing yet
    Step();
    EXPECT_EQ(got, std::vector<std::string>{kRetryCN});
    // Without a locale change one subscription gets one delivery, however many frames follow.
    Step(3);
    EXPECT_EQ(got.size(), 1u);

    // After initialisation, a new subscription is still served later, even one made during a frame.
    std::vector<std::int64_t> frames;
    eng::LocalizedStringTable late(kTable);
    bool subscribed = false;
    p->onUpdate = [&] {
        if (subscribed) return;
        subscribed = true;
        late.TableChanged.Subscribe(p, [&](eng::StringTable&) { frames.push_back(engine_->frameCount()); });
        EXPECT_TRUE(frames.empty());
    };
    Step();
    EXPECT_TRUE(frames.empty());
    // Taken between two frames, so the next frame's own number is one higher. The callback records
    // the count from inside that frame.
    std::int64_t expected = engine_->frameCount() + 1;
    Step();
    EXPECT_EQ(frames, std::vector<std::int64_t>{expected});
    EXPECT_EQ(late.GetTable(), LocalizationSettings::GetTable(kTable));
}

TEST_F(L10nTest, NotificationAgainOnEveryLocaleChange) {
    Probe* p = MakeProbe("Panel");
    eng::LocalizedStringTable ref(kTable);
    std::vector<std::string> got;
    // The code in front of the text shows which locale the table held when the callback ran.
    ref.TableChanged.Subscribe(p, [&](eng::StringTable& t) {
        got.push_back(t.GetLocale().code + ":" + t.GetEntry(kRetryCN).value_or("?"));
    });
    Step();
    ASSERT_EQ(got.size(), 1u);

    ASSERT_TRUE(LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("en")));
    EXPECT_EQ(got.size(), 1u);                                       // not inside the change
    EXPECT_EQ(ref.GetTable()->GetEntry(kRetryCN), kRetryEN);         // but the table is already reloaded
    Step();
    EXPECT_EQ(got.back(), std::string("en:") + kRetryEN);

    // Selecting the current locale is no change; two changes before a frame give one delivery.
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("en"));
    Step();
    EXPECT_EQ(got.size(), 2u);
    // The current locale is en, so each of these three calls is a real change. The single delivery
    // reads the table as it stands at the frame, zh-CN, and the en in between is never reported.
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("zh-CN"));
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("en"));
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("zh-CN"));
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{std::string("zh-CN:") + kRetryCN, std::string("en:") + kRetryEN,
                                             std::string("zh-CN:") + kRetryCN}));
}

TEST_F(L10nTest, NoDeliveryAfterTheOwnerIsDestroyed) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    Probe* c = MakeProbe("C");
    // The raw pointer dangles once the sweep has freed the component, so the last check needs a
    // handle taken while it was alive.
    eng::Ref<Probe> aRef(a);
    eng::LocalizedStringTable ref(kTable);
    int gotA = 0, gotB = 0, gotC = 0;
    ref.TableChanged.Subscribe(a, [&](eng::StringTable&) { ++gotA; });
    ref.TableChanged.Subscribe(eng::Ref<eng::Object>(b->gameObject()), [&](eng::StringTable&) { ++gotB; });
    ref.TableChanged.Subscribe(c, [&](eng::StringTable&) { ++gotC; });
    eng::Destroy(b->gameObject());  // the object owner, before the first delivery
    Step();
    EXPECT_EQ(gotA, 1);
    EXPECT_EQ(gotB, 0);
    EXPECT_EQ(gotC, 1);

    eng::Destroy(a->gameObject());  // the component owner dies with its object
    ref.TableChanged.Unsubscribe(c);
    // The count is zero before any further frame: B was swept, A is destroyed though not yet
    // swept, and C has just unsubscribed.
    EXPECT_EQ(ref.TableChanged.SubscriberCount(), 0u);
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("en"));
    Step(2);
    EXPECT_EQ(gotA, 1);
    EXPECT_EQ(gotC, 1);

    // A destroyed owner cannot subscribe.
    EXPECT_EQ(ref.TableChanged.Subscribe(aRef, [&](eng::StringTable&) { ++gotA; }), 0u);
}

TEST_F(L10nTest, CallbacksMayUnsubscribeAndThrowDuringDelivery) {
    Probe* p = MakeProbe("Panel");
    eng::LocalizedStringTable ref(kTable);
    int first = 0, second = 0;
    // The first callback changes the subscriber list while it is being delivered. The second must
    // then be skipped, although it was still subscribed when the delivery began.
    ref.TableChanged.Subscribe(p, [&](eng::StringTable&) {
        ++first;
        ref.TableChanged.Unsubscribe(p);  // removes both of this owner's subscriptions
    });
    ref.TableChanged.Subscribe(p, [&](eng::StringTable&) { ++second; });
    Probe* q = MakeProbe("Other");
    int third = 0;
    // The exception is caught and logged for this one callback, so the next subscription of the
    // same owner is still served.
    ref.TableChanged.Subscribe(q, [&](eng::StringTable&) { throw std::runtime_error("boom"); });
    ref.TableChanged.Subscribe(q, [&](eng::StringTable&) { ++third; });
    Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
    EXPECT_TRUE(log().Contains("boom"));
}

// ---- Text as key ----

TEST_F(L10nTest, TextAsKeyBlanksThenFillsWithFallbackToTheKey) {
    ASSERT_TRUE(LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("en")));
    Probe* p = MakeProbe("Panel");
    // The three cases are a key with an English entry, a key without one, and a text that is empty
    // from the start.
    std::string retry = kRetryCN, unknown = "未翻译", empty;
    std::vector<eng::TextBinding> texts = {eng::TextBinding::Of(&retry), eng::TextBinding::Of(&unknown),
                                           eng::TextBinding::Of(&empty)};

    // With Chinese selected the keys already are the wanted texts, so nothing is bound or blanked
    // and the result is false.
    EXPECT_FALSE(eng::TextAsKey::Apply(p, texts, /*isSelectLanCN=*/true));
    EXPECT_EQ(retry, kRetryCN);

    // The text is the sole source of its key, so Apply has to remember the keys before it blanks
    // them. The texts stay empty until the table arrives at the next frame.
    ASSERT_TRUE(eng::TextAsKey::Apply(p, texts, /*isSelectLanCN=*/false));
    EXPECT_EQ(retry, "");
    EXPECT_EQ(unknown, "");
    Step();
    EXPECT_EQ(retry, kRetryEN);
    EXPECT_EQ(unknown, "未翻译");
    EXPECT_EQ(empty, "");
    EXPECT_TRUE(log().Contains("no entry for \"未翻译\" in MyStringTableVary (en)"));

    // Filled once: a later locale change leaves the texts alone.
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("zh-CN"));
    Step();
    EXPECT_EQ(retry, kRetryEN);
}

TEST_F(L10nTest, TextAsKeyCanFollowLocaleChangesAndStopsWithItsOwner) {
    ASSERT_TRUE(LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("en")));
    Probe* follow = MakeProbe("Follow");
    Probe* gone = MakeProbe("Gone");
    std::string a = kRetryCN, b = kRetryCN;
    ASSERT_TRUE(eng::TextAsKey::Apply(follow, {eng::TextBinding::Of(&a)}, false,
                                      eng::TextAsKey::Mode::FollowLocaleChanges));
    ASSERT_TRUE(eng::TextAsKey::Apply(gone, {eng::TextBinding::Of(&b)}, false));
    eng::Destroy(gone->gameObject());
    Step();
    EXPECT_EQ(a, kRetryEN);
    EXPECT_EQ(b, "");  // its owner died before the table came

    LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("zh-CN"));
    Step();
    // The string held the English text by now, which is no key in the table. Following a change
    // works because the original Chinese key was kept from the Apply call.
    EXPECT_EQ(a, kRetryCN);
}

// ---- Text assets ----

TEST_F(L10nTest, LongTextsPerLanguageWithFallback) {
    // These files are named after the language name, brackets and spaces included, and not after
    // the locale code.
    Write("Localizations/InstructionTxts/English.txt", "How to use");
    Write("Localizations/InstructionTxts/Chinese (Simplified).txt", "使用说明");
    EXPECT_EQ(eng::LocalizedText::Load("InstructionTxts", "English"), "How to use");
    EXPECT_EQ(eng::LocalizedText::LoadForSelectedLocale("InstructionTxts"), "使用说明");

    ASSERT_TRUE(LocalizationSettings::AddLocale({"French", "fr"}));
    ASSERT_TRUE(LocalizationSettings::SetSelectedLocale(LocalizationSettings::FindLocale("fr")));
    // French has no file, so the English text is used and the path that was not found is logged.
    EXPECT_EQ(eng::LocalizedText::LoadForSelectedLocale("InstructionTxts"), "How to use");
    EXPECT_TRUE(log().Contains("Localizations/InstructionTxts/French"));

    EXPECT_EQ(eng::LocalizedText::Load("InstructionTxts", "../English"), std::nullopt);
    // A missing text gives no value rather than an empty string, so callers can tell the two
    // apart.
    EXPECT_EQ(eng::LocalizedText::Load("Nothing", "English"), std::nullopt);
}

// ---- The shipped resources ----

TEST_F(L10nTest, ShippedLocalesAndTableLoad) {
    // Replaces the fixture's private folder before anything has asked for initialisation. TearDown
    // restores the earlier root.
    eng::Resources::SetRoot(QM_RESOURCE_DIR);
    // English is chosen because a zh-CN lookup returns the key itself and would say little about
    // the table's content.
    LocalizationSettings::SetSystemLanguage("en");
    auto op = LocalizationSettings::InitializationOperation();
    Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FALSE(LocalizationSettings::FindLocale("zh-CN").empty());
    EXPECT_EQ(LocalizationSettings::FindLocale("zh-CN").ToString(), "Chinese (Simplified) (zh-CN)");
    EXPECT_EQ(LocalizationSettings::GetTable(kTable)->GetEntry(kRetryCN), kRetryEN);
}

}  // namespace
