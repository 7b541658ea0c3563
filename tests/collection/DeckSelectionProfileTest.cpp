/*
 * Checks the deck the editor works on, a static copy built from the cached profile and shared by
 * its users, along with the list of cards the editor shows. SetData builds the copy, PlaceItem
 * changes one slot and sends the whole list, and ChangeSelectedDeck sends an index and rebuilds.
 * The sent command then brings the stored record into line with the copy. SetData has to run
 * before slots are placed, as there is no current copy until then.
 */
#include <gtest/gtest.h>

#include "shared/model/config/GameParam.h"
#include "tests/collection/DeckSelectionTestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2::Testing {
namespace {

using Utility::Cache::KCache;
constexpr WeaponType N = WeaponType::None;

using DeckSelectionProfileTest = DeckEditorTest;

TEST_F(DeckSelectionProfileTest, AShortStoredDeckOpensPaddedAndItsFirstChangeSendsThePaddedList) {
    ASSERT_EQ(StoredDeck().size(), 5u);
    int changes = 0;
    // The id is kept because the event is static and outlives the test, while the subscriber
    // refers to a local counter; it has to be unsubscribed before the test ends.
    const auto id = DeckSelectionProfile::OnDataChanged.Subscribe([&] { ++changes; });
    DeckSelectionProfile::SetData();
    const std::vector<WeaponType> opened = {WeaponType::BaseCommonPirate,
                                            WeaponType::BaseCommonMinion,
                                            WeaponType::MiniCannon,
                                            WeaponType::DefenceTower,
                                            kSniper,
                                            N,
                                            N,
                                            N,
                                            N};
    EXPECT_EQ(DeckSelectionProfile::Deck(), opened);
    EXPECT_EQ(changes, 1);

    // Index 5 is still free, and the card nevertheless goes to 6: the caller chooses the slot and
    // no gap is closed.
    DeckSelectionProfile::PlaceItem(6, kCannon);
    auto sent = opened;
    sent[6] = kCannon;
    EXPECT_EQ(reports_.sent, std::vector<std::string>{UpdateDeck(0, sent)});
    EXPECT_EQ(StoredDeck(), sent);  // the command ran on the cached record, None entries included
    EXPECT_EQ(changes, 2);
    DeckSelectionProfile::OnDataChanged.Unsubscribe(id);
}

// Padding only lengthens a deck: five entries become nine, while these eleven stay eleven, with
// the card at index 10 kept.
TEST_F(DeckSelectionProfileTest, SetDataBuildsANewListAndKeepsALongerDeckWhole) {
    std::vector<WeaponType> longDeck(11, N);
    longDeck[10] = kCannon;
    StoredDeck() = longDeck;
    DeckSelectionProfile::SetData();
    EXPECT_EQ(DeckSelectionProfile::Deck(), longDeck);
    DeckSelectionProfile::Deck()[0] = kGatling;  // the copy, not the stored list
    EXPECT_EQ(StoredDeck()[0], N);
}

TEST_F(DeckSelectionProfileTest, ARecordWithoutItsSelectedDeckOpensEmptyInsteadOfFailing) {
    // There is no deck at this index, so the list is made of padding alone.
    profile_->selectedDeck = 7;
    DeckSelectionProfile::SetData();
    EXPECT_EQ(DeckSelectionProfile::Deck(), std::vector<WeaponType>(9, N));
}

TEST_F(DeckSelectionProfileTest, ASlotOutsideTheDeckChangesAndSendsNothing) {
    DeckSelectionProfile::SetData();
    const auto before = DeckSelectionProfile::Deck();
    // 9 is the first index past the nine slots and -1 lies just below them, so both ends of the
    // range are covered.
    DeckSelectionProfile::PlaceItem(9, kCannon);
    DeckSelectionProfile::PlaceItem(-1, kCannon);
    EXPECT_EQ(DeckSelectionProfile::Deck(), before);
    EXPECT_TRUE(reports_.sent.empty());
}

TEST_F(DeckSelectionProfileTest, ChangeSelectedDeckSendsThePlainIndexAndRebuilds) {
    (*profile_->decks)[1] = {kCannon, kGatling};
    // Needs no SetData of its own: the same call sends the index and builds the new list, here two
    // cards padded to nine entries.
    DeckSelectionProfile::ChangeSelectedDeck(1);
    EXPECT_EQ(reports_.sent, std::vector<std::string>{"UpdateDeckIndex 1"});
    EXPECT_EQ(profile_->selectedDeck, 1);
    ASSERT_EQ(DeckSelectionProfile::Deck().size(), 9u);
    EXPECT_EQ(DeckSelectionProfile::Deck()[1], kGatling);
}

TEST_F(DeckSelectionProfileTest, TheEditorShowsEveryCardKindButBaseAndBaseTower) {
    const auto cards = ShownCardTypes(*KCache::GameParam().Value());
    auto shown = [&](WeaponType t) { return std::find(cards.begin(), cards.end(), t) != cards.end(); };
    // Base and BaseTower have classes of their own; 0, 3 and 39 are configured as no card.
    for (WeaponType t : {WeaponType::Base, WeaponType::BaseTower, WeaponType::Shutgun,
                         WeaponType::HeavyFreeze, WeaponType::TieHead})
        EXPECT_FALSE(shown(t)) << Name(t);
    for (WeaponType t : {kCannon, kFreeze, WeaponType::DefenceTower, kGatling, WeaponType::BombHead})
        EXPECT_TRUE(shown(t)) << Name(t);
    // The list has 32 entries, the same number of cards the handler creates when the screen
    // starts.
    EXPECT_EQ(cards.size(), 40u - 8u);
    // The order is that of the enum values.
    EXPECT_TRUE(std::is_sorted(cards.begin(), cards.end()));
}

}  // namespace
}  // namespace Korvane::CxClient::DeckSelectionV2::Testing
