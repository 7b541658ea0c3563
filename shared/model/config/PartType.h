#pragma once
// Kinds of factory parts, and the markers that factory lists and costs use beside them
// (currencies, blueprints, and the states of a craft or market line).

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

enum class PartType : int {
    Gem = -21,
    Coin = -20,
    BlueprintCraft = -11,
    BlueprintShip = -10,
    Unlocked = -3,  // the line that can be unlocked next
    Locked = -2,    // a line that cannot be unlocked yet
    AddItem = -1,   // an open line with nothing in production; a raw material in recipes
    Gear = 0,
    Wire = 1,
    Radar = 2,
    Transistor = 3,
    Transformator = 4,
    Magnet = 5,
    Generator = 6,
    Lens = 7,
    Fuse = 8,
    Engine = 9,
    ThermoBox = 10,
    Capacitor = 11,
    Diode = 12,
    Cylinder = 13,
    ExplosiveBox = 14,
    Battery = 15,
    Coolbox = 16,
    Ballbearing = 17,
    Chip = 18,
    Antenna = 19,
    SolidPotion = 20,
    Transmitter = 21,
    Rotor = 22,
    Pump = 23,
    Laser = 24,
    FuelTank = 25,
    Gyroscope = 26,
    GunPowder = 27,
    Aluminium = 28,
    Arsenic = 29,
    Carbon = 30,
    Chrome = 31,
    Cobalt = 32,
    Copper = 33,
    Gold = 34,
    Iron = 35,
    Lithium = 36,
    Nickel = 37,
    Palladium = 38,
    Platinum = 39,
    Silicon = 40,
    Silver = 41,
    Titanium = 42,
    Uranium = 43,
    TitaniumAlloy = 44,
    SteelAlloy = 45,
    IronAlloy = 46,
    CopperAlloy = 47,
    BronzeAlloy = 48,
    Steelium = 49,
    Glass = 50,
};
CX_ENUM(PartType, Gem, Coin, BlueprintCraft, BlueprintShip, Unlocked, Locked, AddItem, Gear, Wire, Radar,
        Transistor, Transformator, Magnet, Generator, Lens, Fuse, Engine, ThermoBox, Capacitor, Diode,
        Cylinder, ExplosiveBox, Battery, Coolbox, Ballbearing, Chip, Antenna, SolidPotion, Transmitter, Rotor,
        Pump, Laser, FuelTank, Gyroscope, GunPowder, Aluminium, Arsenic, Carbon, Chrome, Cobalt, Copper, Gold,
        Iron, Lithium, Nickel, Palladium, Platinum, Silicon, Silver, Titanium, Uranium, TitaniumAlloy,
        SteelAlloy, IronAlloy, CopperAlloy, BronzeAlloy, Steelium, Glass)

}  // namespace Korvane::CxShared
