#include "process_state.h"

#include <vector>

namespace test_support {
namespace {

// A function-local static: keepers register from other files' static initialisers.
std::vector<StateKeeper>& Keepers() {
    static std::vector<StateKeeper> keepers;
    return keepers;
}

}  // namespace

bool AddStateKeeper(StateKeeper keeper) {
    Keepers().push_back(std::move(keeper));
    return true;
}

std::function<void()> SaveProcessState() {
    std::vector<std::function<void()>> restores;
    for (const StateKeeper& keep : Keepers()) restores.push_back(keep());
    return [restores = std::move(restores)] {
        for (auto it = restores.rbegin(); it != restores.rend(); ++it) (*it)();
    };
}

}  // namespace test_support
