// The harbor tab: durations and prices, slots per mission state, slot taps and their commands,
// the slot timers on the wall clock, the mission-state poll and its reply.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "client/app/utility/Utilities.h"
#include "client/factory/FactoryScreens.h"
#include "client/factory/harbor/FactoryHarborShipStats.h"
#include "client/factory/harbor/HarborCommands.h"
#include "client/factory/harbor/HarborTimes.h"
#include "client/net/handlers/NetResHandler.h"
#include "shared/net/Frames.h"
#include "shared/net/Packet.h"
#include "shared/net/records/HarborRecords.h"
#include "tests/factory/FactoryTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::CommandStatusCode;
using CxShared::PartType;
using CxShared::RewardItem;
using CxShared::RewardType;

// Travel and preparation times are in milliseconds: 1,800,000 is 30 minutes, the turbo run takes a
// third of that, and the explorer's 90,000,000 is 25 hours. The start stamp of 1000 is
// deliberately not 0, so a calculation that forgot to subtract it would give a wrong remainder.
TEST_F(FactoryTest, HarborDurationsAndPricesFollowTheShipAndTheClock) {
    HarborShipMission boat;
    boat.shipType = HarborShipType::TurboBoat;
    boat.startTimestamp = 1000;
    HarborShipMission turbo = boat;
    turbo.isTurbo = true;
    HarborShipMission explorer;
    explorer.shipType = HarborShipType::Explorer;

    EXPECT_EQ(HarborTimes::TravelTime(*param_, boat), 1'800'000.0);
    EXPECT_EQ(HarborTimes::TravelTime(*param_, turbo), 600'000.0);
    EXPECT_EQ(HarborTimes::TravelTime(*param_, explorer), 90'000'000.0);
    EXPECT_EQ(HarborTimes::TravelRemaining(*param_, boat, 1000 + 60'000), 1'740'000.0);
    // 5,000,000 ms is far beyond the 1,800,000 ms trip. The remainder stops at 0 and doesn't go
    // negative, which the countdown labels and bars depend on.
    EXPECT_EQ(HarborTimes::TravelRemaining(*param_, boat, 1000 + 5'000'000), 0.0);
    EXPECT_EQ(HarborTimes::PreparationTime(*param_, HarborShipType::TurboBoat), 900'000.0);
    EXPECT_EQ(HarborTimes::PreparationTime(*param_, turbo.shipType), 900'000.0);  // turbo plays no part
    EXPECT_EQ(HarborTimes::TurboPrice(*param_, HarborShipType::TurboBoat), 5.0);
    EXPECT_EQ(HarborTimes::TurboPrice(*param_, HarborShipType::Explorer), 250.0);
    EXPECT_EQ(HarborTimes::StatNumber(*param_, HarborShipType::Explorer, CxShared::ShipStatType::h), 260.0f);

    // The skip price falls one gem per 360 s of preparation and is 0 once it is over.
    const struct {
        double elapsed;
        double price;
    } skip[] = {{0, 3}, {180'000, 2}, {540'000, 1}, {540'001, 1}, {899'999, 1}, {900'000, 0}, {2'000'000, 0}};
    // The price is the remaining preparation divided by 360,000 ms and rounded up. At 0 elapsed,
    // 900,000 / 360,000 = 2.5 gives 3; at 180,000 it is exactly 2; at 899,999 a single millisecond
    // still costs 1 gem. The rows sit on both sides of these steps to catch a wrong rounding
    // direction.
    for (const auto& c : skip) {
        EXPECT_EQ(HarborTimes::SkipPreparationPrice(*param_, boat, 1000 + c.elapsed), c.price) << c.elapsed;
    }

    // A day and more is shown modulo 24 hours.
    EXPECT_EQ(Utility::Utilities::GetHarborTime(HarborTimes::TravelTime(*param_, explorer) / 1000),
              "1:00:00");

    // Each reward is rounded up by itself before the sum. The parts and the coins come to 2.5
    // each, so rounding only the total would give 2.5 + 4 + 2.5 = 9, while the expected price is
    // 10.
    HarborShipMission wreck = boat;
    wreck.collectedRewards = std::vector<RewardItem>{{RewardType::Part, static_cast<int>(PartType::Gear), 3},
                                                     {RewardType::Gem, 0, 4},
                                                     {RewardType::Coin, 0, 50}};
    // Gear: ceil(30000 x 3 x 10 / 360000) = ceil(2.5); gems as they are; coins ceil(50 / 20).
    EXPECT_EQ(HarborTimes::RecoveryPrice(*param_, wreck), 3 + 4 + 3);
}

// The parts are set before the tab is shown because the price labels below read the owned amounts.
// The count is an ASSERT, as the loop would otherwise index slots that don't exist.
TEST_F(HarborTest, BuildsOneSlotPerMissionInTheTemplateOfItsState) {
    SetParts(PartType::Gear, 3);
    Show();
    ASSERT_EQ(SlotCount(), 11u);
    // The template follows the mission state: a mission waiting for a command gets "Select", one
    // that can be bought gets "Unlocked", and the rest are "Locked". In the fixture's profile only
    // one slot is open for purchase at a time.
    const std::vector<std::string> kinds = {"Select", "Select", "Unlocked", "Locked", "Locked", "Locked",
                                            "Locked", "Locked", "Locked",   "Locked", "Locked"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(SlotKind(i), kinds[static_cast<std::size_t>(i)]) << i;

    EXPECT_EQ(Ship(0)->CurrentLook(), HarborShipLook::Plain);
    EXPECT_EQ(Ship(2)->CurrentLook(), HarborShipLook::BlueScale);
    EXPECT_EQ(Ship(3)->CurrentLook(), HarborShipLook::Locked);
    EXPECT_NE(Ship(3)->shipImage->GetMaterial(), Ship(3)->grayscaleMat);  // a copy, not the shared one

    EXPECT_EQ(Slot(0).shipTitle->Term(), "Factory/Ship_TurboBoat");
    EXPECT_EQ(Slot(1).shipTitle->Term(), "Factory/Ship_Unknown");
    EXPECT_EQ(Slot(0).shipHealth->Text(), "50");
    EXPECT_EQ(Slot(0).missionDuration->Text(), "0:30:00");
    EXPECT_EQ(Slot(1).missionDuration->Text(), "1:00:00");  // 25 hours
    EXPECT_TRUE(Slot(0).islandPlaceHolderImage->ActiveSelf());

    // The unlock price: owned / required, in the price's order.
    EXPECT_EQ(Slot(2).unlockRequiredAmounts[0]->Text(), "3/10");
    EXPECT_EQ(Slot(2).unlockRequiredAmounts[1]->Text(), "0/4");
    EXPECT_EQ(Slot(3).unlockRequiredAmounts[0]->Text(), "3/5");
    // A slot that has not been bought shows an empty duration, not a zero time.
    EXPECT_EQ(Slot(2).missionDuration->Text(), "");
}

TEST_F(HarborTest, UnlockingPaysThePartsAndOpensTheNextSlot) {
    Show();
    // The first tap comes without enough parts. The command is still reported, with status 3 for
    // the refusal, while the mission and its slot stay as they were and the player gets a message.
    Slot(2).OnUnlockItemClicked();
    EXPECT_EQ(links_->messages, std::vector<std::string>{"Factory/UnlockFailed"});
    EXPECT_EQ(Mission(2).missionState, MissionState::Unlocked);
    EXPECT_EQ(SlotKind(2), "Unlocked");
    EXPECT_EQ(reports_.Lines(), std::vector<std::string>{"UnlockShip 3"});

    // 12 Gear against a price of 10 leaves 2, and 4 Wire is exactly enough. A success adds no
    // message, so the count stays at the one from the refused tap.
    SetParts(PartType::Gear, 12);
    SetParts(PartType::Wire, 4);
    Slot(2).OnUnlockItemClicked();
    EXPECT_EQ(links_->messages.size(), 1u);
    EXPECT_EQ(SlotKind(2), "Select");
    // Buying slot 2 also moves slot 3 from locked to purchasable. Both slots change template
    // without the tab being shown again.
    EXPECT_EQ(SlotKind(3), "Unlocked");
    // Opening a ship gives it three islands to choose from. The optional is asserted first because
    // the next line dereferences it.
    ASSERT_TRUE(Mission(2).candidIslands);
    EXPECT_EQ(Mission(2).candidIslands->size(), 3u);
    EXPECT_EQ((*Profile().parts)[0].amount, 2);
    // The neighbour's price label is built from the stock after payment: 12 - 10 = 2 owned of the
    // 5 needed.
    EXPECT_EQ(Slot(3).unlockRequiredAmounts[0]->Text(), "2/5");
    EXPECT_EQ(reports_.Lines(), (std::vector<std::string>{"UnlockShip 3", "UnlockShip 4"}));
}

TEST_F(HarborTest, TapsOnSlotsOpenTheirScreensAndALockedSlotRunsNoCommand) {
    // Mission 3 is put under way before the tab is shown, so its slot is built as a traveling one.
    // That gives one screen with a locked, a waiting and a traveling slot to tap.
    Mission(3).missionState = MissionState::Traveling;
    Mission(3).islandType = HarborIslandType::Pompei;
    Mission(3).shipHealth = 50;
    Show();
    // A locked slot answers with a message alone. The empty report list shows that the tap was
    // stopped before any command ran.
    Slot(4).OnLockItemClicked();
    EXPECT_EQ(links_->messages, std::vector<std::string>{"Factory/ShipLocked"});
    EXPECT_TRUE(reports_.reports.empty());

    // A waiting ship opens the island choice with its slot index, and a traveling one opens the
    // report with its index and island. Both taps also record the slot as the harbor's active one.
    Slot(1).Clicked();
    EXPECT_EQ(links_->islandChoices, std::vector<int>{1});
    EXPECT_EQ(harbor_->activeSlotIndex, 1);
    Slot(3).Clicked();
    EXPECT_EQ(links_->reportsOpened,
              (std::vector<std::pair<int, int>>{{3, static_cast<int>(HarborIslandType::Pompei)}}));
    EXPECT_EQ(harbor_->activeSlotIndex, 3);
    EXPECT_EQ(Slot(3).islandTitle->Term(), "Factory/Island_Some");
    // With an island set, the placeholder gives way to one object in the socket. A ship without a
    // destination keeps the placeholder, as slot 0 does when the tab is first built.
    EXPECT_FALSE(Slot(3).islandPlaceHolderImage->ActiveSelf());
    EXPECT_EQ(Slot(3).islandSocket->ChildCount(), 1u);
}

TEST_F(HarborTest, ADispatchedShipTravelsOnTheWallClockAndReturns) {
    runner_.SetFrameSeconds(0.25);
    Show();
    // The order is prepared on a copy, so the cached mission changes only if the command accepts
    // it. After the refused turbo attempt the slot is therefore still waiting.
    HarborShipMission sent = Mission(0);
    sent.islandType = (*sent.candidIslands)[1];
    sent.isTurbo = true;
    EXPECT_EQ(HarborCommands::Dispatch(sent),
              CommandStatusCode::HaveNotEnoughResources);  // turbo costs 5 gems
    EXPECT_EQ(SlotKind(0), "Select");

    sent.isTurbo = false;
    ASSERT_EQ(HarborCommands::Dispatch(sent), CommandStatusCode::Succeeded);
    // Refused and accepted commands are both reported, in order. The trailing number is the
    // status: 3 for too few resources, 4 for success.
    EXPECT_EQ(reports_.Lines(), (std::vector<std::string>{"DispatchShip 3", "DispatchShip 4"}));
    // Index 1 is the accepted dispatch, since the refused one is reported first. Its content has
    // to carry the chosen island.
    EXPECT_NE(reports_.reports[1].JsonContent->find("\"islandType\""), std::string::npos);
    EXPECT_EQ(SlotKind(0), "Traveling");
    EXPECT_EQ(Ship(0)->CurrentLook(), HarborShipLook::Traveling);
    EXPECT_EQ(Slot(0).missionDuration->Text(), "0:30:00");
    EXPECT_EQ(Slot(0).shipHealth->Text(), "50");
    // The health bar is the mission's health over the ship's full health. 50 fills it completely,
    // and 20 would fill 20 / 50 = 0.4.
    EXPECT_FLOAT_EQ(Slot(0).shipHealthBar->FillAmount(), 1.0f);

    // The timer ticks once a second (a tick may land a frame late: 60.25 s shows 28:59).
    runner_.RunFor(60.1);
    EXPECT_THAT(Slot(0).missionDuration->Text(), ::testing::AnyOf("0:29:00", "0:28:59"));
    // The bar shows the share of the trip still ahead: after 60 of 1800 seconds it stands at about
    // 0.967.
    EXPECT_NEAR(Slot(0).missionEnduranceBar->FillAmount(), 1.0 - 60.0 / 1800.0, 1e-4);

    // The ship is called back with 29 minutes left, which ends the mission without waiting for the
    // clock. The slot changes template, yet its label goes on counting the original trip: about
    // 180 seconds after departure it shows 27 minutes.
    EXPECT_EQ(HarborCommands::Return(0), CommandStatusCode::Succeeded);
    EXPECT_EQ(SlotKind(0), "Concluded");
    runner_.RunFor(120);
    EXPECT_THAT(Slot(0).missionDuration->Text(), ::testing::AnyOf("0:27:00", "0:26:59"));  // still counting
    // A second return is invalid because the mission is no longer traveling, so repeating the
    // command can't conclude it twice.
    EXPECT_EQ(HarborCommands::Return(0), CommandStatusCode::Invalid);
}

TEST_F(HarborTest, TurboDispatchPaysItsGems) {
    // The balance equals the turbo price, so this covers the boundary: exactly enough is accepted
    // and leaves 0. The label then starts at the turbo time of 10 minutes.
    Profile().gem = 5;
    Show();
    HarborShipMission sent = Mission(0);
    sent.islandType = (*sent.candidIslands)[0];
    sent.isTurbo = true;
    ASSERT_EQ(HarborCommands::Dispatch(sent), CommandStatusCode::Succeeded);
    EXPECT_EQ(Profile().gem, 0);
    EXPECT_EQ(Slot(0).missionDuration->Text(), "0:10:00");
}

TEST_F(HarborTest, SkippingThePreparationNeedsItsGems) {
    Mission(0).missionState = MissionState::Successful;
    // 2,000,000 ms is more than the 1,800,000 ms trip, so the remaining time is already down to
    // zero when the slot is built.
    Mission(0).startTimestamp = Now() - 2'000'000;
    Mission(0).shipHealth = 20;
    Mission(0).collectedRewards = std::vector<RewardItem>{{RewardType::Coin, 0, 50}};
    Show();
    EXPECT_EQ(SlotKind(0), "Concluded");
    EXPECT_EQ(Slot(0).missionDuration->Text(), "0:00:00");
    EXPECT_FLOAT_EQ(Slot(0).shipHealthBar->FillAmount(), 0.4f);

    // Claiming pays out the load and starts the preparation with a new start stamp. The old stamp
    // lies further back than the 900,000 ms a preparation takes, so keeping it would give a price
    // of 0 and no time left instead of 3 gems and 15 minutes.
    ASSERT_EQ(HarborCommands::ClaimResources(0), CommandStatusCode::Succeeded);
    EXPECT_EQ(Profile().coin, 50);
    EXPECT_EQ(SlotKind(0), "Preparing");
    EXPECT_EQ(Ship(0)->CurrentLook(), HarborShipLook::Preparing);
    EXPECT_EQ(Slot(0).skipPrepareCost->Text(), "3");
    EXPECT_EQ(Slot(0).missionDuration->Text(), "0:15:00");
    EXPECT_EQ(Slot(0).missionDuration_2->Text(), "0:15:00");
    EXPECT_FLOAT_EQ(Slot(0).skipPrepareBar->FillAmount(), 1.0f);

    // Without gems the tap only shows a message, and the preparation goes on. With exactly 3 gems
    // the same tap works, as hardly any time has passed and the price is still 3.
    Slot(0).OnSkipPrepareClicked();
    EXPECT_EQ(links_->messages, std::vector<std::string>{"Factory/NotEnoughGems"});
    EXPECT_EQ(SlotKind(0), "Preparing");

    Profile().gem = 3;
    Slot(0).OnSkipPrepareClicked();
    EXPECT_EQ(Profile().gem, 0);
    EXPECT_EQ(SlotKind(0), "Select");
    // Finishing the preparation clears the last destination and provides three islands again, so
    // the slot is ready for another dispatch.
    EXPECT_EQ(Mission(0).islandType, HarborIslandType::None);
    EXPECT_EQ(Mission(0).candidIslands->size(), 3u);
    EXPECT_EQ(reports_.Lines(), (std::vector<std::string>{"MissionClaimResources 4", "MissionPrepareSkip 3",
                                                          "MissionPrepareSkip 4"}));
}

TEST_F(HarborTest, APreparationThatEndsWhileShownCompletesWithinASecond) {
    Mission(1).missionState = MissionState::Preparing;
    Mission(1).shipType = HarborShipType::TurboBoat;
    // 897 of the 900 seconds have passed. The remaining 3 seconds still cost a full gem, because
    // 3,000 / 360,000 is rounded up.
    Mission(1).startTimestamp = Now() - 900'000 + 3'000;  // 3 s left
    const auto islandsBefore = Mission(1).candidIslands;
    Show();
    EXPECT_EQ(Slot(1).skipPrepareCost->Text(), "1");
    runner_.RunFor(2.0);
    EXPECT_EQ(SlotKind(1), "Preparing");
    EXPECT_TRUE(reports_.reports.empty());

    // In total 4.1 seconds have now run, just over one second past the end, which leaves the
    // once-a-second timer room for its tick. The tab itself sends the skip command when the time
    // is up, without a tap.
    runner_.RunFor(2.1);
    EXPECT_EQ(SlotKind(1), "Select");
    EXPECT_EQ(Mission(1).missionState, MissionState::WaitingForCommand);
    EXPECT_EQ(Mission(1).candidIslands->size(), 3u);
    EXPECT_EQ(reports_.Lines(), std::vector<std::string>{"MissionPrepareSkip 4"});
    // The timer must not send the command again on later ticks, so three more seconds add no
    // report.
    runner_.RunFor(3.0);
    EXPECT_EQ(reports_.reports.size(), 1u);  // once
}

TEST_F(HarborTest, AWreckIsRecoveredForGemsOrAbandoned) {
    // Two equal wrecks are set up because recovering and abandoning each use one up. The price is
    // 3 for the Gear (2.5 rounded up) plus 4 for the gems, so 6 gems are one short and 7 are just
    // enough.
    for (int i : {0, 1}) {
        Mission(i).missionState = MissionState::Failed;
        Mission(i).shipType = HarborShipType::TurboBoat;
        Mission(i).collectedRewards = std::vector<RewardItem>{
            {RewardType::Part, static_cast<int>(PartType::Gear), 3}, {RewardType::Gem, 0, 4}};
    }
    Show();
    EXPECT_EQ(SlotKind(0), "Damaged");
    EXPECT_EQ(Ship(0)->CurrentLook(), HarborShipLook::Damaged);

    Profile().gem = 6;
    EXPECT_EQ(HarborCommands::RecoverShip(0), CommandStatusCode::HaveNotEnoughResources);
    EXPECT_EQ(SlotKind(0), "Damaged");
    Profile().gem = 7;
    EXPECT_EQ(HarborCommands::RecoverShip(0), CommandStatusCode::Succeeded);
    EXPECT_EQ(Profile().gem, 0);
    // A recovered wreck becomes a concluded mission, with its load still to be claimed. An
    // abandoned one goes straight to preparation, and its rewards are emptied.
    EXPECT_EQ(SlotKind(0), "Concluded");

    EXPECT_EQ(HarborCommands::AbandonLoad(1), CommandStatusCode::Succeeded);
    EXPECT_EQ(SlotKind(1), "Preparing");
    EXPECT_TRUE(Mission(1).collectedRewards->empty());
}

TEST_F(HarborTest, PollsEveryTenSecondsWhileShown) {
    runner_.SetFrameSeconds(0.25);
    Show();
    // The first request goes out on showing, not after the first interval. The two runs that
    // follow end at 9.5 and 10.25 seconds, either side of the 10-second mark, with a frame's
    // slack.
    EXPECT_EQ(links_->pollRequests, 1);
    runner_.RunFor(9.5);
    EXPECT_EQ(links_->pollRequests, 1);
    runner_.RunFor(0.75);
    EXPECT_EQ(links_->pollRequests, 2);

    // Hiding the tab stops the polling: 30 seconds would otherwise bring three more requests.
    // Showing it again asks at once and doesn't wait for the rest of an old interval.
    tabObject_->SetActive(false);
    runner_.RunFor(30);
    EXPECT_EQ(links_->pollRequests, 2);
    Show();
    EXPECT_EQ(links_->pollRequests, 3);
}

TEST_F(HarborTest, APollReplyReplacesTheMissionsItHoldsOnlyWhileTheTabIsShown) {
    HarborShipMission traveling = Mission(0);
    traveling.missionState = MissionState::Traveling;
    traveling.islandType = HarborIslandType::Maze;
    traveling.startTimestamp = Now();
    traveling.shipHealth = 50;

    FactoryScreens screens;
    IFactoryScreens& handlers = screens;
    // Nothing is shown yet, so the reply is dropped and the cached mission keeps its state.
    handlers.UpdateAllMissionsRecieved({traveling});  // the tab is hidden
    EXPECT_EQ(Mission(0).missionState, MissionState::WaitingForCommand);

    Show();
    int changes = 0;
    // The counter shows that a reply writes its missions into the profile and updates the slots
    // without raising the profile's general change event.
    auto token =
        Utility::Cache::KCache::OurProfile().OnChanged.Subscribe([&changes](auto&&...) { ++changes; });
    // Entries are matched to missions by position. The cached list has 11, so entries 11 and 12
    // have no counterpart and must not make it grow.
    std::vector<std::optional<HarborShipMission>> reply(13, Mission(5));  // longer than the cached list
    reply[0] = traveling;
    handlers.UpdateAllMissionsRecieved(reply);
    EXPECT_EQ(Mission(0).missionState, MissionState::Traveling);
    EXPECT_EQ(SlotKind(0), "Traveling");
    EXPECT_EQ(Profile().factoryStatus->harborMissions->size(), 11u);
    EXPECT_EQ(changes, 0);

    // A null entry of the reply's text keeps its mission.
    HarborShipMission preparing = Mission(1);
    preparing.missionState = MissionState::Preparing;
    preparing.startTimestamp = Now();
    // The text is put together by hand to place a null at index 0. It parses to an empty optional,
    // so slot 0 keeps the Traveling state of the previous reply while slot 1 changes.
    const std::string body =
        "{\"harborShipMissions\":[null," + CxShared::Serialization::Serializer::ToJson(preparing) + "]}";
    const auto parsed =
        CxShared::Serialization::Serializer::FromJson<CxShared::HarborUpdateMissionStatesResponse>(body);
    handlers.UpdateAllMissionsRecieved(*parsed.harborShipMissions);
    EXPECT_EQ(SlotKind(0), "Traveling");
    EXPECT_EQ(SlotKind(1), "Preparing");
    // The subscriber holds a reference to a local variable, so it has to be removed before the
    // test returns.
    Utility::Cache::KCache::OurProfile().OnChanged.Unsubscribe(token);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing

namespace Korvane::CxClient::Testing {
namespace {

// The panel is wired by hand, one child object per label. It is filled first from a ship type and
// then from a mission, which must replace the type's numbers with its own.
TEST_F(FactoryTest, TheShipStatPanelShowsATypesNumbersOrAMissionsCountdown) {
    auto panel = engine_.CreateObject("Stats");
    panel->AddComponent<Engine::RectTransform>();
    auto& stats = panel->AddComponent<FactoryHarborShipStats>();
    auto text = [&](const char* name) {
        return Engine::Ref<Engine::UiText>(
            &engine_.CreateObject(name, panel.Get())->AddComponent<Engine::UiText>());
    };
    stats.speed = text("Speed");
    stats.damage = text("Damage");
    stats.radar = text("Radar");
    stats.luck = text("Luck");
    stats.endurance = text("Endurance");
    stats.health = text("Health");
    stats.capacity = text("Capacity");
    stats.enduranceFillImage =
        &engine_.CreateObject("EnduranceFill", panel.Get())->AddComponent<Engine::UiImage>();

    EXPECT_EQ(FactoryHarborShipStats::makeItNumerical(CxShared::ShipStatType::b, CxShared::StatValue::H),
              2.5f);
    stats.SetData(HarborShipType::Explorer);
    EXPECT_EQ(stats.speed->Text(), "8");
    EXPECT_EQ(stats.health->Text(), "260");
    EXPECT_EQ(stats.capacity->Text(), "80");
    // The explorer's 25 hours wrap to one hour here too, as in the slots.
    EXPECT_EQ(stats.endurance->Text(), "1:00:00");

    runner_.SetFrameSeconds(0.25);
    // The mission's state and start are set before the panel reads them, and its numbers differ
    // from the explorer's, so a value left over from the first call would be noticed.
    Mission(0).missionState = MissionState::Traveling;
    Mission(0).startTimestamp = Now();
    Mission(0).speed = 3;
    Mission(0).power = 11;
    Mission(0).shipHealth = 40;
    stats.SetDataInReport(0);
    EXPECT_EQ(stats.damage->Text(), "11");
    EXPECT_EQ(stats.health->Text(), "40");
    EXPECT_EQ(stats.endurance->Text(), "0:30:00");  // the timer's first tick, at once
    runner_.RunFor(600.1);
    EXPECT_THAT(stats.endurance->Text(), ::testing::AnyOf("0:20:00", "0:19:59"));
    // 20 of 30 minutes remain, hence two thirds. The tolerance of 0.001 equals 1.8 seconds of the
    // trip, enough for a tick that lands a frame late.
    EXPECT_NEAR(stats.enduranceFillImage->FillAmount(), 2.0 / 3.0, 1e-3);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing

namespace Korvane::CxClient::Testing {
namespace {

// The factory screens installed in the response handlers: the route's reply reaches the tab.
TEST_F(HarborTest, TheMissionStateRouteReachesTheTabThroughTheResponseHandlers) {
    ResponseServices services;
    services.factoryScreens = std::make_shared<FactoryScreens>();
    NetResHandler::SetServices(services);
    Show();
    // The failed mission is a copy, so the cached one changes only if the reply makes it through
    // the whole route.
    HarborShipMission failed = Mission(1);
    failed.missionState = MissionState::Failed;
    failed.islandType = HarborIslandType::Ruby;
    const std::string body =
        "{\"harborShipMissions\":[null," + CxShared::Serialization::Serializer::ToJson(failed) + "]}";
    const std::vector<std::uint8_t> frame = CxShared::BuildResponseFrame(
        CxShared::ServerRoutes::HarborUpdateMissionStates, CxShared::ResStatusCode::Successfull, body, 0);
    // The packet is built from the frame without its first four bytes.
    CxShared::Packet packet(std::span<const std::uint8_t>(frame).subspan(4));
    NetResHandler::HarborUpdateMissionsReceived(packet.GetResultedPacketRes());
    // The services are held statically by the handlers, so they are taken out again before another
    // test runs.
    NetResHandler::SetServices({});
    EXPECT_EQ(SlotKind(0), "Select");
    // The null at index 0 left the first mission alone, including its identifier, while the second
    // was replaced and its slot rebuilt.
    EXPECT_EQ(Mission(0).missionID, "NeedsTutorial");
    EXPECT_EQ(SlotKind(1), "Damaged");
    EXPECT_EQ(Slot(1).islandTitle->Term(), "Factory/Island_Some");
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
