/*
 * Gives the factory tests a complete client world without a server or a window. FactoryState fills
 * the process-wide hooks (time source, report sink, cache) when it is built and takes them back
 * when it is destroyed, so two of them must not live at once. FactoryTest puts it on top of a
 * headless runner, and the recording classes catch what the code under test sends out, for tests
 * to read afterwards. HarborTest goes on to build the harbor tab from code: it registers templates
 * and picture maps, wires a hidden tab to them, and leaves it to Show() to bring the tab to life.
 * A test therefore changes missions, parts or configuration first and calls Show() after that.
 */
#pragma once
// A headless engine on virtual time whose wall clock (the rules' TimeModule) follows the
// engine's virtual clock, a small factory configuration, a new player's record in the cache, the
// command runner's reports, and the harbor tab with one template per slot state.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/factory/FactoryMaps.h"
#include "client/factory/harbor/FactoryHarbor.h"
#include "client/factory/harbor/FactoryHarborItem.h"
#include "client/factory/harbor/HarborMenuShip.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/random/Random.h"
#include "shared/serialization/Serializer.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient::Testing {

using CxShared::HarborIslandType;
using CxShared::HarborShipMission;
using CxShared::HarborShipType;
using CxShared::MissionState;

// TurboBoat: every grade L (travel 30 min, health 50). Explorer: travel grade H (1500 min, more
// than a day). Parts: Gear and Wire raw, Radar from 2 Gear and 1 Wire.
inline constexpr const char* kFactoryParam = R"({
  "ResourceConversionRate": {"CoinToGem": 20, "CommonCardToCoin": 5, "RareCardToCoin": 50},
  "factoryConfig": {
    "partConfig": [{"t": 0, "g1": -1, "aG1": 0, "g2": -1, "aG2": 0, "v": 10},
                   {"t": 1, "g1": -1, "aG1": 0, "g2": -1, "aG2": 0, "v": 12},
                   {"t": 2, "g1": 0, "aG1": 2, "g2": 1, "aG2": 1, "v": 32}],
    "shipConfig": {
      "TurboBoat": {"st": {"e": 0, "h": 0, "s": 0, "d": 0, "l": 0, "r": 0, "c": 0, "b": 0}},
      "Hovercraft": {"st": {"e": 0, "h": 0, "s": 0, "d": 0, "l": 0, "r": 0, "c": 0, "b": 0}},
      "Explorer": {"st": {"e": 4, "h": 4, "s": 4, "d": 4, "l": 4, "r": 4, "c": 4, "b": 4}},
      "Merchant": {"st": {"e": 0, "h": 0, "s": 0, "d": 0, "l": 0, "r": 0, "c": 0, "b": 0}},
      "IceBreaker": {"st": {"e": 0, "h": 0, "s": 0, "d": 0, "l": 0, "r": 0, "c": 0, "b": 0}},
      "Destroyer": {"st": {"e": 0, "h": 0, "s": 0, "d": 0, "l": 0, "r": 0, "c": 0, "b": 0}},
      "DeepSea": {"st": {"e": 0, "h": 0, "s": 0, "d": 0, "l": 0, "r": 0, "c": 0, "b": 0}},
      "Submarine": {"st": {"e": 0, "h": 0, "s": 0, "d": 0, "l": 0, "r": 0, "c": 0, "b": 0}},
      "Collector": {"st": {"e": 0, "h": 0, "s": 0, "d": 0, "l": 0, "r": 0, "c": 0, "b": 0}},
      "Pirate": {"st": {"e": 0, "h": 0, "s": 0, "d": 0, "l": 0, "r": 0, "c": 0, "b": 0}},
      "GiantCargo": {"st": {"e": 0, "h": 0, "s": 0, "d": 0, "l": 0, "r": 0, "c": 0, "b": 0}}},
    "islandConfig": [{"t": 1}, {"t": 2}, {"t": 3}, {"t": 4}, {"t": 5}, {"t": 6}, {"t": 7}, {"t": 8},
                     {"t": 9}, {"t": 10}, {"t": 11}, {"t": 12}, {"t": 13}, {"t": 14}, {"t": 15}],
    "constants": {
      "ship": {"L": {"e": 30.0, "h": 50.0, "s": 2.0, "d": 10.0, "l": 5.0, "r": 1.0, "c": 10.0, "b": 1.0},
               "H": {"e": 1500.0, "h": 260.0, "s": 8.0, "d": 80.0, "l": 50.0, "r": 5.0, "c": 80.0, "b": 2.5}},
      "partValueToTime": 30000.0, "shipsTimeBoost": 1.0, "timeToGem": 360000.0},
    "unlockShip": [{}, {}, {"Gear": 10, "Wire": 4}, {"Gear": 5}, {"Gear": 5}, {"Gear": 5}, {"Gear": 5},
                   {"Gear": 5}, {"Gear": 5}, {"Gear": 5}, {"Gear": 5}],
    "unlockCraft": [{}, {"Gear": 3}]
  }
})";

