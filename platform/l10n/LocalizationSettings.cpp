/*
 * Runs localisation for one engine: it reads the locale list on demand, picks a locale, loads
 * string tables and notifies subscribers. The service methods work on one shared State, and the
 * static facade at the end reaches them through the current engine. A request for the operation or
 * a first subscription starts things; OnPhase then counts frames, completes the initialisation and
 * delivers pending notifications. The order matters: locales are read before one is resolved, and
 * one is resolved before tables load. Channels are held weakly, and a frame mark on each
 * subscription puts its callback off to a later frame.
 */
#include "platform/l10n/LocalizationSettings.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/l10n/TableChannel.h"

namespace eng {

namespace {

const char* kLocalesAsset = "Localizations/Locales";
const char* kTablesFolder = "Localizations/StringTables";

// A single safe path part: table names and locale codes become folder and file names.
bool SafePart(const std::string& part) {
    // Slashes are tested separately because a relative path may be nested, as in "A/B", while this
    // must be a single part.
    return !part.empty() && part.find('/') == std::string::npos && part.find('\\') == std::string::npos &&
           Resources::IsSafeRelativePath(part);
}

// Used for failure messages. Loading goes through Resources::LoadText, which is given the path
// without the root and the extension.
std::string TableFilePath(const std::string& table, const std::string& code) {
    return Resources::Root() + "/" + kTablesFolder + "/" + table + "/" + code + ".json";
}

}  // namespace

struct LocalizationService::State {
    explicit State(Engine& e) : engine(e) {}
    Engine& engine;

    bool localesRead = false;
    std::vector<Locale> locales;
    // Collected here because the list can be read long before an operation exists; CompleteInit
    // copies them into it.
    std::vector<std::string> localesErrors;  // problems met reading the list

    // Set by Resolve and not cleared again, so a later change of systemLanguage leaves the
    // selection alone.
    bool resolved = false;
    Locale selected;
    std::string systemLanguage = "zh-CN";

    // Null until someone asks for the initialisation; OnPhase does nothing towards completing it
    // before that.
    std::shared_ptr<LocalizationInitOperation> op;
    detail::FrameMark opMark;
    int framesSeen = 0;
    int delayFrames = 1;
    bool initialized = false;

    // Entries are refilled in place and not erased, so a StringTable pointer handed out stays
    // valid across a locale change, for as long as the service lives.
    std::map<std::string, std::unique_ptr<StringTable>> tables;
    std::vector<std::weak_ptr<detail::TableChannel>> channels;

    // hasOwner separates an entry made without an owner, which stays until Release or the end of
    // the service, from one whose owner has died, which OnPhase drops.
    struct Kept {
        Ref<EngineObject> owner;
        bool hasOwner = false;
        std::shared_ptr<void> thing;
    };
    std::vector<Kept> kept;

    // A mark taken between frames (step Idle) counts as past at once, so it is due at the next
    // check. One taken inside frame 10 is not due until frameCount is no longer 10.
    detail::FrameMark Now() const { return {engine.frameCount(), engine.currentStep() != Engine::Step_::Idle}; }
    // Whether the current frame is later than the one the mark was taken in.
    bool IsLater(const detail::FrameMark& m) const { return !(m.inFrame && engine.frameCount() == m.frame); }

    static bool OwnerAlive(const Ref<EngineObject>& owner) { return detail::OwnerAlive(owner); }
    static bool SubscriptionAlive(const detail::TableSubscription& s) { return detail::SubscriptionAlive(s); }

    void LocalesError(const std::string& why) {
        localesErrors.push_back(why);
        Log::Error("l10n: " + why);
    }

    void ReadLocales() {
        if (localesRead) return;
        // Set before the read, so a missing or malformed list is reported once and not read again
        // by later calls.
        localesRead = true;
        std::optional<std::string> text = Resources::LoadText(kLocalesAsset);
        std::string where = Resources::Root() + "/" + kLocalesAsset + ".json";
        if (!text) {
            LocalesError("locale list missing (" + where + ")");
            return;
        }
        // The last argument turns exceptions off: malformed text gives a discarded value, which
        // the next test catches.
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_array()) {
            LocalesError("locale list is not a JSON array (" + where + ")");
            return;
        }
        for (const auto& item : doc) {
            if (!item.is_object() || !item.contains("code") || !item["code"].is_string() ||
                (item.contains("name") && !item["name"].is_string())) {
                LocalesError("locale list entry without a text code skipped: " + item.dump() + " (" + where + ")");
                // A bad entry costs just itself; the entries after it are still read.
                continue;
            }
            Locale l(item.value("name", std::string()), item["code"].get<std::string>());
            // AddLocale has already logged the reason, so the refusal is just recorded here for
            // the operation.
            if (!AddLocale(l)) localesErrors.push_back("locale list entry refused: " + item.dump());
        }
    }

