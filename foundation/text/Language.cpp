/*
 * Holds the texts of the current language and looks them up by key and sheet title. All state sits
 * in one static State, which EnsureInitialized fills on first use from the settings record, the
 * language files present and the saved, device or default language. A switch of language ends in
 * SwitchTo, which reloads the configured sheets and then notifies localized assets and active
 * objects. Lookups read the loaded sheets, and the first title in the settings is the default
 * sheet.
 */
#include "foundation/text/Language.h"

#include "foundation/text/LocalizedAsset.h"
#include "foundation/text/StringExtensions.h"

#include "engine/codec/Xml.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace {

// The only languages that can become current; independent of which files exist.
constexpr std::array<LanguageCode, 10> kSupportedLang = {
    LanguageCode::EN, LanguageCode::FR, LanguageCode::IT, LanguageCode::ES, LanguageCode::RU,
    LanguageCode::ZH, LanguageCode::DE, LanguageCode::JA, LanguageCode::KO, LanguageCode::PT,
};

// ResetForTesting replaces this as a whole; with `initialized` false again, the next lookup or
// switch loads everything anew. N stands for no language chosen yet.
struct State {
    bool initialized = false;
    LocalizationSettings settings;
    std::vector<std::string> availableLanguages;
    LanguageCode currentLanguage = LanguageCode::N;
    std::unordered_map<std::string, Language::EntrySheet> currentEntrySheets;
    Language::KeyObserver keyObserver;
};

// A local static is built on first call, so code that runs during static initialization elsewhere
// still gets a constructed State.
State& GetState() {
    static State state;
    return state;
}

// The two-letter language name of the process's culture, which follows the POSIX locale as
// the device language does; "C", "POSIX" and no locale at all are the invariant culture, "iv".
std::string CultureLanguageName() {
    // The order is the POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. An
    // empty variable counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale(value);
        // Cuts off territory, encoding and modifier: "pt_BR.UTF-8" gives "pt". Without a separator
        // the whole value is kept.
        std::string language(locale.substr(0, locale.find_first_of("_.@")));
        // Lowers ASCII letters only, without asking the C locale; "C" and "POSIX" are compared in
        // lower case below.
        std::transform(language.begin(), language.end(), language.begin(),
                       [](char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; });
        if (language.empty() || language == "c" || language == "posix") return "iv";
        return language;
    }
    return "iv";
}

// Runs once per State. The order matters: the settings name the first sheet, that sheet shows
// which languages are available, and these limit the choice of the start language. SwitchLanguage
// at the end calls back into this function, which would recurse without end if the flag were not
// already set.
void EnsureInitialized() {
    State& s = GetState();
    if (s.initialized) return;
    // Set first: the switch below notifies components, which may read texts again.
    s.initialized = true;

    // Without a record the settings stay as default-constructed and start-up carries on after the
    // error.
    if (const auto* record = engine::Resources::LoadRecord<LocalizationSettings>(Language::kSettingsPath)) {
        s.settings.sheetTitles = record->sheetTitles;
        s.settings.useSystemLanguagePerDefault = record->useSystemLanguagePerDefault;
        s.settings.defaultLangCode = record->defaultLangCode;
    } else {
        engine::Log::Error(std::string("The language settings \"") + Language::kSettingsPath +
                           "\" are missing; no sheet of texts is loaded.");
    }
    s.currentLanguage = LanguageCode::N;

    s.availableLanguages.clear();
    if (s.settings.sheetTitles.empty()) {
        engine::Log::Warning("None available");
    } else {
        // Only the first sheet is probed, so a language counts as available even if its other
        // sheets are missing. For a sheet titled "Main" the path is "Languages/", the code and
        // "_Main".
        const std::string& firstSheet = s.settings.sheetTitles.front();
        // The cast relies on the LanguageCode values running from 0 to kLanguageCodeCount - 1
        // without gaps.
        for (int i = 0; i < kLanguageCodeCount; ++i) {
            const std::string code(LanguageCodeName(static_cast<LanguageCode>(i)));
            if (engine::Resources::Exists("Languages/" + code + "_" + firstSheet)) s.availableLanguages.push_back(code);
        }
    }
    engine::Resources::UnloadUnusedAssets();

    const auto isAvailable = [&s](std::string_view code) {
        return std::find(s.availableLanguages.begin(), s.availableLanguages.end(), code) != s.availableLanguages.end();
    };

    // The default is the weakest choice: the device language replaces it if the settings ask for
    // that and its file exists, and a saved language replaces both.
    LanguageCode first = LocalizationSettings::GetLanguageEnum(s.settings.defaultLangCode);
    if (s.settings.useSystemLanguagePerDefault) {
        LanguageCode device = Language::LanguageNameToCode(engine::Application::GetSystemLanguage());
        // The process locale is asked only if the engine's system language has no code; the
        // invariant culture leaves `device` at N.
        if (device == LanguageCode::N) {
            const std::string culture = CultureLanguageName();
            if (culture != "iv") device = LocalizationSettings::GetLanguageEnum(culture);
        }
        if (isAvailable(LanguageCodeName(device))) first = device;
    }

    // A saved code counts only while its language file exists. A code that is available but not in
    // kSupportedLang still ends in English, because SwitchLanguage checks that list itself.
    const std::string last = engine::PlayerPrefs::GetString(Language::kLastLanguageKey, "");
    if (!last.empty() && isAvailable(last))
        Language::SwitchLanguage(std::string_view(last));
    else
        Language::SwitchLanguage(first);
}

