/*
 * Turns a step key into its enum member by a linear search through a table of names, where the
 * position of a name is the value of its member. The table and the enum in the header must
 * therefore change together.
 */
#include "client/app/tutorial/TutorialSubscription.h"

#include <array>

namespace Korvane::CxClient {

SubscriptionName CastToSubsName(std::string_view stepKey) {
    // Entry i must spell the member whose value is i: "A_Unit_Deployment2" is at index 4 and the
    // enum gives it 4. A name inserted in the middle without renumbering the enum would shift the
    // later keys to wrong members with no compile error. More than 35 names do not compile; fewer
    // leave empty entries at the end, which an empty key would match.
    static constexpr std::array<std::string_view, 35> names{"A_Tower_Deployment",
                                                            "A_Tower_TargetSelection",
                                                            "A_Unit_Deployment",
                                                            "A_Unit_TargetSelection",
                                                            "A_Unit_Deployment2",
                                                            "W_Fight_End",
                                                            "D_Battle2_Intro",
                                                            "A_AskName",
                                                            "A_Chest_Click",
                                                            "A_Chest_Open",
                                                            "A_Deck_Click",
                                                            "A_Drag_Weapon",
                                                            "A_Drag_Tower",
                                                            "A_Back_Click",
                                                            "A_Battle_Click",
                                                            "A_Weapon_Click",
                                                            "A_Weapon_Target_Click",
                                                            "A_Victory_Battle",
                                                            "A_Drag_Unit",
                                                            "A_Tower_Click",
                                                            "A_More_Click",
                                                            "A_Upgrade_Click",
                                                            "A_Close_Click",
                                                            "A_Drag_System",
                                                            "A_System_Click",
                                                            "A_System_Target_Click",
                                                            "A_Drag_Tower_2",
                                                            "D_Battle2_Intro_2",
                                                            "D_Battle3_Intro",
                                                            "D_Battle3_DeployTower",
                                                            "A_Battle3_Tower_Deployment",
                                                            "A_Battle3_Tower_TargetSelection",
                                                            "D_Battle4_Intro",
                                                            "D_Welcome_01",
                                                            "R_Tutorial_Completed"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Whole names are compared, so "A_Drag_Tower" gives 12 and is not confused with
        // "A_Drag_Tower_2" at 26.
        if (names[i] == stepKey)
            return static_cast<SubscriptionName>(i);
    }
    // None is -1, outside the table's indexes, so an unknown key cannot pass for
    // A_Tower_Deployment, which is 0.
    return SubscriptionName::None;
}

}  // namespace Korvane::CxClient
