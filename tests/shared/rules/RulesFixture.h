#pragma once
// A small configuration, player record, tutorial and shop for the rule and command tests, and a
// fixed wall clock. Values are chosen so that each rule has a case on both sides of its tests.

#include <cstdint>
#include <string>

#include "shared/model/config/GameParam.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/StoreConfig.h"

namespace Korvane::CxShared::Testing {

// The fixed "now" of the tests: 2023-11-14T22:13:20Z.
constexpr double kNowMs = 1'700'000'000'000.0;

// Sets the wall clock to a time stamp (ms since 1970) for the life of the object.
class FixedClock {
public:
    explicit FixedClock(double nowMs = kNowMs);
    ~FixedClock();
    void Set(double nowMs);
};

// Tutorial step indices of MakeTutorialSteps.
constexpr int kStepIntro = 0;             // saved
constexpr int kStepFirstChestClick = 1;   // "A_Chest_Click", saved
constexpr int kStepWait = 2;              // not saved
constexpr int kStepBattle2 = 3;           // "D_Battle2_Intro"
constexpr int kStepSecondChestClick = 4;  // "A_Chest_Click"
constexpr int kStepBattle3 = 5;           // "D_Battle3_Intro"
constexpr int kStepMiddle = 6;
constexpr int kStepCompleted = 7;  // "R_Tutorial_Completed"
constexpr int kStepAfter = 8;

GameParam MakeGameParam();
PlayerProfile MakeProfile();
TutorialSteps MakeTutorialSteps();
StoreConfig MakeStoreConfig();

// The compact JSON of a record, for before/after comparisons.
std::string Json(const PlayerProfile& profile);

}  // namespace Korvane::CxShared::Testing
