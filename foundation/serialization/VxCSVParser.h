#pragma once
// One CSV file of the streaming assets, loaded into a process-wide buffer, read one column
// at a time. Line 0 is free text, line 1 holds the column keys, data starts at line 2.
//
//   host->StartCoroutine(VxPlugin::VxUtilities::VxCSVParser::ParseCSVFile("Cars.csv"));
//   ... once IsCSVLoaded():
//   std::optional<std::vector<std::string>> names = VxCSVParser::GetCSVColumn(1);
//
// Lines end at line feeds outside double quotes; fields are split at every comma, quoted or
// not, and keep their quote characters. Main thread only.

#include "engine/core/Routine.h"

#include <optional>
#include <string>
#include <vector>

namespace VxPlugin::VxUtilities {

class VxCSVParser final {
public:
    VxCSVParser() = delete;

    /// The line that holds the column keys.
    static constexpr int JSON_KEY_INDEX = 1;
    /// The first data line.
    static constexpr int JSON_DATA_START = 2;

    /// The whole loaded CSV text; empty until a load succeeds. A new load replaces it.
    static inline std::string aCSVBuffer;

    /// A CSV text is in the buffer.
    static bool IsCSVLoaded() { return !aCSVBuffer.empty(); }

    /// Loads <streaming assets>/<aStreamingAssetName> into the buffer; run it on a component.
    /// A folder reached through an address ("://", as inside an Android package) is
    /// downloaded, which ends the routine on a later frame; a plain file is read at once
    /// (UTF-8, or the encoding its byte-order mark names). A missing file or failed download
    /// empties the buffer and logs an error.
    static engine::Routine ParseCSVFile(std::string aStreamingAssetName);

    /// The field at `aColumnIndex` (0 = first) of every data line, in line order, without
    /// trailing carriage returns and line feeds. A line without that field gives an empty
    /// field and a logged warning. None (with a logged error) when nothing is loaded.
    static std::optional<std::vector<std::string>> GetCSVColumn(int aColumnIndex);

private:
    /// The buffer's lines, without their line feeds; a last unterminated line of fewer than
    /// 2 characters is dropped.
    static std::vector<std::string> GetCVSLines(const std::string& data);
};

} // namespace VxPlugin::VxUtilities
