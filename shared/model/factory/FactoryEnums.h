/*
 * Numbers the states of a harbor ship slot and the kinds of harbor events. Each value is written
 * out, so moving a line does not change its number, and each enumeration is followed by a CX_ENUM
 * list that repeats its names.
 */
#pragma once
// Enumerations of the factory and harbor state.

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// HarborShipMission::MissionState: the state of one harbor ship slot.
enum class MissionState : int {
    // As value 0 this is also the state of a value-initialized HarborShipMission.
    Locked = 0,
    Unlocked = 1,
    // The first two slots of a new harbor start here, with candidate islands already set.
    WaitingForCommand = 2,
    Traveling = 3,
    Preparing = 4,
    Failed = 5,
    Successful = 6,
};
CX_ENUM(MissionState, Locked, Unlocked, WaitingForCommand, Traveling, Preparing, Failed, Successful)

// Kinds of the events in the server's harbor replies.
enum class IslandEventType : int {
    None = 0,
    Pirate_1 = 1,
    Pirate_2 = 2,
    Pirate_3 = 3,
    Pirate_4_Undead = 4,
    Ally_Ship_1_Heal = 5,
    Ally_Ship_2_Trade = 6,
    Ally_Ship_3_Tool = 7,
    Looter_1 = 8,
    Looter_2_Goblin = 9,
    Looter_3 = 10,
    Montster_1 = 11,
    Monster_2 = 12,
    Monster_3 = 13,
    Trap_1_Retarder = 14,
    Trap_2_Radar = 15,
    Trap_3_Damage = 16,
    Trap_4_Luck = 17,
    Tool_Heal = 18,
    Tool_Speed = 19,
    Tool_Damage = 20,
    Tool_Luck = 21,
    Alert_1 = 22,
    BlackHole = 23,
    Treasure_1 = 24,
    Treasure_2 = 25,
    Treasure_3 = 26,
    Reward = 27,
    Empty = 28,
    // Numbered apart from the other Tool kinds (18 to 21), as Trap_Power is from the Trap kinds
    // (14 to 17), so a range test over either group misses one.
    Tool_Radar = 29,
    Trap_Power = 30,
    // The numbers jump from here on, so the values cannot serve as indices into a dense table.
    MissionStarted = 1000,
    MissionEnd = 1010,
    ReachedHarbor = 1020,
    MissionFailed = 1030,
    ReturningHome = 2010,
    RecoveryCompleted = 2020,
    PreparationCompleted = 2030,
    ResourcesDepositedCompleted = 2040,
    RefuelingCompleted = 2050,
    ReadyForNextMission = 2060,
    PirateAttack = 2061,
};
// A new event kind has to be entered here as well as in the enumeration above.
CX_ENUM(IslandEventType, None, Pirate_1, Pirate_2, Pirate_3, Pirate_4_Undead, Ally_Ship_1_Heal,
        Ally_Ship_2_Trade, Ally_Ship_3_Tool, Looter_1, Looter_2_Goblin, Looter_3, Montster_1, Monster_2,
        Monster_3, Trap_1_Retarder, Trap_2_Radar, Trap_3_Damage, Trap_4_Luck, Tool_Heal, Tool_Speed,
        Tool_Damage, Tool_Luck, Alert_1, BlackHole, Treasure_1, Treasure_2, Treasure_3, Reward, Empty,
        Tool_Radar, Trap_Power, MissionStarted, MissionEnd, ReachedHarbor, MissionFailed, ReturningHome,
        RecoveryCompleted, PreparationCompleted, ResourcesDepositedCompleted, RefuelingCompleted,
        ReadyForNextMission, PirateAttack)

}  // namespace Korvane::CxShared
