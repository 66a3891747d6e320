#pragma once
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

// A windowed test that cannot have its X server or window: on CI (CI set) it fails, elsewhere it
// skips, saying why either way. Returns from the calling function.
inline bool WindowRequired() {
    const char* ci = std::getenv("CI");
    return ci && *ci;
}
#define SKY_NO_WINDOW(why)                                         \
    do {                                                           \
        if (WindowRequired()) GTEST_FAIL() << why;                 \
        GTEST_SKIP() << why << " (skipped; with CI set it fails)"; \
    } while (0)

// A private X server for one test process; DISPLAY points at it while it lives.
class Xvfb {
  public:
    Xvfb(int width = 1280, int height = 720) {
        for (int n = 200 + static_cast<int>(getpid() % 500); n < 1200 && pid_ == 0; n += 7) {
            struct stat st;
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (stat(lock.c_str(), &st) == 0) continue;
            const std::string display = ":" + std::to_string(n);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            const char* argv[] = {"Xvfb",         display.c_str(), "-screen", "0",
                                  screen.c_str(), "-nolisten",     "tcp",     nullptr};
            pid_t pid = 0;
            if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) !=
                0)
                return;
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100; ++i) {
                if (stat(socket.c_str(), &st) == 0) {
                    pid_ = pid;
                    display_ = display;
                    setenv("DISPLAY", display.c_str(), 1);
                    return;
                }
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) break;  // died: try the next number
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            if (pid_ == 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Ok() const { return pid_ > 0; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};
