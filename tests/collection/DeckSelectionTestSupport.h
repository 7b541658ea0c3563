/*
 * Lets tests run the deck controller without a real screen: its view, sound, daily-task and report
 * interfaces are served by recorders that append to lists in call order. A test first edits the
 * cached profile, then calls Open(), which wires the recorders to a new controller and empties the
 * view and report lists, so what follows comes from the test's own actions. The recorders belong
 * to the fixture and are handed over by pointer, so the fixture has to outlive their use.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/deck/DeckSelectionProfile.h"
#include "shared/commands/CommandContents.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/app/AppTestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2::Testing {

using CxShared::ItemClass;
using CxShared::WeaponType;

// The enum's number serves as its text, so an expected call has to be built through this function
// too, as in "select " + Name(card).
inline std::string Name(WeaponType t) {
    return std::to_string(static_cast<int>(t));
}

// Every call of the controller on its screen, as one text each.
class RecordingView final : public IDeckSelectionView {
public:
    void InitOptions(DeckSelectionHandler&) override { calls.push_back("initOptions"); }
    void CreateSlots(int count) override { calls.push_back("slots " + std::to_string(count)); }
    void CreateCards(const std::vector<WeaponType>& cards) override {
        calls.push_back("cards " + std::to_string(cards.size()));
    }
    // std::to_string writes a float with six decimals, so the 0.5 s delay set in Open() is
    // recorded as "showDeck 0.500000".
    void ShowDeck(float delay) override { calls.push_back("showDeck " + std::to_string(delay)); }
    void ApplyFilter(std::span<const ItemClass> filter) override {
        calls.push_back("filter " + std::to_string(filter.size()));
    }
    void ShowPlacingContainer(bool shown) override { calls.push_back(shown ? "placing on" : "placing off"); }
    void HideOptionPopup() override { calls.push_back("popup off"); }
    void CardNormalMode(WeaponType card) override { calls.push_back("normal " + Name(card)); }
    void CardSelect(WeaponType card) override { calls.push_back("select " + Name(card)); }
    void CardUseMode(WeaponType card) override { calls.push_back("using " + Name(card)); }
    void ClearScrollToThis(WeaponType card) override { calls.push_back("noScrollTo " + Name(card)); }
    // Only the card is recorded; the filter passed with it is dropped, so a test cannot tell from
    // this entry which filter was used.
    void ReturnCardToGrid(WeaponType card, std::span<const ItemClass>) override {
        calls.push_back("toGrid " + Name(card));
    }
    void SetCardStatusBasedOnSelectedFilter(WeaponType card, std::span<const ItemClass>) override {
        calls.push_back("filterCard " + Name(card));
    }
    void SlotPlaceCard(int slot, WeaponType card) override {
        calls.push_back("slot " + std::to_string(slot) + " <- " + Name(card));
    }
    void SlotRemoveItem(int slot) override { calls.push_back("slot " + std::to_string(slot) + " empty"); }
    void ScrollToAllCards() override { calls.push_back("scrollToAll"); }
    void RecomputeListSize() override { calls.push_back("listSize"); }

    // Compares whole texts, not prefixes: "slot 1" does not match "slot 1 empty". It says nothing
    // of order or of how often a call came; for those, compare the list itself.
    bool Has(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call)
                return true;
        return false;
    }
    std::vector<std::string> calls;
};

class RecordingSounds final : public IDeckSelectionSounds {
public:
    void CardClicked() override { played.push_back("click"); }
    void CardRemoved() override { played.push_back("remove"); }
    void CardUsing() override { played.push_back("use"); }
    void PlaceCardOnSlot() override { played.push_back("place"); }
    std::vector<std::string> played;
};

class RecordingDailyTasks final : public IDailyTaskReporter {
public:
    void DailyTaskIsDone(CxShared::DailyTaskType type) override { done.push_back(type); }
    std::vector<CxShared::DailyTaskType> done;
};

class RecordingReports final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& report) override {
        // A missing name or content becomes "?", so a half-filled report still leaves an entry.
        sent.push_back(report.Name.value_or("?") + " " + report.JsonContent.value_or("?"));
    }
    // Only the fact of a batch is kept here, without the commands in it.
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch&) override { sent.push_back("batch"); }
    std::vector<std::string> sent;
};

// The default cached records (a deck of 5 in 9 slots) plus a few owned cards outside the deck,
// a controller on a recording screen, and every command report.
class DeckEditorTest : public CxClient::Testing::AppTest {
protected:
    static constexpr WeaponType kCannon = WeaponType::Cannon, kFreeze = WeaponType::FastFreeze,
                                kGatling = WeaponType::Gatling, kSniper = WeaponType::SniperTower;

    DeckEditorTest() {
        // The sink is one static setting shared by all commands, not part of the fixture, which is
        // why the destructor has to take it back.
        Command::SetReportSink(&reports_);
        // Shared with the cache, so edits through profile_ change the record the controller reads.
        profile_ = Utility::Cache::KCache::OurProfile().Value();
        for (WeaponType t : {kCannon, kFreeze, kGatling, WeaponType::RocketLauncher, WeaponType::Healer})
            Own(t);
    }
    // Runs before the members are destroyed, so Command does not keep a pointer to a dead reports_
    // when the next test starts.
    ~DeckEditorTest() override { Command::SetReportSink(nullptr); }

    // Appends without looking for an existing entry, so a second call with the same type leaves
    // that card in the list twice.
    void Own(WeaponType type) {
        CxShared::Item item;
        item.weaponType = type;
        item.level = 1;
        profile_->items->push_back(item);
    }
    std::vector<WeaponType>& StoredDeck() {
        // Returns the deck inside the record, not a copy, so a test can both change it before
        // Open() and read what the controller stored. selectedDeck has to be a valid index, as it
        // is not checked here.
        return (*profile_->decks)[static_cast<std::size_t>(profile_->selectedDeck)];
    }

    // Opens the screen on the record as it is now.
    DeckSelectionHandler& Open() {
        auto screen = engine_.CreateObject("DeckScreen");
        handler_ = &screen->AddComponent<DeckSelectionHandler>();
        // Settings and recorders go in before the first step, so whatever the controller does in
        // that step already meets them.
        handler_->defaultFilter = {ItemClass::All};
        handler_->showDeckStartDelay = 0.5f;
        handler_->SetView(&view_);
        handler_->SetSounds(&sounds_);
        handler_->SetDailyTasks(&dailyTasks_);
        runner_.Step();
        // Forgets the view calls and reports of the opening itself. The lists in sounds_ and
        // dailyTasks_ are not emptied, so a second Open() in one test keeps their earlier entries.
        view_.calls.clear();
        reports_.sent.clear();
        return *handler_;
    }

    std::string DeckJson() const {
        return CxShared::Serialization::Serializer::ToJson(DeckSelectionProfile::Deck());
    }
    // Builds the text that RecordingReports stores for this command, name, space, JSON, with the
    // same serializer, so a test can compare it directly with an entry of reports_.sent.
    static std::string UpdateDeck(int index, const std::vector<WeaponType>& deck) {
        return "UpdateDeck " +
               CxShared::Serialization::Serializer::ToJson(CxShared::UpdateDeckRequest(index, deck));
    }

    std::shared_ptr<CxShared::PlayerProfile> profile_;
    RecordingView view_;
    RecordingSounds sounds_;
    RecordingDailyTasks dailyTasks_;
    RecordingReports reports_;
    // Null until Open() has run; the component belongs to the screen object, and a second Open()
    // makes this point at the newer one.
    DeckSelectionHandler* handler_ = nullptr;
};

}  // namespace Korvane::CxClient::DeckSelectionV2::Testing
