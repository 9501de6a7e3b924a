#pragma once
#include <cstdint>
#include <string>

#include "engine/core/behaviour.hpp"

namespace tharvos::fps {
class Player;
}

namespace tharvos::npc {

class Health;
class Walker;

// An enemy's mind and gun. It wanders until it sees the player (ahead of it, in range, nothing
// in between) or hears a shot; then it goes for cover or for the player, keeps its distance,
// and shoots once it has reacted, less surely the further off and the faster the player moves.
// Every number is the enemy kind's own (its scene part); the stage makes them gently better.
class Soldier : public Behaviour {
public:
    static constexpr double kLookSeconds = 0.2;  // how often it looks for the player
    static constexpr float kEyeHeight = 1.6f;    // metres above its feet
    static constexpr float kAimHeight = 1.2f;    // metres above the player's feet
    static constexpr Vec3 kMuzzle{0.0f, 1.3f, 0.82f};  // the gun's end, in its own axes

    enum class Mind { Patrol, Search, Fight };
    // "patrol", "search", "fight": as the QA driver's state shows it.
    static const char* mind_name(Mind mind);

    // Noticing.
    float sight_range = 35.0f;     // metres
    float sight_angle = 140.0f;    // degrees across its view ahead, until it has found the player
    float hearing_range = 45.0f;   // metres a gunshot carries to it
    float forget_seconds = 3.0f;   // out of sight this long, it goes to look where the player was
    // Fighting.
    float reaction_time = 0.7f;    // seconds from seeing the player to the first shot
    float fire_interval = 0.6f;    // seconds between shots
    float damage = 6.0f;           // hit points a hit takes from the player
    float range = 40.0f;           // metres; no shots beyond
    float accuracy = 0.75f;        // chance to hit a player standing right in front of it
    float accuracy_far = 0.15f;    // the same at `range`; in between it falls evenly
    float moving_penalty = 0.15f;  // the chance is divided by 1 + this times the player's speed (m/s)
    float keep_distance = 9.0f;    // metres; it comes no closer to a player it can see
    float cover_radius = 8.0f;     // metres it looks round for cover as a fight starts or when hit; 0: never
    float cover_seconds = 3.0f;    // seconds it waits in cover for the player to show
    float patrol_radius = 14.0f;   // metres it wanders before it has noticed anything
    float patrol_pace = 0.5f;      // of its walking speed
    // Difficulty: accuracy and reaction get better by this share with every stage after the
    // first, up to the stage `stage_limit`.
    float stage_step = 0.02f;
    int32_t stage_limit = 21;
    std::string target_tag = "Player";

    Mind mind() const { return mind_; }
    bool sees_player() const { return seeing_; }
    // How much better than at the first stage it fights (1 there).
    float skill() const;
    // The chance that one shot hits a player `distance` metres off moving at `speed` m/s.
    float hit_chance(float distance, float speed) const;
    // A shot was heard at `where`: it goes to look, unless it is fighting the player in sight.
    void alert(const Vec3& where);

protected:
    void on_start() override;
    void on_frame() override;

private:
    bool can_see() const;
    void look(double now);
    void start_fight(double now);
    void take_cover(double now);
    void move(double now);
    void patrol(double now);
    void fight(double now);
    void shoot(double now);
    void show_shot(double now);
    Vec3 eye() const;
    // It lost health: it knows where the player is, and looks for cover.
    void hurt();

    Object* target_ = nullptr;
    fps::Player* player_ = nullptr;
    Walker* walker_ = nullptr;
    Health* health_ = nullptr;
    float health_was_ = 0.0f;  // as of the latest frame
    int32_t stage_ = 1;
    Mind mind_ = Mind::Patrol;
    bool seeing_ = false;
    Vec3 last_seen_{0.0f};  // where the player was last seen or heard
    double last_seen_at_ = 0.0;
    double next_look_ = 0.0;
    double ready_at_ = 0.0;   // it has reacted to the player in sight
    double next_shot_ = 0.0;
    Vec3 target_was_{0.0f};
    float target_speed_ = 0.0f;  // smoothed, metres per second across the ground
    bool wandering_ = false;
    Vec3 wander_to_{0.0f};
    double wander_until_ = 0.0;
    bool in_cover_ = false;
    Vec3 cover_{0.0f};
    double cover_until_ = 0.0;      // it leaves cover at this time, once there
    double cover_rested_at_ = 0.0;  // no new cover before this time
};

}  // namespace tharvos::npc
