/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit status with all it
 * wrote to its two output streams. The child gets the caller's environment with the launch's
 * changes laid over it. Output goes to two files in the launch folder, so a program that prints a
 * lot never blocks on a full pipe while the parent waits; they are read, then removed, after the
 * program has ended.
 */
#include "apps/tests/RunProgram.h"

#include <cerrno>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace drift::testing {

namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ChildEnvironment(const ProgramLaunch& launch) {
    const std::map<std::string, std::string>& wanted = launch.env;
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The name ends at the first '='. A variable the launch names is dropped here whatever its
        // new value, so the loop below can add it exactly once, or leave it out when the value is
        // empty.
        const std::string text = *entry;
        if (!wanted.contains(text.substr(0, text.find('=')))) env.push_back(text);
    }
    for (const auto& [name, value] : wanted)
        if (!value.empty()) env.push_back(name + "=" + value);
    return env;
}

} // namespace

ProgramRun RunProgram(const ProgramLaunch& launch) {
    const std::string outPath = launch.folder + "/.run-stdout";
    const std::string errPath = launch.folder + "/.run-stderr";

    std::vector<std::string> args{launch.program};
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    // argv and envp point into the strings of args and env, so neither vector may change before
    // the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = ChildEnvironment(launch);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, launch.folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, launch.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    ProgramRun run;
    // Nothing was started: exitCode keeps its -1 and both outputs stay empty.
    if (error != 0) return run;
    int status = 0;
    pid_t waited = 0;
    // A signal to the test runner can interrupt the wait. Without the repeat, the files would be
    // read while the program still writes them.
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // A program killed by a signal leaves exitCode at -1, but its output is still read.
    if (waited == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = ReadWhole(outPath);
    run.err = ReadWhole(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

} // namespace drift::testing
