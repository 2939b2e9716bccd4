/*
 * Supplies the separators used to write numbers and dates, looked up by culture name. The
 * invariant culture and the table of named ones are function-local statics: they are built on
 * first use and the returned references stay valid until the program shuts down. A lookup without
 * a match falls back to the invariant culture, so callers always get a usable one.
 */
#include "engine/text/Culture.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"

#include <array>

namespace engine {

namespace {

// Folds only A to Z, so "DE-de" equals "de-DE" while other bytes must match exactly. The length
// check also keeps b[i] in range.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

Culture MakeCulture(std::string name, char32_t decimalSeparator, std::string groupSeparator,
                    std::string dateSeparator) {
    // Group size and negative sign are not set here and keep the struct's defaults, 3 and "-".
    Culture culture;
    culture.name = std::move(name);
    culture.decimalSeparator = decimalSeparator;
    culture.groupSeparator = std::move(groupSeparator);
    culture.dateSeparator = std::move(dateSeparator);
    return culture;
}

} // namespace

std::string Culture::DecimalSeparatorText() const {
    std::string text;
    AppendUtf8(text, decimalSeparator);
    return text;
}

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

const Culture& Culture::FromName(std::string_view name) {
    // The cultures of the game's ten languages.
    static const std::array<Culture, 10> named = {
        MakeCulture("en-US", U'.', ",", "/"),
        MakeCulture("de-DE", U',', ".", "."),
        MakeCulture("fr-FR", U',', "\u00A0", "/"),
        MakeCulture("es-ES", U',', ".", "/"),
        MakeCulture("it-IT", U',', ".", "/"),
        MakeCulture("ja-JP", U'.', ",", "/"),
        MakeCulture("ko-KR", U'.', ",", "-"),
        MakeCulture("pt-PT", U',', "\u00A0", "/"),
        MakeCulture("ru-RU", U',', "\u00A0", "."),
        MakeCulture("zh-CN", U'.', ",", "/"),
    };
    // Answered before the search so that asking for the invariant culture logs no warning.
    if (name.empty()) return Invariant();
    for (const Culture& culture : named) {
        if (EqualsIgnoringAsciiCase(culture.name, name)) return culture;
    }
    Log::Warning("Unknown culture \"" + std::string(name) + "\"; using the invariant culture");
    return Invariant();
}

} // namespace engine
