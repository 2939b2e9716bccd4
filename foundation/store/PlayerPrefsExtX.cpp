#include "foundation/store/PlayerPrefsExtX.h"

#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/store/StoreNumberText.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

constexpr char kNumberSeparator = '|';

template <class T, class Format>
bool SetJoined(const std::string& key, const std::vector<T>& values, char separator, Format format) {
    if (values.empty()) return false;
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += separator;
        text += format(values[i]);
    }
    return PlayerPrefsExt::SetString(key, text);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The stored pieces of a present key; nullopt when the key is absent.
std::optional<std::vector<std::string>> StoredPieces(const std::string& key, char separator) {
    if (!PlayerPrefsExt::HasKey(key)) return std::nullopt;
    return Split(PlayerPrefsExt::GetString(key, ""), separator);
}

template <class T, class Parse>
std::optional<std::vector<T>> StoredArray(const std::string& key, Parse parse) {
    const std::optional<std::vector<std::string>> pieces = StoredPieces(key, kNumberSeparator);
    if (!pieces) return std::nullopt;
    std::vector<T> values;
    values.reserve(pieces->size());
    std::size_t unreadable = 0;
    for (const std::string& piece : *pieces) {
        const std::optional<T> value = parse(piece);
        if (!value) ++unreadable;
        values.push_back(value.value_or(T{}));
    }
    if (unreadable > 0)
        engine::Log::Warning("PlayerPrefsExtX: " + std::to_string(unreadable) + " element(s) of \"" + key +
                             "\" do not parse and read as 0.");
    return values;
}

template <class T>
std::vector<T> Filled(T value, int size) {
    return std::vector<T>(static_cast<std::size_t>(std::max(size, 0)), value);
}

std::optional<float> ParseFloatPiece(std::string_view text) { return StoreNumberText::ToFloat(text); }
std::optional<int> ParseIntPiece(std::string_view text) { return StoreNumberText::ToInt(text); }
std::optional<bool> ParseBoolPiece(std::string_view text) { return engine::ParseBool(text); }

} // namespace

bool PlayerPrefsExtX::SetFloatArray(const std::string& key, const std::vector<float>& values) {
    return SetJoined(key, values, kNumberSeparator, StoreNumberText::FromFloat);
}

bool PlayerPrefsExtX::SetIntArray(const std::string& key, const std::vector<int>& values) {
    return SetJoined(key, values, kNumberSeparator, [](int value) { return StoreNumberText::FromInt(value); });
}

bool PlayerPrefsExtX::SetBoolArray(const std::string& key, const std::vector<bool>& values) {
    return SetJoined(key, values, kNumberSeparator, [](bool value) { return engine::FormatBool(value); });
}

bool PlayerPrefsExtX::SetStringArray(const std::string& key, char separator, const std::vector<std::string>& values) {
    return SetJoined(key, values, separator, [](const std::string& value) -> const std::string& { return value; });
}

bool PlayerPrefsExtX::SetStringArray(const std::string& key, const std::vector<std::string>& values) {
    return SetStringArray(key, DEFAULT_SEPARATOR, values);
}

bool PlayerPrefsExtX::SetVector3(const std::string& key, const engine::Vector3& value) {
    return SetFloatArray(key, {value.x, value.y, value.z});
}

std::vector<float> PlayerPrefsExtX::GetFloatArray(const std::string& key) {
    return StoredArray<float>(key, ParseFloatPiece).value_or(std::vector<float>{});
}

std::vector<float> PlayerPrefsExtX::GetFloatArray(const std::string& key, float defaultValue, int defaultSize) {
    std::optional<std::vector<float>> stored = StoredArray<float>(key, ParseFloatPiece);
    return stored ? std::move(*stored) : Filled(defaultValue, defaultSize);
}

std::vector<int> PlayerPrefsExtX::GetIntArray(const std::string& key) {
    return StoredArray<int>(key, ParseIntPiece).value_or(std::vector<int>{});
}

std::vector<int> PlayerPrefsExtX::GetIntArray(const std::string& key, int defaultValue, int defaultSize) {
    std::optional<std::vector<int>> stored = StoredArray<int>(key, ParseIntPiece);
    return stored ? std::move(*stored) : Filled(defaultValue, defaultSize);
}

std::vector<bool> PlayerPrefsExtX::GetBoolArray(const std::string& key) {
    return StoredArray<bool>(key, ParseBoolPiece).value_or(std::vector<bool>{});
}

std::vector<bool> PlayerPrefsExtX::GetBoolArray(const std::string& key, bool defaultValue, int defaultSize) {
    std::optional<std::vector<bool>> stored = StoredArray<bool>(key, ParseBoolPiece);
    return stored ? std::move(*stored) : Filled(defaultValue, defaultSize);
}

std::vector<std::string> PlayerPrefsExtX::GetStringArray(const std::string& key, char separator) {
    return StoredPieces(key, separator).value_or(std::vector<std::string>{});
}

std::vector<std::string> PlayerPrefsExtX::GetStringArray(const std::string& key) {
    return GetStringArray(key, DEFAULT_SEPARATOR);
}

std::vector<std::string> PlayerPrefsExtX::GetStringArray(const std::string& key, char separator,
                                                         const std::string& defaultValue, int defaultSize) {
    std::optional<std::vector<std::string>> stored = StoredPieces(key, separator);
    return stored ? std::move(*stored) : Filled(defaultValue, defaultSize);
}

std::vector<std::string> PlayerPrefsExtX::GetStringArray(const std::string& key, const std::string& defaultValue,
                                                         int defaultSize) {
    return GetStringArray(key, DEFAULT_SEPARATOR, defaultValue, defaultSize);
}

engine::Vector3 PlayerPrefsExtX::GetVector3(const std::string& key) {
    const std::vector<float> values = GetFloatArray(key);
    if (values.size() < 3) return engine::Vector3();
    return engine::Vector3(values[0], values[1], values[2]);
}
