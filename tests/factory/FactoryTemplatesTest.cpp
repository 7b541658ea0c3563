// The built-in factory templates, end to end: the factory screen opened from its template plays
// its tutorial through the real harbor slots, island choice, equip screen, report and tabs.

#include <string>
#include <vector>

#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/factory/FactoryScreenLinks.h"
#include "client/factory/FactoryTemplates.h"
#include "client/factory/craft/FactoryCraft.h"
#include "client/factory/harbor/FactoryHarbor.h"
#include "client/factory/harbor/FactoryHarborIslandSelection.h"
#include "client/factory/harbor/FactoryHarborItem.h"
#include "client/factory/harbor/FactoryHarborReportPanel.h"
#include "client/factory/market/FactoryRepository.h"
#include "engine/presentation/UiTree.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedLabel.h"
#include "shared/time/TimeModule.h"
#include "tests/factory/FactoryScreenSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

// Opens screens from the registered templates instead of calling Make, so the panels_, headers_,
// buttons_ and harbor_ of the base stay empty here. Tests reach these parts through the opened
// Factory.
class FactoryTemplatesTest : public FactoryScreenTest {
protected:
    void SetUp() override {
        FactoryScreenTest::SetUp();
        FactoryTemplates::Register(engine_);
    }
    // Returns the single open T, or null both when there is none and when there are several. The
    // search also finds loaded templates, which are left out by their UIComponent, so T must sit
    // on an object that has one.
    template <class T>
    T* OpenOne() {
        std::vector<T*> found;
        for (T* c : engine_.FindObjectsOfType<T>())
            if (!c->template GetComponent<UIComponent>()->IsTemplate())
                found.push_back(c);
        return found.size() == 1 ? found[0] : nullptr;
    }
    // An object's rectangle on the output, in pixels (y downwards).
    Engine::RectF OnScreen(const Engine::GameObject& object) {
        const Engine::RectF r = object.GetComponent<Engine::RectTransform>()->Rect();
        const Engine::Affine2 m = Engine::UiLocalToScreen(presentation_, object);
        // Two opposite corners are enough as long as the object is not rotated. The mapping may
        // turn the y axis over, so the smaller values become the origin: corners at y 300 and 260
        // give y 260 and height 40.
        const Engine::Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // Edges may meet or cross by up to half a pixel, which absorbs rounding. With a right edge at
    // 100, a neighbor starting at 99.8 does not overlap, but one starting at 99 does.
    static bool Overlap(const Engine::RectF& a, const Engine::RectF& b) {
        constexpr float e = 0.5f;
        return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
    }
    // Taps the middle of the object through the real input, so whatever lies on top there receives
    // it. The spot is measured once, before the press, and a frame passes between press and
    // release.
    void TapOn(const Engine::GameObject& object) {
        const Engine::RectF r = OnScreen(object);
        const Engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        presentation_.GetInput().PointerDown(1, at);
        runner_.Step();
        presentation_.GetInput().PointerUp(1, at);
        runner_.Step();
    }
    // A finger pulling the list up by `distance` pixels, in small moves.
    void DragUp(Engine::Vec2 from, float distance) {
        presentation_.GetInput().PointerDown(1, from);
        runner_.Step();
        // The finger covers the distance in ten moves with a frame after each: for 200 pixels it
        // goes 20 per frame. Its y gets smaller because y grows downwards.
        for (int k = 1; k <= 10; ++k) {
            presentation_.GetInput().PointerMove(1, {from.x, from.y - distance * static_cast<float>(k) / 10});
            runner_.Step();
        }
        presentation_.GetInput().PointerUp(1, {from.x, from.y - distance});
        // Gives the list a second to come to rest before its tiles are measured.
        runner_.RunFor(1.0);
    }
    // Plays one click step: a frame for the owning screen to raise the pointer, the tap, and a
    // frame for what the tap opens. The name only labels a failure and is not compared with the
    // tutorial's current step.
    void Step(const char* what) {
        runner_.Step();
        ASSERT_TRUE(PointerShown()) << what;
        TapPointer();
        runner_.Step();
    }
};

// Each TapDialog answers a dialog step and each Step a click step, so their order has to follow
// the tutorial table exactly. The tapped controls run their real actions, and the screens they
// open are needed by the later steps.
TEST_F(FactoryTemplatesTest, TheFactoryScreenPlaysItsTutorialThroughItsOwnScreens) {
    FactoryState::SetParts(CxShared::PartType::Gear, 12);
    FactoryState::SetParts(CxShared::PartType::Wire, 6);
    FactoryState::Profile().factoryStatus->craftProcesses = std::vector<CxShared::PartCraftProcess>{
        {CxShared::PartType::AddItem}, {CxShared::PartType::Unlocked}};
    UIComponent* templ = UIComponent::LoadTemplate(engine_, FactoryTemplates::kFactory);
    ASSERT_NE(templ, nullptr);
    Factory* factory = templ->OpenAndGet<Factory>();
    ASSERT_NE(factory, nullptr);
    runner_.Step();
    EXPECT_EQ(Factory::instance(), factory);
    auto* harbor = factory->panels[0]->GetComponent<FactoryHarbor>();
    ASSERT_NE(harbor, nullptr);
    EXPECT_EQ(harbor->itemGrid->ChildCount(), 11u);
    EXPECT_FALSE(factory->panels[1]->ActiveSelf());
    EXPECT_TRUE(factory->headersActive[0]->ActiveSelf());

    // Steps 0 and 1 are dialogs, which leaves the index at 2, the harbor's first click.
    TapDialog();
    TapDialog();
    Step("A_SelectShip");
    auto* islands = OpenOne<FactoryHarborIslandSelectionPanel>();
    ASSERT_NE(islands, nullptr);
    // Searching backwards from position 0 finds only a match at the very start, so this checks the
    // prefix and leaves the ending of the term open.
    EXPECT_EQ(islands->islands[0]->overallResource->Term().rfind("UI/Factory/Islands/Stats/", 0), 0u);
    TapDialog();
    Step("A_SelectIsland");
    ASSERT_NE(OpenOne<FactoryHarborShipEquipPanel>(), nullptr);
    TapDialog();
    Step("A_SendShip");
    // The dispatch shows in the shared state at once, before the report is closed.
    EXPECT_EQ(FactoryState::Mission(0).missionState, CxShared::MissionState::Traveling);
    ASSERT_NE(FactoryHarborReportPanel::instance(), nullptr);
    TapDialog();
    Step("A_CloseReport");
    // The report clears its instance on closing, which is how the test tells that it is gone.
    EXPECT_EQ(FactoryHarborReportPanel::instance(), nullptr);
    // The slot is fetched from the grid only now, because the slots are rebuilt after the dispatch
    // and an item kept from before could be stale. The expected text also requires that hardly any
    // time has passed since the ship left.
    EXPECT_EQ(harbor->itemGrid->ChildAt(0).GetComponent<FactoryHarborItem>()->missionDuration->Text(),
              "0:29:59")
        << "the rebuilt slot counts the voyage down";

    Step("A_CraftTab");
    EXPECT_TRUE(factory->panels[1]->ActiveSelf()) << "the header button's own action switched the tab";
    EXPECT_FALSE(factory->panels[0]->ActiveSelf());
    TapDialog();
    // Steps 11 to 13 are clicks with no dialog between them, so no TapDialog belongs here.
    Step("A_CraftItem");
    Step("A_CraftItemSelected");
    Step("A_CraftItemVerified");
    EXPECT_EQ((*FactoryState::Profile().factoryStatus->craftProcesses)[0].type, CxShared::PartType::Radar);
    EXPECT_EQ(factory->StepIndex(), 14);

    Step("A_CardsTab");
    EXPECT_TRUE(factory->panels[2]->ActiveSelf());
    TapDialog();
    EXPECT_EQ(factory->StepIndex(), 16) << "the card crafting tab owns this step";
    // Step 16 is passed without its click, so no card is chosen in this test.
    while (factory->StepIndex() < 17)
        factory->MoveNext();
    Step("A_InventoryTab");
    EXPECT_TRUE(factory->panels[3]->ActiveSelf());
    auto* store = factory->panels[3]->GetComponent<FactoryRepository>();
    EXPECT_EQ(store->itemGrid->ChildCount(), 2u) << "what the tutorial left in the stock";
    TapDialog();
    TapDialog();
    EXPECT_EQ(factory->StepIndex(), 20);
    // Unlike on the hand-built screen, the tutorial is really over here, because a ship was sent
    // on the way.
    EXPECT_FALSE(factory->IsInTutorial());
}

// Every tab is tapped through the input: its tiles sit in cells of their own size, none overlaps
// another, the list stays below the tab headers, and pulling the list up brings the last tile in.
// A message a tab shows (a locked ship, parts wanting) stands over the panels of the screen.
TEST_F(FactoryTemplatesTest, TheScreensMessageIsShownOverItsPanels) {
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";  // past the harbor's tutorial
    Factory* factory = UIComponent::LoadTemplate(engine_, FactoryTemplates::kFactory)->OpenAndGet<Factory>();
    ASSERT_NE(factory, nullptr);
    runner_.Step(2);
    // A temporary is enough, as the links find the open factory themselves and the message lives
    // on the factory's own caller.
    FactoryScreenLinks().ShowFloatingMessage(Engine::LocalizedString{"UI/Factory/Harbor/GemNotEnough"});
    runner_.Step();
    ASSERT_TRUE(factory->messageCaller && factory->messageCaller->floatingMessage);
    Engine::GameObject& message = factory->messageCaller->floatingMessage->GetGameObject();
    EXPECT_TRUE(message.ActiveInHierarchy());
    EXPECT_EQ(message.GetComponentInChildren<Engine::LocalizedLabel>()->Term(),
              "UI/Factory/Harbor/GemNotEnough");
    Engine::GameObject& root = factory->GetGameObject();
    // The addresses are compared, so it has to be this very object that comes last, not merely one
    // like it.
    EXPECT_EQ(&root.ChildAt(root.ChildCount() - 1), &message) << "drawn after every panel and header";
}

TEST_F(FactoryTemplatesTest, EveryTabsTilesSitApartBelowTheHeadersAndTheLastScrollsIntoView) {
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";  // past the harbor's tutorial
    FactoryState::SetParts(CxShared::PartType::Gear, 12);
    FactoryState::SetParts(CxShared::PartType::Wire, 6);
    // The round brackets make seven copies of one buyable line. They are set before the screen
    // opens, so that the craft tab has a list of tiles to lay out.
    FactoryState::Profile().factoryStatus->craftProcesses =
        std::vector<CxShared::PartCraftProcess>(7, CxShared::PartCraftProcess{CxShared::PartType::Unlocked});
    Factory* factory = UIComponent::LoadTemplate(engine_, FactoryTemplates::kFactory)->OpenAndGet<Factory>();
    ASSERT_NE(factory, nullptr);
    runner_.Step(2);
    // The taps below go through the input, so a tutorial dialog or pointer lying over the headers
    // could take them.
    ASSERT_FALSE(factory->IsInTutorial());
    // The lowest edge of all header buttons. Since y grows downwards, that is the largest value.
    float headersBottom = 0;
    for (const auto& header : factory->headerButtons)
        headersBottom = std::max(headersBottom,
                                 OnScreen(header->GetGameObject()).y + OnScreen(header->GetGameObject()).h);
    // The template has a button for each of the five tabs, so every tab can be reached by a tap.
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        TapOn(factory->headerButtons[static_cast<std::size_t>(tab)]->GetGameObject());
        ASSERT_TRUE(factory->panels[static_cast<std::size_t>(tab)]->ActiveSelf());
        // One more frame lets the layout place the new tab's tiles before they are measured.
        runner_.Step();
        std::vector<Engine::GridLayoutGroup*> grids =
            factory->panels[static_cast<std::size_t>(tab)]
                ->GetComponentsInChildren<Engine::GridLayoutGroup>();
        ASSERT_EQ(grids.size(), 1u);
        Engine::GameObject& grid = grids[0]->GetGameObject();
        // The grid's parent is the window through which the list is seen. It stands still while
        // the grid scrolls, so the tiles are measured against it.
        const Engine::RectF view = OnScreen(*grid.Parent());
        EXPECT_GE(view.y, headersBottom - 0.5f) << "the list begins below the headers";
        std::vector<Engine::RectF> tiles;
        for (std::size_t i = 0; i < grid.ChildCount(); ++i) {
            Engine::GameObject& tile = grid.ChildAt(i);
            EXPECT_EQ(tile.GetComponent<Engine::RectTransform>()->SizeDelta(), grids[0]->cellSize)
                << "tile " << i;
            const Engine::RectF r = OnScreen(tile);
            // Only the sides are checked for every tile, because a long list may run out of the
            // window at the bottom.
            EXPECT_GE(r.x, view.x - 0.5f) << "tile " << i;
            EXPECT_LE(r.x + r.w, view.x + view.w + 0.5f) << "tile " << i;
            // Each tile is compared with those before it, so every pair is tested once: the
            // harbor's 11 tiles make 55 pairs.
            for (std::size_t j = 0; j < tiles.size(); ++j)
                EXPECT_FALSE(Overlap(tiles[j], r)) << "tiles " << j << " and " << i;
            tiles.push_back(r);
        }
        if (tab == 0) {
            EXPECT_EQ(grid.ChildCount(), 11u);
        }
        // A tab may have nothing to show, and then there is no last tile to index or to scroll to.
        if (grid.ChildCount() == 0)
            continue;
        Engine::GameObject& last = grid.ChildAt(grid.ChildCount() - 1);
        // How far the last tile hangs below the window. With its bottom edge at 900 and the
        // window's at 700 this is 200, and the finger pulls 220. It starts 20 pixels above the
        // window's bottom edge, so it lands inside the list.
        const float below = OnScreen(last).y + OnScreen(last).h - (view.y + view.h);
        if (below > 0)
            DragUp({view.x + view.w / 2, view.y + view.h - 20}, below + 20);
        // Measured again, since the drag has moved the tile. The upper bound below also catches a
        // list that was pulled too far.
        const Engine::RectF r = OnScreen(last);
        EXPECT_LE(r.y + r.h, view.y + view.h + 1.0f) << "the last tile is in view";
        EXPECT_GE(r.y, view.y - 1.0f);
    }
}

