#pragma once
// Number-formatting conventions of a culture: the separators and signs that
// FormatCulture and ToString write. Parsing is always invariant.

#include <string>
#include <string_view>

namespace engine {

struct Culture {
    /// Name such as "de-DE"; "" for the invariant culture.
    std::string name;
    char32_t decimalSeparator = U'.';
    /// UTF-8 text written between digit groups by "N" and custom "#,##0" formats.
    std::string groupSeparator = ",";
    /// Digits per group; 0 or less writes no group separators.
    int groupSize = 3;
    std::string negativeSign = "-";

    /// decimalSeparator encoded as UTF-8.
    std::string DecimalSeparatorText() const;

    /// '.' decimal, ',' group of 3, '-' sign: the culture of FormatFloat, Format and ToString.
    static const Culture& Invariant();
    /// "en-US", "de-DE" (',' decimal, '.' group) or "fr-FR" (',' decimal, U+00A0 group);
    /// names compare without regard to case. "" is the invariant culture; any other
    /// name logs a warning and gives the invariant culture.
    static const Culture& FromName(std::string_view name);
};

} // namespace engine