// Keeps a copy of every single command report, so a test can check which commands ran, in what
// order and with which outcome.
class RecordingReports : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& report) override { reports.push_back(report); }
    // Batches are dropped: a command reported through a batch leaves nothing in Lines().
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch&) override {}
    // "<name> <client status>" of every report, in order.
    std::vector<std::string> Lines() const {
        // The status is printed as the enum's number, so a line reads like "MissionRecoverShip 4".
        // A report without a name yields an empty name and the line starts with the space.
        std::vector<std::string> lines;
        for (const auto& r : reports)
            lines.push_back(r.Name.value_or("") + " " + std::to_string(static_cast<int>(r.ClientStatus)));
        return lines;
    }
    std::vector<CxShared::CommandResult> reports;
};

// Takes the place of the screens and requests the harbor would open or send. Nothing is answered,
// so a mission changes only through the harbor itself or the test.
class RecordingHarborLinks : public IHarborLinks {
public:
    void ShowFloatingMessage(const Engine::LocalizedString& message) override {
        // The term key is kept, not its translation, so tests need no text table to compare
        // messages.
        messages.push_back(message.TermKey);
    }
    void OpenIslandSelection(FactoryHarbor&, int index) override { islandChoices.push_back(index); }
    void OpenShipReport(FactoryHarbor&, const CxShared::IslandConfig* island, int index) override {
        // -100 marks a null island. It lies outside the island numbers 1 to 15 of kFactoryParam,
        // so it can't be mistaken for one of them.
        reportsOpened.push_back({index, island ? static_cast<int>(island->t) : -100});
    }
    // Counts the requests without replying.
    void SendMissionStatesRequest() override { ++pollRequests; }

    std::vector<std::string> messages;
    std::vector<int> islandChoices;
    std::vector<std::pair<int, int>> reportsOpened;  // slot, island
    int pollRequests = 0;
};

// The factory's state for a test: the wall clock on the runner's virtual clock, the command
// reports, the small configuration and a new player's record in the cache.
class FactoryState {
public:
    // The runner is captured by reference in the time source, so it must outlive this object.
    explicit FactoryState(Engine::HeadlessRunner& runner) {
        CxShared::TimeModule::SetSource([&runner] {
            // The cast comes before the multiplication, so a fraction of a millisecond is dropped
            // and the product has room for a present-day date in ticks.
            return static_cast<std::int64_t>(runner.Clock().WallMilliseconds()) *
                   CxShared::TimeModule::TicksPerMillisecond;
        });
        // The sink is a plain pointer to the member, which is why the destructor has to clear it.
        Command::SetReportSink(&reports);
        param = std::make_shared<CxShared::GameParam>(
            CxShared::Serialization::Serializer::FromJson<CxShared::GameParam>(kFactoryParam));
        Utility::Cache::KCache::GameParam().SetValue(param);
        auto profile = std::make_shared<CxShared::PlayerProfile>();
        profile->hid = "K7Q2MZ";
        // The status must exist before Init is called through it below.
        profile->factoryStatus.emplace();
        // The fixed seed makes whatever Init draws the same in each run.
        CxShared::Random random(11);
        profile->factoryStatus->Init(random);
        Utility::Cache::KCache::OurProfile().SetValue(profile);
    }
    // Clears the sink and the time source while the reports and the runner they refer to still
    // exist. The cache is static as well, so it is rebuilt here instead of being left with this
    // test's profile.
    ~FactoryState() {
        Command::SetReportSink(nullptr);
        CxShared::TimeModule::ResetSource();
        Utility::Cache::KCache::Rebuild();
    }
    // A copy would clear the sink and the time source in its destructor while the original still
    // relied on them.
    FactoryState(const FactoryState&) = delete;
    FactoryState& operator=(const FactoryState&) = delete;

