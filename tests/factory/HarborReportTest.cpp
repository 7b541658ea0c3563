// The harbor report: event lines with their seeded wording and value lines, retrieve mode, the
// event poll, the state groups, the mission actions, and the event route's reply reaching it.

#include <regex>
#include <span>
#include <string>
#include <vector>

#include "client/factory/FactoryScreens.h"
#include "client/factory/harbor/FactoryHarborReportLine.h"
#include "client/factory/harbor/FactoryHarborReportPanel.h"
#include "client/factory/market/FactoryRepository.h"
#include "client/net/handlers/NetResHandler.h"
#include "client/ui/elements/DialogText.h"
#include "shared/net/Frames.h"
#include "shared/net/Packet.h"
#include "tests/factory/FactoryScreenSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::HarborEventResponse;
using CxShared::IslandEventType;
using CxShared::PartType;
using CxShared::RewardItem;
using CxShared::RewardType;

// A fixed dispatch time in milliseconds, independent of the runner's clock. Event times are
// written as offsets from it: kStart + 60'000 shows as "0:01:00".
constexpr double kStart = 1'700'000'000'000.0;

TEST(HarborEventTerms, AVariantIsDrawnFromTheEventTimeAndTheStoredCount) {
    SOFactoryHarborEventsMap map;
    // The number that ends a stored term is the count of its wordings, not a wording:
    // "Mission/Pirate_1_4" stands for Pirate_1_1 to Pirate_1_4, and "Mission/Empty_6" for six.
    map._map.push_back({IslandEventType::Pirate_1, {"Mission/Pirate_1_4", {}}});
    map._map.push_back({IslandEventType::Empty, {"Mission/Empty_6", {}}});
    map._map.push_back({IslandEventType::Alert_1, {"Mission/Alert", {}}});
    CxShared::HarborShipMission mission;
    mission.islandType = CxShared::HarborIslandType::Atlantis;
    mission.shipType = CxShared::HarborShipType::Explorer;

    // tm 1 700 000 123 456 ms: seed 23456 on every device.
    const int seed = static_cast<int>(std::fmod(1'700'000'123'456.0, 100000.0));
    ASSERT_EQ(seed, 23456);
    // A second generator with the same seed repeats the draw. The upper bound is one past the
    // stored count, so Next(1, 5) picks from 1 to 4.
    CxShared::Random expected(23456);
    EXPECT_EQ(map.GetRandomTerm(IslandEventType::Pirate_1, seed, mission),
              "Mission/Pirate_1_" + std::to_string(expected.Next(1, 5)));
    // Two calls with one seed must agree: the map may keep no generator between calls, or a line
    // drawn again would change its wording.
    EXPECT_EQ(map.GetRandomTerm(IslandEventType::Pirate_1, seed, mission),
              map.GetRandomTerm(IslandEventType::Pirate_1, seed, mission));
    // The count is read from the term, not from the event's name: Alert_1 ends in a number, its
    // term "Mission/Alert" does not.
    EXPECT_EQ(map.GetRandomTerm(IslandEventType::Alert_1, seed, mission), "Mission/Alert")
        << "no count: as stored";

    // An Empty event may borrow its wording from the mission. The first two patterns follow from
    // the island and the ship set above, the third is the event's own term.
    const std::regex island(R"(Mission/IslandDesc/Atlantis/Atlantis_([0-9]+))");
    const std::regex ship(R"(Mission/ShipDesc/Explorer/Explorer_([0-9]+))");
    const std::regex own(R"(Mission/Empty_([0-9]+))");
    int islands = 0, ships = 0, owns = 0;
    // Seeds 0 to 399 stand for 400 event times, enough to meet the three families many times over.
    for (int s = 0; s < 400; ++s) {
        const std::string term = map.GetRandomTerm(IslandEventType::Empty, s, mission);
        std::smatch m;
        if (std::regex_match(term, m, island)) {
            ++islands;
            EXPECT_GE(std::stoi(m[1]), 1);
            EXPECT_LE(std::stoi(m[1]), 30);
        } else if (std::regex_match(term, m, ship)) {
            ++ships;
            EXPECT_LE(std::stoi(m[1]), 10);
        } else {
            // A term of no known family stops the test here, before std::stoi could be given an
            // empty match.
            ASSERT_TRUE(std::regex_match(term, m, own)) << term;
            ++owns;
            EXPECT_LE(std::stoi(m[1]), 6);
        }
    }
    // The floors are loose on purpose of the check: they add up to 240 of 400 draws, so they prove
    // that each family turns up often without pinning exact shares.
    EXPECT_GT(islands, 100);
    EXPECT_GT(ships, 40);
    EXPECT_GT(owns, 100);

    // Resource wordings follow the same rule but need no mission: a stored count of 3 gives
    // Next(1, 4), so 1 to 3.
    SOFactoryHarborResourceEventsMap resources;
    resources._map.push_back({PartType::Gear, {"Mission/Found_Gear_3"}});
    CxShared::Random again(77);
    EXPECT_EQ(resources.GetRandomTerm(PartType::Gear, 77),
              "Mission/Found_Gear_" + std::to_string(again.Next(1, 4)));
}

