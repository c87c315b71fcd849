// Localisation: the available locales, the selected locale, its start-up initialisation and the
// loaded string tables.
//
// Resources (see Locale.h and StringTable.h for the formats):
//   <resources>/Localizations/Locales.json                          the locale list, in display order
//   <resources>/Localizations/StringTables/<TableName>/<code>.json  one table in one locale
//
// The state belongs to the current engine (one LocalizationService per engine), so it lives for the
// whole process in the app and starts fresh with each test's engine. LocalizationSettings is the
// static facade scripts use; without an engine its calls log and return empty values.
//
// Start-up: the selected locale is taken from the phone's system language when it is first needed
// (the locale with that code, else the one with its language part, "en-GB" -> "en"; an unknown or
// unmatched language falls back to the first available locale), unless a locale was selected before.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/l10n/Locale.h"
#include "platform/l10n/StringTable.h"

namespace eng {

namespace detail {
struct TableChannel;
struct TableSubscription;
}  // namespace detail

// Localisation's initialisation, for routines to wait on (co_await WaitFor(op)). It always finishes;
// when the locale list or a table file was missing or malformed it is marked failed (each problem is
// logged), and whatever did load stays usable.
class LocalizationInitOperation : public AsyncOperation {
public:
    bool failed() const { return !errors_.empty(); }
    // One line per problem met.
    const std::vector<std::string>& errors() const { return errors_; }
    void AddError(const std::string& error) { errors_.push_back(error); }

private:
    std::vector<std::string> errors_;
};

// The engine service behind LocalizationSettings. It completes the initialisation and delivers table
// notifications at the device step of the frame.
class LocalizationService : public EngineService {
public:
    explicit LocalizationService(Engine& engine);
    ~LocalizationService() override;
    void OnPhase(FramePhase phase) override;

    // See LocalizationSettings for these.
    std::shared_ptr<LocalizationInitOperation> InitializationOperation();
    bool IsInitialized() const;
    void SetInitializationDelayFrames(int frames);
    int InitializationDelayFrames() const;
    const std::vector<Locale>& AvailableLocales();
    bool AddLocale(const Locale& locale);
    Locale FindLocale(const std::string& code);
    Locale SelectedLocale();
    bool SetSelectedLocale(const Locale& locale);
    void SetSystemLanguage(const std::string& code);
    const std::string& SystemLanguage() const;
    StringTable* GetTable(const std::string& tableName);

    // Used by TableChangedEvent and LocalizedStringTable.
    void AddSubscription(const std::shared_ptr<detail::TableChannel>& channel, detail::TableSubscription sub);
    void OnTableNameChanged(const std::shared_ptr<detail::TableChannel>& channel);
    // Keeps `thing` alive until `owner` is destroyed, Release is called, or the engine ends.
    void KeepAlive(const Ref<EngineObject>& owner, std::shared_ptr<void> thing);
    void Release(const void* thing);

private:
    struct State;
    std::unique_ptr<State> s_;
};

class LocalizationSettings {
public:
    // The initialisation, started by the first call (or by the first table subscription). It
    // completes at the device step of the frame after that call by default, or after the configured
    // number of frames; the same operation is returned every time.
    static std::shared_ptr<LocalizationInitOperation> InitializationOperation();
    // The initialisation has completed (failed or not).
    static bool IsInitialized();
    // Frames from the first request to completion (default 1; values below 1 count as 1). A negative
    // value holds the initialisation back until a non-negative one is set.
    static void SetInitializationDelayFrames(int frames);

    // The locales read from Locales.json (read when first needed; a missing or malformed list logs and
    // gives none), plus those added.
    static std::vector<Locale> AvailableLocales();
    // Adds a locale at the end of the list. Refused (with a log line) without a code or when a locale
    // with that code exists.
    static bool AddLocale(const Locale& locale);
    // The available locale with this code; an empty locale when there is none.
    static Locale FindLocale(const std::string& code);

    // The selected locale (resolved from the system language when first needed); empty when no locale
    // is available.
    static Locale SelectedLocale();
    // Selects an available locale (matched by code). A change reloads the tables (once initialised)
    // and notifies every table subscription at a later frame; selecting the current one does nothing.
    // An unknown locale is refused with a log line.
    static bool SetSelectedLocale(const Locale& locale);

    // The phone's system language code (default "zh-CN"); the empty text means the phone reports its
    // language as unknown. Read when the selected locale is first needed.
    static void SetSystemLanguage(const std::string& code);
    static std::string SystemLanguage();
    static bool IsSystemLanguageKnown();

    // The loaded table of that name in the selected locale; null until initialised.
    static StringTable* GetTable(const std::string& tableName);

    // The service of the current engine; null (with a log line) when there is no engine.
    static LocalizationService* Service();
};

}  // namespace eng
