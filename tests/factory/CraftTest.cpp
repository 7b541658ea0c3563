// The craft tab: line tiles per state, progress on the wall clock, buying, starting, hurrying and
// collecting a line through the shared commands; the part list and the amount choice.

#include <string>
#include <vector>

#include "client/factory/craft/CraftSelection.h"
#include "client/factory/craft/FactoryCraft.h"
#include "client/factory/craft/FactoryCraftItem.h"
#include "shared/rules/FactoryRules.h"
#include "tests/factory/FactoryTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::PartCraftProcess;
using CxShared::PartType;

// Takes the place of the screen around the tab and notes down message keys and panel requests. No
// panel really opens, so a test plays the player's choice itself by calling SetItemInActiveSlot
// after OpenSelectionPanel.
class RecordingCraftLinks : public ICraftLinks {
public:
    void ShowFloatingMessage(const Engine::LocalizedString& message) override {
        messages.push_back(message.TermKey);
    }
    void OpenSelectionPanel(FactoryCraft&) override { ++selections; }
    std::vector<std::string> messages;
    int selections = 0;
};

class CraftTest : public FactoryTest {
protected:
    CraftTest() {
        // The four kinds share one builder and so have the same widgets; a test tells them apart
        // by the object's name, which is the last part of the template path.
        for (const char* kind : {"Unlocked", "Locked", "Add", "Producing"})
            engine_.Templates().Register(std::string("Craft/") + kind, BuildTile);
        auto& items = engine_.DataAssets().Add<SOFactoryItemsMap>("Items");
        items._map.push_back({PartType::Radar, {{"Factory/Part_Radar"}, {}}});
        Lines({{PartType::AddItem}, {PartType::Unlocked}, {PartType::Locked}});

        tabObject_ = engine_.CreateObject("FactoryCraft");
        // The tab stays inactive until Show, so the references below and a test's own changes to
        // the profile are in place before it is switched on.
        tabObject_->SetActive(false);
        grid_ = engine_.CreateObject("Grid", tabObject_.Get());
        craft_ = &tabObject_->AddComponent<FactoryCraft>();
        craft_->itemGrid = grid_;
        craft_->itemUnlockedTemplate = {"Craft/Unlocked"};
        craft_->itemLockedTemplate = {"Craft/Locked"};
        craft_->itemAddTemplate = {"Craft/Add"};
        craft_->itemTemplate = {"Craft/Producing"};
        craft_->sOFactoryItemsMap = &items;
        // Three messages in a fixed order. The tests expect the first from a tap on a locked line,
        // the second from buying a line without its parts and the third from a skip without enough
        // gems.
        craft_->localiedString = {Engine::LocalizedString{"Factory/LineLocked"},
                                  Engine::LocalizedString{"Factory/LineNotBought"},
                                  Engine::LocalizedString{"Factory/NotEnoughGems"}};
        links_ = std::make_shared<RecordingCraftLinks>();
        craft_->SetLinks(links_);
    }

    static void BuildTile(Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>();
        auto& item = root.AddComponent<FactoryCraftItem>();
        auto child = [&root](const char* name) {
            Engine::GameObject& o = *root.GetEngine().CreateObject(name, &root);
            o.AddComponent<Engine::RectTransform>();
            return &o;
        };
        auto text = [&](const char* name) {
            return Engine::Ref<Engine::UiText>(&child(name)->AddComponent<Engine::UiText>());
        };
        item.amount = text("Amount");
        item.claimableAmount = text("Claimable");
        item.remainingTime = text("Remaining");
        item.skipPrice = text("SkipPrice");
        item.barFill = &child("Bar")->AddComponent<Engine::UiImage>();
        item.activeStateObjects = {child("Ready")};
        item.deactieStateObjects = {child("Working")};
        item.unlockRequiredAmounts = {text("Required0")};
        Engine::GameObject* title = child("Title");
        title->AddComponent<Engine::UiText>();
        item.title = &title->AddComponent<Engine::LocalizedLabel>();
    }