// Builds the report screen from code and opens it on slot 0. Lines reach it through the static
// AddLine, as they would from the network, and its requests are caught in requests_.
class HarborReportTest : public FactoryScreenTest {
protected:
    // The base must be set up first, since the text table goes into its presentation layer. The
    // maps come before the screen template, which hands them to the panel.
    void SetUp() override {
        FactoryScreenTest::SetUp();
        // The island's name is translated because the start line puts the translated name into its
        // text; other terms are compared by key.
        presentation_.Texts().LoadTable(R"({"code": "en", "name": "English", "terms": {
            "Factory/Island_Hormuz": "Hormuz", "UI/UIE_Yes": "Yes", "UI/UIE_No_Text": "No"}})");
        auto& events = engine_.DataAssets().Add<SOFactoryHarborEventsMap>("Events");
        // Events without an entry of their own fall back to this term. Its count of 1 leaves one
        // possible wording, so tests can expect "Mission/Event_1" whatever the event time.
        events.defaultValue = {"Mission/Event_1", {}};
        events._map.push_back({IslandEventType::ReturningHome, {"Mission/ReturningHome_1", {}}});
        events._map.push_back({IslandEventType::RecoveryCompleted, {"Mission/RecoveryCompleted_1", {}}});
        events_ = &events;
        auto& islands = engine_.DataAssets().Add<SOFactoryIslandsMap>("Islands");
        islands.defaultValue = {{"Factory/Island_Hormuz"}, {}};
        islands_ = &islands;
        auto& items = engine_.DataAssets().Add<SOFactoryItemsMap>("Items");
        items._map.push_back({PartType::Gear, {{"Factory/Part_Gear"}, {}}});
        items_ = &items;
        auto& resources = engine_.DataAssets().Add<SOFactoryHarborResourceEventsMap>("Resources");
        resources.defaultValue = {"Mission/Found_1"};
        resources_ = &resources;
        // The seven line templates are built alike, so the object's name is what tells which one
        // the panel picked.
        for (const char* kind : {"Line", "LineStill", "Resource", "Heal", "Damage", "Trap", "Tool"})
            engine_.Templates().Register(std::string("Report/") + kind, [](Engine::GameObject& root) {
                root.AddComponent<Engine::RectTransform>();
                auto& line = root.AddComponent<FactoryHarborReportLine>();
                Engine::GameObject& label = Child(root, "Line");
                label.AddComponent<Engine::UiText>();
                line.line = &label.AddComponent<Engine::LocalizedLabel>();
                line.time = &Child(root, "Time").AddComponent<Engine::UiText>();
                // The order counts: the cases below expect a retarder trap to show Speed, a power
                // trap Damage and a radar tool Radar.
                line.trapNToolLocalization = {"Factory/Speed", "Factory/Damage", "Factory/Radar",
                                              "Factory/Luck"};
            });
        engine_.Templates().Register("Report/Reward", [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            auto& tile = root.AddComponent<FactoryRepositoryItem>();
            tile.amount = &Child(root, "Amount").AddComponent<Engine::UiText>();
        });
        // An empty place has no FactoryRepositoryItem, so a test must check its name before asking
        // for a tile.
        engine_.Templates().Register(
            "Report/Empty", [](Engine::GameObject& root) { root.AddComponent<Engine::RectTransform>(); });
        // The function runs when the screen is loaded, not here, so it reads the map pointers of
        // the fixture at that moment.
        engine_.Templates().Register("Report/Screen",
                                     [this](Engine::GameObject& root) { BuildScreen(root); });
    }

    void BuildScreen(Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().Stretch();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
        auto& r = root.AddComponent<FactoryHarborReportPanel>();
        r.soLineMap = events_;
        r.soLineResourceMap = resources_;
        r.sOFactoryIslandsMap = islands_;
        r.sOFactoryItemsMap = items_;
        r.reportLayoutRoot = &Child(root, "Lines");
        r.reportLineTemplate = {"Report/Line"};
        r.reportLineTemplateWithoutAnimation = {"Report/LineStill"};
        r.reportLineValueResourceTemplate = {"Report/Resource"};
        r.reportLineValueHealTemplate = {"Report/Heal"};
        r.reportLineValueDamagedTemplate = {"Report/Damage"};
        r.reportLineValueTrapTemplate = {"Report/Trap"};
        r.reportLineValueToolTemplate = {"Report/Tool"};
        r.rewardLayoutRoot = &Child(root, "Rewards");
        r.rewardItemTemplate = {"Report/Reward"};
        r.rewardItemEmptyTemplate = {"Report/Empty"};
        // One object in each state group is enough: tests look at index 0 to see which group the
        // panel has switched on.
        for (auto* group : {&r.missionOnGoingObjects, &r.missionFailedObjects, &r.missionSuccesfulObjects,
                            &r.missionShipOverhaulObjects, &r.missionShipRefuelingObjects})
            group->push_back(&Child(root, "Group"));
        // The price sits in a parent of its own because the panel hides that parent, not just the
        // text, when there is nothing to pay.
        r.recoveryCost = &Child(Child(root, "RecoveryPrice"), "Cost").AddComponent<Engine::UiText>();
        r.loadingObject = &Child(root, "Loading");
        r.buttons = &Child(root, "Buttons");
        // Hidden at first, so finding the buttons active later proves that the panel turned them
        // on when retrieving ended.
        r.buttons->SetActive(false);
        r.closeButton = &Child(root, "Close").AddComponent<Engine::Button>();
        r.sureToLoseItems = {"Factory/SureToLoseItems"};
        r.sureToStopMission = {"Factory/SureToStopMission"};
    }

    // The first mission on its way since kStart (TurboBoat: capacity 10, health 50).
    void Travelling() {
        // Writes the cached record directly, so no command report is left behind. The ship type
        // stays as Init made it, which the poll test expects to be TurboBoat.
        auto& m = FactoryState::Mission(0);
        m.missionState = CxShared::MissionState::Traveling;
        m.missionID = "A1B2C3D4E5F6G7H8";
        m.islandType = CxShared::HarborIslandType::Hormuz;
        m.startTimestamp = kStart;
        m.shipHealth = 50;
    }
    // May be called again in one test once the earlier screen is closed; the harbor is made the
    // first time and reused.
    FactoryHarborReportPanel& Open() {
        if (!harborMade_) {
            Make();
            harborMade_ = true;
        }
        runner_.Step();
        auto* report =
            UIComponent::LoadTemplate(engine_, "Report/Screen")->OpenAndGet<FactoryHarborReportPanel>();
        // Set before SetData, so that the first poll already lands in requests_.
        report->SetRequestSender([this](const CxShared::HarborEventRequest& q) { requests_.push_back(q); });
        report->SetData(*harbor_, nullptr, 0);
        return *report;
    }
    // An event one minute after dispatch unless told otherwise. The reward's amount also serves as
    // the number of other value lines: Pirate_1 with 7 shows "-7".
    static HarborEventResponse Event(IslandEventType t, int i, int amount = 0, double tm = kStart + 60'000) {
        HarborEventResponse r;
        r.t = t;
        r.i = i;
        r.tm = tm;
        r.h = 50;
        r.r = RewardItem{RewardType::Part, static_cast<int>(PartType::Gear), amount};
        return r;
    }
    // Gives "<template>|<term>|<time text>" for each child, value lines included. Those show their
    // amount in the time's place, as in "Resource|Factory/Part_Gear|+3".
    std::vector<std::string> Lines(FactoryHarborReportPanel& r) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < r.reportLayoutRoot->ChildCount(); ++i) {
            Engine::GameObject& o = r.reportLayoutRoot->ChildAt(i);
            lines.push_back(o.Name() + "|" + o.GetComponent<FactoryHarborReportLine>()->Term() + "|" +
                            o.GetComponent<FactoryHarborReportLine>()->TimeText());
        }
        return lines;
    }
    // Ends retrieve mode: a reply that carries the mission record.
    void EndRetrieve(FactoryHarborReportPanel& r) {
        // The record sent is a copy of the current one and the health is set to match it, so
        // ending retrieve mode leaves the mission as the test arranged it.
        HarborEventResponse e = Event(IslandEventType::None, 0);
        e.m = FactoryState::Mission(0);
        e.h = FactoryState::Mission(0).shipHealth;
        FactoryHarborReportPanel::AddLine(e);
        // A line waits about half a second before it appears, so 0.6 s is enough for one to be
        // handled.
        runner_.RunFor(0.6);
        ASSERT_FALSE(r.IsInRetrieveMode());
    }

    // Set by SetUp and read by BuildScreen. The engine's data assets own the maps.
    const SOFactoryHarborEventsMap* events_ = nullptr;
    const SOFactoryIslandsMap* islands_ = nullptr;
    const SOFactoryItemsMap* items_ = nullptr;
    const SOFactoryHarborResourceEventsMap* resources_ = nullptr;
    // Requests in the order sent, so a test can check both how often the panel polls and from
    // which index.
    std::vector<CxShared::HarborEventRequest> requests_;
    bool harborMade_ = false;
};

