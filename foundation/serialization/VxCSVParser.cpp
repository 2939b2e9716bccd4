/*
 * Loads one CSV file into the static aCSVBuffer and cuts columns out of it on request.
 * ParseCSVFile is a coroutine that fills the buffer either through a web request or from disk,
 * where DecodeText turns the bytes into UTF-8. GetCSVColumn splits the buffer anew on each call:
 * GetCVSLines finds the lines, then a comma search finds the field. Callers must let the routine
 * finish before they ask for a column, because until then the buffer still holds the previous text
 * or nothing.
 */
#include "foundation/serialization/VxCSVParser.h"

#include "engine/core/Log.h"
#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/net/WebRequest.h"
#include "engine/text/Unicode.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>

namespace VxPlugin::VxUtilities {

namespace {

// UTF-16 and UTF-32 text of either byte order, as its byte-order mark names it.
template <class Char>
std::basic_string<Char> CodeUnits(std::string_view bytes, bool bigEndian) {
    std::basic_string<Char> units;
    // A trailing piece shorter than one unit is left out: five bytes read as char16_t give two
    // units.
    for (std::size_t at = 0; at + sizeof(Char) <= bytes.size(); at += sizeof(Char)) {
        char32_t unit = 0;
        for (std::size_t i = 0; i < sizeof(Char); ++i) {
            // The most significant byte is read first in either order. Little-endian 41 00 takes
            // bytes[at + 1] = 00, then bytes[at] = 41, giving 0x0041. The cast to unsigned char
            // keeps bytes from 0x80 up from being sign-extended into the upper bits.
            const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : sizeof(Char) - 1 - i)]);
            unit = (unit << 8) | byte;
        }
        units.push_back(static_cast<Char>(unit));
    }
    return units;
}

// The file's bytes as UTF-8 text, the byte-order mark removed.
std::string DecodeText(std::string_view bytes) {
    // UTF-32 LE first: its mark begins with the UTF-16 LE mark.
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)))
        return engine::Utf32ToUtf8(CodeUnits<char32_t>(bytes.substr(4), false));
    // The length is passed because the mark starts with zero bytes, at which a plain literal would
    // end.
    if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return engine::Utf32ToUtf8(CodeUnits<char32_t>(bytes.substr(4), true));
    if (bytes.starts_with("\xFF\xFE")) return engine::Utf16ToUtf8(CodeUnits<char16_t>(bytes.substr(2), false));
    if (bytes.starts_with("\xFE\xFF")) return engine::Utf16ToUtf8(CodeUnits<char16_t>(bytes.substr(2), true));
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return std::string(bytes);
}

} // namespace

// The name is taken by value so that the coroutine frame owns it; a reference could dangle once
// the routine is suspended.
engine::Routine VxCSVParser::ParseCSVFile(std::string aStreamingAssetName) {
    const std::string path =
        (std::filesystem::path(engine::Application::StreamingAssetsPath()) / aStreamingAssetName).string();
    if (path.find("://") != std::string::npos) {
        const std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(path);
        co_await request;
        if (!request->Error().empty()) {
            aCSVBuffer.clear();
            engine::Log::Error("Could not download CSV file " + path + ": " + request->Error());
            co_return;
        }
        aCSVBuffer = request->Text();
        co_return;
    }
    try {
        if (!engine::File::Exists(path)) {
            // An old text must not pass for the requested file.
            aCSVBuffer.clear();
            engine::Log::Error("Missing CSV file: " + path);
            co_return;
        }
        if (const std::optional<std::string> bytes = engine::File::ReadAllText(path)) {
            aCSVBuffer = DecodeText(*bytes);
        } else {
            aCSVBuffer.clear();
            engine::Log::Error("Could not read CSV file: " + path);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Exception when ReadAllText settings:") + e.what());
    }
}

std::vector<std::string> VxCSVParser::GetCVSLines(const std::string& data) {
    std::vector<std::string> lines;
    bool insideQuotes = false;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '"') {
            // A doubled quote flips the flag twice and so changes nothing. A quote left open makes
            // the rest of the text one line.
            insideQuotes = !insideQuotes;
        } else if (data[i] == '\n' && !insideQuotes) {
            lines.push_back(data.substr(lineStart, i - lineStart));
            lineStart = i + 1;
        }
    }
    // lineStart never exceeds data.size(), so the subtraction cannot wrap. After "ab\ncd" the rest
    // "cd" becomes a line; after "ab\nc" the rest "c" does not.
    if (data.size() - lineStart >= 2) lines.push_back(data.substr(lineStart));
    return lines;
}

std::optional<std::vector<std::string>> VxCSVParser::GetCSVColumn(int aColumnIndex) {
    if (!IsCSVLoaded()) {
        engine::Log::Error("IsCSVLoaded not loaded");
        return std::nullopt;
    }
    const std::vector<std::string> lines = GetCVSLines(aCSVBuffer);
    std::vector<std::string> column;
    for (std::size_t lineIndex = JSON_DATA_START; lineIndex < lines.size(); ++lineIndex) {
        const std::string& line = lines[lineIndex];
        // Walk to the field's start: a comma splits wherever it is, quotes or not.
        std::size_t start = 0;
        // For column 1 of "a,b,c" the comma at 1 moves start to 2. For "a," start also becomes 2,
        // the line's size, which substr accepts: that field is present but empty, so no warning is
        // logged.
        int field = 0;
        while (field < aColumnIndex && start != std::string::npos) {
            const std::size_t comma = line.find(',', start);
            start = comma == std::string::npos ? std::string::npos : comma + 1;
            ++field;
        }
        // A negative index never enters the loop above and is caught here, on each data line.
        if (aColumnIndex < 0 || start == std::string::npos) {
            engine::Log::Warning("CSV line " + std::to_string(lineIndex) + " has no column " +
                                 std::to_string(aColumnIndex));
            // The empty entry keeps entry n on line n + JSON_DATA_START, so columns of the same
            // buffer can be matched by position.
            column.emplace_back();
            continue;
        }
        const std::size_t end = line.find(',', start);
        std::string value = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        column.push_back(std::move(value));
    }
    return column;
}

} // namespace VxPlugin::VxUtilities
