// The repository tab, the market's price list on its route, its amount panel, and the market
// tab whose trading is not open yet.

#include <limits>
#include <span>
#include <string>
#include <vector>

#include "client/factory/FactoryScreens.h"
#include "client/factory/craft/FactoryCraftItem.h"
#include "client/factory/craft/FactoryCraftSelectionPanel.h"
#include "client/factory/market/FactoryMarket.h"
#include "client/factory/market/FactoryRepository.h"
#include "client/net/handlers/NetResHandler.h"
#include "shared/net/Frames.h"
#include "shared/net/Packet.h"
#include "shared/net/records/HarborRecords.h"
#include "tests/factory/FactoryScreenSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::PartCraftProcess;
using CxShared::PartType;

// The fixture registers small hand-built templates for the screens the tabs open, so the tests can
// follow a tap from tile or entry to the panel behind it. Each template holds only the components
// and labels that the tests read or the code fills.
class MarketTest : public FactoryScreenTest {
protected:
    void SetUp() override {
        FactoryScreenTest::SetUp();
        // This adds a blueprint to the part configuration, which gives the price list something to
        // leave out. Without it, the check for exactly two entries would prove nothing about
        // blueprints.
        state_.param->factoryConfig->partConfig->push_back(
            {PartType::BlueprintCraft, PartType::AddItem, 0, PartType::AddItem, 0, 5});
        // Price requests are counted instead of sent. The sender is static and captures this
        // fixture, which is why TearDown has to clear it.
        FactoryMarketSelectionPanel::SetRequestSender([this] { ++priceRequests_; });
        auto& items = engine_.DataAssets().Add<SOFactoryItemsMap>("Items");
        // Only Gear and Radar have display entries; Wire and Lens are used in the tests without
        // one.
        items._map.push_back({PartType::Gear, {{"Factory/Part_Gear"}, {}}});
        items._map.push_back({PartType::Radar, {{"Factory/Part_Radar"}, {}}});
        items_ = &items;
        engine_.Templates().Register("Store/Tile", [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            auto& tile = root.AddComponent<FactoryRepositoryItem>();
            tile.amount = &Child(root, "Amount").AddComponent<Engine::UiText>();
            Engine::GameObject& title = Child(root, "Title");
            title.AddComponent<Engine::UiText>();
            tile.title = &title.AddComponent<Engine::LocalizedLabel>();
            // The tile names its preview template, which is registered just below. The order
            // doesn't matter, because this builder runs only when a tile is made.
            tile.partPreview = {"Store/Preview"};
        });
        engine_.Templates().Register("Store/Preview", [](Engine::GameObject& root) {
            Screen(root);
            root.AddComponent<FactoryCraftSelectionVerifyPanel>().horizontalLayout = &Child(root, "Uses");
        });
        engine_.Templates().Register("Market/List", [this](Engine::GameObject& root) {
            Screen(root);
            auto& list = root.AddComponent<FactoryMarketSelectionPanel>();
            list.selectionGrid = &Child(root, "Grid");
            list.itemSelectTemplate = {"Market/Entry"};
            list.itemSelectTemplateDeactive = {"Market/EntryOff"};
            // The builder reads the member when a list is created, so the pointer must be set by
            // then, as it is above.
            list.sOFactoryItemsMap = items_;
        });
        // Both kinds of entry share one builder and differ only in name. The list test relies on
        // that name to tell which template was chosen.
        for (const char* kind : {"Market/Entry", "Market/EntryOff"})
            engine_.Templates().Register(kind, [](Engine::GameObject& root) {
                root.AddComponent<Engine::RectTransform>();
                auto& entry = root.AddComponent<FactoryMarketItemSelection>();
                entry.amountGradient1 = &Child(root, "Count").AddComponent<Engine::UiText>();
                entry.remainingTime = &Child(root, "Time").AddComponent<Engine::UiText>();
                entry.verifyPanel = {"Market/Verify"};
            });
        engine_.Templates().Register("Market/Verify", [](Engine::GameObject& root) {
            Screen(root);
            auto& v = root.AddComponent<FactoryMarketSelectionVerifyPanel>();
            v.amountGradient1 = &Child(root, "Count").AddComponent<Engine::UiText>();
            v.remainingTime = &Child(root, "Time").AddComponent<Engine::UiText>();
            v.availableGradient1 = &Child(root, "Coins").AddComponent<Engine::UiText>();
            v.activeStateObjects = {&Child(root, "Active")};
        });
        // The market builds its slots from the same component as the craft lines, so a bare craft
        // item is enough for every slot state.
        engine_.Templates().Register("Market/Line", [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<FactoryCraftItem>();
        });
    }
    void TearDown() override { FactoryMarketSelectionPanel::SetRequestSender({}); }

    // Common base of the templates that open as screens of their own: a stretched rectangle, a
    // canvas, and the component through which they are opened.
    static void Screen(Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().Stretch();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
    }
    static CxShared::BourseConfigDTO Prices(int overall, std::vector<CxShared::PartConfig> prices) {
        CxShared::BourseConfigDTO config;
        config.BaseOverallPrice = overall;
        config.prices = std::move(prices);
        return config;
    }

