#pragma once
// The names of the store keys the game keeps between launches. Integers read 0 and texts ""
// while absent. Stored keys must never be renamed: players' progress lives under them.
#include <cstdint>
#include <string>

namespace tharvos::keys {

inline constexpr const char* kCash = "cash";
inline constexpr const char* kMediKit = "MediKit";
inline constexpr const char* kGrenade = "Grenade";
inline constexpr const char* kRate = "Rate";
inline constexpr const char* kFirstTime = "FirstTime";  // the first-run stock was granted
inline constexpr const char* kPanel = "panel";          // the privacy notice was accepted
inline constexpr const char* kLang = "lang";            // the language panel was confirmed
inline constexpr const char* kExit = "Exit";            // the back key's exit panel: 1 closed, 2 open

// Guns 2 to 5 are owned once their key is 1; guns 0 and 1 are always owned and have no key.
inline constexpr const char* kG2 = "G2";
inline constexpr const char* kG3 = "G3";
inline constexpr const char* kG4 = "G4";
inline constexpr const char* kG5 = "G5";

// Settings: "Quality" 1 high, 2 medium, 3 low, 0 never chosen; "Sound" 0 on, 1 muted.
inline constexpr const char* kQuality = "Quality";
inline constexpr const char* kSound = "Sound";

// The daily rewards: the last claim's time (round-trip text), its reward number, and the
// whole hours of the reward clock's offset.
inline constexpr const char* kLastRewardTime = "LastRewardTime";
inline constexpr const char* kLastReward = "LastReward";
inline constexpr const char* kDebugTime = "DebugTime";

// Read by the primary ad network's wrapper; nothing in the game writes them.
inline constexpr const char* kAgeCheck = "agecheck";          // text
inline constexpr const char* kPrivacyValue = "privacyvalue";  // consent to show the banner

// The language: the name last chosen through the language switch (a column of the
// localization table), and the language panel's first showing and chosen tile.
inline constexpr const char* kSelectedLanguage = "SelectedLanguage";
inline constexpr const char* kFT = "FT";
inline constexpr const char* kLangNo = "LangNo";

// The key that unlocks stage `stage` of map `map`: "Map1" + "11" for stage 11 of map 1.
// Empty for a map other than 1, 2 or 3 (nothing is written then).
std::string stage_unlock_key(int32_t map, int32_t stage);

}  // namespace tharvos::keys
