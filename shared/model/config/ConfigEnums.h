#pragma once
// Enumerations of the configuration tree. Every value crosses the wire as its integer; the
// member names are the dictionary keys and are accepted in place of numbers when reading.

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// Card and item kinds; GameParam::items is indexed by this value.
enum class WeaponType : int {
    None = -1,
    Shutgun = 0,
    Cannon = 1,
    FastFreeze = 2,
    HeavyFreeze = 3,
    Decharger = 4,
    RocketLauncher = 5,
    Base = 6,
    Healer = 7,
    BubbleShield = 8,
    AntiMissile = 9,
    LazerGun = 10,
    SolidShield = 11,
    DefenceTower = 12,
    BaseCommonPirate = 13,
    SniperTower = 14,
    BaseCommonRider = 15,
    BaseCommonMinion = 16,
    BaseTower = 17,
    BazookaTower = 18,
    BaseAmpulance = 19,
    BaseCommonGiant = 20,
    MiniCannon = 21,
    Booster = 22,
    FreezeTower = 23,
    BaseDragonFly = 24,
    RagegunTower = 25,
    BaseRoboDrill = 26,
    BaseFlyGirl = 27,
    LaserTower = 28,
    BaseGorilla = 29,
    Tesla = 30,
    AntiAirTower = 31,
    Repair = 32,
    FlameTower = 33,
    Parasite = 34,
    RainRocket = 35,
    Gatling = 36,
    ShellTower = 37,
    BombHead = 38,
    TieHead = 39,
};
CX_ENUM(WeaponType, None, Shutgun, Cannon, FastFreeze, HeavyFreeze, Decharger, RocketLauncher, Base, Healer,
        BubbleShield, AntiMissile, LazerGun, SolidShield, DefenceTower, BaseCommonPirate, SniperTower,
        BaseCommonRider, BaseCommonMinion, BaseTower, BazookaTower, BaseAmpulance, BaseCommonGiant,
        MiniCannon, Booster, FreezeTower, BaseDragonFly, RagegunTower, BaseRoboDrill, BaseFlyGirl, LaserTower,
        BaseGorilla, Tesla, AntiAirTower, Repair, FlameTower, Parasite, RainRocket, Gatling, ShellTower,
        BombHead, TieHead)

enum class ItemClass : int {
    Unavailable = -1,  // a kind that is no card
    Base = 0,
    Tower = 1,
    Weapon = 2,
    System = 3,
    TrainingCamp = 4,
    Unit = 5,
    All = 6,
    None = 7,
};
CX_ENUM(ItemClass, Unavailable, Base, Tower, Weapon, System, TrainingCamp, Unit, All, None)

// GameParam::requiredForUpgrade is indexed by this value minus one.
enum class RarityType : int {
    None = 0,
    Common = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
};
CX_ENUM(RarityType, None, Common, Rare, Epic, Legendary)

// Unit kinds (PirateConfig::PirateType); GameParam::pirates is indexed by this value. The
// member name is also the unit's asset name.
enum class PirateType : int {
    Sawman = 0,
    Rider = 1,
    Fly = 2,
    Ampulance = 3,
    Giant = 4,
    Dragonfly = 5,
    RoboDrill = 6,
    FlyGirl = 7,
    Gorilla = 8,
    BombHead = 9,
    TieHead = 10,
};
CX_ENUM(PirateType, Sawman, Rider, Fly, Ampulance, Giant, Dragonfly, RoboDrill, FlyGirl, Gorilla, BombHead,
        TieHead)

// PirateConfig::MovementType.
enum class MovementType : int {
    Ground = 0,
    Air = 1,
};
CX_ENUM(MovementType, Ground, Air)

// GameParam::crews is indexed by this value.
enum class CrewType : int {
    CommonShooter1 = 0,
    CommonShooter2 = 1,
    CommonAgile1 = 2,
    CommonAgile2 = 3,
    CommonAgile3 = 4,
    CommonAgile4 = 5,
    CommonFast1 = 6,
    CommonFast2 = 7,
    CommonFast3 = 8,
    CommonShield1 = 9,
    CommonShield2 = 10,
    CommonShield3 = 11,
    CommonSmart1 = 12,
    CommonSmart2 = 13,
    CommonSmart3 = 14,
};
CX_ENUM(CrewType, CommonShooter1, CommonShooter2, CommonAgile1, CommonAgile2, CommonAgile3, CommonAgile4,
        CommonFast1, CommonFast2, CommonFast3, CommonShield1, CommonShield2, CommonShield3, CommonSmart1,
        CommonSmart2, CommonSmart3)

