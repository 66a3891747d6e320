#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "closed_port.h"

// One run of a program of ours as a person starts it, with a clean environment of its own and the
// caller's extra lines: its exit code (-1 when it did not exit normally) and what it printed on
// stdout and on stderr.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    // Both streams, stdout first, for failure messages and searches over everything printed.
    std::string output;
};

namespace program_run_detail {
// The whole environment of a run: the caller's lines first (getenv takes the first of a name),
// then the assets and temp folders and the sanitizers' options of the test run, a fixed PATH, HOME
// in the run's folder and the backend on the test program's closed port. Nothing else of the
// caller's environment (an exported SKYRUNNER_BACKEND_URL, DISPLAY, XDG folders) reaches the run.
inline std::vector<std::string> Environment(const std::vector<std::string>& extra,
                                            const std::filesystem::path& folder) {
    std::vector<std::string> lines(extra);
    const auto add = [&](const std::string& name, const std::string& value) {
        for (const std::string& l : extra)
            if (l.compare(0, name.size() + 1, name + "=") == 0) return;
        lines.push_back(name + "=" + value);
    };
    for (const char* name :
         {"SKYRUNNER_ASSETS", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) add(name, value);
    add("PATH", "/usr/local/bin:/usr/bin:/bin");
    add("HOME", folder.string());
    add("SKYRUNNER_BACKEND_URL", test_support::ClosedPortUrl());
    return lines;
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace program_run_detail

// The streams go to files in `folder` ("out.txt", "err.txt"), so a long run cannot fill a pipe.
inline ProgramRun RunProgram(const std::string& program, std::vector<std::string> args,
                             const std::vector<std::string>& env,
                             const std::filesystem::path& folder) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> lines = program_run_detail::Environment(env, folder);
    std::vector<char*> envp;
    for (auto& l : lines) envp.push_back(l.data());
    envp.push_back(nullptr);

    const std::filesystem::path outPath = folder / "out.txt", errPath = folder / "err.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = program_run_detail::ReadAll(outPath);
    run.err = program_run_detail::ReadAll(errPath);
    run.output = run.out + run.err;
    return run;
}
