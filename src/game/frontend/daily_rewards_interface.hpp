#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace tharvos {

class Button;
class DailyRewards;
class DailyRewardUI;
class Image;
class ScrollRect;
class Text;

// The daily-reward window, on the object of the rules (DailyRewards): a tile per reward, the
// claim button, the reward panel that a claim opens, and the countdown to the next reward in
// the window and in a text of its own. It opens by itself when a reward is due.
//
// Everything it shows sits under `view`, which is live only in the scene the window came
// with (the menu), the object outliving that scene: its window must not open over play. Nor
// over the first-run notices: `view` waits until the keys they set (openAfterKeys) are 1.
class DailyRewardsInterface : public Behaviour {
public:
    Object* canvas = nullptr;  // the window
    // The scene's template for a tile, by name: an object kept across loads holds no
    // reference to its scene's templates, which go with the next load.
    std::string dailyRewardTemplate;
    Object* panelReward = nullptr;
    Text* textReward = nullptr;
    Image* imageReward = nullptr;
    Button* buttonCloseReward = nullptr;
    Button* buttonClaim = nullptr;
    Button* buttonClose = nullptr;
    Button* buttonCloseWindow = nullptr;
    Text* textTimeDue = nullptr;
    Object* dailyRewardsGroup = nullptr;  // the grid the tiles go into
    ScrollRect* scrollRect = nullptr;
    Text* TimeInMenu = nullptr;  // the countdown alone
    Object* view = nullptr;
    std::vector<std::string> openAfterKeys;  // integer store keys
    // Developer tools, shown and wired only with isDebug.
    bool isDebug = false;
    Object* panelDebug = nullptr;
    Button* buttonAdvanceDay = nullptr;
    Button* buttonAdvanceHour = nullptr;
    Button* buttonReset = nullptr;
    Button* buttonReloadScene = nullptr;

    bool readyToClaim = false;
    std::vector<DailyRewardUI*> dailyRewardsUI;
    DailyRewards* dailyRewards = nullptr;
    int32_t stopshowing = 0;  // 1 once the window was hidden because no reward was due

    void UpdateUI();
    void SnapToReward();
    void CheckTimeDifference();
    void OnClaimPrize(int32_t number);
    void OnInitialize(bool error, const std::string& message);

    // What the window's buttons do; wired when the window starts.
    void CloseRewardPanel();
    void CloseWindow();
    void AdvanceDay();
    void AdvanceHour();
    void ResetRewards();
    void ReloadScene();

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_start() override;
    void on_frame() override;

private:
    void build_tiles();
    void wire_buttons();
    void wire(Button* button, Behaviour& target, std::string_view operation);
    bool may_show() const;

    std::string home_scene_;
};

}  // namespace tharvos
