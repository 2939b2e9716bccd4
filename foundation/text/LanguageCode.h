#pragma once
// The language codes of the text tables: N (0) is "no language", every other member an
// ISO 639-1 two-letter code in capitals (HE comes after HI). The numbers are stored by the
// language setting and the developer switches, so members keep their order and values.

#include <optional>
#include <string_view>

enum class LanguageCode : int {
    N, AA, AB, AF, AM, AR, AS, AY, AZ, BA, BE, BG, BH, BI, BN, BO,
    BR, CA, CO, CS, CY, DA, DE, DZ, EL, EN, EO, ES, ET, EU, FA, FI,
    FJ, FO, FR, FY, GA, GD, GL, GN, GU, HA, HI, HE, HR, HU, HY, IA,
    ID, IE, IK, IN, IS, IT, IU, IW, JA, JI, JW, KA, KK, KL, KM, KN,
    KO, KS, KU, KY, LA, LN, LO, LT, LV, MG, MI, MK, ML, MN, MO, MR,
    MS, MT, MY, NA, NE, NL, NO, OC, OM, OR, PA, PL, PS, PT, QU, RM,
    RN, RO, RU, RW, SA, SD, SG, SH, SI, SK, SL, SM, SN, SO, SQ, SR,
    SS, ST, SU, SV, SW, TA, TE, TG, TH, TI, TK, TL, TN, TO, TR, TS,
    TT, TW, UG, UK, UR, UZ, VI, VO, WO, XH, YI, YO, ZA, ZH, ZU,
};

static_assert(static_cast<int>(LanguageCode::EN) == 25 && static_cast<int>(LanguageCode::ZU) == 142,
              "language numbers are stored; members must keep their places");

/// Number of members, N included; members are numbered 0 .. kLanguageCodeCount - 1.
inline constexpr int kLanguageCodeCount = 143;

/// The member's name, the text code used in file names ("EN", "N"); "" for a number that
/// names no member.
std::string_view LanguageCodeName(LanguageCode code);
/// The member whose name is exactly `name` (capitals, "EN"); none otherwise.
std::optional<LanguageCode> LanguageCodeFromName(std::string_view name);
