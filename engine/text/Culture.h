#pragma once
// Formatting conventions of a culture: the separators and signs that FormatCulture, ToString
// and FormatDate write. Parsing is always invariant.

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
    /// UTF-8 text that FormatDate writes for each "/" of a date pattern.
    std::string dateSeparator = "/";

    /// decimalSeparator encoded as UTF-8.
    std::string DecimalSeparatorText() const;

    /// '.' decimal, ',' group of 3, '-' sign, '/' date separator: the culture of FormatFloat,
    /// Format and ToString, and of every text a machine reads back.
    static const Culture& Invariant();
    /// One of the named cultures below (decimal, group and date separator); names compare
    /// without regard to case. "" is the invariant culture; any other name logs a warning
    /// and gives the invariant culture.
    ///   en-US  .  ,  /        es-ES  ,  .  /        ko-KR  .  ,  -
    ///   de-DE  ,  .  .        it-IT  ,  .  /        pt-PT  ,  NBSP  /
    ///   fr-FR  ,  NBSP  /     ja-JP  .  ,  /        ru-RU  ,  NBSP  .
    ///   zh-CN  .  ,  /        (NBSP is U+00A0, the no-break space)
    static const Culture& FromName(std::string_view name);
};

} // namespace engine