    const SOFactoryItemsMap* items_ = nullptr;
    int priceRequests_ = 0;
};

TEST_F(MarketTest, TheRepositoryShowsTheLargestStacksFirstAndLeavesEmptyOnesOut) {
    // The stacks are added out of order and one is empty, so the result can't come out right by
    // insertion order. The expected order is 9, 5, 3, with Wire left out.
    for (auto [type, amount] : {std::pair{PartType::Gear, 3}, std::pair{PartType::Wire, 0},
                                std::pair{PartType::Radar, 9}, std::pair{PartType::Lens, 5}})
        FactoryState::SetParts(type, amount);
    Factory& factory = Make();
    // The component gets its grid, template and map before the panel is switched to, since showing
    // it is what builds the tiles.
    auto& repository = factory.panels[3]->AddComponent<FactoryRepository>();
    repository.itemGrid = &Child(*factory.panels[3], "Grid");
    repository.storageItemTemplate = {"Store/Tile"};
    repository.sOFactoryItemsMap = items_;
    factory.SwitchPanel(3);
    ASSERT_EQ(repository.itemGrid->ChildCount(), 3u);
    auto tile = [&](std::size_t i) {
        return repository.itemGrid->ChildAt(i).GetComponent<FactoryRepositoryItem>();
    };
    EXPECT_EQ(tile(0)->Shown().type, PartType::Radar);
    EXPECT_EQ(tile(0)->amount->Text(), "9X");
    EXPECT_EQ(tile(0)->title->Term(), "Factory/Part_Radar");
    EXPECT_EQ(tile(1)->Shown().type, PartType::Lens);
    EXPECT_EQ(tile(2)->Shown().type, PartType::Gear);
    // Sorting is done in the profile's own list and not on a copy. Code that keeps an index into
    // the parts across a visit to this tab would point at another part afterwards.
    EXPECT_EQ((*FactoryState::Profile().parts)[0].type, PartType::Radar) << "the record keeps the new order";

    // The last tile is Gear, so this also checks that a tile opens the preview for its own part
    // after the sort.
    tile(2)->OnPartClicked();
    auto previews = engine_.FindObjectsOfType<FactoryCraftSelectionVerifyPanel>();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0]->Applications(), std::vector<PartType>{PartType::Radar}) << "the preview of Gear";
}

TEST_F(MarketTest, ThePriceListListsRawMaterialsButBlueprintsAtTheCountTheOverallPriceBuys) {
    // The entries follow the part configuration, and prices are then looked up for them. Gear
    // costs 30 of an overall 100, so 100 / 30 = 3.33 rounds up to 4. Wire's price of 0 gives a
    // count and an offered amount of 0 instead of a division by zero.
    const auto entries = FactoryMarketSelectionPanel::PriceEntries(
        Prices(100, {{PartType::Gear, PartType::AddItem, 30}, {PartType::Wire, PartType::AddItem, 0}}));
    ASSERT_EQ(entries.size(), 2u) << "Gear and Wire; no blueprint";
    EXPECT_EQ(entries[0].type, PartType::Gear);
    EXPECT_EQ(entries[0].amountGradient1, 4) << "ceil(100 / 30)";
    EXPECT_EQ(entries[0].amount, 10);
    EXPECT_EQ(entries[1].type, PartType::Wire);
    EXPECT_EQ(entries[1].amountGradient1, 0) << "a price of 0 cannot be divided by";
    EXPECT_EQ(entries[1].amount, 0);
    // The largest int is not exactly representable as a 32-bit float and rounds up to
    // 2,147,483,648, one more than an int can hold. Converting that back would be undefined, so
    // the count has to be limited first.
    const auto huge = FactoryMarketSelectionPanel::PriceEntries(
        Prices(std::numeric_limits<int>::max(), {{PartType::Gear, PartType::AddItem, 1}}));
    EXPECT_EQ(huge[0].amountGradient1, std::numeric_limits<int>::max())
        << "clamped, not an undefined conversion";
    // With no prices at all both materials are still listed, which shows that a missing price
    // affects the offer and not the length of the list.
    const auto unpriced = FactoryMarketSelectionPanel::PriceEntries(Prices(100, {}));
    ASSERT_EQ(unpriced.size(), 2u);
    EXPECT_EQ(unpriced[0].amount, 0) << "no price entry: listed, not offered";
}

