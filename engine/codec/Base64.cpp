#include "engine/codec/Base64.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kPad = -2;
constexpr std::int8_t kSpace = -3;

constexpr std::array<std::int8_t, 256> MakeDecodeTable()
{
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    table[static_cast<unsigned char>('=')] = kPad;
    for (char c : {' ', '\t', '\r', '\n'}) {
        table[static_cast<unsigned char>(c)] = kSpace;
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kDecode = MakeDecodeTable();

} // namespace

std::string Base64Encode(const Bytes& data)
{
    // Written in place into text of its final size: this runs over whole save files. Local
    // pointers, since stores through char may alias the vector's own fields.
    const std::uint8_t* in = data.data();
    const std::size_t size = data.size();
    std::string text((size + 2) / 3 * 4, '=');
    char* out = text.data();
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t group = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        out[0] = kAlphabet[(group >> 18) & 0x3F];
        out[1] = kAlphabet[(group >> 12) & 0x3F];
        out[2] = kAlphabet[(group >> 6) & 0x3F];
        out[3] = kAlphabet[group & 0x3F];
        out += 4;
    }
    const std::size_t rest = size - i;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{in[i]} << 16;
        if (rest == 2) {
            group |= std::uint32_t{in[i + 1]} << 8;
        }
        out[0] = kAlphabet[(group >> 18) & 0x3F];
        out[1] = kAlphabet[(group >> 12) & 0x3F];
        if (rest == 2) {
            out[2] = kAlphabet[(group >> 6) & 0x3F];
        }
    }
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text)
{
    // Gather the significant characters first so that white space may sit anywhere,
    // even inside the padding.
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text) {
        const std::int8_t code = kDecode[static_cast<unsigned char>(c)];
        if (code == kInvalid) {
            return std::nullopt;
        }
        if (code != kSpace) {
            symbols.push_back(c);
        }
    }
    if (symbols.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    while (padding < 2 && padding < symbols.size() && symbols[symbols.size() - 1 - padding] == '=') {
        ++padding;
    }
    const std::size_t dataSymbols = symbols.size() - padding;

    Bytes data;
    data.reserve(symbols.size() / 4 * 3);
    std::uint32_t group = 0;
    int bits = 0;
    for (std::size_t i = 0; i < dataSymbols; ++i) {
        const std::int8_t code = kDecode[static_cast<unsigned char>(symbols[i])];
        // Catches '=' before the end and a third '='.
        if (code < 0) {
            return std::nullopt;
        }
        group = (group << 6) | static_cast<std::uint32_t>(code);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            data.push_back(static_cast<std::uint8_t>((group >> bits) & 0xFF));
        }
    }
    // Unused low bits of the last symbol are ignored, as .NET does.
    return data;
}

} // namespace engine
