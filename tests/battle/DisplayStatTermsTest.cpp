// The card information panel's labels and texts for the display stats of the default content: every
// stat row a card can show names a label in the stat term table, and every label and text row is a
// term of the English table.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "battle/BattleState.h"
#include "battle/ItemFactory.h"
#include "battle/display/ItemInfoStat.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient::Testing {
namespace {

using DeckSelectionV2::InfoPanel::ItemInfoStatString;

std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(CX_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DisplayStatTerms, EveryRowOfTheDefaultCardsHasAnEnglishLabelAndText) {
    const nlohmann::json terms = nlohmann::json::parse(ReadAsset("localization/en.json")).at("terms");
    std::map<int, std::string> labels;  // stat number -> label term
    const nlohmann::json statMap = nlohmann::json::parse(ReadAsset("data/SOMapLocalizeItemStat/Main.json"));
    for (const auto& row : statMap.at("_map"))
        labels[row.at("Key").get<int>()] = row.at("Value").get<std::string>();

    // The state keeps a reference to the configuration.
    static const GameParam param = CxShared::Serialization::Serializer::FromJson<GameParam>(
        ReadAsset("CacheDefaultValues/GameParam.json"));
    BattleState state{param};
    BattleScope scope{state};
    std::set<int> shown;
    for (int k = 0; k < static_cast<int>(state.param.items->size()); ++k) {
        CxShared::Item card;
        card.weaponType = static_cast<WeaponType>(k);
        card.level = 1;
        const auto item = ItemFactory::initializeItem(card);
        for (const auto& stat : item->GetItemDisplayStats(0)) {
            const int type = static_cast<int>(stat->Type);
            shown.insert(type);
            auto label = labels.find(type);
            ASSERT_NE(label, labels.end()) << "kind " << k << ": no label for stat " << type;
            EXPECT_TRUE(terms.contains(label->second)) << label->second;
            // Without a translation a text row shows its term key.
            if (dynamic_cast<const ItemInfoStatString*>(stat.get()) != nullptr) {
                EXPECT_TRUE(terms.contains(stat->GetValue())) << "kind " << k << ": " << stat->GetValue();
            }
        }
    }
    EXPECT_GE(shown.size(), 10u);  // the default cards show a good part of the stat kinds
    EXPECT_TRUE(terms.contains(DeckSelectionV2::InfoPanel::ItemInfoStatListBuilder::SecondSuffix));
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
