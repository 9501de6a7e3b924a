#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace tharvos {
class Collider;
}

namespace tharvos::npc {

class Health;
class Navigation;

// Walks an enemy over the ground where it is sent, turning to face the way it goes, round the
// obstacles of the scene's navigation grid (straight on where the scene has none; its collider
// slides it along walls). An enemy that was never sent anywhere goes for the player (the first
// live object tagged `target_tag`) and stops at `stop_distance`. Walkers keep a little apart.
class Walker : public Behaviour {
public:
    static constexpr float kPersonalSpace = 1.2f;  // metres kept from other walking enemies
    // A goal that moved this far, or this share of the distance to it, is looked for again.
    static constexpr float kRegoalDistance = 1.0f;
    static constexpr float kRegoalShare = 0.2f;
    static constexpr std::size_t kPathRoom = 64;    // turns on a way, kept so walking allocates nothing

    float speed = 1.5f;          // metres per second
    float stop_distance = 1.5f;  // metres
    float replan_seconds = 0.75f;  // a moving goal's way is looked for again this often
    std::string target_tag = "Player";

    // Sends the walker to `place`, to stop within `within` metres, at `pace` times its speed.
    void go_to(const Vec3& place, float within, float pace = 1.0f);
    // Stops where it is until sent again.
    void halt();
    // Turns it to look at `place` (about the vertical only).
    void face(const Vec3& place);
    // It moved in the latest frame.
    bool walking() const { return walking_; }
    Object* target() const { return target_; }
    // The points it means to walk through, the last one its goal.
    const std::vector<Vec3>& path() const { return path_; }

protected:
    void on_start() override;
    void on_frame() override;

private:
    struct Order {
        Vec3 place{0.0f};
        float within = 0.0f;
        float pace = 1.0f;
    };

    Vec3 away_from_crowd() const;
    Vec3 next_point(const Vec3& goal);
    void plan(const Vec3& goal);
    void forget_way();

    Object* target_ = nullptr;
    Collider* body_ = nullptr;
    Health* health_ = nullptr;
    Navigation* navigation_ = nullptr;
    bool ordered_ = false;  // it has been sent somewhere: it no longer goes for the target by itself
    std::optional<Order> order_;
    std::vector<Vec3> path_;
    std::size_t next_ = 0;
    bool planned_ = false;  // the way in path_ (maybe none) is for planned_for_
    Vec3 planned_for_{0.0f};
    double replan_at_ = 0.0;
    bool walking_ = false;
};

}  // namespace tharvos::npc