    // Looks the record up in the cache at each call, so a reference kept from before the record
    // was replaced is not what later calls return. The cache must hold a profile.
    static CxShared::PlayerProfile& Profile() { return *Utility::Cache::KCache::OurProfile().Value(); }
    // Hands out the stored mission itself, so a test can put a slot into a state by assignment,
    // without running a command. The index must be that of an existing slot.
    static HarborShipMission& Mission(int i) {
        return (*Profile().factoryStatus->harborMissions)[static_cast<std::size_t>(i)];
    }
    // Appends an entry and doesn't look for an earlier one of the same type: calling it twice with
    // Gear leaves two Gear entries. The first call creates the list if the profile has none.
    static void SetParts(CxShared::PartType type, int amount) {
        if (!Profile().parts)
            Profile().parts.emplace();
        Profile().parts->push_back({type, amount});
    }

    RecordingReports reports;
    std::shared_ptr<CxShared::GameParam> param;
};

class FactoryTest : public ::testing::Test {
protected:
    CxShared::PlayerProfile& Profile() { return FactoryState::Profile(); }
    HarborShipMission& Mission(int i) { return FactoryState::Mission(i); }
    double Now() const { return CxShared::TimeModule::GetTimestamp(); }
    void SetParts(CxShared::PartType type, int amount) { FactoryState::SetParts(type, amount); }

    // The order of these members matters. state_ is built after runner_ and destroyed before it,
    // so the time source never reads a runner that is gone; the references below state_ need it to
    // be built first.
    Engine::HeadlessRunner runner_;
    Engine::GameEngine& engine_ = runner_.Engine();
    FactoryState state_{runner_};
    RecordingReports& reports_ = state_.reports;
    std::shared_ptr<CxShared::GameParam>& param_ = state_.param;
};

// The harbor tab on a hidden object, with slot templates "Slot/<state>" and ship pictures.
class HarborTest : public FactoryTest {
protected:
    // These names double as template suffixes and as what SlotKind() returns, because an object
    // made from "Slot/Locked" is named "Locked".
    static constexpr const char* kStates[] = {"Locked",    "Unlocked", "Select",   "Traveling",
                                              "Preparing", "Damaged",  "Concluded"};

    HarborTest() {
        // All seven templates share one build function, so slots differ by name alone and the name
        // shows which template the harbor chose.
        for (const char* state : kStates)
            engine_.Templates().Register(std::string("Slot/") + state, BuildSlot);
        engine_.Templates().Register("Ships/Boat", [](Engine::GameObject& root) {
            auto& ship = root.AddComponent<HarborMenuShip>();
            root.AddComponent<Engine::RectTransform>();
            ship.shipImage = &root.AddComponent<Engine::UiImage>();
            // Three separate materials, so comparing pointers tells which one a ship picture
            // carries.
            ship.grayscaleMat = std::make_shared<Engine::Material>();
            ship.bluescaleMat = std::make_shared<Engine::Material>();
            ship.damagedMat = std::make_shared<Engine::Material>();
        });
        engine_.Templates().Register("Islands/Island", [](Engine::GameObject&) {});
        auto& ships = engine_.DataAssets().Add<SOFactoryShipsMap>("Ships");
        // The default has the same picture as TurboBoat but another title, so the title reveals
        // whether a ship was found in the map.
        ships.defaultValue = {{"Factory/Ship_Unknown"}, {"Ships/Boat"}};
        ships._map.push_back({HarborShipType::TurboBoat, {{"Factory/Ship_TurboBoat"}, {"Ships/Boat"}}});
        auto& islands = engine_.DataAssets().Add<SOFactoryIslandsMap>("Islands");
        // None has a title but no template, while islands missing from the map fall back to the
        // default, which has one.
        islands._map.push_back({HarborIslandType::None, {{"Factory/Island_None"}, {}}});
        islands.defaultValue = {{"Factory/Island_Some"}, {"Islands/Island"}};

        tabObject_ = engine_.CreateObject("FactoryHarbor");
        // Hidden before the harbor component is added, so that templates, maps and links are in
        // place by the time Show() activates it.
        tabObject_->SetActive(false);
        grid_ = engine_.CreateObject("Grid", tabObject_.Get());
        harbor_ = &tabObject_->AddComponent<FactoryHarbor>();
        harbor_->itemGrid = grid_;
        harbor_->harborItemLockedTemplate = {"Slot/Locked"};
        harbor_->harborItemUnLockedTemplate = {"Slot/Unlocked"};
        harbor_->harborItemSelectTemplate = {"Slot/Select"};
        harbor_->harborItemTemplate = {"Slot/Traveling"};
        harbor_->harborItemPreparingTemplate = {"Slot/Preparing"};
        harbor_->harborItemDamagedTemplate = {"Slot/Damaged"};
        harbor_->harborItemConcludedTemplate = {"Slot/Concluded"};
        harbor_->soFactoryShipMap = &ships;
        harbor_->soFactoryIslandMap = &islands;
        harbor_->localiedString = {Engine::LocalizedString{"Factory/ShipLocked"},
                                   Engine::LocalizedString{"Factory/UnlockFailed"}};
        // The test keeps its own handle, to read the recordings while the harbor uses the same
        // object.
        links_ = std::make_shared<RecordingHarborLinks>();
        harbor_->SetLinks(links_);
    }

