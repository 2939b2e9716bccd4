/*
 * Turns language codes into their text names and back through one table, in which a code's number
 * is the index of its name. One lookup indexes the table directly, the other searches it from the
 * front, so both directions agree as long as the table keeps the order of the enumeration. The
 * compile-time checks below guard that order.
 */
#include "foundation/text/LanguageCode.h"

#include <array>

namespace {

// The array length is fixed, so one name too many does not compile, while one too few leaves an
// empty view at the end.
constexpr std::array<std::string_view, kLanguageCodeCount> kNames = {
    "N",  "AA", "AB", "AF", "AM", "AR", "AS", "AY", "AZ", "BA", "BE", "BG", "BH", "BI", "BN", "BO",
    "BR", "CA", "CO", "CS", "CY", "DA", "DE", "DZ", "EL", "EN", "EO", "ES", "ET", "EU", "FA", "FI",
    "FJ", "FO", "FR", "FY", "GA", "GD", "GL", "GN", "GU", "HA", "HI", "HE", "HR", "HU", "HY", "IA",
    "ID", "IE", "IK", "IN", "IS", "IT", "IU", "IW", "JA", "JI", "JW", "KA", "KK", "KL", "KM", "KN",
    "KO", "KS", "KU", "KY", "LA", "LN", "LO", "LT", "LV", "MG", "MI", "MK", "ML", "MN", "MO", "MR",
    "MS", "MT", "MY", "NA", "NE", "NL", "NO", "OC", "OM", "OR", "PA", "PL", "PS", "PT", "QU", "RM",
    "RN", "RO", "RU", "RW", "SA", "SD", "SG", "SH", "SI", "SK", "SL", "SM", "SN", "SO", "SQ", "SR",
    "SS", "ST", "SU", "SV", "SW", "TA", "TE", "TG", "TH", "TI", "TK", "TL", "TN", "TO", "TR", "TS",
    "TT", "TW", "UG", "UK", "UR", "UZ", "VI", "VO", "WO", "XH", "YI", "YO", "ZA", "ZH", "ZU",
};

// The table must follow the enumeration member for member; spot-check the ends and the
// game's languages at compile time.
static_assert(kNames[static_cast<int>(LanguageCode::N)] == "N");
static_assert(kNames[static_cast<int>(LanguageCode::DE)] == "DE");
static_assert(kNames[static_cast<int>(LanguageCode::EN)] == "EN");
static_assert(kNames[static_cast<int>(LanguageCode::ES)] == "ES");
static_assert(kNames[static_cast<int>(LanguageCode::FR)] == "FR");
static_assert(kNames[static_cast<int>(LanguageCode::HE)] == "HE");
static_assert(kNames[static_cast<int>(LanguageCode::IT)] == "IT");
static_assert(kNames[static_cast<int>(LanguageCode::JA)] == "JA");
static_assert(kNames[static_cast<int>(LanguageCode::KO)] == "KO");
static_assert(kNames[static_cast<int>(LanguageCode::PT)] == "PT");
static_assert(kNames[static_cast<int>(LanguageCode::RU)] == "RU");
static_assert(kNames[static_cast<int>(LanguageCode::ZH)] == "ZH");
// ZU is the last member, number 142. Leaving out any single name moves "ZU" to 141, so this check
// fails even when the ones before it pass.
static_assert(kNames[static_cast<int>(LanguageCode::ZU)] == "ZU");

} // namespace

// The returned view refers to a string literal and stays valid for the whole run.
std::string_view LanguageCodeName(LanguageCode code) {
    const int index = static_cast<int>(code);
    // The enumeration is based on int, so a cast number may lie outside the table; 143 or -1 ends
    // here.
    if (index < 0 || index >= kLanguageCodeCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}

// The comparison is case-sensitive: "EN" stops at index 25, "en" finds nothing. "N" is found too,
// so a result may still be "no language".
std::optional<LanguageCode> LanguageCodeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<LanguageCode>(i);
    return std::nullopt;
}
