/*
 * Hides a 64-bit value by XOR with a mask computed from the instance's key. XOR undoes itself, so
 * the one helper Apply serves the constructor and SetData for masking and Data for unmasking. The
 * XML form carries key and masked value as they are, so reading it back needs no masking step.
 */
#include "foundation/store/VxSecuredLong.h"

#include "foundation/serialization/VxSerializationException.h"

#include <charconv>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace VxGameplay::Support {

namespace {

// A generator of its own: drawing keys must not shift the game's shared random sequence.
std::int64_t DrawKey() {
    static std::mt19937 generator{std::random_device{}()};
    // 0 is left out of the range because it marks an instance without a key.
    static std::uniform_int_distribution<std::int64_t> keys(1, 0x7FFFFFFF);
    return keys(generator);
}

// The key spread over all 64 bits, so that the high bits of the value are masked too.
std::uint64_t MaskOf(std::int64_t key) {
    // The multiplication is unsigned, so it wraps. A key of 0 gives a mask of 0, which is why a
    // default instance reads 0.
    return static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
}

std::int64_t Apply(std::int64_t value, std::int64_t key) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) ^ MaskOf(key));
}

std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    // from_chars takes a '-' but no '+', so one '+' is dropped here. "+-5" keeps its '+' and fails
    // below.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" stops early and is refused, as is a number beyond 64
    // bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

VxSecuredLong::VxSecuredLong(std::int64_t aValue, std::int64_t aKey) : _key(aKey != 0 ? aKey : DrawKey()) {
    _data = Apply(aValue, _key);
}

std::int64_t VxSecuredLong::Data() const {
    return Apply(_data, _key);
}

void VxSecuredLong::SetData(std::int64_t aValue) {
    // A key once drawn is kept for later values.
    if (_key == 0) _key = DrawKey();
    _data = Apply(aValue, _key);
}

VxSecuredLong operator+(const VxSecuredLong& a, const VxSecuredLong& b) {
    // Added as unsigned, since signed overflow would be undefined.
    const auto sum = static_cast<std::int64_t>(static_cast<std::uint64_t>(a.Data()) + static_cast<std::uint64_t>(b.Data()));
    return VxSecuredLong(sum, 0);
}

void VxSecuredLong::WriteXml(pugi::xml_node aElement) const {
    const std::string text = std::to_string(_key) + "," + std::to_string(_data);
    aElement.text().set(text.c_str());
}

void VxSecuredLong::ReadXml(pugi::xml_node aElement) {
    const std::string_view text = aElement.text().get();
    const std::size_t comma = text.find(',');
    const std::optional<std::int64_t> key = comma == std::string_view::npos ? std::nullopt : ParseDecimal(text.substr(0, comma));
    const std::optional<std::int64_t> data =
        comma == std::string_view::npos ? std::nullopt : ParseDecimal(text.substr(comma + 1));
    // Both parts are parsed before either member changes. "5,6,7" fails here too, because the
    // second part is "6,7".
    if (!key || !data)
        throw VxPlugin::VxSerializationException(
            "VxSecuredLong expects its key and masked value as two 64-bit decimals separated by a comma.",
            "VxGameplay.Support.VxSecuredLong", "ReadXml");
    _key = *key;
    _data = *data;
}

} // namespace VxGameplay::Support
