// Text-as-key localisation for components.
//
// Code and templates hold Chinese texts. When the UI language is not Simplified Chinese (the language
// flag is false), a component blanks those texts so no Chinese shows, and fills each one from the
// table "MyStringTableVary" with the entry whose key is the Chinese text once the table arrives. When
// a table has no entry for a key, the key itself (the Chinese text) is shown and a warning is logged.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/l10n/StringTable.h"

namespace eng {

// One text element: how to read its text and how to set it.
struct TextBinding {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;

    // A binding to a plain text held by the caller; it must outlive the owner's subscription.
    static TextBinding Of(std::string* text);
};

class TextAsKey {
public:
    // The table the components' Chinese texts are looked up in.
    static constexpr const char* kTableName = "MyStringTableVary";

    enum class Mode {
        Once,                 // fill once, then unsubscribe (what most components do)
        FollowLocaleChanges,  // refill from the remembered keys after every locale change
    };

    // With `isSelectLanCN` true does nothing and returns false. Otherwise remembers each text as its
    // key, sets it to the empty text, and subscribes for `owner` to "MyStringTableVary"; on delivery
    // (at a later frame) sets each text to Lookup(table, key). Texts that were empty stay empty.
    // Nothing more happens once `owner` is destroyed. Returns whether it subscribed (an empty or
    // destroyed owner is refused with a log line).
    static bool Apply(const Ref<EngineObject>& owner, std::vector<TextBinding> texts, bool isSelectLanCN,
                      Mode mode = Mode::Once);

    // The entry with this key, or the key itself (with a warning) when the table has none.
    static std::string Lookup(const StringTable& table, const std::string& key);

    // Sets every text to the empty text.
    static void Blank(const std::vector<TextBinding>& texts);
};

}  // namespace eng
