#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/engine.h"

// A fresh world on a virtual clock (1/60 s a frame), a temporary persistent folder and a captured
// log, for every test.
class WorldTest : public ::testing::Test {
  protected:
    WorldTest();
    ~WorldTest() override;

    engine::World& world() { return *world_; }
    engine::VirtualClock& clock() { return *world_->virtualClock(); }
    void RunFrames(int n) { world_->RunFrames(n); }
    void RunFor(double seconds) { world_->RunFor(seconds); }
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 100000) {
        return world_->RunUntil(pred, maxFrames);
    }

    engine::LogCapture log;
    std::filesystem::path dataDir;

  private:
    std::unique_ptr<engine::World> world_;
};
