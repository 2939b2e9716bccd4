#pragma once
// What the fuzz targets share: a scratch folder of the process's own, a quiet log and a check
// that stops the run when a parser breaks one of its promises.
//
// Each target is one file that defines LLVMFuzzerTestOneInput. Linked with libFuzzer (the
// "fuzz" preset) it is a fuzzer for long runs; linked with FuzzReplay.cpp it runs once over
// its seed corpus, as a test of the normal build.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace drift::fuzz {

/// The first call silences the engine's console log (a fuzzer feeds it millions of bad
/// inputs; DRIFT_FUZZ_LOG=1 keeps it on to debug one input) and makes the scratch folder in
/// the system's temporary folder, removed when the process ends. Every call empties it, so
/// each input starts from nothing. Targets write nowhere else.
const std::string& FreshFolder();

/// Silences the console log as above, for targets that write no file.
void QuietLog();

/// The input's bytes as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Writes the bytes to the file as they are (no flush to disk: the scratch folder is thrown
/// away). Aborts when that fails, since the input would not be tested at all.
void WriteFile(const std::string& path, std::string_view bytes);

/// Aborts with the message on the error stream when `holds` is false, so that libFuzzer and the
/// replay test report the input as a failure.
void Require(bool holds, const char* promise);

} // namespace drift::fuzz
