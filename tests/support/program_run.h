#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// One run of a program of ours as a person starts it, with extra environment lines: its exit code
// (-1 when it did not exit normally) and what it printed on stdout and on stderr.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    // Both streams, stdout first, for failure messages and searches over everything printed.
    std::string output;
};

namespace program_run_detail {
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
    std::vector<std::string> lines(env);
    for (char** e = environ; *e; ++e) lines.emplace_back(*e);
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