    // Replaces the whole list, so a reference taken from Line before this call must not be used
    // after it.
    void Lines(std::vector<PartCraftProcess> lines) {
        Profile().factoryStatus->craftProcesses = std::move(lines);
    }
    PartCraftProcess& Line(int i) {
        return (*Profile().factoryStatus->craftProcesses)[static_cast<std::size_t>(i)];
    }
    // The tiles are looked up only after this call: it switches the tab on and runs one frame.
    // Lines that a test wants at the start have to be set before it.
    void Show() {
        tabObject_->SetActive(true);
        runner_.Step();
    }
    // Looks the tile up anew on each call. A line that changes its kind gets another tile at the
    // same position, so a reference kept across a start, a purchase or a claim could point to the
    // old one.
    FactoryCraftItem& Tile(int i) {
        return *grid_->ChildAt(static_cast<std::size_t>(i)).GetComponent<FactoryCraftItem>();
    }
    std::string TileKind(int i) const { return grid_->ChildAt(static_cast<std::size_t>(i)).Name(); }
    // Needs the ready object on and the working object off. False therefore covers two cases: a
    // line still at work, and a line that makes nothing and shows neither object.
    bool Ready(int i) {
        return Tile(i).activeStateObjects[0]->ActiveSelf() && !Tile(i).deactieStateObjects[0]->ActiveSelf();
    }

    Engine::Ref<Engine::GameObject> tabObject_, grid_;
    FactoryCraft* craft_ = nullptr;
    std::shared_ptr<RecordingCraftLinks> links_;
};

// Radar: 2 Gear and 1 Wire per unit, value 32, so 960 s per unit at 30 s per unit of value.
CxShared::PartCraftProcessSelectPanelDTO RadarEntry(int amount) {
    CxShared::PartCraftProcessSelectPanelDTO entry;
    entry.type = PartType::Radar;
    entry.ingredient1 = PartType::Gear;
    entry.ingredient2 = PartType::Wire;
    entry.amountGradient1 = 2;
    entry.amountGradient2 = 1;
    entry.amount = amount;
    return entry;
}