    // Duplicates are found with SameLocaleCode, so "zh_cn" is refused when "zh-CN" is in the list.
    // Keeping codes unique means Find has at most one match.
    bool AddLocale(const Locale& l) {
        if (!SafePart(l.code)) {
            Log::Error("l10n: locale \"" + l.ToString() + "\" refused: its code is not usable as a file name");
            return false;
        }
        for (const Locale& have : locales)
            if (have == l) {
                Log::Error("l10n: locale \"" + l.ToString() + "\" refused: the code is already used by \"" +
                           have.ToString() + "\"");
                return false;
            }
        locales.push_back(l);
        return true;
    }

    // The pointer aims into the vector and goes stale when AddLocale grows it, so callers copy the
    // locale before anything can be added.
    const Locale* Find(const std::string& code) const {
        for (const Locale& l : locales)
            if (SameLocaleCode(l.code, code)) return &l;
        return nullptr;
    }

    void Resolve() {
        if (resolved) return;
        ReadLocales();
        // Set even when nothing can be picked. A locale added after that is not chosen by itself;
        // it has to go through SetSelectedLocale.
        resolved = true;
        const Locale* pick = nullptr;
        if (!systemLanguage.empty()) {
            pick = Find(systemLanguage);
            if (!pick) {
                // Just the part before the first separator is tried: "zh-Hant-TW" is cut at
                // position 2 and looked up as "zh", not as "zh-Hant".
                std::size_t cut = systemLanguage.find_first_of("-_");
                if (cut != std::string::npos) pick = Find(systemLanguage.substr(0, cut));
            }
        }
        if (!pick && !locales.empty()) {
            pick = &locales.front();
            Log::Info("l10n: no locale for the system language \"" +
                      (systemLanguage.empty() ? std::string("unknown") : systemLanguage) + "\"; using " +
                      pick->ToString());
        }
        if (!pick) {
            Log::Error("l10n: no locale is available; texts stay as they are");
            return;
        }
        selected = *pick;
    }

    // Every table worth loading: the folders under StringTables/, the tables referenced by
    // subscriptions, and those already loaded.
    std::set<std::string> TableNames() {
        // A separate set, not a view of the map: LoadTable inserts into tables while LoadAllTables
        // walks the names. It also merges a name found in several sources.
        std::set<std::string> names;
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::path(Resources::Root()) / kTablesFolder;
        // With ec a missing folder gives false instead of an exception, and the names from
        // channels and loaded tables still count.
        if (std::filesystem::is_directory(dir, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
                std::string n = entry.path().filename().string();
                if (entry.is_directory(ec) && !n.empty() && n[0] != '.') names.insert(n);
            }
        }
        for (auto& w : channels)
            if (auto ch = w.lock(); ch && !ch->tableName.empty()) names.insert(ch->tableName);
        for (auto& [n, t] : tables) names.insert(n);
        return names;
    }

    // (Re)loads one table for the selected locale; problems are logged and added to `errors`.
    StringTable& LoadTable(const std::string& name, std::vector<std::string>* errors) {
        // The entry is made before any check and stays after a failure. Table then finds it and
        // does not try the file again until a locale change reloads the tables.
        auto& slot = tables[name];
        if (!slot) slot = std::make_unique<StringTable>();
        StringTable& t = *slot;
        t.Reset(name, selected);
        auto fail = [&](const std::string& why) {
            t.SetLoadFailed(true);
            Log::Error("l10n: " + why);
            if (errors) errors->push_back(why);
        };
        if (selected.empty()) {
            fail("string table " + name + " not loaded: no locale is selected");
            return t;
        }
        if (!SafePart(name)) {
            fail("string table name \"" + name + "\" is not usable as a folder name");
            return t;
        }
        std::string path = TableFilePath(name, selected.code);
        std::optional<std::string> text =
            Resources::LoadText(std::string(kTablesFolder) + "/" + name + "/" + selected.code);
        if (!text) {
            fail("string table " + name + " has no file for " + selected.code + " (" + path + ")");
            return t;
        }
        std::string error;
        if (!t.LoadJson(*text, error)) {
            fail("string table " + name + " (" + selected.code + ") is malformed: " + error + " (" + path + ")");
            return t;
        }
        return t;
    }

