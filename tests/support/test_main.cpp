// The main of every test program: GoogleTest with the process-state guard around each test.
#include <gtest/gtest.h>

#include "process_state.h"

namespace {

// Runs outside the test object's life: the state is saved before the fixture is made and put
// back after it is gone, so a fixture's own clean-up cannot undo the restore.
class ProcessStateGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        restore_ = test_support::SaveProcessState();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (restore_) restore_();
        restore_ = nullptr;
    }

    std::function<void()> restore_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateGuard);
    return RUN_ALL_TESTS();
}
