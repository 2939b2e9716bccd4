#pragma once
// Runs a built program as a user would from a shell: in a folder of the test's choosing,
// with a controlled environment, capturing its exit status and output.

#include <map>
#include <string>
#include <vector>

namespace drift::testing {

struct ProgramRun {
    /// The exit status; -1 when the program could not be started or did not exit normally.
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct ProgramLaunch {
    std::string program;
    std::vector<std::string> args;
    /// Working folder of the program (must exist).
    std::string folder;
    /// Changes to the test's own environment: each variable set, or removed when empty.
    std::map<std::string, std::string> env;
};

/// Runs the program to its end. Output is captured through files in `folder`.
ProgramRun RunProgram(const ProgramLaunch& launch);

} // namespace drift::testing
