/*
 * Turns the snapshots of a ghost record into XML text and back. Read parses the bytes, checks the
 * root element's name, builds a snapShot for each item and hands its child elements to ReadField,
 * where the first value that does not convert abandons the whole record. Write walks the same
 * snapShotFields::kFloats table, so a float added there is both written and read, while score and
 * gear are handled by name on both sides.
 */
#include "race/replay/ReplayXML.h"

#include "vehicle/ghost/snapShotFields.h"

#include "engine/codec/Xml.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kRoot = "ReplayXML";
constexpr const char* kList = "snapShotXMLs";
constexpr const char* kItem = "snapShot";

// The shortest text that reads back as the same float, laid out as .NET writes floats in
// XML ("1E-05", "1.2345679E+07", "-0"), so records stay comparable with shipped ones. A value
// that is not finite takes its XML Schema form ("INF", "-INF", "NaN"), which the reader refuses,
// rather than reading back as a valid position.
std::string FormatRoundTrip(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.0f ? "INF" : "-INF";
    // Zero has to leave here: its only digit would be stripped below as a trailing zero, leaving
    // no digits to lay out.
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    std::array<char, 32> text{};
    // Without a precision to_chars gives the shortest digits that identify the float. The longest
    // result, such as "-1.1754944e-38", fits well within 32 characters, so the error code is not
    // looked at.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    const std::string_view scientific(text.data(), static_cast<std::size_t>(result.ptr - text.data()));
    engine::DecimalNumber number;
    number.negative = scientific.front() == '-';
    const std::size_t e = scientific.find('e');
    for (char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9') number.digits += c;
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
    int exponent = 0;
    std::string_view exponentText = scientific.substr(e + 1);
    // from_chars accepts a leading minus but not a plus, so "+07" would otherwise leave the
    // exponent at 0.
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // The scale counts the digits before the decimal point: 12.5 arrives as "1.25e+01", which
    // gives digits "125", exponent 1 and scale 2.
    number.scale = exponent + 1;
    const int digits = static_cast<int>(number.digits.size());
    // Up to 7 digits the layout stays positional, as for the 7-digit form.
    return engine::FormatGeneral(number, std::max(digits, 7), engine::Culture::Invariant());
}

// Why the value of one field does not read; "" when it does.
std::string ReadField(snapShot& snap, std::string_view name, const char* text) {
    for (const snapShotFields::FloatField& field : snapShotFields::kFloats) {
        if (name != field.name) continue;
        const std::optional<float> value = engine::ParseFloat(text);
        if (!value || !std::isfinite(*value)) return "is not a finite number";
        snap.*field.member = *value;
        return {};
    }
    if (name == snapShotFields::kScore) {
        const std::optional<long long> value = engine::ParseInt64(text);
        if (!value) return "is not an integer in -9223372036854775808..9223372036854775807";
        snap.score = *value;
    } else if (name == snapShotFields::kGear) {
        const std::optional<int> value = engine::ParseInt(text);
        if (!value) return "is not an integer in -2147483648..2147483647";
        snap.gear = *value;
    }
    // Any other element is not a field of the record and is skipped.
    return {};
}

} // namespace

std::optional<ReplayXML> ReplayXML::Read(std::string_view bytes, std::string* error) {
    // The error text is written only on failure; after a successful read the caller's string keeps
    // what it held.
    const auto fail = [&](std::string why) -> std::optional<ReplayXML> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const engine::XmlParseResult parsed = engine::ParseXml(bytes);
    if (!parsed) return fail(parsed.error);
    const pugi::xml_node root = parsed.doc->document_element();
    if (std::strcmp(root.name(), kRoot) != 0)
        return fail("the root element is <" + std::string(root.name()) + ">, expected <" + kRoot + ">");

    ReplayXML record;
    // Several lists are joined in document order, and a root without a list gives an empty record,
    // not a failure.
    for (const pugi::xml_node list : root.children(kList)) {
        for (const pugi::xml_node item : list.children(kItem)) {
            auto snap = std::make_unique<snapShot>();
            for (const pugi::xml_node child : item.children()) {
                // Comments and stray text between the fields are passed over.
                if (child.type() != pugi::node_element) continue;
                const char* text = child.child_value();
                // A repeated field overwrites the earlier value, so the last one counts.
                const std::string why = ReadField(*snap, child.name(), text);
                // The snapshot is not in the list yet, so the list's size is its zero-based index.
                if (!why.empty())
                    return fail("snapShot " + std::to_string(record.m_arSnapshots.size()) + ": <" + child.name() +
                                "> \"" + text + "\" " + why);
            }
            record.m_arSnapshots.push_back(std::move(snap));
        }
    }
    return record;
}

std::string ReplayXML::Write() const {
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child(kRoot).append_child(kList);
    for (const std::unique_ptr<snapShot>& snap : m_arSnapshots) {
        // Empty slots leave no element, so the snapshots after one move up when the record is read
        // back.
        if (!snap) continue;
        pugi::xml_node item = list.append_child(kItem);
        for (const snapShotFields::FloatField& field : snapShotFields::kFloats)
            item.append_child(field.name).text().set(FormatRoundTrip((*snap).*field.member).c_str());
        item.append_child(snapShotFields::kScore).text().set(engine::FormatInt(snap->score).c_str());
        item.append_child(snapShotFields::kGear).text().set(engine::FormatInt(snap->gear).c_str());
    }
    return engine::WriteXml(doc, false);
}
