#pragma once
// The game's table of localised texts: which languages exist and which the game supports,
// the current language, and the text of a key in it. Texts come from the XML text resources
// "Languages/" + code + "_" + sheet (one per language and sheet of LocalizationSettings):
//
//   <entries>
//     <entry name="race_finished">RACE FINISHED</entry>
//   </entries>
//
// Only the first <entries> element is read; a later entry of the same name replaces an
// earlier one; each text is unescaped with StringExtensions::UnescapeXML after parsing.
// A key without text reads as "MISSING LANG:" + key; no other language's text stands in.
//
// Static and self-initialising: the first call of any function below loads the settings,
// probes the available languages and switches to the start language. Main thread only.

#include "foundation/text/LanguageCode.h"
#include "foundation/text/LocalizationSettings.h"

#include "engine/data/Application.h"
#include "engine/text/Culture.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Object;
}

class Language final {
public:
    Language() = delete;

    /// Key to text of one sheet.
    using EntrySheet = std::unordered_map<std::string, std::string>;

    /// Resource path of the settings record.
    static constexpr const char* kSettingsPath = "Languages/LocalizationSettings";
    /// Preferences key read once at start: a text code that, when available, wins over the
    /// device's and the default language. Nothing in the game writes it.
    static constexpr const char* kLastLanguageKey = "Kzt_lastLanguage";
    /// Prefix of the localised assets: "Languages/Assets/" + code + "/" + asset name.
    static constexpr const char* kAssetFolder = "Languages/Assets/";

    // ---- Texts ----
    /// The text of the key in the first sheet of the current language.
    static std::string Get(std::string_view key);
    /// The text of the key in the named sheet; "MISSING LANG:" + key when the sheet has no
    /// such key. A sheet that is not loaded logs "The sheet with title \"<title>\" does not
    /// exist!" and gives "".
    static std::string Get(std::string_view key, std::string_view sheetTitle);
    /// Whether Get(key) contains `value`.
    static bool KeyValueContains(std::string_view key, std::string_view value);
    /// The first sheet of the current language (an empty sheet when there is none).
    static const EntrySheet& CurrentEntrySheet();
    /// A key of the first sheet whose text is exactly `text` (any one of several); "" when
    /// none is.
    static std::string FindKey(std::string_view text);

    // ---- Languages ----
    /// Switches to `code` when the game supports it and returns true; otherwise logs
    /// "Fallback to English!", switches to EN and returns false. Every switch reloads every
    /// sheet, re-localises every active LocalizedAsset and sends "ChangedLanguage" (the new
    /// code as an int) to every active root object and its active descendants.
    static bool SwitchLanguage(LanguageCode code);
    /// The same for a text code, converted with LocalizationSettings::GetLanguageEnum ("fr"
    /// switches to FR).
    static bool SwitchLanguage(std::string_view langCode);
    /// The current language; never N once initialised.
    static LanguageCode CurrentLanguage();
    /// Whether `code` is one of the game's ten languages.
    static bool HasSupportedLang(LanguageCode code);
    /// Text codes of the languages that have a file of the first sheet, in code order.
    static std::vector<std::string> GetLanguages();
    /// The formatting culture name of the current language ("en-US" for EN); none, with the
    /// warning "Not a valid language code", for a language without one.
    static std::optional<std::string> GetCultureForCurrentLanguage();
    /// The formatting culture of the current language (engine::Culture::FromName of the name
    /// above): its separators for numbers people read ("N0" labels) and for dates. The
    /// invariant culture when the language has none.
    static const engine::Culture& GetCurrentCulture();
    /// The language code of a device language; N for Unknown.
    static LanguageCode LanguageNameToCode(engine::SystemLanguage systemLanguage);

    // ---- Assets ----
    /// The current language's version of the asset named `name`, or nullptr.
    static engine::Object* GetAsset(std::string_view name);

    /// Forgets everything, so the next call initialises again (tests).
    static void ResetForTesting();
    /// Called with the key of every Get from now on, before it is looked up; an empty
    /// function (and ResetForTesting) stops it. Tests collect with it the keys that code asks
    /// for, without a second list of them.
    using KeyObserver = std::function<void(std::string_view key)>;
    static void SetKeyObserverForTesting(KeyObserver observer);
};
