#pragma once
// Which sheets of texts exist and which language the game starts in: the record of
// "Languages/LocalizationSettings" (Resources/Languages/LocalizationSettings.json), read once
// by Language.

#include "foundation/text/LanguageCode.h"

#include "engine/core/Reflection.h"

#include <string>
#include <string_view>
#include <vector>

class LocalizationSettings : public engine::Reflected {
    ENGINE_CLASS(LocalizationSettings, engine::Reflected)
public:
    static void Describe(engine::ClassBuilder<LocalizationSettings>& c);

    /// Sheet names; the first is the sheet that Language::Get(key) reads. Each language has
    /// one file per sheet, "Languages/" + code + "_" + sheet.
    std::vector<std::string> sheetTitles;
    /// Start in the device's language when a file of the first sheet exists for it.
    bool useSystemLanguagePerDefault = true;
    /// The start language otherwise, as a text code.
    std::string defaultLangCode = "EN";

    /// The member named by the text code, upper-cased first ("fr" gives FR). A text that
    /// names no member logs "ERORR: There is no language: [<upper-cased text>]" and gives EN.
    static LanguageCode GetLanguageEnum(std::string_view langCode);
};
