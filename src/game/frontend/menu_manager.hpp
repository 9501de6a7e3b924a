#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "game/ads/live_ref.hpp"

namespace tharvos {

class Text;
class showads;
namespace loader {
class SceneLoader;
}

// The main menu: the main panel, the map choice and each map's pages of stage buttons with
// their locks, the first-run notice and language panels, the medikit and grenade shop, the
// outside links and the way into the gun shop. Its process-wide fields carry the choice of
// map and stage into the map scene and keep it across every later load.
class MenuManager : public Behaviour {
public:
    static constexpr int32_t kItemPrice = 500;     // a medikit or a grenade
    static constexpr int32_t kRewardCoins = 500;   // the reward action
    static constexpr int32_t kFirstMedikits = 5;   // the first-run stock
    static constexpr int32_t kFirstGrenades = 3;
    static constexpr int32_t kPagesPerMap = 10;    // of ten stages each
    static constexpr int32_t kStagesPerPage = 10;

    static inline int32_t CheckMap = 1;
    static inline int32_t Checkstage = 1;
    static inline int32_t CheckBtnNo = 0;  // page of stage buttons shown, one for all maps

    Object* MainMenupanel = nullptr;
    Object* Mapselectionpanel = nullptr;
    Object* Gunspanel = nullptr;  // none: the gun shop cannot be opened
    Object* stage1 = nullptr;
    Object* stage2 = nullptr;
    Object* stage3 = nullptr;
    std::vector<Object*> btn, btn2, btn3;             // page k: stages 10k + 1 to 10k + 10
    std::vector<Object*> Lockbtn, Lockbtn2, Lockbtn3;  // entry i covers stage i + 2
    Object* privacypanel = nullptr;
    Object* Language = nullptr;
    Text* MediTxt = nullptr;
    Text* GrenadeTxt = nullptr;
    Object* ExitPanel = nullptr;    // held for the scene's wiring
    Object* rewardpanel = nullptr;  // held for the scene's wiring
    std::string rate_link;        // the game's own store page
    std::string more_games_link;  // the publisher's store page
    std::string privacy_link;     // the privacy policy
    int32_t tempgun = 0;  // the shop's selected gun when the gun shop was opened

    void Play();
    void LoadMap(int32_t map);
    void LoadFirstMap() { open_stage_list(1); }
    void LoadSecondMap() { open_stage_list(2); }
    void LoadThirdMap() { open_stage_list(3); }
    void Next() { turn_page(+1); }
    void Previous() { turn_page(-1); }
    void LoadGame(int32_t stage);
    void Accept();
    void LangOK();
    void BuyMediKit();
    void BuyGrenade();
    void GetReward();
    void rewardedads();      // the video network's rewarded video, unpaid
    void partnerrewarded();  // the partner's rewarded video, unpaid
    void LoadGuns();
    void BackFromGuns();
    void RateUs() { open_link(rate_link); }
    void MoreGames() { open_link(more_games_link); }
    void Privacy() { open_link(privacy_link); }
    void doQuit();

protected:
    void on_start() override;

private:
    // A map's stage panel, its pages and the locks over its stage buttons.
    struct StageList {
        Object* panel;
        const std::vector<Object*>& pages;
        const std::vector<Object*>& locks;
    };
    // Map 1, 2 or 3; none for any other number.
    std::optional<StageList> stage_list(int32_t map) const;
    // The page a map's list opens on: how many of the keys of stages 11, 21, ..., 91 are 1,
    // counted from the first until one is not.
    int32_t first_page(int32_t map) const;

    void show_locks();
    void grant_first_run_stock();
    void open_stage_list(int32_t map);
    void turn_page(int32_t step);
    void buy_item(Text* stock_text, const char* stock_key);
    void show_stock(Text* text, const char* stock_key);
    void open_link(const std::string& address);

    LiveRef<showads> show_Ads;                        // the scene's ad facade, found at scene start
    loader::SceneLoader* load_fakeloading = nullptr;  // the scene's loader, found at scene start
};

}  // namespace tharvos