    void LoadAllTables(std::vector<std::string>* errors) {
        for (const std::string& n : TableNames()) LoadTable(n, errors);
    }

    // Problems go into the operation and initialized becomes true before Complete is called, so
    // code that was waiting sees the full error list and can fetch tables straight away. Failed
    // loads do not stop it: the operation completes either way.
    void CompleteInit() {
        Resolve();
        for (auto& e : localesErrors) op->AddError(e);
        std::vector<std::string> errors;
        LoadAllTables(&errors);
        for (auto& e : errors) op->AddError(e);
        initialized = true;
        op->Complete();
        if (op->failed())
            Log::Error("l10n: initialisation finished with " + std::to_string(op->errors().size()) +
                       " problem(s); locale " + (selected.empty() ? std::string("none") : selected.ToString()));
        else
            Log::Info("l10n: initialised; locale " + selected.ToString() + ", " + std::to_string(tables.size()) +
                      " table(s)");
    }

    void RegisterChannel(const std::shared_ptr<detail::TableChannel>& ch) {
        // Expired channels are dropped at each registration, which keeps the list from growing.
        // Registering a channel again changes nothing.
        std::erase_if(channels, [](const std::weak_ptr<detail::TableChannel>& w) { return w.expired(); });
        for (auto& w : channels)
            if (w.lock() == ch) return;
        channels.push_back(ch);
    }

    // A subscription that was still pending just gets a fresh mark, so two locale changes before
    // delivery lead to one callback.
    void MarkAllPending() {
        detail::FrameMark now = Now();
        for (auto& w : channels)
            if (auto ch = w.lock())
                for (auto& s : ch->subscriptions) {
                    s.pending = true;
                    s.mark = now;
                }
    }

    // Null before the initialisation or for an empty name. Otherwise an unknown name is loaded on
    // the spot, and a failed load still returns a table object, so callers cannot take non-null to
    // mean loaded.
    StringTable* Table(const std::string& name) {
        if (!initialized || name.empty()) return nullptr;
        auto it = tables.find(name);
        if (it != tables.end()) return it->second.get();
        return &LoadTable(name, nullptr);
    }

    void Deliver() {
        // Strong pointers are gathered first, so a callback may drop a channel or register a new
        // one without upsetting the walk.
        std::vector<std::shared_ptr<detail::TableChannel>> live;
        std::erase_if(channels, [](const std::weak_ptr<detail::TableChannel>& w) { return w.expired(); });
        for (auto& w : channels)
            if (auto ch = w.lock()) live.push_back(ch);
        for (auto& ch : live) {
            std::erase_if(ch->subscriptions, [](const detail::TableSubscription& s) { return !SubscriptionAlive(s); });
            // Ids are kept instead of iterators, because a callback that adds or removes a
            // subscription can invalidate iterators into the vector.
            std::vector<std::uint64_t> due;
            for (auto& s : ch->subscriptions)
                if (s.pending && IsLater(s.mark)) due.push_back(s.id);
            if (due.empty()) continue;
            StringTable* table = Table(ch->tableName);
            // With an empty table name there is nothing to deliver yet; the subscriptions stay
            // pending and are tried again in later frames.
            if (!table) continue;
            for (std::uint64_t id : due) {
                // Earlier callbacks may have unsubscribed, destroyed owners or changed the locale.
                auto it = std::find_if(ch->subscriptions.begin(), ch->subscriptions.end(),
                                       [&](const detail::TableSubscription& s) { return s.id == id; });
                // The mark is tested again because a callback can renew it. If the first of three
                // changes the locale in frame 20, all three are marked with 20 and wait for a
                // later frame, so the other two hear of the change once.
                if (it == ch->subscriptions.end() || !it->pending || !IsLater(it->mark)) continue;
                if (!SubscriptionAlive(*it)) {
                    ch->subscriptions.erase(it);
                    continue;
                }
                // Cleared before the call, so that a change made inside the callback can set it
                // again and is not lost.
                it->pending = false;
                // Callback and owner are copied because the callback may unsubscribe itself, which
                // would destroy the entry while it runs.
                TableChangedEvent::Callback cb = it->callback;
                Ref<EngineObject> owner = it->owner;
                Engine::Guard("string table notification", owner.get(), [&] { cb(*table); });
            }
        }
    }
};

