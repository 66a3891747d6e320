/*
 * Passes demo actions on to the game manager and the store. The game manager is created on demand,
 * so the first such call may also build the application shell; the store is not, and OpenStore
 * only warns when there is none.
 */
#include "kilnworks/klw_demo.h"

#include "kilnworks/game_manager.h"
#include "kilnworks/klw_store_manager.h"

namespace ZelvikGames::Kilnworks {

void KLW_Demo::TaskComplete() {
    GameManager::Instance().ObjectiveComplete();
}

void KLW_Demo::GameLoose(int index) {
    GameManager::Instance().GameLoose(index);
}

void KLW_Demo::PauseTimer() {
    GameManager::Instance().PauseTimer();
}

void KLW_Demo::ResumeTimer() {
    GameManager::Instance().ResumeTimer();
}

void KLW_Demo::SwitchPlayer(int index) {
    GameManager::Instance().SwitchPlayer(index, true);
}

void KLW_Demo::OpenStore() {
    if (KLW_StoreManager* store = KLW_StoreManager::Instance())
        store->OpenStore(false);
    else
        // Straight to the platform log: the kit's logger would prefix it.
        engine::Log::Warning("StoreManager Instace not found !");
}

}  // namespace ZelvikGames::Kilnworks
