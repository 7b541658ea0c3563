// The new player's record, the bot's record and the tutorial steps: every deck card is owned, the
// factory starts in its initial layout, and the scripted tutorial battles find the cards they
// point at.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/assets/ContentFiles.h"
#include "tests/assets/ContentRules.h"

namespace Korvane::CxShared::ContentTest {
namespace {

const std::vector<TutorialStep>& StepList() {
    return *Steps().steps;
}

int IndexOf(const std::string& key, int from = 0) {
    const auto& steps = StepList();
    for (int i = from; i < static_cast<int>(steps.size()); ++i) {
        if (steps[i].stepKey == key)
            return i;
    }
    return -1;
}

std::vector<int> AllIndexesOf(const std::string& key) {
    std::vector<int> out;
    for (int i = IndexOf(key); i >= 0; i = IndexOf(key, i + 1))
        out.push_back(i);
    return out;
}

ItemClass ClassOf(WeaponType kind) {
    return Param().GetItemConfig(kind).itemClass;
}
int ManaOf(WeaponType kind) {
    return Param().GetItemConfig(kind).mana;
}

class ProfileContent : public ::testing::TestWithParam<const char*> {
protected:
    const PlayerProfile& profile() const {
        return std::string(GetParam()) == "new player" ? NewPlayer() : Bot();
    }
};

TEST_P(ProfileContent, OwnsEveryDeckCardAndItsBaseItemsOnce) {
    const GameParam& param = Param();
    const PlayerProfile& p = profile();
    std::set<WeaponType> owned;
    for (const Item& item : *p.items) {
        EXPECT_TRUE(owned.insert(item.weaponType).second) << NameOf(item.weaponType);
        EXPECT_EQ(item.health, 1.0f);
        EXPECT_GE(item.cardAmount, 0);
        if (IsCard(param, item.weaponType)) {
            EXPECT_EQ(item.level, MinimumLevel(param.GetItemConfig(item.weaponType).rarityType))
                << NameOf(item.weaponType);
        } else {
            EXPECT_EQ(item.level, 1) << NameOf(item.weaponType);
        }
    }
    // The battle start places the base and both base towers from the owned items.
    EXPECT_TRUE(owned.count(WeaponType::Base));
    EXPECT_TRUE(owned.count(WeaponType::BaseTower));
    ASSERT_TRUE(p.decks.has_value());
    ASSERT_LT(static_cast<std::size_t>(p.selectedDeck), p.decks->size());
    for (const auto& deck : *p.decks) {
        std::set<WeaponType> seen;
        for (WeaponType kind : deck) {
            EXPECT_TRUE(IsCard(param, kind)) << NameOf(kind);
            EXPECT_TRUE(owned.count(kind)) << NameOf(kind) << " is in a deck but not owned";
            EXPECT_TRUE(seen.insert(kind).second) << NameOf(kind) << " twice in a deck";
        }
    }
}

TEST_P(ProfileContent, StartsWithTheInitialFactoryAndEmptyState) {
    const PlayerProfile& p = profile();
    const FactoryStatus initial = InitialFactory();
    const FactoryStatus& factory = *p.factoryStatus;
    ASSERT_EQ(factory.harborMissions->size(), initial.harborMissions->size());
    std::set<std::string> ids;
    for (std::size_t i = 0; i < initial.harborMissions->size(); ++i) {
        SCOPED_TRACE(i);
        HarborShipMission mine = factory.harborMissions->at(i);
        HarborShipMission expected = initial.harborMissions->at(i);
        const std::string id = mine.missionID.value_or("");
        if (i == 0) {
            EXPECT_EQ(id, "NeedsTutorial");
        } else {
            EXPECT_EQ(id.size(), 16u);
            EXPECT_TRUE(std::all_of(id.begin(), id.end(),
                                    [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }));
            EXPECT_TRUE(ids.insert(id).second);
        }
        mine.missionID = expected.missionID;
        EXPECT_TRUE(mine.missionState == expected.missionState && mine.shipType == expected.shipType &&
                    mine.candidIslands == expected.candidIslands && mine.islandType == expected.islandType &&
                    mine.collectedRewards.has_value() == expected.collectedRewards.has_value() &&
                    !mine.equipedCards && !mine.possibleRewards);
    }
    auto sameLines = [](const auto& a, const auto& b) {
        if (a->size() != b->size())
            return false;
        for (std::size_t i = 0; i < a->size(); ++i) {
            if (a->at(i).type != b->at(i).type || a->at(i).amount != 0 || a->at(i).startTimestamp != 0)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(sameLines(factory.craftProcesses, initial.craftProcesses));
    EXPECT_TRUE(sameLines(factory.marketProcesses, initial.marketProcesses));
    EXPECT_TRUE(factory.partBluePrints && factory.partBluePrints->empty());

    for (const Chest& chest : *p.chests)
        EXPECT_EQ(chest.chestType, ChestType::None);
    EXPECT_EQ(p.battlePassData->LastParticipatedBattlePass, -1);
    EXPECT_TRUE(p.unconsumedRewards && p.unconsumedRewards->empty());
    EXPECT_TRUE(p.offers && p.offers->SpecialEvent && p.offers->ArenaPack && p.offers->Personal &&
                p.offers->StarterPack);
    EXPECT_TRUE(p.piggyBank && p.tournamentStatus && p.tournamentStatus->activeTournament);
    EXPECT_TRUE(p.dailyTaskPanelData && p.dailyTaskPanelData->dailyTasks);
    EXPECT_EQ(p.trophy, 0);
    EXPECT_EQ(p.xp, 0);
    EXPECT_EQ(p.level, 1);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileContent, ::testing::Values("new player", "bot"));

TEST(PlayerContent, NewPlayersDealsComeFromThePoolAndNotTheCatalogue) {
    std::set<std::string> pool, catalogue;
    for (const ShopItem& deal : DealPool())
        pool.insert(deal.PackageType.value_or(""));
    for (const ShopItem& item : *Store().ShopItem)
        catalogue.insert(item.PackageType.value_or(""));
    ASSERT_FALSE(NewPlayer().dailyDeals->empty());
    for (const ShopItem& deal : *NewPlayer().dailyDeals) {
        EXPECT_TRUE(pool.count(deal.PackageType.value_or(""))) << *deal.PackageType;
        EXPECT_FALSE(catalogue.count(deal.PackageType.value_or(""))) << *deal.PackageType;
    }
}

TEST(TutorialContent, StartsAtTheFirstBattleAndEndsWithTheCompletionStep) {
    const auto& steps = StepList();
    ASSERT_GE(steps.size(), 3u);
    // The login asks for the first tutorial battle when the current step is D_Welcome_01, and the
    // battle's input unlock advances one step: the step after it plays the intro.
    EXPECT_EQ(NewPlayer().currentTutorialStep, 0);
    EXPECT_EQ(steps[0].stepKey, "D_Welcome_01");
    EXPECT_EQ(steps[1].stepKey, "D_Welcome_01");
    EXPECT_EQ(steps[1].stepType, StepType::Dialog);
    EXPECT_EQ(steps.back().stepKey, "R_Tutorial_Completed");
    EXPECT_TRUE(steps.back().shouldSaved);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(steps[i].stepType, StepType::None);
        // A server-request step is only saved; it stays current until another screen moves on.
        if (steps[i].stepType == StepType::RequestToServer) {
            EXPECT_TRUE(steps[i].shouldSaved);
            EXPECT_EQ(i, steps.size() - 1);
        }
    }
}

TEST(TutorialContent, BattlesAreRequestedAndConcludedAtSavedSteps) {
    const auto& steps = StepList();
    for (const char* intro : {"D_Battle2_Intro", "D_Battle3_Intro", "D_Battle4_Intro"}) {
        const int at = IndexOf(intro);
        ASSERT_GT(at, 0) << intro;
        // The menu requests the tutorial battle by the key of the step after the battle button.
        EXPECT_EQ(steps[at - 1].stepKey, "A_Battle_Click") << intro;
        EXPECT_TRUE(steps[at - 1].shouldSaved) << intro;
    }
    const auto ends = AllIndexesOf("W_Fight_End");
    EXPECT_EQ(ends.size(), 4u);
    for (int end : ends) {
        // The result saves the step after the fight; the menu moves a waiting step on.
        const TutorialStep& next = steps[end + 1];
        EXPECT_EQ(next.stepKey, "A_Victory_Battle");
        EXPECT_TRUE(next.shouldSaved);
        EXPECT_EQ(next.stepType, StepType::Waiting);
        // The battle board still listens when the result panel moves on: no dialog there.
        EXPECT_NE(steps[end + 2].stepType, StepType::Dialog);
    }
    // The upgrade is sent together with the step after it, and continues only when that is saved.
    const int upgrade = IndexOf("A_Upgrade_Click");
    ASSERT_GT(upgrade, 0);
    EXPECT_TRUE(steps[upgrade + 1].shouldSaved);
}

TEST(TutorialContent, EachTutorialChestIsOpenedInItsPhase) {
    const auto& steps = StepList();
    const auto chests = AllIndexesOf("A_Chest_Click");
    ASSERT_EQ(chests.size(), 3u);
    // The chest roll hands out the fixed cards of the phase the step lies in.
    EXPECT_LT(chests[0], IndexOf("D_Battle2_Intro"));
    EXPECT_GT(chests[1], IndexOf("D_Battle2_Intro"));
    EXPECT_LT(chests[1], IndexOf("D_Battle3_Intro"));
    EXPECT_GT(chests[2], IndexOf("D_Battle3_Intro"));
    EXPECT_LT(chests[2], IndexOf("R_Tutorial_Completed"));
    for (int at : chests) {
        EXPECT_TRUE(steps[at].shouldSaved);
        EXPECT_EQ(steps[at + 1].stepKey, "A_Chest_Open");
        EXPECT_FALSE(steps[at + 1].shouldSaved);
        // A roll at the saved chest step moves the record two steps on, where the opening screen
        // also arrives: that step is saved, and a waiting step the menu passes after a restart.
        EXPECT_TRUE(steps[at + 2].shouldSaved);
        EXPECT_EQ(steps[at + 2].stepType, StepType::Waiting);
    }
}

// The hand of the first and fourth tutorial battle is dealt in deck order, those of the second and
// third in reverse deck order; a card step selects the deck index it names (mirrored in the
// reversed battles) and points at the hand socket of the same number.
TEST(TutorialContent, ScriptedBattlesFindTheCardsTheyPointAt) {
    const GameParam& param = Param();
    const int hand = param.deckConfig->cardsInHandCount;
    std::vector<WeaponType> deck = NewPlayer().decks->at(0);
    ASSERT_EQ(static_cast<int>(deck.size()), hand);        // a full first hand
    EXPECT_EQ(ClassOf(deck[0]), ItemClass::TrainingCamp);  // A_Unit_Deployment: socket 0
    EXPECT_EQ(ClassOf(deck[3]), ItemClass::Tower);         // A_Tower_Deployment: socket 3
    EXPECT_LE(ManaOf(deck[3]) + ManaOf(deck[0]), 10);
    // After the first chest the roll appends Gatling and BaseCommonRider.
    deck.push_back(WeaponType::Gatling);
    deck.push_back(WeaponType::BaseCommonRider);
    int n = static_cast<int>(deck.size());
    EXPECT_EQ(ClassOf(deck[n - 1 - 1]), ItemClass::Weapon);  // A_Weapon_Click: socket 1
    EXPECT_LE(ManaOf(deck[n - 1 - 1]), 16);                  // the second battle sets our mana to 16
    // After the second chest: Healer and FreezeTower.
    deck.push_back(WeaponType::Healer);
    deck.push_back(WeaponType::FreezeTower);
    n = static_cast<int>(deck.size());
    EXPECT_EQ(ClassOf(deck[n - 1 - 4]), ItemClass::Tower);   // A_Battle3_Tower_Deployment: socket 4
    EXPECT_EQ(ClassOf(deck[n - 1 - 1]), ItemClass::System);  // A_System_Click: socket 1
    EXPECT_LE(ManaOf(deck[n - 1 - 4]) + ManaOf(deck[n - 1 - 1]), 10);
    EXPECT_LT(4, hand);
    // The tutorial leaves a full deck.
    EXPECT_EQ(n, param.deckConfig->deckCapacity);
}

TEST(TutorialContent, ScriptedEnemyOrdersFindTheirCards) {
    const auto& deck = Bot().decks->at(static_cast<std::size_t>(Bot().selectedDeck));
    ASSERT_EQ(static_cast<int>(deck.size()), Param().deckConfig->deckCapacity);
    // First battle: deck cards 0 and 1 target themselves (camps), paid from the starting 10 mana.
    EXPECT_EQ(ClassOf(deck[0]), ItemClass::TrainingCamp);
    EXPECT_EQ(ClassOf(deck[1]), ItemClass::TrainingCamp);
    EXPECT_LE(ManaOf(deck[0]) + ManaOf(deck[1]), 10);
    // Second battle: towers into slots 0 and 2 with 24 mana; the player's weapon aims at the first.
    EXPECT_EQ(ClassOf(deck[3]), ItemClass::Tower);
    EXPECT_EQ(ClassOf(deck[2]), ItemClass::Tower);
    EXPECT_LE(ManaOf(deck[2]) + ManaOf(deck[3]), 24);
    // Third battle: a camp (deck card 7 targets itself) and a tower into slot 1.
    EXPECT_EQ(ClassOf(deck[7]), ItemClass::TrainingCamp);
    EXPECT_EQ(ClassOf(deck[6]), ItemClass::Tower);
}

TEST(TutorialContent, TutorialUpgradeCanBePaid) {
    // The deck lesson upgrades DefenceTower once, with the cards of the first chest and the coins
    // of the start and the three tutorial chests.
    const GameParam& param = Param();
    const auto owned = std::find_if(NewPlayer().items->begin(), NewPlayer().items->end(),
                                    [](const Item& i) { return i.weaponType == WeaponType::DefenceTower; });
    ASSERT_NE(owned, NewPlayer().items->end());
    const RequiredForUpgrade& table = param.GetRequiredForUpgrade(RarityType::Common);
    EXPECT_GE(owned->cardAmount + 4, table.requiredCards->at(owned->level));
    const ChestConfig& chest = *FindChest(param, ChestType::Tutorial);
    EXPECT_GE(NewPlayer().coin + 3 * chest.minCoin, table.requiredCoins->at(owned->level));
}

}  // namespace
}  // namespace Korvane::CxShared::ContentTest
