#pragma once
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// One run of a program of ours as a person starts it, with extra environment lines; its exit code
// (-1 when it did not exit normally) and what it printed on stdout and stderr.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

inline ProgramRun RunProgram(const std::string& program, std::vector<std::string> args,
                             const std::vector<std::string>& env,
                             const std::filesystem::path& outputFile) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> lines(env);
    for (char** e = environ; *e; ++e) lines.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& l : lines) envp.push_back(l.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}