TEST_F(CraftTest, TilesFollowTheirLinesStateAndAProductionCountsItsUnitsOnTheWallClock) {
    // Three Radars take 3 x 2 = 6 Gear and 3 x 1 = 3 Wire, so this stock leaves 3 Gear and uses up
    // the Wire exactly.
    SetParts(PartType::Gear, 9);
    SetParts(PartType::Wire, 3);
    Profile().gem = 10;
    runner_.SetFrameSeconds(0.5);
    Show();
    EXPECT_EQ(TileKind(0), "Add");
    EXPECT_EQ(TileKind(1), "Unlocked");
    EXPECT_EQ(TileKind(2), "Locked");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(TileKind(i));
        EXPECT_FALSE(Tile(i).deactieStateObjects[0]->ActiveSelf())
            << "no skip button on a line that makes nothing";
        EXPECT_FALSE(Tile(i).activeStateObjects[0]->ActiveSelf());
        EXPECT_FALSE(Tile(i).barFill->GetGameObject().ActiveSelf());
    }

    // This has to come before SetItemInActiveSlot: it stores the tile's position in
    // activeSlotIndex, which decides the line that the chosen part goes to.
    Tile(0).OpenSelectionPanel();
    EXPECT_EQ(links_->selections, 1);
    EXPECT_EQ(craft_->activeSlotIndex, 0);

    craft_->SetItemInActiveSlot(RadarEntry(3));
    EXPECT_EQ(reports_.Lines(), std::vector<std::string>{"StartCraftPart 4"});
    EXPECT_EQ((*Profile().parts)[0].amount, 3);  // 6 Gear and 3 Wire taken
    // A part that is used up keeps its entry with amount 0, so the positions in the list do not
    // shift.
    EXPECT_EQ((*Profile().parts)[1].amount, 0);
    // The old tile must be gone and the new one must stand in its place, or the index 0 used below
    // would mean another line.
    ASSERT_EQ(grid_->ChildCount(), 3u);
    EXPECT_EQ(TileKind(0), "Producing");
    EXPECT_EQ(Tile(0).title->Term(), "Factory/Part_Radar");
    // Durations are in milliseconds: 3 units of 960 s make 2,880,000, which is the 0:48:00 shown
    // below.
    EXPECT_EQ(Tile(0).Duration(), 3 * 960'000.0);
    EXPECT_EQ(Tile(0).amount->Text(), "0/3");
    EXPECT_EQ(Tile(0).claimableAmount->Text(), "3");
    EXPECT_EQ(Tile(0).remainingTime->Text(), "0:48:00");
    EXPECT_EQ(Tile(0).skipPrice->Text(), "8X");  // ceil(2880 s / 360 s)
    EXPECT_FALSE(Ready(0));

    // Half-way through the first unit; the unit in the works counts as begun.
    runner_.RunFor(480);
    // The count is the elapsed time in units, rounded up: 0 s gives 0, 480 / 960 gives 1, and 1440
    // / 960 gives 2.
    EXPECT_EQ(Tile(0).amount->Text(), "1/3");
    // The bar measures the current unit and not the whole order: 480 of 960 s is 0.5, where 480 of
    // 2880 s would be about 0.17.
    EXPECT_NEAR(Tile(0).barFill->FillAmount(), 0.5, 0.01);
    EXPECT_EQ(Tile(0).skipPrice->Text(), "7X");  // ceil(2400 / 360): a gem less per 360 s
    runner_.RunFor(960);
    EXPECT_EQ(Tile(0).amount->Text(), "2/3");
    EXPECT_NEAR(Tile(0).barFill->FillAmount(), 0.5, 0.01);
    // 1440 s are left, and 1440 / 360 is exactly 4, so nothing is rounded up here.
    EXPECT_EQ(Tile(0).skipPrice->Text(), "4X");
    EXPECT_FALSE(Ready(0));
    // 480 + 960 + 1440 = 2880 s, the full duration.
    runner_.RunFor(1440);
    EXPECT_TRUE(Ready(0));
    EXPECT_EQ(Tile(0).remainingTime->Text(), "") << "a finished line counts nothing down";
    EXPECT_EQ(Tile(0).amount->Text(), "3/3");
    // The bar stays full at the end. The remainder within a unit would be 0 here and would show an
    // empty bar.
    EXPECT_FLOAT_EQ(Tile(0).barFill->FillAmount(), 1.0f);

    Tile(0).OnClaimClicked();
    EXPECT_EQ(Line(0).type, PartType::AddItem);
    EXPECT_EQ(CxShared::FactoryRules::PartAmount(Profile(), PartType::Radar), 3);
    EXPECT_EQ(TileKind(0), "Add");
    EXPECT_EQ(reports_.Lines(), (std::vector<std::string>{"StartCraftPart 4", "ClaimCraftedPart 4"}));
}

TEST_F(CraftTest, SkippingNeedsItsGemsAndBuyingALineNeedsItsParts) {
    // Set before Show, so the tab meets a line that is already producing: one Radar, begun now,
    // with 960 s to go.
    Line(0) = PartCraftProcess{PartType::Radar, PartType::Gear, PartType::Wire, 1, Now()};
    Show();
    Tile(0).OnSkipTimeClicked();
    EXPECT_EQ(links_->messages, std::vector<std::string>{"Factory/NotEnoughGems"});
    EXPECT_FALSE(Ready(0));

    // 960 / 360 is about 2.67, rounded up to 3. Holding exactly the price is enough and leaves 0.
    Profile().gem = 3;  // ceil(960 / 360)
    Tile(0).OnSkipTimeClicked();
    EXPECT_EQ(Profile().gem, 0);
    // Skipping finishes the line but does not collect it; the unit still waits for a claim.
    EXPECT_TRUE(Ready(0));

    Tile(2).OnLockItemClicked();
    Tile(1).OnUnlockItemClicked();
    EXPECT_EQ(links_->messages, (std::vector<std::string>{"Factory/NotEnoughGems", "Factory/LineLocked",
                                                          "Factory/LineNotBought"}));
    EXPECT_EQ(Tile(1).unlockRequiredAmounts[0]->Text(), "0/3");
    SetParts(PartType::Gear, 3);
    Tile(1).OnUnlockItemClicked();
    // Buying a line moves two tiles: the bought one becomes free for a production, and the locked
    // one after it comes up for sale.
    EXPECT_EQ(TileKind(1), "Add");
    EXPECT_EQ(TileKind(2), "Unlocked");
    // Refused attempts are reported too, with 3 where the successful ones have 4. The tap on the
    // locked line shows its message without sending a command.
    EXPECT_EQ(reports_.Lines(), (std::vector<std::string>{"SkipCraftTime 3", "SkipCraftTime 4",
                                                          "UnlockCraftLine 3", "UnlockCraftLine 4"}));
}

