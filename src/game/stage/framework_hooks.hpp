#pragma once
// The game's hooks inside the two frameworks: the one place where the frameworks call the
// game. Each hook has a single call site, named after the hook, in the framework's code.

namespace tharvos {

class Engine;
class GameManager;

namespace hooks {

// An enemy starts: the stage controller that its death will be reported to (null if the
// scene has none).
GameManager* enemy_started(Engine& engine);
// An enemy's health reached zero for the first time, before the framework's own death handling.
void enemy_died(GameManager* stage);
// The player died, after the framework's own death handling.
void player_died();
// The player starts in a freshly loaded scene.
void player_started(Engine& engine);

}  // namespace hooks
}  // namespace tharvos
