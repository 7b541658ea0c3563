/*
 * Ties the protocol's route numbers to names and passes the same names to CX_ENUM. The packet
 * constructors cast the int32 they read straight to this type; as its underlying type is fixed to
 * int, a number without an enumerator is kept as it is.
 */
#pragma once

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// Route numbers of the protocol: the first int32 of every frame payload, in both directions.
// Gaps (18, 19, 40) are numbers the protocol does not use.
enum class ServerRoutes : int {
    // Numbering starts at 1, so the 0 of a value-initialised ServerRoutes{}, as in a
    // default-constructed packet, matches no route.
    Welcome = 1,
    EventPacket = 2,
    // PacketRes compares against this value to read a float64 in place of the string body, so
    // HasContent() is false for such a response.
    TimePacket = 3,
    GetProfile = 4,
    Login = 5,
    Register = 6,
    StartBattle = 7,
    ConsumeRewardOLD = 8,
    DontStartBattle = 9,
    BattleEnd = 10,
    ExecuteCommand = 11,
    CreateWeapon = 12,
    UpgradeWeapon = 13,
    UpdateDeck = 14,
    TutorialCompleted = 15,
    RecoverBattle = 16,
    GetLeaderBoard = 17,
    ValidateBattleResult = 20,
    Ping = 21,
    ExecuteCommandBatch = 22,
    GetOtherPlayersProfile = 23,
    LinkAccount = 24,
    Restart = 25,
    ReplaceId = 26,
    RecoverHid = 27,
    UserNotFound = 28,
    ServerCustomMessage = 29,
    RateAndComment = 30,
    BattleEmote = 31,
    RenameUsername = 32,
    ClientLog = 33,
    OpenChest = 34,
    UnconsumedRewards = 35,
    DeveloperCommand = 36,
    HarborEvent = 37,
    UpdateChat = 38,
    SendChat = 39,
    ConsumeReward = 41,
    HarborUpdateMissionStates = 42,
    BourseConfig = 43,
    TradeItem = 44,
    GetActiveTournamentLeaderboard = 45,
};
// Repeats each enumerator by name; a route added above has to be added here too.
CX_ENUM(ServerRoutes, Welcome, EventPacket, TimePacket, GetProfile, Login, Register, StartBattle,
        ConsumeRewardOLD, DontStartBattle, BattleEnd, ExecuteCommand, CreateWeapon, UpgradeWeapon, UpdateDeck,
        TutorialCompleted, RecoverBattle, GetLeaderBoard, ValidateBattleResult, Ping, ExecuteCommandBatch,
        GetOtherPlayersProfile, LinkAccount, Restart, ReplaceId, RecoverHid, UserNotFound,
        ServerCustomMessage, RateAndComment, BattleEmote, RenameUsername, ClientLog, OpenChest,
        UnconsumedRewards, DeveloperCommand, HarborEvent, UpdateChat, SendChat, ConsumeReward,
        HarborUpdateMissionStates, BourseConfig, TradeItem, GetActiveTournamentLeaderboard)

}  // namespace Korvane::CxShared
