#pragma once
// Rules of the factory and harbor state: the player's part stock, recipes, craft and travel times
// and the gem price of remaining time. Every float step is single precision where the rule says
// so, because client and server must compute the same prices.

#include <cstdint>

#include "shared/Dictionary.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/PartType.h"

namespace Korvane::CxShared {

struct FactoryConstants;
struct HarborShipMission;
struct GameParam;
struct PartConfig;
struct PartCraftProcess;
struct Part;
struct PlayerProfile;
struct ShipConfig;

class FactoryRules {
public:
    // The player's stack of a part type: the first entry of that type.
    static Part* FindPart(PlayerProfile& profile, PartType type);
    // The stack's amount, 0 when the player has none.
    static int PartAmount(const PlayerProfile& profile, PartType type);
    // Adds to the stack, appending a new one when the player has none (32-bit, wrapping).
    static void AddPart(PlayerProfile& profile, PartType type, int amount);
    // Takes from the stack; taking 0 of a part the player lacks does nothing. The caller has
    // checked the stock; taking from a missing stack raises RuleError.
    static void TakePart(PlayerProfile& profile, PartType type, std::int64_t amount);

    // Whether the stock holds every amount of a price list (parts, in the price's map order).
    static bool CanPay(const PlayerProfile& profile, const Dictionary<PartType, int>& price);
    // Takes a price the stock holds (CanPay); a zero amount of a part the player lacks takes nothing.
    static void Pay(PlayerProfile& profile, const Dictionary<PartType, int>& price);

    // The recipe of a part type (the first partConfig entry whose t is the type), or null.
    static const PartConfig* FindRecipe(const GameParam& gameParam, PartType type);
    // Both ingredients -1: a raw material, which has no recipe to craft it by.
    static bool IsRawMaterial(const PartConfig& recipe);
    // The factory constants; RuleError when the configuration has none.
    static const FactoryConstants& Constants(const GameParam& gameParam);
    // The configuration of a harbor ship type, or null.
    static const ShipConfig* FindShip(const GameParam& gameParam, HarborShipType type);

    // partValueToTime x (amount x v) ms: the integer product first, the multiplication in single
    // precision.
    static float CraftTime(const GameParam& gameParam, const PartCraftProcess& line,
                           const PartConfig& recipe);
    // e x 60 x 1000 / shipsTimeBoost ms in single precision, e the ship's travel-time stat in
    // minutes. RuleError for a ship type without configuration.
    static float ShipTime(const GameParam& gameParam, HarborShipType type);
    // Gems for remaining time: ceil(max(0, remaining) / timeToGem) in double precision.
    static double GemPrice(const GameParam& gameParam, double remainingMs);
    // Gems that recover a wrecked ship with its load: per collected reward, a part's
    // ceil(partValueToTime x amount x v / timeToGem), a gem amount as it is, coins
    // ceil(amount / CoinToGem), each step in single precision; other kinds are free.
    static std::int64_t RecoveryPrice(const GameParam& gameParam, const HarborShipMission& mission);
};

}  // namespace Korvane::CxShared