TEST_F(MarketTest, TheListAsksWhenShownAndTheRouteFillsIt) {
    FactoryState::Profile().coin = 1234;
    ResponseServices services;
    services.factoryScreens = std::make_shared<FactoryScreens>();
    NetResHandler::SetServices(services);
    CxShared::BourseConfigResponse reply;
    // Only Gear is priced in this reply, so one entry must come out active and the other inactive.
    reply.bourseConfig = Prices(100, {{PartType::Gear, PartType::AddItem, 30}});
    const std::vector<std::uint8_t> frame = CxShared::BuildResponseFrame(
        CxShared::ServerRoutes::BourseConfig, CxShared::ResStatusCode::Successfull,
        CxShared::Serialization::Serializer::ToJson(reply), 0);
    // The frame's first four bytes are skipped before the packet is read. The same packet is
    // delivered twice below: once with no list open and once with it.
    CxShared::Packet packet(std::span<const std::uint8_t>(frame).subspan(4));
    NetResHandler::BourseConfigReceived(packet.GetResultedPacketRes());  // no list: dropped
    EXPECT_EQ(priceRequests_, 0);

    // Opening the list sends exactly one request and leaves the grid empty; the entries appear
    // only when the reply arrives.
    auto* list = UIComponent::LoadTemplate(engine_, "Market/List")->OpenAndGet<FactoryMarketSelectionPanel>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(priceRequests_, 1);
    EXPECT_EQ(list->selectionGrid->ChildCount(), 0u);
    NetResHandler::BourseConfigReceived(packet.GetResultedPacketRes());
    // Cleared before the assertions that follow, because a failing ASSERT leaves the test at once
    // and the static handlers would keep these services.
    NetResHandler::SetServices({});
    ASSERT_TRUE(list->Config().has_value());
    ASSERT_EQ(list->selectionGrid->ChildCount(), 2u);
    EXPECT_EQ(list->selectionGrid->ChildAt(0).Name(), "Entry");
    EXPECT_EQ(list->selectionGrid->ChildAt(1).Name(), "EntryOff") << "Wire has no price";
    auto& gear = *list->selectionGrid->ChildAt(0).GetComponent<FactoryMarketItemSelection>();
    EXPECT_EQ(gear.amountGradient1->Text(), "4");
    EXPECT_EQ(gear.remainingTime->Text(), "00:00:00");

    // The amount panel takes over the 10 units the entry offers, so its time is 30 x 10 x 10 =
    // 3000 seconds, or 50 minutes. The coin label shows the balance set at the start.
    gear.OnClick();
    auto verifies = engine_.FindObjectsOfType<FactoryMarketSelectionVerifyPanel>();
    ASSERT_EQ(verifies.size(), 1u);
    // 30 s x value 10 x 10 units.
    EXPECT_EQ(verifies[0]->remainingTime->Text(), "0:50:00");
    EXPECT_EQ(verifies[0]->availableGradient1->Text(), "1234");
    EXPECT_TRUE(verifies[0]->activeStateObjects[0]->ActiveSelf());
}

TEST_F(MarketTest, MarketSlotsShowLikeCraftLinesAndTheirButtonsLeaveTheCraftLinesAlone) {
    FactoryState::Profile().factoryStatus->marketProcesses =
        std::vector<PartCraftProcess>{{PartType::AddItem}, {PartType::Unlocked}};
    // The craft lines have a running job at index 0 and a purchasable line at index 1. The market
    // calls below use these same indexes, so a call that reached the craft lines by mistake would
    // find something to act on.
    FactoryState::Profile().factoryStatus->craftProcesses = std::vector<PartCraftProcess>{
        {PartType::Radar, PartType::Gear, PartType::Wire, 2, 1.0}, {PartType::Unlocked}};
    // Gear and gems are plentiful, so a lack of resources can't be the reason why nothing happens.
    FactoryState::SetParts(PartType::Gear, 50);
    FactoryState::Profile().gem = 100;
    Factory& factory = Make();
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";
    auto& market = factory.panels[4]->AddComponent<FactoryMarket>();
    market.itemGrid = &Child(*factory.panels[4], "Lines");
    // One template serves all four slot states, as this test looks at the slots' behaviour and not
    // at their appearance.
    market.itemAddTemplate = market.itemTemplate = market.itemLockedTemplate =
        market.itemUnlockedTemplate = {"Market/Line"};
    market.marketSelectionPanel = {"Market/List"};
    factory.SwitchPanel(4);
    ASSERT_EQ(market.itemGrid->ChildCount(), 2u) << "the market slots, not the craft lines";

    // The first slot is free for an item, so it opens the price list. The list asks for prices
    // once and keeps this market as its handler.
    market.itemGrid->ChildAt(0).GetComponent<FactoryCraftItem>()->OpenSelectionPanel();
    EXPECT_EQ(priceRequests_, 1);
    EXPECT_EQ(FactoryMarketSelectionPanel::instance()->Handler(), &market);
    // Claiming, skipping and unlocking are called on the market directly. They must send no
    // command and leave the craft lines unchanged; the player only sees the notice that trading is
    // unavailable.
    market.ClaimCraftedPart(0);
    market.SkipTime(0);
    market.UnlockedItemClicked(1);
    EXPECT_TRUE(state_.reports.Lines().empty()) << "no craft-line command for a market slot";
    EXPECT_EQ((*FactoryState::Profile().factoryStatus->craftProcesses)[1].type, PartType::Unlocked);
    EXPECT_EQ(floating_->messageText->Term(), FactoryMarket::kTradingUnavailable);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
