// The dev backend program: `dev-backend --port 0` prints the bound port on its first line and
// serves until SIGINT or SIGTERM.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <exception>

#include "dev_backend.h"

int main(int argc, char** argv) {
    CLI::App app{"Local backend serving the project record to the game kit"};
    int port = 0;
    devbackend::Options options;
    options.Records = SKY_ASSETS_DIR "/dev-backend";
    options.Settings = SKY_ASSETS_DIR "/ZelvikGames/Kilnworks/KLWSettings.json";
    options.Media = SKY_DEV_MEDIA_DIR;
    app.add_option("--port", port, "port on 127.0.0.1; 0 picks a free one")
        ->check(CLI::Range(0, 65535));
    app.add_option("--records", options.Records, "folder of the sample records")
        ->check(CLI::ExistingDirectory);
    app.add_option("--settings", options.Settings, "the packaged kit settings")
        ->check(CLI::ExistingFile);
    app.add_option("--media", options.Media, "folder of the campaign clips")
        ->check(CLI::ExistingDirectory);
    app.add_option("--fail-first", options.Fault.FailFirst, "answer 500 to the first N requests")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--stall", options.Fault.StallSeconds, "seconds to wait before each answer")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--non-json", options.Fault.NonJson, "answer 200 with a body that is not JSON");
    app.add_flag("--html-error", options.Fault.HtmlError, "answer 502 with an HTML page");
    CLI11_PARSE(app, argc, argv);

    // Blocked before the server's threads start, so only sigwait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    devbackend::DevBackend backend(options);
    try {
        std::printf("%d\n", backend.Start(port));
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dev-backend: %s\n", e.what());
        return 1;
    }
    int received = 0;
    sigwait(&signals, &received);
    backend.Stop();
    return 0;
}