TEST_F(HarborReportTest, RepliesTogetherWhileRetrievingShowInIndexOrderWithTheStillTemplate) {
    Travelling();
    FactoryHarborReportPanel& r = Open();
    EXPECT_TRUE(r.IsInRetrieveMode());
    EXPECT_TRUE(r.loadingObject->ActiveSelf());
    // The events arrive backwards, 9 down to 0. EventIndex() is expected to be 0 afterwards, so it
    // follows the line begun last and is not the highest index seen.
    for (int i = 9; i >= 0; --i)
        FactoryHarborReportPanel::AddLine(Event(IslandEventType::Pirate_2, i));
    // Frames of 1 ms let the two checks, at 0.495 s and 0.595 s, close in on the half-second wait.
    // A frame of 1/60 s is about 17 ms, coarser than the 5 ms left before it.
    runner_.SetFrameSeconds(0.001);
    runner_.RunFor(0.495);
    EXPECT_EQ(r.reportLayoutRoot->ChildCount(), 0u);
    runner_.RunFor(0.1);
    ASSERT_EQ(r.reportLayoutRoot->ChildCount(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(r.reportLayoutRoot->ChildAt(i).Name(), "LineStill") << i;
    EXPECT_EQ(r.EventIndex(), 0) << "the last line begun";
    EXPECT_EQ(Lines(r)[0], "LineStill|Mission/Event_1|0:01:00") << "the time since the dispatch";
    runner_.SetFrameSeconds(1.0 / 60);
    // None of the ten replies carried a mission record, so here retrieve mode ends by the passing
    // of time.
    runner_.RunFor(5);
    EXPECT_FALSE(r.IsInRetrieveMode());
    EXPECT_FALSE(r.loadingObject->ActiveSelf());
    EXPECT_TRUE(r.buttons->ActiveSelf());
    FactoryHarborReportPanel::AddLine(Event(IslandEventType::Pirate_2, 10));
    runner_.RunFor(0.6);
    EXPECT_EQ(r.reportLayoutRoot->ChildAt(10).Name(), "Line") << "after retrieving, lines animate";
}

// One poll's answer after retrieving: every line waits the same, so they resume in one frame, and
// still they stand in the order of their events.
TEST_F(HarborReportTest, APollsEventsResumingInOneFrameStandInTheirOrder) {
    Travelling();
    FactoryHarborReportPanel& r = Open();
    EndRetrieve(r);
    // Retrieving may have left lines of its own, so the six are counted from here.
    const std::size_t before = r.reportLayoutRoot->ChildCount();
    // Event i happens i minutes after dispatch, so the time text alone, "0:01:00" to "0:06:00",
    // gives away a line's place.
    for (int i = 1; i <= 6; ++i)
        FactoryHarborReportPanel::AddLine(Event(IslandEventType::Pirate_2, i, 0, kStart + 60'000.0 * i));
    // A frame of a whole second is longer than the wait, so the six waits run out within the same
    // frame.
    runner_.SetFrameSeconds(1.0);
    runner_.RunFor(3);
    runner_.SetFrameSeconds(1.0 / 60);
    runner_.RunFor(1);
    const std::vector<std::string> lines = Lines(r);
    ASSERT_EQ(lines.size(), before + 6);
    for (int i = 1; i <= 6; ++i) {
        // The time is what follows the last bar of the line.
        const std::string& line = lines[before + static_cast<std::size_t>(i) - 1];
        EXPECT_EQ(line.substr(line.rfind('|') + 1), "0:0" + std::to_string(i) + ":00") << line;
    }
}

TEST_F(HarborReportTest, EachEventAddsItsValueLines) {
    Travelling();
    FactoryHarborReportPanel& r = Open();
    EndRetrieve(r);
    // Each event gives its own line and then one value line. Reward takes its wording from the
    // resource map, hence "Mission/Found_1". Trap_3_Damage counts as damage, not as a trap, and
    // traps and tools show percentages, with a minus for the retarder.
    const struct {
        IslandEventType t;
        int amount;
        std::vector<std::string> lines;
    } cases[] = {
        {IslandEventType::Treasure_1, 3, {"Line|Mission/Event_1|0:01:00", "Resource|Factory/Part_Gear|+3"}},
        {IslandEventType::Reward, 2, {"Line|Mission/Found_1|0:01:00", "Resource|Factory/Part_Gear|+2"}},
        {IslandEventType::Pirate_1, 7, {"Line|Mission/Event_1|0:01:00", "Damage||-7"}},
        {IslandEventType::Trap_3_Damage, 4, {"Line|Mission/Event_1|0:01:00", "Damage||-4"}},
        {IslandEventType::Tool_Heal, 5, {"Line|Mission/Event_1|0:01:00", "Heal||+5"}},
        {IslandEventType::Trap_Power, 4, {"Line|Mission/Event_1|0:01:00", "Trap|Factory/Damage|+4%"}},
        {IslandEventType::Trap_1_Retarder, 2, {"Line|Mission/Event_1|0:01:00", "Trap|Factory/Speed|-2%"}},
        {IslandEventType::Tool_Radar, 9, {"Line|Mission/Event_1|0:01:00", "Tool|Factory/Radar|+9%"}},
    };
    int index = 1;
    for (const auto& c : cases) {
        // Lines pile up from case to case, so the comparison covers what was added since this
        // count.
        const std::size_t before = r.reportLayoutRoot->ChildCount();
        // The index rises with each case, going on from the 0 that EndRetrieve used.
        FactoryHarborReportPanel::AddLine(Event(c.t, index++, c.amount));
        runner_.RunFor(0.6);
        std::vector<std::string> all = Lines(r);
        const std::vector<std::string> added(all.begin() + static_cast<long>(before), all.end());
        EXPECT_EQ(added, c.lines) << static_cast<int>(c.t);
    }
}

TEST_F(HarborReportTest, TheStartLineNamesTheIslandAndAMissionRecordEndsRetrievingAtOnce) {
    Travelling();
    FactoryHarborReportPanel& r = Open();
    HarborEventResponse start = Event(IslandEventType::MissionStarted, 0);
    // 41 differs from the 50 set by Travelling, so the check below can see that the line changed
    // the mission's health.
    start.h = 41;
    // One stack of 6 Gear becomes one tile, "6X", and with capacity 10 leaves nine empty places.
    start.c = std::vector<RewardItem>{{RewardType::Part, static_cast<int>(PartType::Gear), 6}};
    FactoryHarborReportPanel::AddLine(start);
    runner_.RunFor(0.6);
    auto* line = r.reportLayoutRoot->ChildAt(0).GetComponent<FactoryHarborReportLine>();
    // The parameter holds the translated name, not the key "Factory/Island_Hormuz".
    EXPECT_EQ(line->line->Params().at("Island_Name"), "Hormuz");
    EXPECT_EQ(FactoryState::Mission(0).shipHealth, 41);
    EXPECT_TRUE(r.IsInRetrieveMode());

    HarborEventResponse end = Event(IslandEventType::Pirate_3, 1, 5);
    // Copied after the start line has run, so the record sent back keeps what that line wrote and
    // differs in its state alone.
    end.m = FactoryState::Mission(0);
    end.m->missionState = CxShared::MissionState::Successful;
    FactoryHarborReportPanel::AddLine(end);
    runner_.RunFor(0.6);
    EXPECT_FALSE(r.IsInRetrieveMode()) << "a mission record ends retrieving at once";
    EXPECT_EQ(FactoryState::Mission(0).missionState, CxShared::MissionState::Successful);
    EXPECT_TRUE(r.missionSuccesfulObjects[0]->ActiveSelf());
    EXPECT_FALSE(r.missionOnGoingObjects[0]->ActiveSelf());
    ASSERT_EQ(r.rewardLayoutRoot->ChildCount(), 10u) << "one tile and the empty places up to capacity 10";
    EXPECT_EQ(r.rewardLayoutRoot->ChildAt(0).GetComponent<FactoryRepositoryItem>()->amount->Text(), "6X");
    EXPECT_EQ(r.rewardLayoutRoot->ChildAt(1).Name(), "Empty");
}

TEST_F(HarborReportTest, ThePollAsksFromTheLastEventEveryTenSeconds) {
    Travelling();
    FactoryHarborReportPanel& r = Open();
    // The first request goes out on opening, without waiting ten seconds. With no event yet it
    // asks from index 0.
    runner_.Step();
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].index, 0);
    EXPECT_EQ(requests_[0].shipType, CxShared::HarborShipType::TurboBoat);
    // Index 3 arrives without 1 and 2 before it; the next request still asks from 3, the last
    // event received.
    FactoryHarborReportPanel::AddLine(Event(IslandEventType::Pirate_1, 3, 1));
    // The two runs, to 9.5 s and then 10.5 s, enclose the ten-second mark, so neither check
    // depends on the exact frame.
    runner_.RunFor(9.5);
    EXPECT_EQ(requests_.size(), 1u);
    runner_.RunFor(1);
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[1].index, 3);
    UIComponent* screen = r.GetComponent<UIComponent>();
    screen->Close();
    // Twenty seconds would have room for two more polls if closing had not ended them.
    runner_.RunFor(20);
    EXPECT_EQ(requests_.size(), 2u) << "the poll ends with the screen";
    FactoryHarborReportPanel::AddLine(Event(IslandEventType::Pirate_1, 4, 1));  // dropped
    EXPECT_EQ(FactoryHarborReportPanel::instance(), nullptr);
}

TEST_F(HarborReportTest, AWreckShowsItsRepairPriceOnlyWhenThereIsOne) {
    Travelling();
    FactoryState::Mission(0).missionState = CxShared::MissionState::Failed;
    // This wreck carries no load, so its repair price is 0.
    FactoryHarborReportPanel& empty = Open();
    EXPECT_TRUE(empty.missionFailedObjects[0]->ActiveSelf());
    EXPECT_FALSE(empty.recoveryCost->GetGameObject().Parent()->ActiveSelf()) << "price 0 is not shown";
    empty.GetComponent<UIComponent>()->Close();

    // A load of 4 gems makes the price 4. The first screen was closed above, so Open() shows a
    // fresh one.
    FactoryState::Mission(0).collectedRewards = std::vector<RewardItem>{{RewardType::Gem, 0, 4}};
    FactoryHarborReportPanel& loaded = Open();
    EXPECT_EQ(loaded.recoveryCost->Text(), "4");
    EXPECT_TRUE(loaded.recoveryCost->GetGameObject().Parent()->ActiveSelf());
    // One gem short of the price: the command is reported with status 3 and the mission stays
    // Failed. With 10 gems the same click passes with status 4.
    FactoryState::Profile().gem = 3;
    loaded.OnRecoverShipClicked();
    EXPECT_EQ(FactoryState::Mission(0).missionState, CxShared::MissionState::Failed) << "too few gems";
    FactoryState::Profile().gem = 10;
    loaded.OnRecoverShipClicked();
    // The successful repair goes straight on to claim the load, so the second click leaves two
    // reports.
    EXPECT_EQ(state_.reports.Lines(),
              (std::vector<std::string>{"MissionRecoverShip 3", "MissionRecoverShip 4",
                                        "MissionClaimResources 4"}));
    EXPECT_EQ(FactoryState::Profile().gem, 10 - 4 + 4)
        << "repaired for 4, then the 4 gems of the load claimed";
    // The screen goes away with the next frame, not within the click.
    runner_.Step();
    EXPECT_EQ(FactoryHarborReportPanel::instance(), nullptr) << "the claim closes the screen";
}

TEST_F(HarborReportTest, AbandoningAsksFirstAndReturningHomeWritesItsOwnLine) {
    Travelling();
    FactoryHarborReportPanel& r = Open();
    EndRetrieve(r);
    // The click by itself only asks; the mission changes when the first button of the question is
    // pressed.
    r.OnReturnClicked();
    auto* dialog = engine_.FindObjectOfType<UI::DialogText>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Data()->LocKeyDialog, "Factory/SureToStopMission");
    EXPECT_EQ(dialog->GetGameObject().GetComponent<Engine::Canvas>()->SortingLayer(), "UIElementAlert");
    EXPECT_EQ(dialog->GetGameObject().GetComponent<Engine::Canvas>()->SortingOrder(), 1000);
    dialog->ButtonFirst_OnClick();
    EXPECT_EQ(FactoryState::Mission(0).missionState, CxShared::MissionState::Successful);
    // Checked without running time: this line comes from the panel, not from an event, so it skips
    // the wait and shows "#" where the time would stand.
    EXPECT_EQ(Lines(r).back(), "Line|Mission/ReturningHome_1|#");
    EXPECT_TRUE(r.missionSuccesfulObjects[0]->ActiveSelf());
    // Leaves the first question time to go, so that the next search finds the new one.
    runner_.RunFor(1);

    // Set directly, so the same open screen can go on to the failure path.
    FactoryState::Mission(0).missionState = CxShared::MissionState::Failed;
    r.OnMissionFailureClicked();
    dialog = engine_.FindObjectOfType<UI::DialogText>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Data()->LocKeyDialog, "Factory/SureToLoseItems");
    dialog->ButtonSecond_OnClick();
    runner_.RunFor(1);
    EXPECT_EQ(FactoryState::Mission(0).missionState, CxShared::MissionState::Failed) << "No changes nothing";
    // Asked again after the No, this time answered with the first button: giving up the load sends
    // the ship to Preparing without a repair payment, and the screen closes a frame later.
    r.OnMissionFailureClicked();
    engine_.FindObjectOfType<UI::DialogText>()->ButtonFirst_OnClick();
    EXPECT_EQ(FactoryState::Mission(0).missionState, CxShared::MissionState::Preparing);
    runner_.Step();
    EXPECT_EQ(FactoryHarborReportPanel::instance(), nullptr);
}

