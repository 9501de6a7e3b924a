/*
 * Builds the reward tiles, wires the buttons and keeps the window matched to the rules on the same
 * object. Once the tiles exist, the rules' onInitialize brings the first UpdateUI. From then on
 * each frame advances the rules' clock, and CheckTimeDifference either rewrites the countdown or,
 * when it has run out, calls UpdateUI. The two share readyToClaim: while it is true the countdown
 * rests, and the UpdateUI that follows a claim clears it.
 */
#include "game/frontend/daily_rewards_interface.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/frontend/daily_reward_ui.hpp"
#include "game/frontend/daily_rewards.hpp"
#include "game/state/counters.hpp"
#include "game/state/progress_keys.hpp"

namespace tharvos {

namespace {

void set_shown(Object* object, bool shown) {
    if (object) object->set_active(shown);
}
void set_shown(Button* button, bool shown) {
    if (button) button->object().set_active(shown);
}
void set_text(Text* text, const std::string& value) {
    if (text) text->set_text(value);
}

}  // namespace

void DailyRewardsInterface::on_create() {
    // The window stays hidden until OnInitialize has the rules' result to show.
    set_shown(canvas, false);
    dailyRewards = object().get<DailyRewards>();
}

void DailyRewardsInterface::on_enable() {
    if (!dailyRewards) return;
    // Both handlers are added under this object as their key, which is what on_disable uses to
    // take them out again.
    dailyRewards->onClaimPrize.add(this, [this](int32_t number) { OnClaimPrize(number); });
    dailyRewards->onInitialize.add(this, [this](bool error, const std::string& message) { OnInitialize(error, message); });
}

void DailyRewardsInterface::on_disable() {
    if (!dailyRewards) return;
    dailyRewards->onClaimPrize.remove(this);
    dailyRewards->onInitialize.remove(this);
}

void DailyRewardsInterface::on_start() {
    // Must be set before the first may_show(), which compares the current scene with it and would
    // otherwise hide the view.
    home_scene_ = engine().scene_name();
    if (view) view->set_active(may_show());
    build_tiles();
    set_shown(buttonClose, false);
    wire_buttons();
    set_shown(panelDebug, isDebug);
}

void DailyRewardsInterface::build_tiles() {
    if (!dailyRewards || !dailyRewardsGroup) return;
    const SceneDesc* scene = engine().active_scene();
    const Prefab* tile = scene ? scene->prefab(dailyRewardTemplate) : nullptr;
    if (!tile) {
        debug_log(fmt::format("DailyRewardsInterface on \"{}\": the scene has no template \"{}\" for the reward tiles",
                              object().path(), dailyRewardTemplate));
        return;
    }
    for (std::size_t i = 0; i < dailyRewards->rewards.size(); ++i) {
        Object* copy = engine().instantiate(*tile, Vec3{0.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f});
        if (!copy) return;
        auto* ui = copy->get<DailyRewardUI>();
        if (!ui) {
            debug_log(fmt::format("DailyRewardsInterface on \"{}\": template \"{}\" has no DailyRewardUI",
                                  object().path(), dailyRewardTemplate));
            engine().world().destroy(*copy);
            return;
        }
        copy->set_name(fmt::format("dailyRewardsUI {}", i));
        // The world position is read before the parent changes and written back after, so joining
        // the group does not move the tile.
        const Vec3 at = copy->world_position();
        copy->set_parent(dailyRewardsGroup);
        copy->set_world_position(at);
        copy->set_local_scale({1.0f, 1.0f, 0.0f});
        // Days count from 1 like the rules' reward numbers: rewards[0] becomes day 1, the value
        // UpdateUI compares with availableReward.
        ui->day = static_cast<int32_t>(i) + 1;
        ui->reward = dailyRewards->rewards[i];
        ui->Initialize();
        dailyRewardsUI.push_back(ui);
    }
}

// Appends a call, so one button can carry several. The operation is looked up by name in the
// target's type, so the name must match one registered with op().
void DailyRewardsInterface::wire(Button* button, Behaviour& target, std::string_view operation) {
    if (button) button->onClick.push_back({&target, target.type().op(operation), {}});
}

void DailyRewardsInterface::wire_buttons() {
    // Added ahead of UpdateUI, which has to see the state after the claim; the other way round the
    // tiles would still show the reward as available.
    if (dailyRewards) wire(buttonClaim, *dailyRewards, "ClaimPrize");
    // UpdateUI ends by setting readyToClaim from what is available, so no step of its own
    // clears it first.
    wire(buttonClaim, *this, "UpdateUI");
    wire(buttonCloseReward, *this, "CloseRewardPanel");
    wire(buttonClose, *this, "CloseWindow");
    wire(buttonCloseWindow, *this, "CloseWindow");
    if (!isDebug) return;  // the tools' panel stays hidden too
    wire(buttonAdvanceDay, *this, "AdvanceDay");
    wire(buttonAdvanceHour, *this, "AdvanceHour");
    wire(buttonReset, *this, "ResetRewards");
    wire(buttonReloadScene, *this, "ReloadScene");
}

bool DailyRewardsInterface::may_show() const {
    if (engine().scene_name() != home_scene_) return false;
    // Each key must hold exactly 1; with no keys listed the test passes.
    return std::ranges::all_of(openAfterKeys, [this](const std::string& key) { return store().get_int(key) == 1; });
}

void DailyRewardsInterface::on_frame() {
    // Checked again each frame because the scene and the stored keys can change while this object
    // lives on.
    if (view) view->set_active(may_show());
    if (!dailyRewards) return;
    // The clock advances even while the view is hidden, so the countdown stays right during play.
    dailyRewards->TickTime();
    CheckTimeDifference();
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string&) {
    if (error || !dailyRewards) return;
    const bool keep_open = dailyRewards->keepOpen;
    const int32_t available = dailyRewards->availableReward;
    UpdateUI();
    // keepOpen shows the window here even with nothing to claim, but the CheckTimeDifference below
    // hides it again if the next reward is still to come.
    set_shown(canvas, keep_open || available > 0);
    SnapToReward();
    CheckTimeDifference();
}

void DailyRewardsInterface::UpdateUI() {
    if (!dailyRewards) return;
    dailyRewards->CheckRewards();
    bool available = false;
    for (DailyRewardUI* tile : dailyRewardsUI) {
        using State = DailyRewardUI::DailyRewardState;
        // With lastReward 3 and availableReward 4, tiles 1 to 3 are claimed, tile 4 is available
        // and the rest are not. When availableReward is 0 no tile matches, as days start at 1.
        if (tile->day == dailyRewards->availableReward) {
            tile->state = State::UNCLAIMED_AVAILABLE;
            available = true;
        } else {
            tile->state = tile->day <= dailyRewards->lastReward ? State::CLAIMED : State::UNCLAIMED_UNAVAILABLE;
        }
        tile->Refresh();
    }
    set_shown(buttonClaim, available);
    set_shown(buttonClose, !available);
    if (available) {
        set_shown(canvas, true);
        SnapToReward();
        set_text(textTimeDue, "You can claim your reward!");
    }
    // True stops CheckTimeDifference from calling UpdateUI each frame, which would reopen a window
    // the player has closed. False starts the countdown again.
    readyToClaim = available;
}

void DailyRewardsInterface::SnapToReward() {
    // Layout needs no bringing up to date: boxes are worked out when they are asked for.
    if (!dailyRewards || dailyRewardsUI.empty() || !scrollRect || !scrollRect->content) return;
    // lastReward counts from 1, so used as an index it picks the tile after the last claimed one:
    // 3 gives the tile of day 4. The limits catch a negative stored number and a finished
    // sequence, where 7 of 7 gives index 6.
    const auto last = static_cast<std::size_t>(std::max(dailyRewards->lastReward, 0));
    const Object& tile = dailyRewardsUI[std::min(last, dailyRewardsUI.size() - 1)]->object();
    const auto& content = scrollRect->content->children();
    if (content.empty() || !tile.parent()) return;
    const auto& siblings = tile.parent()->children();
    const auto index = std::find(siblings.begin(), siblings.end(), &tile) - siblings.begin();
    // The tile's place among its siblings as a share of the content's children: index 3 with seven
    // children gives about 0.43.
    scrollRect->verticalNormalizedPosition = static_cast<float>(index) / static_cast<float>(content.size());
}

void DailyRewardsInterface::CheckTimeDifference() {
    if (readyToClaim || !dailyRewards) return;
    const auto due_in = dailyRewards->GetTimeDifference();
    // Zero counts as due, in line with CheckRewards, which takes a full 24 hours as one day.
    if (due_in <= DailyRewards::Ticks{0}) {
        readyToClaim = true;
        UpdateUI();
        SnapToReward();
        return;
    }
    const std::string countdown = DailyRewards::GetFormattedTime(due_in);
    // Hides the window only the first time a countdown runs. Without this flag, a window reopened
    // by CloseRewardPanel would vanish on the next frame.
    if (stopshowing == 0) {
        set_shown(canvas, false);
        stopshowing = 1;
    }
    set_text(textTimeDue, fmt::format("Come back in {} for your next reward", countdown));
    set_text(TimeInMenu, countdown);
}

// Runs inside ClaimPrize before the claim is stored, so the reward comes from the number passed
// in. If that number has no reward, the panel still opens but its contents and the cash stay as
// they were.
void DailyRewardsInterface::OnClaimPrize(int32_t number) {
    set_shown(panelReward, true);
    const Reward* reward = dailyRewards ? dailyRewards->GetReward(number) : nullptr;
    if (!reward) return;
    if (imageReward) imageReward->sprite = reward->sprite;
    set_text(textReward, reward->reward >= 1 ? fmt::format("You got {} {}!", reward->reward, reward->unit)
                                             : fmt::format("You got {}!", reward->unit));
    store().set_int(keys::kCash, counters::added_capped(store().get_int(keys::kCash), reward->reward));
}

void DailyRewardsInterface::CloseRewardPanel() {
    set_shown(panelReward, false);
    // Without keepOpen, closing the reward panel closes the whole window; with it, the window is
    // shown even if it was hidden.
    set_shown(canvas, dailyRewards && dailyRewards->keepOpen);
}

void DailyRewardsInterface::CloseWindow() { set_shown(canvas, false); }

// The developer tools do nothing in a window without isDebug, whoever calls them.
void DailyRewardsInterface::AdvanceDay() {
    if (!isDebug || !dailyRewards) return;
    // Moves the offset, not the clock. Right after a claim, 24 hours turn zero days into one, so
    // UpdateUI offers the next reward at once; the offset itself is stored with the next claim.
    dailyRewards->debugTime += std::chrono::hours{24};
    UpdateUI();
}

void DailyRewardsInterface::AdvanceHour() {
    if (!isDebug || !dailyRewards) return;
    dailyRewards->debugTime += std::chrono::hours{1};
    UpdateUI();
}

void DailyRewardsInterface::ResetRewards() {
    if (!isDebug || !dailyRewards) return;
    dailyRewards->Reset();
    // Reset touches no tiles; clearing the flag lets the next frame's CheckTimeDifference compare
    // against the reset claim time.
    readyToClaim = false;
}

void DailyRewardsInterface::ReloadScene() {
    if (isDebug) engine().request_load(engine().scene_name());
}

THARVOS_BEHAVIOUR(DailyRewardsInterface) {
    // Before the rules: the tiles are there when the rules, starting, have the window updated.
    type.order(-1)
        .field("canvas", &DailyRewardsInterface::canvas)
        .field("dailyRewardTemplate", &DailyRewardsInterface::dailyRewardTemplate)
        .field("panelReward", &DailyRewardsInterface::panelReward)
        .field("textReward", &DailyRewardsInterface::textReward)
        .field("imageReward", &DailyRewardsInterface::imageReward)
        .field("buttonCloseReward", &DailyRewardsInterface::buttonCloseReward)
        .field("buttonClaim", &DailyRewardsInterface::buttonClaim)
        .field("buttonClose", &DailyRewardsInterface::buttonClose)
        .field("buttonCloseWindow", &DailyRewardsInterface::buttonCloseWindow)
        .field("textTimeDue", &DailyRewardsInterface::textTimeDue)
        .field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup)
        .field("scrollRect", &DailyRewardsInterface::scrollRect)
        .field("TimeInMenu", &DailyRewardsInterface::TimeInMenu)
        .field("view", &DailyRewardsInterface::view)
        .field("openAfterKeys", &DailyRewardsInterface::openAfterKeys)
        .field("isDebug", &DailyRewardsInterface::isDebug)
        .field("panelDebug", &DailyRewardsInterface::panelDebug)
        .field("buttonAdvanceDay", &DailyRewardsInterface::buttonAdvanceDay)
        .field("buttonAdvanceHour", &DailyRewardsInterface::buttonAdvanceHour)
        .field("buttonReset", &DailyRewardsInterface::buttonReset)
        .field("buttonReloadScene", &DailyRewardsInterface::buttonReloadScene)
        .op("UpdateUI", &DailyRewardsInterface::UpdateUI)
        .op("CloseRewardPanel", &DailyRewardsInterface::CloseRewardPanel)
        .op("CloseWindow", &DailyRewardsInterface::CloseWindow)
        .op("AdvanceDay", &DailyRewardsInterface::AdvanceDay)
        .op("AdvanceHour", &DailyRewardsInterface::AdvanceHour)
        .op("ResetRewards", &DailyRewardsInterface::ResetRewards)
        .op("ReloadScene", &DailyRewardsInterface::ReloadScene);
}

}  // namespace tharvos