TEST_F(CraftTest, ThePartListOffersEveryCraftablePartWithTheUnitsTheStockAllows) {
    auto entries = CraftSelection::Entries(Profile(), *param_);
    ASSERT_EQ(entries.size(), 1u);  // Gear and Wire are raw materials
    EXPECT_EQ(entries[0].type, PartType::Radar);
    // A part is offered even when the stock allows no unit of it.
    EXPECT_EQ(entries[0].amount, 0);
    SetParts(PartType::Gear, 7);
    SetParts(PartType::Wire, 5);
    // The list is a snapshot, so it has to be fetched again after the stock changes.
    entries = CraftSelection::Entries(Profile(), *param_);
    // The scarcer ingredient decides: 7 Gear give 3 units and 5 Wire would give 5.
    EXPECT_EQ(entries[0].amount, 3);  // 7 div 2
    EXPECT_EQ(entries[0].amountGradient1, 2);
    EXPECT_EQ(entries[0].amountGradient2, 1);
}

TEST_F(CraftTest, TheAmountStopsAtNineAtTheStockAndAtTwoForTheBiggestParts) {
    // The result is the smallest of the limits. In the first row the stock gives min(24 / 2, 12 /
    // 1) = 12 and the cap of 9 wins; in the third the same stock is cut to 2 by the part's value
    // of 640.
    const struct {
        int gear, wire, value, presses, expected;
    } cases[] = {
        {24, 12, 32, 20, 9},   // stock for 12 units
        {8, 4, 32, 20, 4},     // stock for 4
        {24, 12, 640, 20, 2},  // made two at a time at most
        {1, 0, 32, 5, 0},      // nothing to make it from
    };
    for (const auto& c : cases) {
        Profile().parts.reset();
        SetParts(PartType::Gear, c.gear);
        SetParts(PartType::Wire, c.wire);
        (*param_->factoryConfig->partConfig)[2].v = c.value;
        // Built after the stock and the value are set. The entry's own amount is 0, yet the picker
        // reaches 9, so its limit comes from the profile and the configuration.
        CraftAmountPicker picker(Profile(), *param_, RadarEntry(0));
        for (int i = 0; i < c.presses; ++i)
            picker.ChangeProductionAmount(+1);
        EXPECT_EQ(picker.AmountNumber(), c.expected) << c.gear << " " << c.value;
    }

    Profile().parts.reset();
    SetParts(PartType::Gear, 8);
    SetParts(PartType::Wire, 1);
    (*param_->factoryConfig->partConfig)[2].v = 32;
    CraftAmountPicker picker(Profile(), *param_, RadarEntry(0));
    // The picker starts at 1 when at least one unit can be made. Here 8 Gear would do for 4, but
    // the single Wire allows 1.
    EXPECT_EQ(picker.AmountNumber(), 1);
    picker.ChangeProductionAmount(-1);  // minus at 1 changes nothing
    EXPECT_EQ(picker.AmountNumber(), 1);
    EXPECT_EQ(picker.AmountText(), "X1");
    EXPECT_EQ(picker.NeededGradient1(), 2);
    // Owned amount first, then the amount needed for the chosen number of units.
    EXPECT_EQ(picker.AvailableGradient1(), "8/2");
    EXPECT_EQ(picker.AvailableGradient2(), "1/1");
    // 30 s x (2 x 10 + 1 x 12): the ingredients' values.
    EXPECT_EQ(picker.ProductionTime(), 30'000.0 * 32);

    // With an ingredient that is not in stock the picker starts at 0, although the 8 Gear alone
    // would do for 4 units.
    CraftAmountPicker none(Profile(), *param_, [] {
        auto e = RadarEntry(0);
        e.ingredient2 = PartType::Radar;  // owned by no one
        return e;
    }());
    EXPECT_EQ(none.AmountNumber(), 0);
    EXPECT_EQ(none.NeededGradient1(), 2);  // shown for one unit
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