    // Fills the references of a slot whatever its state, so the harbor finds its labels, bars and
    // sockets in each template.
    static void BuildSlot(Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>();
        auto& item = root.AddComponent<FactoryHarborItem>();
        auto child = [&root](const char* name) {
            Engine::GameObject& o = *root.GetEngine().CreateObject(name, &root);
            o.AddComponent<Engine::RectTransform>();
            return &o;
        };
        // Each text, and each image below, sits on a child of its own, so hiding or changing one
        // leaves the others alone.
        auto text = [&](const char* name) {
            return Engine::Ref<Engine::UiText>(&child(name)->AddComponent<Engine::UiText>());
        };
        auto image = [&](const char* name) {
            return Engine::Ref<Engine::UiImage>(&child(name)->AddComponent<Engine::UiImage>());
        };
        item.shipHealth = text("ShipHealth");
        item.missionDuration = text("MissionDuration");
        item.missionDuration_2 = text("MissionDuration2");
        item.skipPrepareCost = text("SkipPrepareCost");
        item.shipHealthBar = image("ShipHealthBar");
        item.missionEnduranceBar = image("EnduranceBar");
        item.skipPrepareBar = image("SkipPrepareBar");
        // Two labels, since the largest price in unlockShip names two parts: 10 Gear and 4 Wire.
        item.unlockRequiredAmounts = {text("Required0"), text("Required1")};
        item.shipSocket = child("ShipSocket");
        item.islandSocket = child("IslandSocket");
        item.islandPlaceHolderImage = child("IslandPlaceHolder");
        // The text is added before the label on the same object, so it is already there when the
        // label joins it. The island title is built the same way.
        Engine::GameObject* title = child("ShipTitle");
        title->AddComponent<Engine::UiText>();
        item.shipTitle = &title->AddComponent<Engine::LocalizedLabel>();
        Engine::GameObject* island = child("IslandTitle");
        island->AddComponent<Engine::UiText>();
        item.islandTitle = &island->AddComponent<Engine::LocalizedLabel>();
        item.resourceNotEoughLocalize = {"Factory/NotEnoughGems"};
    }

    // The step after activation gives the tab one frame of work before a test looks at its slots.
    void Show() {
        tabObject_->SetActive(true);
        runner_.Step();
    }
    std::size_t SlotCount() const { return grid_->ChildCount(); }
    // The index must be below SlotCount(), and the tab must have been shown, as the slots come
    // from the harbor.
    FactoryHarborItem& Slot(int i) {
        return *grid_->ChildAt(static_cast<std::size_t>(i)).GetComponent<FactoryHarborItem>();
    }
    // The template the slot was made from ("Locked", "Select", ...).
    std::string SlotKind(int i) const { return grid_->ChildAt(static_cast<std::size_t>(i)).Name(); }
    // Returns null for an empty socket, so a test can check that a slot shows no ship. It looks at
    // the first child.
    HarborMenuShip* Ship(int i) {
        Engine::GameObject& socket = *Slot(i).shipSocket;
        return socket.ChildCount() ? socket.ChildAt(0).GetComponent<HarborMenuShip>() : nullptr;
    }

    Engine::Ref<Engine::GameObject> tabObject_, grid_;
    FactoryHarbor* harbor_ = nullptr;
    std::shared_ptr<RecordingHarborLinks> links_;
};

}  // namespace Korvane::CxClient::Testing
