#pragma once
// The display stats of a card that the card information and upgrade panels show: one record per
// row, numeric (float or integer) or text. Texts are translated through the terms service the
// record was made with.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleServices.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

// The kind of a stat; the panel shows its label and icon.
enum class ItemInfoStat : std::int32_t {
    Type = 0,
    Repair = 2,
    BoostDamage = 3,
    BoostTime = 4,
    BulletCount = 5,
    Count = 6,
    DamagePerSec = 9,
    Damage = 10,
    Duration = 11,
    FireRate = 15,
    FreezeTime = 16,
    Heal = 17,
    Health = 18,
    Range = 19,
    RepairPerSec = 20,
    Shield = 23,
    Speed = 25,
    TotalDamage = 26,
    TowerDamage = 29,
    HitPerSec = 30,
    SquadHealth = 35,
    SquadDamage = 36,
    ExplosiveDamage = 37,
    AreaDamage = 38,
    MinDamage = 39,
    MaxDamage = 40,
    SideDamage = 41,
    StunAmount = 42,
};

class ItemInfoStatPair {
public:
    explicit ItemInfoStatPair(ItemInfoStat type) : Type(type) {}
    virtual ~ItemInfoStatPair() = default;
    ItemInfoStatPair(const ItemInfoStatPair&) = delete;
    ItemInfoStatPair& operator=(const ItemInfoStatPair&) = delete;

    virtual std::string GetValue() const = 0;

    ItemInfoStat Type;
};

// A number with an optional suffix. A suffix that needs localizing is a term, stored translated.
class ItemInfoStatFloat : public ItemInfoStatPair {
public:
    ItemInfoStatFloat(ItemInfoStat type, float value, const ITerms& terms = NullTerms());
    ItemInfoStatFloat(ItemInfoStat type, float value, const std::string& suffix, bool suffixNeedLocalizing,
                      const ITerms& terms = NullTerms());

    // Whole part from 10 up; below, one decimal when there is a fraction. The suffix follows
    // after one space (precedes it in Persian).
    std::string GetValue() const override;
    const std::string& Suffix() const { return _suffix; }

    float Value;

protected:
    std::string _suffix;
    const ITerms* terms_;
};

// A whole number: no suffix and no space.
class ItemInfoStatInt : public ItemInfoStatFloat {
public:
    ItemInfoStatInt(ItemInfoStat type, int value, const ITerms& terms = NullTerms());
    std::string GetValue() const override;
};

// A text row: the translation of "Stats/" + the value.
class ItemInfoStatString : public ItemInfoStatPair {
public:
    ItemInfoStatString(ItemInfoStat type, std::string value, const ITerms& terms = NullTerms());
    std::string GetValue() const override;
    const std::string& RawValue() const { return _value; }

private:
    std::string _value;
    const ITerms* terms_;
};

using ItemInfoStatList = std::vector<std::unique_ptr<ItemInfoStatPair>>;

// v in the fixed-point format with the given decimals ("0", "0.0"): the number taken to seven
// significant digits, as a single-precision value is, then rounded half away from zero.
std::string FormatFixed(float v, int decimals);

// Builds a stat list in order; the item kinds use it.
class ItemInfoStatListBuilder {
public:
    // The localized suffix of time stats in seconds.
    static constexpr const char* SecondSuffix = "UI/UIE_Time_Second";

    explicit ItemInfoStatListBuilder(const ITerms& terms) : terms_(terms) {}

    ItemInfoStatListBuilder& Float(ItemInfoStat type, float value);
    ItemInfoStatListBuilder& Seconds(ItemInfoStat type, float seconds);
    ItemInfoStatListBuilder& Percent(ItemInfoStat type, float value);
    ItemInfoStatListBuilder& Int(ItemInfoStat type, int value);
    ItemInfoStatListBuilder& Text(ItemInfoStat type, std::string value);
    ItemInfoStatListBuilder& Add(std::unique_ptr<ItemInfoStatPair> stat);
    ItemInfoStatList Take() { return std::move(list_); }

private:
    const ITerms& terms_;
    ItemInfoStatList list_;
};

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel

namespace Korvane::CxClient {
using DeckSelectionV2::InfoPanel::ItemInfoStat;
using DeckSelectionV2::InfoPanel::ItemInfoStatFloat;
using DeckSelectionV2::InfoPanel::ItemInfoStatInt;
using DeckSelectionV2::InfoPanel::ItemInfoStatList;
using DeckSelectionV2::InfoPanel::ItemInfoStatListBuilder;
using DeckSelectionV2::InfoPanel::ItemInfoStatPair;
using DeckSelectionV2::InfoPanel::ItemInfoStatString;
}  // namespace Korvane::CxClient
