#pragma once
#include <cstdint>
#include <string>

#include "game/ads/live_ref.hpp"
#include "game/stage/stage_flow.hpp"

namespace tharvos {

namespace fps {
class Player;
}

// The stage controller of the map scenes: spawn placement, the stage's waves and its end,
// medikits, the kill marker and the rating offer.
class GameManager final : public StageFlow<GameManager> {
public:
    static constexpr int32_t kMedikitPrice = 500;
    static constexpr float kMedikitHitPoints = 100.0f;

    // Stage flags, raised by the frameworks' hooks and polled every frame.
    static inline int32_t checkposition = 1;  // spawn point of the next stage start
    static inline int32_t CheckCompleter = 0;
    static inline int32_t CheckCompleterTwo = 0;
    static inline bool CheckDead = false;
    static inline int32_t CheckEnemyDead = 0;

    Object* RateusPanel = nullptr;
    Object* position1 = nullptr;
    Object* position2 = nullptr;
    Object* position3 = nullptr;
    Text* Medi = nullptr;
    Object* KillImage = nullptr;
    Object* MediPanel = nullptr;
    Object* MediBuy = nullptr;
    Object* MediNotBuy = nullptr;
    std::string rate_link;  // the store listing the in-play rating button opens

    void Medikit();
    void CancelMedi();
    void BuyMedi();
    void Grenade();
    void RateGame();
    void ShowKill();
    void disableImage();

private:
    friend class StageFlow<GameManager>;
    Routine ShowComplete();
    void place_at_spawn_point();
    // Through the scene's ad facade; a scene without one gets no ads and says so.
    void ask_for_ad(void (showads::*request)());

    void on_create() override;  // spawn rotation
    void on_start() override;   // stage setup
    void on_frame() override;   // stage tick
    Object* spawn_point(int32_t index) const;

    LiveRef<showads> show_Ads;
    fps::Player* fps_player = nullptr;
    std::optional<int32_t> shown_medikits_;
};

}  // namespace tharvos
