/*
 * Scans the tutorial step list for battle intros and victory steps. Both scans cap the given
 * position at the last step, so a position past the end covers the whole list, while an empty list
 * or a negative position finds nothing.
 */
#include "shared/rules/TutorialBattles.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Korvane::CxShared::TutorialBattles {

namespace {
constexpr std::array<std::string_view, 4> kIntros = {"D_Welcome_01", "D_Battle2_Intro", "D_Battle3_Intro",
                                                     "D_Battle4_Intro"};
constexpr std::string_view kVictory = "A_Victory_Battle";
}  // namespace

bool IsBattleIntro(const TutorialStep& step) {
    if (step.stepType != StepType::Dialog || !step.stepKey)
        return false;
    for (std::string_view intro : kIntros) {
        if (*step.stepKey == intro)
            return true;
    }
    return false;
}

int EntryStep(const std::vector<TutorialStep>& steps, int position) {
    const int last = std::min(position, static_cast<int>(steps.size()) - 1);
    // Walks backwards so that the nearest intro wins: with intros at 1 and 6, position 8 gives 5
    // and position 4 gives 0.
    for (int i = last; i >= 0; --i) {
        if (IsBattleIntro(steps[static_cast<std::size_t>(i)]))
            return std::max(0, i - 1);
    }
    return -1;
}

int VictoriesThrough(const std::vector<TutorialStep>& steps, int position) {
    int victories = 0;
    const int last = std::min(position, static_cast<int>(steps.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const auto& key = steps[static_cast<std::size_t>(i)].stepKey;
        // A step without a key is passed over; unlike for intros, the step's type plays no part.
        if (key && *key == kVictory)
            ++victories;
    }
    return victories;
}

int BattleNumber(GameMode mode) {
    switch (mode) {
        case GameMode::Tutorial_1:
            return 1;
        case GameMode::Tutorial_2:
            return 2;
        case GameMode::Tutorial_3:
            return 3;
        case GameMode::Tutorial_4:
            return 4;
        default:
            return 0;
    }
}

}  // namespace Korvane::CxShared::TutorialBattles
