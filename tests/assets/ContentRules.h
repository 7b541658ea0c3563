// Small readings of the configuration that several content tests share: which kinds are cards,
// where the board puts things, and how a prize text decodes.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxShared::ContentTest {

inline constexpr int kWeaponTypeCount = 40;  // Shutgun 0 .. TieHead 39
inline constexpr int kPirateTypeCount = 11;
inline constexpr int kCrewTypeCount = 15;
inline constexpr int kTopLevel = 14;  // the highest card and player level

template <class E>
std::string NameOf(E value) {
    return std::string(Serialization::Detail::EnumName(value));
}

inline bool IsCard(const GameParam& param, WeaponType type) {
    if (type == WeaponType::None || type == WeaponType::Base || type == WeaponType::BaseTower)
        return false;
    return param.GetItemConfig(type).itemClass != ItemClass::Unavailable;
}

inline std::vector<WeaponType> Cards(const GameParam& param) {
    std::vector<WeaponType> out;
    for (int i = 0; i < kWeaponTypeCount; ++i) {
        if (IsCard(param, static_cast<WeaponType>(i)))
            out.push_back(static_cast<WeaponType>(i));
    }
    return out;
}

inline int MinimumLevel(RarityType rarity) {
    const int r = static_cast<int>(rarity);
    return r >= static_cast<int>(RarityType::Rare) ? 3 * r - 3 : 1;
}

// A world location of one side to a board point, as the board converts slot positions.
inline Point LocationToBoard(bool ours, Point location) {
    if (ours)
        return Point((location.x - 4.3f) / 4.0f, (location.y + 0.15f) / 4.0f);
    return Point((60.0f - 4.3f - location.x) / 4.0f, (37.0f - location.y - 0.15f) / 4.0f);
}

// The enemy's route: the login mirrors every point of ours onto the other half.
inline Point MirrorOnBoard(Point p) {
    const float y = p.y * 4.0f;
    const bool onOurHalf = 18.5f >= y;
    const float lx = onOurHalf ? p.x * 4.0f + 4.3f : 60.0f - 4.3f - p.x * 4.0f;
    const float ly = onOurHalf ? y - 0.15f : 37.0f - y - 0.15f;
    return LocationToBoard(!onOurHalf, Point(lx, ly));
}

inline bool OnOurHalf(Point board) {
    return 18.5f >= board.y * 4.0f;
}

inline float Distance(Point a, Point b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

inline std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A card prize's kind and amount ("36_4"; anything from a "/" on ignored), when it decodes.
inline std::optional<std::pair<WeaponType, int>> CardPrize(const std::string& value) {
    const std::string head = value.substr(0, value.find('/'));
    const auto cut = head.find('_');
    if (cut == std::string::npos)
        return std::nullopt;
    const auto type = ParseInt(std::string_view(head).substr(0, cut));
    const auto amount = ParseInt(std::string_view(head).substr(cut + 1));
    if (!type || !amount)
        return std::nullopt;
    return std::make_pair(static_cast<WeaponType>(*type), *amount);
}

inline const ChestConfig* FindChest(const GameParam& param, ChestType type) {
    for (const auto& chest : *param.chestConfigs) {
        if (chest.chestType == type)
            return &chest;
    }
    return nullptr;
}

}  // namespace Korvane::CxShared::ContentTest

namespace Korvane::CxShared::ContentTest {

// Why a configured prize would not reach the player, or an empty text when it does. Key, Part and
// BattlePass prizes are refused: consuming such an unconsumed reward adds nothing. A card prize
// must name a card unlocked by the given arena (0-based; -1 for no arena limit).
inline std::string PrizeProblem(const GameParam& param, const std::optional<Prize>& prize, int arena) {
    if (!prize)
        return "no prize";
    const std::string value = prize->Value.value_or("");
    switch (prize->Type) {
        case RewardType::Coin:
        case RewardType::Gem: {
            const auto amount = ParseInt(value);
            return amount && *amount > 0 ? "" : "amount \"" + value + "\" is no positive number";
        }
        case RewardType::Card: {
            const auto card = CardPrize(value);
            if (!card || card->second <= 0)
                return "card prize \"" + value + "\" does not decode";
            const int kind = static_cast<int>(card->first);
            if (kind < 0 || kind >= kWeaponTypeCount || !IsCard(param, card->first)) {
                return "card prize \"" + value + "\" names no card";
            }
            if (arena >= 0 && param.GetItemConfig(card->first).unlockLevel > arena + 1) {
                return "card prize \"" + value + "\" is not unlocked in arena " + std::to_string(arena + 1);
            }
            return "";
        }
        case RewardType::Chest: {
            const auto chest = ParseInt(value);
            return chest && FindChest(param, static_cast<ChestType>(*chest))
                       ? ""
                       : "chest \"" + value + "\" is not configured";
        }
        default:
            return NameOf(prize->Type) + " prizes are lost when consumed";
    }
}

}  // namespace Korvane::CxShared::ContentTest
