/*
 * Checks FormatDate with one table of accepted input and one of rejected input. In accepted
 * patterns each "/" turns into the culture's date separator and the log stays empty. A rejected
 * pattern still prints the date, as MM/dd/yyyy, while a rejected date gives 01/01/0001, and both
 * log an error. The log captures let the tests tell a real result from a fallback.
 */
#include "engine/text/DateFormat.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono;

// The same date and pattern run under several cultures, so only the separator differs: "25/03/07",
// "25.03.07", "25-03-07". A literal "." in the pattern stays a dot in every culture, and an empty
// pattern gives empty text without an error.
TEST(DateFormatTest, PatternPartsAndTheCulturesSeparator) {
    struct Case {
        year_month_day date;
        const char* pattern;
        const char* culture;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {2025y / March / 7, "yy/MM/dd", "", "25/03/07"},
        {2025y / March / 7, "yy/MM/dd", "de-DE", "25.03.07"},
        {2025y / March / 7, "yy/MM/dd", "ko-KR", "25-03-07"},
        {2025y / March / 7, "yy/MM/dd", "fr-FR", "25/03/07"},
        {2025y / December / 31, "MM/dd/yyyy", "", "12/31/2025"},
        {2025y / December / 31, "MM/dd/yyyy", "ru-RU", "12.31.2025"},
        // Two-digit years keep their leading zero; four-digit years are padded.
        {2009y / January / 1, "yy", "", "09"},
        {2000y / January / 1, "yy", "", "00"},
        {year{987} / May / 20, "yyyy", "", "0987"},
        // Characters other than letters are copied; only "/" is the culture's.
        {2025y / March / 7, "dd.MM - yy", "de-DE", "07.03 - 25"},
        {2025y / March / 7, "", "", ""},
    };
    LogCapture capture;
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDate(c.date, c.pattern, Culture::FromName(c.culture)), c.expected)
            << c.pattern << " in \"" << c.culture << "\"";
    }
    EXPECT_TRUE(capture.Messages().empty());
}

// All rows run under de-DE, whose separator is ".", so the slashes in the expected text prove that
// the fallback ignores the culture. Letter runs must match a part exactly: "yyy" is not read as
// "yy" plus a rest, and a single "M" is refused.
TEST(DateFormatTest, UnknownPartsAndInvalidDatesGiveTheInvariantFormWithAnError) {
    struct Case {
        // year_month_day stores its fields unchecked, so a row can hold February 29 of 2025, which
        // is not a leap year.
        year_month_day date;
        const char* pattern;
        const char* expected;
        const char* error;
    };
    const std::vector<Case> cases = {
        {2025y / March / 7, "yy/M/dd", "03/07/2025",
         "FormatDate: pattern \"yy/M/dd\" has a part other than yyyy, yy, MM, dd and /; using MM/dd/yyyy."},
        {2025y / March / 7, "yyy", "03/07/2025",
         "FormatDate: pattern \"yyy\" has a part other than yyyy, yy, MM, dd and /; using MM/dd/yyyy."},
        {2025y / March / 7, "HH:mm", "03/07/2025",
         "FormatDate: pattern \"HH:mm\" has a part other than yyyy, yy, MM, dd and /; using MM/dd/yyyy."},
        {2025y / February / 29, "yy/MM/dd", "01/01/0001",
         "FormatDate: 2025-2-29 is no day of the years 1 to 9999; using 01/01/0001."},
        {year{10000} / January / 1, "yy/MM/dd", "01/01/0001",
         "FormatDate: 10000-1-1 is no day of the years 1 to 9999; using 01/01/0001."},
    };
    Log::SetConsoleEnabled(false);
    for (const Case& c : cases) {
        // A new capture for each row ties the expected error to this one call.
        LogCapture capture;
        EXPECT_EQ(FormatDate(c.date, c.pattern, Culture::FromName("de-DE")), c.expected) << c.pattern;
        EXPECT_TRUE(capture.Has(LogLevel::Error, c.error)) << c.error;
    }
    // Reached even when a row fails, because EXPECT macros do not leave the test; otherwise the
    // console would stay off for later tests.
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace engine
