#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "platform/fps/hits.hpp"

namespace tharvos::fps {

class CameraControl;
class Movement;
class Player;
class WeaponManager;

// One weapon of the player's weapon list. Only carried weapons can be switched to, and only
// the selected one is live: it reads the trigger, the sights and reload while it is in hand.
// Every number here is scene data, so each gun of each map is tuned where it is placed.
//
// Kinds: "gun" fires rounds along the view (hitscan), "melee" strikes at arm's length,
// "grenade" throws a grenade in an arc that goes off after its fuse.
class Weapon : public Behaviour {
public:
    enum class Kind { Gun, Melee, Grenade };
    enum class Mode { Auto, Semi, Burst };

    std::string kind = "gun";
    bool carried = false;
    float damage = 25.0f;          // per round (per pellet) on the body; a grenade's at its centre
    float head_multiplier = 2.0f;  // a round on an enemy's head hit box does this much more
    float range = 100.0f;          // metres
    float rounds_per_minute = 600.0f;
    // The trigger's modes, switched in this order: "auto" fires while held, "semi" once per
    // pull, "burst" `burst_rounds` per pull. Unknown names are logged and left out; a list
    // with none left fires "semi".
    std::vector<std::string> fire_modes{"semi"};
    int32_t burst_rounds = 3;
    int32_t pellets = 1;        // rounds per shot (a shotgun's shell)
    float spread = 2.0f;        // degrees from the line of sight, from the hip
    float aim_spread = 0.5f;    // the same down the sights
    float bloom = 0.0f;         // degrees the spread widens with each shot
    float bloom_max = 3.0f;     // degrees it widens at most
    float bloom_recovery = 6.0f;  // degrees per second it narrows again
    float recoil = 1.0f;        // degrees the view kicks up per shot
    float aim_field_of_view = 50.0f;  // degrees, down the sights
    int32_t magazine = 30;      // rounds in a full magazine; 0 for a weapon that needs none
    int32_t reserve = 90;       // rounds carried beside the magazine
    float reload_seconds = 2.0f;
    float melee_damage = 20.0f;     // the melee strike of any weapon (a gun's butt)
    float melee_range = 1.8f;       // metres
    float melee_seconds = 0.6f;     // between two strikes
    float fuse_seconds = 3.0f;      // grenade: from the throw to the blast
    float throw_speed = 15.0f;      // grenade: metres per second along the view
    float blast_radius = 6.0f;      // grenade: metres where the damage has fallen to nothing
    int32_t sound = 0;              // gun: whose shot it sounds, 0 to 8 (each gun its own)

    int32_t ammo() const { return ammo_; }  // in the magazine
    bool reloading() const { return reloading_; }
    bool aiming() const { return aiming_; }
    std::string_view fire_mode() const;
    double seconds_per_round() const;
    // Degrees from the line of sight the next round may stray: the sights or the hip, the
    // player's movement and the bloom of the shots before.
    float current_spread() const;

    // Starts a reload when the magazine is not full and there are rounds to load.
    void reload();
    // Cycles to the next fire mode.
    void next_fire_mode();
    // Strikes at arm's length, at most once per `melee_seconds`.
    void melee();
    // Grenade: one thrown from the magazine (not waiting for the trigger); false when none is left.
    bool throw_now();

protected:
    void on_create() override;
    void on_frame() override;
    void on_disable() override;

private:
    void read_settings();
    void pull_trigger(bool press, bool hold);
    void fire_shot();
    void fire_round(float spread_degrees);
    void show_round(const Vec3& origin, const Vec3& direction, const std::optional<StrikeResult>& result);
    void finish_reload();
    bool needs_ammo() const { return magazine > 0; }
    const Object& eye() const;

    Player* player_ = nullptr;
    CameraControl* camera_ = nullptr;
    Movement* movement_ = nullptr;
    WeaponManager* manager_ = nullptr;
    Kind kind_ = Kind::Gun;
    std::vector<Mode> modes_;  // never empty once created
    int32_t ammo_ = 0;
    std::size_t mode_index_ = 0;
    int32_t rounds_owed_ = 0;  // of a semi pull or a burst not fired yet
    double next_round_at_ = 0.0;
    bool firing_ = false;  // the trigger was firing last frame
    float bloom_now_ = 0.0f;
    double next_melee_at_ = 0.0;
    bool reloading_ = false;
    double reload_done_at_ = 0.0;
    bool aiming_ = false;
    bool pad_up_was_ = false;
};

}  // namespace tharvos::fps