TEST_F(HarborReportTest, TheEventRouteReachesTheOpenReportAndTheTutorialClosesIt) {
    Travelling();
    FactoryHarborReportPanel& r = Open();
    ResponseServices services;
    // The handler reaches the open report through this service, so it is the one the route needs
    // here.
    services.factoryScreens = std::make_shared<FactoryScreens>();
    NetResHandler::SetServices(services);
    HarborEventResponse e = Event(IslandEventType::Pirate_1, 2, 3);
    // The event goes through the real frame and its JSON, so the test also covers that its fields
    // survive the trip.
    const std::vector<std::uint8_t> frame = CxShared::BuildResponseFrame(
        CxShared::ServerRoutes::HarborEvent, CxShared::ResStatusCode::Successfull,
        CxShared::Serialization::Serializer::ToJson(e), 0);
    // Packet is given the frame without its first four bytes.
    CxShared::Packet packet(std::span<const std::uint8_t>(frame).subspan(4));
    NetResHandler::HarborEventReceived(packet.GetResultedPacketRes());
    // The services are static, so they are emptied at once; the event has already been handed over
    // and its line is waiting in the panel.
    NetResHandler::SetServices({});
    runner_.RunFor(0.6);
    // Two children, the pirate's own line and its damage line, as the reward's amount of 3 came
    // through.
    EXPECT_EQ(r.reportLayoutRoot->ChildCount(), 2u);
    EXPECT_EQ(r.EventIndex(), 2);

    // Step 8 of the factory's table belongs to the report's close button.
    Factory& factory = *Factory::instance();
    // Moves the tutorial forward until it stands at step 8, whichever step the opening left it at.
    while (factory.StepIndex() < 8)
        factory.MoveNext();
    // The step's dialog is closed first, and the pointer is looked for one frame later.
    manager_->CloseElement(*Dialog(), true);
    runner_.Step();
    ASSERT_TRUE(PointerShown());
    // One tap does two things: it takes the tutorial to step 9 and presses the close button
    // beneath, which closes the report by the next frame.
    TapPointer();
    EXPECT_EQ(factory.StepIndex(), 9);
    runner_.Step();
    EXPECT_EQ(FactoryHarborReportPanel::instance(), nullptr);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