TEST_F(FactoryTemplatesTest, EachCraftLineShowsWhatItsStateAsksAndATapDoesWhatTheStateAllows) {
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";  // past the harbor's tutorial
    FactoryState::SetParts(CxShared::PartType::Gear, 12);
    FactoryState::SetParts(CxShared::PartType::Wire, 6);
    // Started at the present moment, so the work is still going on and the claim button stays
    // hidden.
    CxShared::PartCraftProcess working{CxShared::PartType::Radar, CxShared::PartType::Gear,
                                       CxShared::PartType::Wire, 3, CxShared::TimeModule::GetTimestamp()};
    // The order decides the line numbers: 0 is working, 1 empty, 2 buyable and 3 locked. The table
    // of looks below is read by the same index and has to keep this order.
    FactoryState::Profile().factoryStatus->craftProcesses = std::vector<CxShared::PartCraftProcess>{
        working, {CxShared::PartType::AddItem}, {CxShared::PartType::Unlocked}, {CxShared::PartType::Locked}};
    Factory* factory = UIComponent::LoadTemplate(engine_, FactoryTemplates::kFactory)->OpenAndGet<Factory>();
    ASSERT_NE(factory, nullptr);
    runner_.Step(2);
    TapOn(factory->headerButtons[1]->GetGameObject());
    runner_.Step();
    Engine::GameObject& grid =
        factory->panels[1]->GetComponentsInChildren<Engine::GridLayoutGroup>().at(0)->GetGameObject();
    ASSERT_EQ(grid.ChildCount(), 4u);
    // False covers both a part that the line does not have and one that is switched off, itself or
    // through a parent.
    const auto shown = [&](std::size_t line, const char* path) {
        const Engine::Transform* found = grid.ChildAt(line).GetTransform().Find(path);
        return found != nullptr && found->GetGameObject().ActiveInHierarchy();
    };
    // What each state shows: the skip button, the title, the "owned/required" counts.
    const struct {
        const char* state;
        bool skip, title, required;
    } kLooks[] = {{"working", true, true, false},
                  {"empty", false, true, false},
                  {"buyable", false, false, true},
                  {"locked", false, false, true}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kLooks[i].state);
        EXPECT_EQ(grid.ChildAt(i).Name(), "CraftLine");
        EXPECT_EQ(shown(i, "Working/Skip"), kLooks[i].skip);
        EXPECT_FALSE(shown(i, "Ready/Claim"));
        EXPECT_EQ(shown(i, "Title"), kLooks[i].title);
        EXPECT_EQ(shown(i, "Required0"), kLooks[i].required);
    }
    // The buyable line's price lies clear of every other part of its tile.
    const Engine::RectF price = OnScreen(grid.ChildAt(2).GetTransform().Find("Required0")->GetGameObject());
    // The background fills the tile and the parts named Required belong to the price itself, so
    // both are left out, as are hidden parts.
    for (std::size_t k = 0; k < grid.ChildAt(2).ChildCount(); ++k) {
        const Engine::GameObject& part = grid.ChildAt(2).ChildAt(k);
        if (part.Name() != "Background" && part.Name().rfind("Required", 0) != 0 &&
            part.ActiveInHierarchy()) {
            EXPECT_FALSE(Overlap(OnScreen(part), price)) << part.Name();
        }
    }

    // A tap on the locked line says so; the empty line opens the part list.
    TapOn(grid.ChildAt(3));
    ASSERT_TRUE(factory->messageCaller && factory->messageCaller->floatingMessage);
    EXPECT_TRUE(factory->messageCaller->floatingMessage->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(factory->messageCaller->floatingMessage->GetGameObject()
                  .GetComponentInChildren<Engine::LocalizedLabel>()
                  ->Term(),
              "UI/Factory/Craft/LineLocked");
    TapOn(grid.ChildAt(1));
    runner_.Step();
    EXPECT_EQ(factory->panels[1]->GetComponent<FactoryCraft>()->activeSlotIndex, 1);
}

