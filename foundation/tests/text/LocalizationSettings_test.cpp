/*
 * Checks the defaults of a fresh LocalizationSettings and how GetLanguageEnum turns text into a
 * language code. A table drives the second test, and each row opens its own log capture, so an
 * error logged for one row can neither satisfy nor spoil the check of the next.
 */
#include "foundation/text/LocalizationSettings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;

TEST(LocalizationSettings, DefaultsStartInTheDeviceLanguageOrEnglish) {
    const LocalizationSettings settings;
    EXPECT_TRUE(settings.sheetTitles.empty());
    EXPECT_TRUE(settings.useSystemLanguagePerDefault);
    EXPECT_EQ(settings.defaultLangCode, "EN");
}

TEST(LocalizationSettings, GetLanguageEnumUpperCasesAndFallsBackToEnglish) {
    struct Case {
        const char* text;
        LanguageCode expected;
        const char* error;  // nullptr: none
    };
    // The lookup works on the upper-cased text, so "xx" is reported as [XX]. The whole string must
    // match a code: "de-DE" is not cut down to DE but gives EN and an error.
    const std::vector<Case> cases{
        {"fr", LanguageCode::FR, nullptr},
        {"Ja", LanguageCode::JA, nullptr},
        {"ZH", LanguageCode::ZH, nullptr},
        {"n", LanguageCode::N, nullptr},
        {"xx", LanguageCode::EN, "ERORR: There is no language: [XX]"},
        {"", LanguageCode::EN, "ERORR: There is no language: []"},
        {"de-DE", LanguageCode::EN, "ERORR: There is no language: [DE-DE]"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(LocalizationSettings::GetLanguageEnum(c.text), c.expected) << c.text;
        if (c.error)
            EXPECT_TRUE(log.Has(LogLevel::Error, c.error)) << c.text;
        else
            EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.text;
    }
}

} // namespace
