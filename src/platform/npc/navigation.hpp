#pragma once
#include <optional>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "platform/npc/nav_grid.hpp"

namespace tharvos::npc {

// The scene's navigation grid for its enemies, built from the scene's solid colliders the first
// time an enemy asks: after every scene start, so scenery placed at start (rocks) is in it.
// Characters (enemies, the player) and hit boxes are not obstacles. A scene without one has
// enemies walk straight at what they go for, sliding along walls.
class Navigation : public Behaviour {
public:
    float cell_size = 0.5f;     // metres
    float clearance = 0.45f;    // metres kept from obstacles: a walker's radius and a little
    float ground = 0.0f;        // height of the ground walked on
    float step_height = 0.35f;  // lower obstacles are stepped over
    float body_height = 1.8f;   // higher ones are walked under
    float cover_height = 1.2f;  // obstacles this tall hide a crouching enemy

    const NavGrid& grid();
    // The first live one of the scene, or null.
    static Navigation* of(const World& world);

private:
    void build();

    std::optional<NavGrid> grid_;
};

}  // namespace tharvos::npc
