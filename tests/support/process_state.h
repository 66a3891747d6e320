#pragma once
// Process-wide state (the statics of every layer, loaded instances, the assets root) outlives a
// test. Every test program saves all of it before each test and puts it back after the test,
// through the listener its main registers (test_main.cpp), so no test can forget to.
//
// Each layer's keeper lives in support/state_<layer>.cpp; a test program is built with the
// keepers of the layers it links (tests/CMakeLists.txt).
#include <functional>

namespace test_support {

// Saves one piece of process-wide state and returns what puts it back.
using StateKeeper = std::function<std::function<void()>()>;

// Adds a keeper for every test of the program; meant for static initialisers.
bool AddStateKeeper(StateKeeper keeper);

// Saves the state of every keeper; the returned call puts it all back, last saved first.
std::function<void()> SaveProcessState();

}  // namespace test_support