// Every text node below `node`, in document order: the entry's text content.
void AppendTextContent(pugi::xml_node node, std::string& out) {
    // Text split up by nested elements is joined through the recursion; other nodes, such as
    // comments, add nothing.
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            AppendTextContent(child, out);
    }
}

// Reads one file into a map from key to text. Each failure is logged and returns an empty sheet,
// which SwitchTo still stores under its title. Lookups in it then give the "MISSING LANG:" marker
// and not the error for an unknown sheet.
Language::EntrySheet LoadSheet(const std::string& path) {
    Language::EntrySheet sheet;
    const auto* asset = engine::Resources::Load<engine::TextAsset>(path);
    if (asset == nullptr) {
        engine::Log::Warning("The language file \"" + path + "\" is missing; its sheet stays empty.");
        return sheet;
    }
    engine::XmlParseResult parsed = engine::ParseXml(asset->Text());
    if (!parsed) {
        engine::Log::Error("The language file \"" + path + "\" cannot be read: " + parsed.error);
        return sheet;
    }
    const pugi::xml_node entries = parsed.doc->child("entries");
    if (!entries) {
        engine::Log::Warning("The language file \"" + path + "\" has no <entries> element; its sheet stays empty.");
        return sheet;
    }
    for (pugi::xml_node entry : entries.children("entry")) {
        const pugi::xml_attribute name = entry.attribute("name");
        if (!name) {
            engine::Log::Warning("The language file \"" + path + "\" has an entry without a name; it is skipped.");
            continue;
        }
        std::string text;
        AppendTextContent(entry, text);
        // If two entries share a name, the later one wins. Unescaping happens here once, so
        // lookups return the stored text as it is.
        sheet.insert_or_assign(name.value(), StringExtensions::UnescapeXML(text));
    }
    return sheet;
}

// Makes a language current without checking it, so callers must pass a supported one. The sheets
// are built aside and moved in when complete, and only then is anyone notified: a receiver that
// calls Get or CurrentLanguage already sees the new language.
void SwitchTo(LanguageCode language) {
    State& s = GetState();
    s.currentLanguage = language;
    const std::string code(LanguageCodeName(language));
    std::unordered_map<std::string, Language::EntrySheet> sheets;
    for (const std::string& title : s.settings.sheetTitles)
        sheets.insert_or_assign(title, LoadSheet("Languages/" + code + "_" + title));
    s.currentEntrySheets = std::move(sheets);

    for (LocalizedAsset* asset : engine::FindObjectsOfType<LocalizedAsset>()) asset->LocalizeAsset();

    // Handles, because a receiver may destroy objects while the message goes round.
    std::vector<engine::Handle<engine::GameObject>> roots;
    // Only active roots are collected, since the broadcast passes from a root down to its
    // children; adding a child here as well would notify it twice.
    for (engine::GameObject* go : engine::GameObject::All()) {
        if (go == nullptr || go->IsDestroyPending() || go->IsTemplate() || go->ParentObject() != nullptr) continue;
        if (go->ActiveInHierarchy()) roots.emplace_back(go);
    }
    for (const engine::Handle<engine::GameObject>& root : roots) {
        engine::GameObject* go = root.Get();
        // Tested again, because a receiver under an earlier root may have destroyed or deactivated
        // this one.
        if (go != nullptr && go->ActiveInHierarchy())
            go->BroadcastMessage("ChangedLanguage", language, engine::SendMessageOptions::DontRequireReceiver);
    }
}