LocalizationService::LocalizationService(Engine& engine) : s_(std::make_unique<State>(engine)) {}
LocalizationService::~LocalizationService() = default;

void LocalizationService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Devices) return;
    State& s = *s_;
    if (s.op && !s.initialized) {
        // The frame of the request does not count. With a delay of 3, a request made inside frame
        // 10 completes at the device phase of frame 13.
        if (s.IsLater(s.opMark)) ++s.framesSeen;
        // A negative delay blocks completion but not the counting, so once a small enough value is
        // set the next device phase can complete at once.
        if (s.delayFrames >= 0 && s.framesSeen >= std::max(1, s.delayFrames)) s.CompleteInit();
    }
    // Runs in the same phase as CompleteInit, so subscriptions from earlier frames get their first
    // callback as soon as the tables are loaded.
    if (s.initialized) s.Deliver();
    std::erase_if(s.kept, [](const State::Kept& k) { return k.hasOwner && !State::OwnerAlive(k.owner); });
}

std::shared_ptr<LocalizationInitOperation> LocalizationService::InitializationOperation() {
    State& s = *s_;
    if (!s.op) {
        s.op = std::make_shared<LocalizationInitOperation>();
        s.opMark = s.Now();
        s.framesSeen = 0;
    }
    return s.op;
}

bool LocalizationService::IsInitialized() const { return s_->initialized; }
void LocalizationService::SetInitializationDelayFrames(int frames) { s_->delayFrames = frames; }
int LocalizationService::InitializationDelayFrames() const { return s_->delayFrames; }

// This is a reference to the live list, which AddLocale can grow; the facade hands out a copy
// instead.
const std::vector<Locale>& LocalizationService::AvailableLocales() {
    s_->ReadLocales();
    return s_->locales;
}

bool LocalizationService::AddLocale(const Locale& locale) {
    // The file is read first, so its locales keep their place ahead of added ones and a clash with
    // their codes is noticed.
    s_->ReadLocales();
    return s_->AddLocale(locale);
}

Locale LocalizationService::FindLocale(const std::string& code) {
    s_->ReadLocales();
    const Locale* l = s_->Find(code);
    return l ? *l : Locale();
}

Locale LocalizationService::SelectedLocale() {
    s_->Resolve();
    return s_->selected;
}

bool LocalizationService::SetSelectedLocale(const Locale& locale) {
    State& s = *s_;
    s.ReadLocales();
    const Locale* found = s.Find(locale.code);
    if (!found) {
        Log::Error("l10n: cannot select \"" + locale.ToString() + "\": it is not an available locale");
        return false;
    }
    // Needed although a choice is at hand: it sets resolved, so a later SelectedLocale does not
    // replace this choice with one from the system language.
    s.Resolve();
    if (s.selected == *found) return true;
    // The list's own entry is stored, not the argument, so the display name and the code spelling
    // used in file names come from the list.
    s.selected = *found;
    Log::Info("l10n: selected locale " + s.selected.ToString());
    // Before the initialisation nothing needs reloading, since CompleteInit loads with whatever is
    // selected by then. Afterwards the tables are refilled first and marked second, so callbacks
    // get the new texts. Load problems are just logged, as the operation has already completed.
    if (s.initialized) {
        s.LoadAllTables(nullptr);
        s.MarkAllPending();
    }
    return true;
}

void LocalizationService::SetSystemLanguage(const std::string& code) {
    if (s_->resolved)
        Log::Warning("l10n: system language set to \"" + code +
                     "\" after the locale was chosen; it applies to the next start");
    s_->systemLanguage = code;
}

const std::string& LocalizationService::SystemLanguage() const { return s_->systemLanguage; }

