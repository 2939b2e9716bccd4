/*
 * Registers the settings fields under the names used for reflection and converts text codes of any
 * case into language codes.
 */
#include "foundation/text/LocalizationSettings.h"

#include "engine/core/Log.h"

#include <algorithm>

void LocalizationSettings::Describe(engine::ClassBuilder<LocalizationSettings>& c) {
    c.Field("sheetTitles", &LocalizationSettings::sheetTitles);
    c.Field("useSystemLanguagePerDefault", &LocalizationSettings::useSystemLanguagePerDefault);
    c.Field("defaultLangCode", &LocalizationSettings::defaultLangCode);
}

LanguageCode LocalizationSettings::GetLanguageEnum(std::string_view langCode) {
    std::string upper(langCode);
    // ASCII only: codes are ASCII, and other bytes must not be changed by the C locale.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; });
    // "fr" arrives here as "FR" and matches. "N" matches as well and gives N without an error.
    if (std::optional<LanguageCode> code = LanguageCodeFromName(upper)) return *code;
    engine::Log::Error("ERORR: There is no language: [" + upper + "]");
    // Callers cannot tell this fallback from a real "EN"; only the log shows the difference.
    return LanguageCode::EN;
}