// The pointer leads into the current sheets and is valid only until the next switch or reset. Null
// means that no sheet of that title is configured.
const Language::EntrySheet* FindSheet(std::string_view title) {
    const State& s = GetState();
    auto it = s.currentEntrySheets.find(std::string(title));
    return it == s.currentEntrySheets.end() ? nullptr : &it->second;
}

void LogMissingSheet(std::string_view title) {
    engine::Log::Error("The sheet with title \"" + std::string(title) + "\" does not exist!");
}

// Without configured sheets the view is empty and so is the sheet map, which sends callers down
// their missing-sheet path.
std::string_view FirstSheetTitle() {
    const State& s = GetState();
    return s.settings.sheetTitles.empty() ? std::string_view() : std::string_view(s.settings.sheetTitles.front());
}

} // namespace

std::string Language::Get(std::string_view key) {
    // Needed although the other overload initializes too: FirstSheetTitle is evaluated before that
    // call, and on first use it would find no titles.
    EnsureInitialized();
    return Get(key, FirstSheetTitle());
}

std::string Language::Get(std::string_view key, std::string_view sheetTitle) {
    EnsureInitialized();
    // The observer sees each requested key before the lookup, including keys that turn out to be
    // missing.
    if (GetState().keyObserver) GetState().keyObserver(key);
    const EntrySheet* sheet = FindSheet(sheetTitle);
    // A missing sheet gives an empty string and an error; a missing key gives a visible marker,
    // such as "MISSING LANG:combo" for "combo".
    if (sheet == nullptr) {
        LogMissingSheet(sheetTitle);
        return {};
    }
    auto it = sheet->find(std::string(key));
    if (it != sheet->end()) return it->second;
    return "MISSING LANG:" + std::string(key);
}

bool Language::KeyValueContains(std::string_view key, std::string_view value) {
    // A case-sensitive substring search in the default sheet's text; an empty `value` is found in
    // any text.
    return Get(key).find(value) != std::string::npos;
}

// Returns the live map, not a copy, so a reference held across a switch sees its contents
// replaced. The static empty map gives the reference something to refer to when no sheet exists.
const Language::EntrySheet& Language::CurrentEntrySheet() {
    EnsureInitialized();
    static const EntrySheet kEmpty;
    const EntrySheet* sheet = FindSheet(FirstSheetTitle());
    return sheet != nullptr ? *sheet : kEmpty;
}

std::string Language::FindKey(std::string_view text) {
    EnsureInitialized();
    const EntrySheet* sheet = FindSheet(FirstSheetTitle());
    if (sheet == nullptr) {
        LogMissingSheet(FirstSheetTitle());
        return {};
    }
    // A linear search in an unordered map: if several keys share the text, which of them is
    // returned is not defined. No match gives an empty string.
    for (const auto& [key, value] : *sheet)
        if (value == text) return key;
    return {};
}

// False means that the language asked for was not taken, yet a switch still happened, to English.
// If this is the very first call, initialization switches to the start language beforehand, so the
// sheets load and the notifications go out twice.
bool Language::SwitchLanguage(LanguageCode code) {
    EnsureInitialized();
    if (HasSupportedLang(code)) {
        SwitchTo(code);
        return true;
    }
    engine::Log::Warning("Fallback to English!");
    SwitchTo(LanguageCode::EN);
    return false;
}

bool Language::SwitchLanguage(std::string_view langCode) {
    EnsureInitialized();
    return SwitchLanguage(LocalizationSettings::GetLanguageEnum(langCode));
}

LanguageCode Language::CurrentLanguage() {
    EnsureInitialized();
    return GetState().currentLanguage;
}

bool Language::HasSupportedLang(LanguageCode code) {
    return std::find(kSupportedLang.begin(), kSupportedLang.end(), code) != kSupportedLang.end();
}

std::vector<std::string> Language::GetLanguages() {
    EnsureInitialized();
    // Returns a copy of the codes found at start-up; a code in it may still be refused by
    // SwitchLanguage if it is not in kSupportedLang.
    return GetState().availableLanguages;
}