StringTable* LocalizationService::GetTable(const std::string& tableName) { return s_->Table(tableName); }

void LocalizationService::AddSubscription(const std::shared_ptr<detail::TableChannel>& channel,
                                          detail::TableSubscription sub) {
    State& s = *s_;
    s.RegisterChannel(channel);
    sub.pending = true;
    // The mark keeps the first callback out of the current frame, so a subscriber is not called
    // back from within its own subscribing code.
    sub.mark = s.Now();
    channel->subscriptions.push_back(std::move(sub));
    if (!s.op) InitializationOperation();
    if (s.initialized) s.Table(channel->tableName);  // loads a table first referenced now
}

// Subscribers are told again because their channel now points at another table. Marking them all
// with one time makes them due together.
void LocalizationService::OnTableNameChanged(const std::shared_ptr<detail::TableChannel>& channel) {
    State& s = *s_;
    s.RegisterChannel(channel);
    detail::FrameMark now = s.Now();
    for (auto& sub : channel->subscriptions) {
        sub.pending = true;
        sub.mark = now;
    }
    if (s.initialized) s.Table(channel->tableName);
}

void LocalizationService::KeepAlive(const Ref<EngineObject>& owner, std::shared_ptr<void> thing) {
    // An owner handle without a life block is stored as no owner; otherwise OnPhase would take it
    // for a dead one and drop the thing.
    s_->kept.push_back({owner, owner.LifeBlock() != nullptr, std::move(thing)});
}

void LocalizationService::Release(const void* thing) {
    // Moved out first: freeing the thing may run destructors that reach back here.
    std::vector<State::Kept> gone;
    auto& kept = s_->kept;
    for (auto it = kept.begin(); it != kept.end();) {
        // Matching is by address, and the loop goes on after a hit, so several entries for the
        // same thing are all released.
        if (it->thing.get() == thing) {
            gone.push_back(std::move(*it));
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Facade ----

LocalizationService* LocalizationSettings::Service() {
    // The engine is looked up on each call and not cached, so the facade follows a change of
    // engine.
    Engine* e = Engine::CurrentOrNull();
    if (!e) {
        Log::Error("l10n: there is no engine; localisation is unavailable");
        return nullptr;
    }
    return &e->Service<LocalizationService>();
}

std::shared_ptr<LocalizationInitOperation> LocalizationSettings::InitializationOperation() {
    LocalizationService* s = Service();
    return s ? s->InitializationOperation() : nullptr;
}

bool LocalizationSettings::IsInitialized() {
    LocalizationService* s = Service();
    return s && s->IsInitialized();
}

void LocalizationSettings::SetInitializationDelayFrames(int frames) {
    if (LocalizationService* s = Service()) s->SetInitializationDelayFrames(frames);
}

std::vector<Locale> LocalizationSettings::AvailableLocales() {
    LocalizationService* s = Service();
    return s ? s->AvailableLocales() : std::vector<Locale>{};
}

bool LocalizationSettings::AddLocale(const Locale& locale) {
    LocalizationService* s = Service();
    return s && s->AddLocale(locale);
}

Locale LocalizationSettings::FindLocale(const std::string& code) {
    LocalizationService* s = Service();
    return s ? s->FindLocale(code) : Locale();
}

Locale LocalizationSettings::SelectedLocale() {
    LocalizationService* s = Service();
    return s ? s->SelectedLocale() : Locale();
}

bool LocalizationSettings::SetSelectedLocale(const Locale& locale) {
    LocalizationService* s = Service();
    return s && s->SetSelectedLocale(locale);
}

void LocalizationSettings::SetSystemLanguage(const std::string& code) {
    if (LocalizationService* s = Service()) s->SetSystemLanguage(code);
}

std::string LocalizationSettings::SystemLanguage() {
    LocalizationService* s = Service();
    return s ? s->SystemLanguage() : std::string();
}

// Without an engine SystemLanguage is empty as well, so the answer is false, just as for an
// unknown language.
bool LocalizationSettings::IsSystemLanguageKnown() { return !SystemLanguage().empty(); }

StringTable* LocalizationSettings::GetTable(const std::string& tableName) {
    LocalizationService* s = Service();
    return s ? s->GetTable(tableName) : nullptr;
}

}  // namespace eng
