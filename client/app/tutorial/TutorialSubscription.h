#pragma once
// The tutorial step keys the screens and the battle act on, as the step machine names them.

#include <string_view>

namespace Korvane::CxClient {

enum class SubscriptionName : int {
    None = -1,
    A_Tower_Deployment = 0,
    A_Tower_TargetSelection = 1,
    A_Unit_Deployment = 2,
    A_Unit_TargetSelection = 3,
    A_Unit_Deployment2 = 4,
    W_Fight_End = 5,
    D_Battle2_Intro = 6,
    A_AskName = 7,
    A_Chest_Click = 8,
    A_Chest_Open = 9,
    A_Deck_Click = 10,
    A_Drag_Weapon = 11,
    A_Drag_Tower = 12,
    A_Back_Click = 13,
    A_Battle_Click = 14,
    A_Weapon_Click = 15,
    A_Weapon_Target_Click = 16,
    A_Victory_Battle = 17,
    A_Drag_Unit = 18,
    A_Tower_Click = 19,
    A_More_Click = 20,
    A_Upgrade_Click = 21,
    A_Close_Click = 22,
    A_Drag_System = 23,
    A_System_Click = 24,
    A_System_Target_Click = 25,
    A_Drag_Tower_2 = 26,
    D_Battle2_Intro_2 = 27,
    D_Battle3_Intro = 28,
    D_Battle3_DeployTower = 29,
    A_Battle3_Tower_Deployment = 30,
    A_Battle3_Tower_TargetSelection = 31,
    D_Battle4_Intro = 32,
    D_Welcome_01 = 33,
    R_Tutorial_Completed = 34,
};

// The member whose name equals the key (case-sensitive), None when there is none.
SubscriptionName CastToSubsName(std::string_view stepKey);

}  // namespace Korvane::CxClient
