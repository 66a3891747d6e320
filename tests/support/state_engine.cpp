// The engine's process-wide state: the assets root and the files' test hook.
#include "engine/assets/resources.h"
#include "engine/io/files.h"
#include "process_state.h"

namespace {

const bool kept = test_support::AddStateKeeper([] {
    std::string root = engine::Resources::Root();
    return [root = std::move(root)] {
        engine::Resources::SetRoot(root);
        engine::Files::SetBeforeRenameHook(nullptr);
    };
});

}  // namespace
