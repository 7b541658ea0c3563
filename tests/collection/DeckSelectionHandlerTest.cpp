/*
 * Feeds taps and button actions to the deck editor's handler and checks what leaves it: calls on a
 * recording view, commands, daily tasks and sounds. A tap selects or deselects a card; using it
 * fills a free slot or, on a full deck, enters use mode, where the next tap chooses the card to
 * replace. Changes go through DeckSelectionProfile, which holds the open deck, and each sent
 * command also updates the stored record. Stored decks are therefore prepared before the screen
 * opens. Several tests clear the recorded calls midway, so that later checks see just the last
 * action.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "tests/collection/DeckSelectionTestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2::Testing {
namespace {

using CxShared::DailyTaskType;
using Utility::Cache::KCache;
constexpr WeaponType N = WeaponType::None;
constexpr WeaponType kPirate = WeaponType::BaseCommonPirate, kMinion = WeaponType::BaseCommonMinion,
                     kMini = WeaponType::MiniCannon, kDefence = WeaponType::DefenceTower,
                     kRocket = WeaponType::RocketLauncher, kHealer = WeaponType::Healer;

using DeckSelectionHandlerTest = DeckEditorTest;

// The calls are compared as a whole list, so their order is fixed too: slots and cards exist
// before the filter is applied, and the deck is shown last, with the configured delay.
TEST_F(DeckSelectionHandlerTest, ScreenStartBuildsTheDeckSlotsCardsAndFilterThenShowsTheDeck) {
    auto screen = engine_.CreateObject("DeckScreen");
    auto& handler = screen->AddComponent<DeckSelectionHandler>();
    handler.defaultFilter = {ItemClass::Weapon, ItemClass::Tower};
    handler.showDeckStartDelay = 0.5f;
    // View, defaults and subscription have to be in place before the first step, because the
    // handler's start runs in that frame and announces the filter.
    handler.SetView(&view_);
    std::vector<std::vector<ItemClass>> filters;
    handler.OnFilterChanged.Subscribe([&](std::vector<ItemClass> f) { filters.push_back(f); });
    runner_.Step();
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"initOptions", "popup off", "slots 9", "cards 32",
                                                     "placing off", "filter 2", "showDeck 0.500000"}));
    EXPECT_EQ(filters, (std::vector<std::vector<ItemClass>>{{ItemClass::Weapon, ItemClass::Tower}}));
    EXPECT_EQ(handler.SelectedCard(), N);
    EXPECT_FALSE(handler.IsInUsingMode());
    EXPECT_EQ(DeckSelectionProfile::Deck().size(), 9u);
    EXPECT_EQ(handler.GetCard(kCannon), kCannon);
    // Base has no card in the editor, and asking for it gives an empty result instead of an error.
    EXPECT_EQ(handler.GetCard(WeaponType::Base), std::nullopt);
    EXPECT_TRUE(reports_.sent.empty());
}

// Taps that only move the selection: they never send a command.
struct SelectionCase {
    const char* name;
    std::vector<std::string> taps;  // "card <type>", "slot <index>", "scroll"
    WeaponType selected;
    std::vector<std::string> seen;     // calls the screen must have received
    std::vector<std::string> notSeen;  // and must not
};

class SelectionTest : public DeckEditorTest, public ::testing::WithParamInterface<SelectionCase> {};

// The checks at the end hold for each case: whatever the taps, no command is sent, no daily task
// is counted and use mode stays off.
TEST_P(SelectionTest, TapsMoveTheSelection) {
    const SelectionCase& c = GetParam();
    auto& handler = Open();
    for (const std::string& tap : c.taps) {
        // Splits a tap such as "slot 6" into a word and a number. "scroll" has no number, which
        // leaves 0, and that branch does not read it.
        std::istringstream in(tap);
        std::string what;
        int value = 0;
        in >> what >> value;
        if (what == "card")
            handler.CardClicked(static_cast<WeaponType>(value));
        else if (what == "slot")
            handler.SlotClicked(value);
        else
            handler.ScrollStarted();
    }
    EXPECT_EQ(handler.SelectedCard(), c.selected);
    // Looks for presence alone; the order of the calls is not checked here.
    for (const auto& call : c.seen)
        EXPECT_TRUE(view_.Has(call)) << call;
    for (const auto& call : c.notSeen)
        EXPECT_FALSE(view_.Has(call)) << call;
    EXPECT_TRUE(reports_.sent.empty());
    EXPECT_TRUE(dailyTasks_.done.empty());
    EXPECT_FALSE(handler.IsInUsingMode());
}

// The numbers are card types: 1 is the Cannon in the grid, 14 the SniperTower in the deck, 36 the
// Gatling in the grid. The deck fills slots 0 to 4, so slot 6 is an empty one.
INSTANTIATE_TEST_SUITE_P(
    Taps, SelectionTest,
    ::testing::Values(
        SelectionCase{"GridCardSelectsAndScrollsToTheGrid",
                      {"card 1"},
                      WeaponType::Cannon,
                      {"select 1", "scrollToAll"},
                      {}},
        SelectionCase{"DeckCardSelectsWithoutScrolling",
                      {"card 14"},
                      WeaponType::SniperTower,
                      {"select 14"},
                      {"scrollToAll"}},
        SelectionCase{
            "SecondTapDeselects", {"card 1", "card 1"}, N, {"normal 1", "noScrollTo 1", "popup off"}, {}},
        SelectionCase{"AnotherCardMovesTheSelection",
                      {"card 1", "card 36"},
                      WeaponType::Gatling,
                      {"normal 1", "select 36"},
                      {"normal 36"}},
        SelectionCase{"DragStartDeselects", {"card 1", "scroll"}, N, {"normal 1"}, {}},
        SelectionCase{
            "EmptySlotTapDeselectsAndPlacesNothing", {"card 1", "slot 6"}, N, {"normal 1"}, {"slot 6 <- 1"}},
        SelectionCase{"EmptySlotTapWithoutSelectionDoesNothing", {"slot 6"}, N, {}, {"normal 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Slots 1 and 3 are both free and the card goes to slot 1; slot 3 stays empty, and no other card
// moves.
TEST_F(DeckSelectionHandlerTest, UseFillsTheLowestFreeSlotAndCountsTheDailyTask) {
    StoredDeck() = {kPirate, N, kMini, N, kSniper, kMinion, kDefence, kGatling, kRocket};
    auto& handler = Open();
    handler.CardClicked(kCannon);
    handler.Use();
    const std::vector<WeaponType> sent = {kPirate, kCannon,  kMini,    N,      kSniper,
                                          kMinion, kDefence, kGatling, kRocket};
    // The command carries the whole deck, None entries included, not just the slot that changed.
    EXPECT_EQ(reports_.sent, std::vector<std::string>{UpdateDeck(0, sent)});
    EXPECT_EQ(StoredDeck(), sent);
    EXPECT_EQ(DeckSelectionProfile::Deck(), sent);
    EXPECT_TRUE(view_.Has("slot 1 <- 1"));
    EXPECT_TRUE(view_.Has("listSize"));
    EXPECT_EQ(dailyTasks_.done, std::vector<DailyTaskType>{DailyTaskType::ChangeDeck});
    // Placing the card ends its selection, whereas removing one keeps it selected.
    EXPECT_EQ(handler.SelectedCard(), N);
    EXPECT_FALSE(handler.IsInUsingMode());
    EXPECT_EQ(sounds_.played, (std::vector<std::string>{"click", "use"}));
}

// Starts with all nine slots taken and the Cannon outside the deck, so using it finds no free slot
// and has to ask which card to replace.
class FullDeckTest : public DeckEditorTest {
protected:
    // The body runs after the base fixture and full_ are initialised, so the stored deck is full
    // before a test opens the screen.
    FullDeckTest() { StoredDeck() = full_; }
    DeckSelectionHandler& OpenInUseMode() {
        auto& handler = Open();
        // Subscribed before the card is used, so that entering use mode is recorded as well as
        // leaving it.
        handler.OnUseModeChanged.Subscribe([this](bool on) { useModes_.push_back(on); });
        handler.CardClicked(kCannon);
        handler.Use();
        return handler;
    }
    const std::vector<WeaponType> full_ = {kPirate, kMinion,  kMini,   kDefence, kSniper,
                                           kFreeze, kGatling, kRocket, kHealer};
    std::vector<bool> useModes_;
};

// Entering use mode changes nothing in the deck, so cancelling has nothing to undo: the card goes
// back to the grid and no command is sent in either direction.
TEST_F(FullDeckTest, UseOnAFullDeckEntersUseModeAndTheSameCardReturnsItWithoutACommand) {
    auto& handler = OpenInUseMode();
    EXPECT_TRUE(handler.IsInUsingMode());
    EXPECT_EQ(handler.SelectedCard(), kCannon);
    EXPECT_TRUE(view_.Has("using 1"));
    EXPECT_TRUE(view_.Has("placing on"));
    EXPECT_EQ(useModes_, std::vector<bool>{true});

    handler.CardClicked(kCannon);
    EXPECT_FALSE(handler.IsInUsingMode());
    EXPECT_EQ(handler.SelectedCard(), N);
    EXPECT_TRUE(view_.Has("toGrid 1"));
    // The card returns to its normal look last, after it has been sent back to the grid.
    EXPECT_EQ(view_.calls.back(), "normal 1");
    EXPECT_EQ(useModes_, (std::vector<bool>{true, false}));
    EXPECT_TRUE(reports_.sent.empty());
    EXPECT_EQ(StoredDeck(), full_);
}

// A replacement is a removal followed by a placement in the same slot, hence two full deck lists.
// Only the placement counts for the daily task, so the task is reported once.
TEST_F(FullDeckTest, TappingADeckCardInUseModeReplacesItWithTwoCommandsAndOneDailyTask) {
    auto& handler = OpenInUseMode();
    view_.calls.clear();
    handler.CardClicked(kMini);  // slot 2
    // The deck between the two commands: slot 2 is None and the other eight cards are unchanged.
    auto emptied = full_;
    emptied[2] = N;
    auto replaced = full_;
    replaced[2] = kCannon;
    EXPECT_EQ(reports_.sent, (std::vector<std::string>{UpdateDeck(0, emptied), UpdateDeck(0, replaced)}));
    EXPECT_EQ(StoredDeck(), replaced);
    EXPECT_EQ(dailyTasks_.done, std::vector<DailyTaskType>{DailyTaskType::ChangeDeck});
    EXPECT_TRUE(view_.Has("toGrid 21"));
    EXPECT_TRUE(view_.Has("slot 2 empty"));
    EXPECT_TRUE(view_.Has("slot 2 <- 1"));
    EXPECT_FALSE(handler.IsInUsingMode());
    EXPECT_EQ(handler.SelectedCard(), N);
    EXPECT_EQ(useModes_, (std::vector<bool>{true, false}));
}

TEST_F(FullDeckTest, AGridCardTapInUseModeIsAnImpossibleState) {
    auto& handler = OpenInUseMode();
    try {
        // Tesla is neither the card being used nor in the deck. The handler throws before anything
        // is sent.
        handler.CardClicked(WeaponType::Tesla);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(
            e.what(),
            "Code most not reach here, how you are in using mode and selecting a card other than cards in "
            "deck because other card have to be hidden in this state");
    }
    EXPECT_TRUE(reports_.sent.empty());
}

// The tenth entry, index 9, is the only free one, but there are slots just for 0 to 8. The card is
// not placed there, and since the list does hold a free entry, use mode is not entered either. The
// card simply stays selected.
TEST_F(DeckSelectionHandlerTest, UseOnALongDeckWhoseFreeEntryIsBeyondTheSlotsDoesNothing) {
    StoredDeck() = {kPirate, kMinion, kMini, kDefence, kSniper, kCannon, kFreeze, kGatling, kRocket, N};
    auto& handler = Open();
    handler.CardClicked(kHealer);
    handler.Use();
    EXPECT_TRUE(reports_.sent.empty());
    EXPECT_FALSE(handler.IsInUsingMode());
    EXPECT_EQ(handler.SelectedCard(), kHealer);
}

// Free slots alone are not enough: without a selection there is nothing to place, and a card
// already in the deck would take up a second slot.
TEST_F(DeckSelectionHandlerTest, UseNeverPutsACardInTheDeckTwiceNorUsesNothing) {
    auto& handler = Open();
    handler.Use();                 // nothing selected
    handler.CardClicked(kSniper);  // already in slot 4, slots 5 to 8 free
    handler.Use();
    EXPECT_TRUE(reports_.sent.empty());
    EXPECT_EQ(DeckSelectionProfile::Deck(),
              (std::vector<WeaponType>{kPirate, kMinion, kMini, kDefence, kSniper, N, N, N, N}));
    EXPECT_TRUE(dailyTasks_.done.empty());
}

// The slot becomes None and the later entries keep their places. Removing sends one command but
// does not count for the daily task.
TEST_F(DeckSelectionHandlerTest, RemoveEmptiesTheSlotReturnsTheCardAndKeepsItSelected) {
    auto& handler = Open();
    handler.CardClicked(kSniper);  // slot 4
    handler.Remove();
    const std::vector<WeaponType> sent = {kPirate, kMinion, kMini, kDefence, N, N, N, N, N};
    EXPECT_EQ(reports_.sent, std::vector<std::string>{UpdateDeck(0, sent)});
    EXPECT_EQ(StoredDeck(), sent);
    EXPECT_TRUE(dailyTasks_.done.empty());
    EXPECT_TRUE(view_.Has("toGrid 14"));
    EXPECT_TRUE(view_.Has("slot 4 empty"));
    EXPECT_TRUE(view_.Has("filterCard 14"));
    EXPECT_EQ(handler.SelectedCard(), kSniper);
    EXPECT_EQ(sounds_.played, (std::vector<std::string>{"click", "remove"}));

    // The first tap has already recorded "select 14", which the last check would otherwise find.
    view_.calls.clear();
    handler.CardClicked(kSniper);  // only deselects
    EXPECT_EQ(handler.SelectedCard(), N);
    EXPECT_FALSE(view_.Has("select 14"));
}

TEST_F(DeckSelectionHandlerTest, RemoveWithoutADeckCardSelectedIsAnImpossibleState) {
    // Covers both ways to have no deck card: nothing selected, and a selected card that lies in
    // the grid. The screen is opened anew for each.
    for (WeaponType selected : {N, kCannon}) {
        auto& handler = Open();
        if (selected != N)
            handler.CardClicked(selected);
        try {
            handler.Remove();
            // Unlike FAIL, this does not leave the test, so the second case still runs.
            ADD_FAILURE() << "no exception for " << Name(selected);
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "You want to remove a none object or a object that is not in deck");
        }
        EXPECT_TRUE(reports_.sent.empty());
    }
}

// The old selection is dropped first and the new deck shown last, with delay 0 instead of the
// delay used at the start.
TEST_F(DeckSelectionHandlerTest, ChoosingADeckSendsItsIndexAndShowsItWithoutDelay) {
    (*profile_->decks)[2] = {kCannon, kFreeze};
    auto& handler = Open();
    handler.CardClicked(kCannon);
    view_.calls.clear();
    handler.SelectedDeckChanged(2);
    EXPECT_EQ(reports_.sent, std::vector<std::string>{"UpdateDeckIndex 2"});
    EXPECT_EQ(profile_->selectedDeck, 2);
    EXPECT_EQ(handler.SelectedCard(), N);
    EXPECT_EQ(view_.calls.front(), "normal 1");
    EXPECT_EQ(view_.calls.back(), "showDeck 0.000000");
    // The stored deck has two cards and is padded with None to nine entries when it is opened.
    EXPECT_EQ(DeckSelectionProfile::Deck(), (std::vector<WeaponType>{kCannon, kFreeze, N, N, N, N, N, N, N}));

    // The next change goes to the deck now selected.
    handler.CardClicked(kGatling);
    handler.Use();
    // The command names deck 2, and the card takes index 2, the first free slot behind the Cannon
    // and the freeze card.
    EXPECT_EQ(reports_.sent.back(), UpdateDeck(2, {kCannon, kFreeze, kGatling, N, N, N, N, N, N}));
}

// One call reaches two kinds of listeners, those of the cached profile and those of the handler,
// and each is told once.
TEST_F(DeckSelectionHandlerTest, AnUpdatedCardAnnouncesTheRecordAndTheCard) {
    auto& handler = Open();
    int recordChanges = 0;
    KCache::OurProfile().OnChanged.Subscribe([&] { ++recordChanges; });
    std::vector<WeaponType> updated;
    handler.OnItemUpdated.Subscribe([&](WeaponType t) { updated.push_back(t); });
    handler.ItemUpdated(kCannon);
    EXPECT_EQ(recordChanges, 1);
    EXPECT_EQ(updated, std::vector<WeaponType>{kCannon});
}

}  // namespace
}  // namespace Korvane::CxClient::DeckSelectionV2::Testing