// CrewConfig::Type.
enum class CrewConfigType : int {
    GunMan = 0,
    RepairMan = 1,
    FireFighter = 2,
};
CX_ENUM(CrewConfigType, GunMan, RepairMan, FireFighter)

// Crew::State.
enum class CrewState : int {
    None = 0,
    Moving = 1,
    Deployed = 2,
};
CX_ENUM(CrewState, None, Moving, Deployed)

enum class ChestType : int {
    None = -1,
    Bronze = 0,
    Giant = 1,
    Tutorial = 2,
    ChestShop_1 = 3,
    ChestShop_2 = 4,
    ChestShop_3 = 5,
    CrownChest = 6,
    BattlePassChest_1 = 7,
};
CX_ENUM(ChestType, None, Bronze, Giant, Tutorial, ChestShop_1, ChestShop_2, ChestShop_3, CrownChest,
        BattlePassChest_1)

enum class RewardType : int {
    Coin = 0,
    Gem = 1,
    Card = 2,
    Chest = 3,
    Part = 4,
    Key = 5,
    BattlePass = 6,
};
CX_ENUM(RewardType, Coin, Gem, Card, Chest, Part, Key, BattlePass)

enum class BattlePassLevel : int {
    Free = 0,
    Gold = 1,
};
CX_ENUM(BattlePassLevel, Free, Gold)

// Five grades of a harbor stat, lowest to highest. "L" and "l" differ only in case; as
// dictionary keys they stay distinct.
enum class StatValue : int {
    L = 0,
    l = 1,
    m = 2,
    h = 3,
    H = 4,
};
CX_ENUM(StatValue, L, l, m, h, H)

// One-letter harbor ship stats: e travel time, h health, s speed, d power, l luck, r radar,
// c and b carried.
enum class ShipStatType : int {
    e = 0,
    h = 1,
    s = 2,
    d = 3,
    l = 4,
    r = 5,
    c = 6,
    b = 7,
};
CX_ENUM(ShipStatType, e, h, s, d, l, r, c, b)

enum class HarborShipType : int {
    None = -1,
    TurboBoat = 0,
    Hovercraft = 1,
    Explorer = 2,
    Merchant = 3,
    IceBreaker = 4,
    Destroyer = 5,
    DeepSea = 6,
    Submarine = 7,
    Collector = 8,
    Pirate = 9,
    GiantCargo = 10,
};
CX_ENUM(HarborShipType, None, TurboBoat, Hovercraft, Explorer, Merchant, IceBreaker, Destroyer, DeepSea,
        Submarine, Collector, Pirate, GiantCargo)

enum class HarborIslandType : int {
    Locked = -1,
    None = 0,
    Atlantis = 1,
    Pompei = 2,
    Death = 3,
    Metal = 4,
    Volcano = 5,
    Vikings = 6,
    Bermuda = 7,
    Madagascar = 8,
    Hormuz = 9,
    Maze = 10,
    Monster = 11,
    Pirate = 12,
    Ruby = 13,
    StupidKing = 14,
    Easter = 15,
};
CX_ENUM(HarborIslandType, Locked, None, Atlantis, Pompei, Death, Metal, Volcano, Vikings, Bermuda, Madagascar,
        Hormuz, Maze, Monster, Pirate, Ruby, StupidKing, Easter)

enum class MonsterType : int {
    None = 0,
    Megalodon = 1,
    Lava = 2,
    RedDragon = 3,
    Looters = 4,
    SeaHole = 5,
    UndeadPirate = 6,
    CuteLemore = 7,
    Minotor = 8,
    Kraken = 9,
    Hydra = 10,
};
CX_ENUM(MonsterType, None, Megalodon, Lava, RedDragon, Looters, SeaHole, UndeadPirate, CuteLemore, Minotor,
        Kraken, Hydra)

// TutorialStep::StepType.
enum class StepType : int {
    None = 0,
    Dialog = 1,
    ActionClick = 2,
    ActionSwipe = 3,
    Waiting = 4,
    Custom = 5,
    Information = 6,
    RequestToServer = 7,
};
CX_ENUM(StepType, None, Dialog, ActionClick, ActionSwipe, Waiting, Custom, Information, RequestToServer)

// Pose of the crew figure that shows a tutorial dialog.
enum class DialogCrewPos : int {
    None = -1,
    Fighting = 0,
    Fear = 1,
    Laugh = 2,
    Advice = 3,
    Notice = 4,
};
CX_ENUM(DialogCrewPos, None, Fighting, Fear, Laugh, Advice, Notice)

}  // namespace Korvane::CxShared
