#pragma once
#include <string>

#include "engine/core/behaviour.hpp"

namespace tharvos {
class Collider;
}

namespace tharvos::npc {

class Health;

// Walks an enemy straight towards the player (the first live object tagged `target_tag`) over
// the ground, turning to face them, and stops at arm's length. Walls are slid along by the
// enemy's collider.
class Walker : public Behaviour {
public:
    static constexpr float kPersonalSpace = 1.2f;  // metres kept from other walking enemies

    float speed = 1.5f;          // metres per second
    float stop_distance = 1.5f;  // metres
    std::string target_tag = "Player";

protected:
    void on_start() override;
    void on_frame() override;

private:
    Vec3 away_from_crowd() const;

    Object* target_ = nullptr;
    Collider* body_ = nullptr;
    Health* health_ = nullptr;
};

}  // namespace tharvos::npc
