/*
 * Sets up the state a menu needs before it exists, namely a frozen clock, a game configuration, a
 * player profile and a tutorial handler, and records the menu's requests. The MenuSceneTest
 * constructor fills the shared cache, and tests then change the profile or the step list through
 * its static helpers before they start a menu. The profile has to be cached first, because SetDeck
 * and SetTutorial both write into it. The clock moves only through AdvanceWallMs.
 */
#pragma once
// The main-menu scene on the UI test engine: the element manager, a cached player record and
// configuration, the tutorial step machine, and requests recorded instead of sent.

#include <memory>
#include <string>
#include <vector>

#include "client/app/cache/KCache.h"
#include "client/menu/MenuRequests.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/time/TimeModule.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::Testing {

// Keeps the battle requests whole for checks of deck and mode, and every route by name for checks
// of order.
class RecordedMenuRequests final : public IMenuRequests {
public:
    void SendStartBattle(const CxShared::StartBattleRequest& r) override {
        starts.push_back(r);
        sent.push_back("StartBattle");
    }
    void SendDontStartBattle() override { sent.push_back("DontStartBattle"); }
    void SendUnconsumedRewards() override { sent.push_back("UnconsumedRewards"); }

    std::vector<CxShared::StartBattleRequest> starts;
    std::vector<std::string> sent;  // routes in sending order
};

class MenuSceneTest : public UI::Testing::UITest {
protected:
    // 2026-12-27 12:00:00 UTC.
    static constexpr double kNowMs = 1'798'372'800'000.0;

    MenuSceneTest() {
        // Converts milliseconds to units of 100 ns, 10,000 to the millisecond. The source reads
        // this fixture, so the destructor has to reset it.
        CxShared::TimeModule::SetSource([this] { return static_cast<std::int64_t>(nowMs_ * 10'000.0); });
        using Utility::Cache::KCache;
        auto param = std::make_shared<CxShared::GameParam>();
        param->deckConfig.emplace();
        // Matches the four weapons set below, so the default deck counts as full.
        param->deckConfig->deckCapacity = 4;
        KCache::GameParam().SetValue(param);
        auto profile = std::make_shared<CxShared::PlayerProfile>();
        KCache::OurProfile().SetValue(profile);
        SetDeck({CxShared::WeaponType::Cannon, CxShared::WeaponType::Shutgun,
                 CxShared::WeaponType::FastFreeze, CxShared::WeaponType::RocketLauncher});
        tutorial_ = &engine_.DataAssets().Add<SOTutorialEventHandler>("Main");
        SetTutorial({}, 0);  // past the tutorial
    }
    ~MenuSceneTest() override { CxShared::TimeModule::ResetSource(); }

    // Gives the cached object itself, so edits take effect in place without a SetValue call.
    static CxShared::PlayerProfile& Profile() { return *Utility::Cache::KCache::OurProfile().Value(); }
    static Utility::Cache::CacheBattle& Battle() { return *Utility::Cache::KCache::Battle().Value(); }

    static void SetDeck(std::vector<CxShared::WeaponType> deck) {
        CxShared::PlayerProfile& p = Profile();
        p.decks.emplace();
        p.decks->clear();
        // The only deck, so index 0 is the one valid selection.
        p.decks->push_back(std::move(deck));
        p.selectedDeck = 0;
    }

    // The step list by keys, with the player at `position`; the first step is of `firstType`.
    static void SetTutorial(const std::vector<std::string>& keys, int position,
                            CxShared::StepType firstType = CxShared::StepType::Dialog) {
        auto steps = std::make_shared<CxShared::TutorialSteps>();
        steps->steps.emplace();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            CxShared::TutorialStep s;
            s.stepKey = keys[i];
            s.stepType = i == 0 ? firstType : CxShared::StepType::Dialog;
            steps->steps->push_back(s);
        }
        Utility::Cache::KCache::TutorialSteps().SetValue(steps);
        // A position equal to the number of keys lies past the last step, as with the empty list
        // and 0.
        Profile().currentTutorialStep = position;
    }

    void AdvanceWallMs(double ms) { nowMs_ += ms; }

    SOTutorialEventHandler* tutorial_ = nullptr;
    RecordedMenuRequests requests_;
    double nowMs_ = kNowMs;
};

}  // namespace Korvane::CxClient::Testing
