#include "game/stage/framework_hooks.hpp"

#include "engine/engine.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "game/stage/game_manager.hpp"

namespace tharvos::hooks {

GameManager* enemy_started(Engine& engine) { return engine.world().find_first_live<GameManager>(); }

void enemy_died(GameManager* stage) {
    --EnemySpawner::RandVal;
    if (stage) stage->ShowKill();
    GameManager::CheckEnemyDead = 1;
    if (EnemySpawner::RandVal != 0) return;
    if (MenuManager::Checkstage <= 10) GameManager::CheckCompleter = 1;
    else ++GameManager::CheckCompleterTwo;
}

void player_died() { GameManager::CheckDead = true; }

// A stage left with time stopped (fail panel, pause, medikit offer) starts running again.
void player_started(Engine& engine) { engine.time().set_scale(1.0); }

}  // namespace tharvos::hooks
