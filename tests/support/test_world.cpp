/*
 * Builds each test's world on a virtual clock over a temporary folder of its own, then takes both
 * down in reverse order.
 */
#include "test_world.h"

#include <unistd.h>
#include <atomic>

namespace {
std::filesystem::path MakeTempDir() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "skyrunner-test-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++) + "-" + (info ? info->name() : "x");
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

WorldTest::WorldTest() : dataDir(MakeTempDir()) {
    world_ = std::make_unique<engine::World>(std::make_unique<engine::VirtualClock>());
    world_->app().persistentDataPath = dataDir.string();
}

WorldTest::~WorldTest() {
    // The world goes first, while its folder still exists; the error code keeps a failed removal
    // from throwing out of the destructor.
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