std::optional<std::string> Language::GetCultureForCurrentLanguage() {
    // The cases match the ten entries of kSupportedLang; a language added there needs a case here,
    // or its culture is reported as missing.
    switch (CurrentLanguage()) {
    case LanguageCode::DE: return "de-DE";
    case LanguageCode::EN: return "en-US";
    case LanguageCode::ES: return "es-ES";
    case LanguageCode::FR: return "fr-FR";
    case LanguageCode::IT: return "it-IT";
    case LanguageCode::JA: return "ja-JP";
    case LanguageCode::KO: return "ko-KR";
    case LanguageCode::PT: return "pt-PT";
    case LanguageCode::RU: return "ru-RU";
    case LanguageCode::ZH: return "zh-CN";
    default:
        engine::Log::Warning("Not a valid language code");
        return std::nullopt;
    }
}

const engine::Culture& Language::GetCurrentCulture() {
    return engine::Culture::FromName(GetCultureForCurrentLanguage().value_or(""));
}

LanguageCode Language::LanguageNameToCode(engine::SystemLanguage systemLanguage) {
    using engine::SystemLanguage;
    // All three Chinese values share ZH. The result can be a language outside kSupportedLang, such
    // as PL for Polish, so callers have to check it. With no default case, compilers can warn when
    // an enumerator is not handled, and the return after the switch covers values outside the
    // enum.
    switch (systemLanguage) {
    case SystemLanguage::Afrikaans: return LanguageCode::AF;
    case SystemLanguage::Arabic: return LanguageCode::AR;
    case SystemLanguage::Basque: return LanguageCode::EU;
    case SystemLanguage::Belarusian: return LanguageCode::BE;
    case SystemLanguage::Bulgarian: return LanguageCode::BG;
    case SystemLanguage::Catalan: return LanguageCode::CA;
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional: return LanguageCode::ZH;
    case SystemLanguage::Czech: return LanguageCode::CS;
    case SystemLanguage::Danish: return LanguageCode::DA;
    case SystemLanguage::Dutch: return LanguageCode::NL;
    case SystemLanguage::English: return LanguageCode::EN;
    case SystemLanguage::Estonian: return LanguageCode::ET;
    case SystemLanguage::Finnish: return LanguageCode::FI;
    case SystemLanguage::French: return LanguageCode::FR;
    case SystemLanguage::German: return LanguageCode::DE;
    case SystemLanguage::Greek: return LanguageCode::EL;
    case SystemLanguage::Hebrew: return LanguageCode::HE;
    case SystemLanguage::Hindi: return LanguageCode::HI;
    case SystemLanguage::Hungarian: return LanguageCode::HU;
    case SystemLanguage::Icelandic: return LanguageCode::IS;
    case SystemLanguage::Indonesian: return LanguageCode::ID;
    case SystemLanguage::Italian: return LanguageCode::IT;
    case SystemLanguage::Japanese: return LanguageCode::JA;
    case SystemLanguage::Korean: return LanguageCode::KO;
    case SystemLanguage::Latvian: return LanguageCode::LV;
    case SystemLanguage::Lithuanian: return LanguageCode::LT;
    case SystemLanguage::Norwegian: return LanguageCode::NO;
    case SystemLanguage::Polish: return LanguageCode::PL;
    case SystemLanguage::Portuguese: return LanguageCode::PT;
    case SystemLanguage::Romanian: return LanguageCode::RO;
    case SystemLanguage::Russian: return LanguageCode::RU;
    case SystemLanguage::SerboCroatian: return LanguageCode::SH;
    case SystemLanguage::Slovak: return LanguageCode::SK;
    case SystemLanguage::Slovenian: return LanguageCode::SL;
    case SystemLanguage::Spanish: return LanguageCode::ES;
    case SystemLanguage::Swedish: return LanguageCode::SV;
    case SystemLanguage::Thai: return LanguageCode::TH;
    case SystemLanguage::Turkish: return LanguageCode::TR;
    case SystemLanguage::Ukrainian: return LanguageCode::UK;
    case SystemLanguage::Vietnamese: return LanguageCode::VI;
    case SystemLanguage::Unknown: return LanguageCode::N;
    }
    return LanguageCode::N;
}

engine::Object* Language::GetAsset(std::string_view name) {
    const std::string code(LanguageCodeName(CurrentLanguage()));
    // The language code is a folder in the path, so one name leads to a different asset for each
    // language. Nothing falls back to another language.
    const std::string path = std::string(kAssetFolder) + code + "/" + std::string(name);
    return engine::Resources::Load(path, engine::Object::StaticClass());
}

// Also drops the key observer, so a test has to set its observer after the reset.
void Language::ResetForTesting() { GetState() = State{}; }

// Passing an empty observer turns the reporting off, because Get tests it before the call.
void Language::SetKeyObserverForTesting(KeyObserver observer) { GetState().keyObserver = std::move(observer); }