TEST_F(FactoryTemplatesTest, EachHarborSlotShowsWhatItsStateAsksWithCaptionedButtons) {
    using CxShared::HarborIslandType;
    using CxShared::MissionState;
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";  // past the harbor's tutorial
    FactoryState::SetParts(CxShared::PartType::Gear, 12);
    FactoryState::SetParts(CxShared::PartType::Wire, 6);
    // One timestamp serves all the trips, so none of them starts later than another.
    const double now = CxShared::TimeModule::GetTimestamp();
    // Only these four slots are given a state. Slots 0, 2 and 3 keep the one they start with,
    // which the button table below expects to be ready to send, for sale and locked.
    const struct {
        int slot;
        MissionState state;
    } kTrips[] = {{1, MissionState::Traveling},
                  {4, MissionState::Preparing},
                  {5, MissionState::Failed},
                  {6, MissionState::Successful}};
    for (const auto& trip : kTrips) {
        CxShared::HarborShipMission& mission = FactoryState::Mission(trip.slot);
        mission.missionState = trip.state;
        mission.islandType = HarborIslandType::Atlantis;
        // The slot number ends the id, so no two trips share one.
        mission.missionID = "TRIP00000000000" + std::to_string(trip.slot);
        mission.startTimestamp = now;
        mission.shipHealth = 1;
    }
    Factory* factory = UIComponent::LoadTemplate(engine_, FactoryTemplates::kFactory)->OpenAndGet<Factory>();
    ASSERT_NE(factory, nullptr);
    runner_.Step(2);
    Engine::GameObject& grid = *factory->panels[0]->GetComponent<FactoryHarbor>()->itemGrid;
    // Looks the slot up in the grid on every call, and returns null when it has no such part. The
    // next two helpers build on this.
    const auto find = [&](int slot, const char* path) -> Engine::GameObject* {
        const Engine::Transform* found =
            grid.ChildAt(static_cast<std::size_t>(slot)).GetTransform().Find(path);
        return found ? &found->GetGameObject() : nullptr;
    };
    const auto shown = [&](int slot, const char* path) {
        Engine::GameObject* object = find(slot, path);
        return object != nullptr && object->ActiveInHierarchy();
    };
    // The label may sit on the object or below it. A missing object or label gives "(none)", so
    // the comparison fails with a readable value instead of using a null pointer.
    const auto term = [&](int slot, const char* path) {
        Engine::GameObject* object = find(slot, path);
        auto* label = object ? object->GetComponentInChildren<Engine::LocalizedLabel>() : nullptr;
        return label ? label->Term() : std::string("(none)");
    };
    // Every slot keeps its name, and each state's button says what a tap on it does.
    const struct {
        int slot;
        const char* button;
        const char* caption;
    } kButtons[] = {
        {0, "Choose", "UI/Factory/Harbor/Send"},         {2, "Unlock", "UI/Factory/Harbor/Unlock"},
        {3, "LockedCaption", "UI/Factory/Parts/Locked"}, {4, "SkipPrepare", "UI/Factory/Harbor/Skip"},
        {5, "Repair", "UI/Factory/Harbor/Repair"},       {6, "Claim", "UI/Factory/Harbor/Claim"}};
    for (const auto& b : kButtons) {
        SCOPED_TRACE(b.button);
        EXPECT_EQ(grid.ChildAt(static_cast<std::size_t>(b.slot)).Name(), "HarborSlot");
        EXPECT_TRUE(shown(b.slot, b.button));
        EXPECT_EQ(term(b.slot, b.button), b.caption);
    }
    // A price shows a picture over each part's count, and no more places than it has parts.
    EXPECT_TRUE(shown(2, "RequiredImage1"));
    // The count reads owned before required: 6 are in stock, as set for Wire above, and 4 are
    // asked, so this part of the price can be paid.
    EXPECT_EQ(find(2, "Required1")->GetComponent<Engine::UiText>()->Text(), "6/4");
    EXPECT_TRUE(shown(3, "RequiredImage0"));
    // The price of slot 3 has one part, so place 0 is shown while the picture and the count of
    // place 1 stay hidden.
    EXPECT_FALSE(shown(3, "RequiredImage1"));
    EXPECT_FALSE(shown(3, "Required1"));
    // A trip shows its island and fills its health bar by the ship's health.
    EXPECT_EQ(term(1, "IslandTitle"), "Factory/Island/Atlantis");
    // The trip was given a health of 1, which has to leave the bar neither empty nor full. The
    // exact share is left open.
    const float health = find(1, "HealthBar")->GetComponent<Engine::UiImage>()->FillAmount();
    EXPECT_GT(health, 0.0f);
    EXPECT_LT(health, 1.0f);
    EXPECT_FALSE(shown(5, "HealthBar")) << "a wreck shows no trip";

    // The unlock button buys the ship.
    TapOn(*find(2, "Unlock"));
    runner_.Step();
    // Read from the shared state and not from the slot, so the check holds even if the purchase
    // rebuilds the grid.
    EXPECT_EQ(FactoryState::Mission(2).missionState, MissionState::WaitingForCommand);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
