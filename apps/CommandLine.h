#pragma once
// Command-line pieces shared by the game and the engine demo: the data-folder option, the
// help switch and whole numbers. Messages go to stderr, prefixed with the program's name.

#include <optional>
#include <string>
#include <string_view>

namespace drift::cli {

/// Exit status of a program run with a command line it refuses (the usual one for usage).
inline constexpr int kUsageError = 2;

/// True for "-h" and "--help".
bool IsHelp(std::string_view arg);

/// The path made absolute against the folder the program was started from (the working
/// folder), with "." and ".." parts folded; an absolute path only gets folded. The path as
/// given when the working folder cannot be read.
std::string ResolveAgainstWorkingFolder(const std::string& path);

/// Sets the persistent data folder from a relative or absolute DRIFT_DATA_DIR, resolved
/// against the working folder, so the folder does not move when the process changes folder.
/// Does nothing when the variable is unset or empty (the engine's default holds).
void UseDataFolderFromEnvironment();

/// Reads "--data-dir FOLDER" when argv[i] is "--data-dir": sets the persistent data folder
/// to FOLDER resolved against the working folder and moves i onto FOLDER. Returns nullopt
/// when argv[i] is another argument; false (with a message naming the option) when the
/// folder is missing, empty or looks like an option; true when the folder was taken.
std::optional<bool> ReadDataDirOption(const char* program, int argc, char** argv, int& i);

/// The text as an int when it is a whole number in decimal digits (an optional leading '-')
/// within min..max; nullopt for anything else (signs '+', spaces, fractions, overflow).
std::optional<int> ParseWholeNumber(std::string_view text, int min, int max);

} // namespace drift::cli
