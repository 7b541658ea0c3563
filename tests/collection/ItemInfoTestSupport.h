/*
 * Prepares a headless screen stack on which the card information panel can be opened and upgraded,
 * with command reports and shop openings recorded. The constructor registers the templates and the
 * report sink, starts the base fixture, and only then takes the cached profile and game
 * parameters, which tests edit in place. A test normally calls Own() to set up a card, opens the
 * panel, and calls WatchTriggers() on its button to make the chosen look readable.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/collection/info/ItemInfoPanel.h"
#include "client/collection/info/ItemInfoTemplates.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "engine/animation/Animator.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel::Testing {

using CxShared::WeaponType;
using Utility::Cache::KCache;

// Every command report, as "name content" (a batch as "batch: name content; ...").
class RecordingReports final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& report) override {
        sent.push_back(report.Name.value_or("?") + " " + report.JsonContent.value_or("?"));
    }
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch& batch) override {
        std::string text = "batch:";
        // A batch without a list counts as empty and is stored as just "batch:". Two commands A
        // and B with contents 1 and 2 become "batch: A 1; B 2;".
        for (const auto& r : batch.ResultBatch.value_or(std::vector<CxShared::CommandResult>{}))
            text.append(" ")
                .append(r.Name.value_or("?"))
                .append(" ")
                .append(r.JsonContent.value_or("?"))
                .append(";");
        sent.push_back(text);
    }
    std::vector<std::string> sent;
};

class RecordingShop final : public IShopOpener {
public:
    void OpenShop() override { ++opened; }
    int opened = 0;
};

// The engine's headless screen stack and element manager, the panel's templates, a plain card
// level-up screen, the daily-task listener, and every command report; the default cached records.
class ItemInfoTest : public UI::Testing::UITest {
protected:
    static constexpr const char* kPlainUpgradePage = "Test/PlainUpgradePage";

    ItemInfoTest() {
        engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                     &UIComponentContainer::BuildTemplate);
        engine_.Templates().Register(kPlainUpgradePage, [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>().Stretch();
            root.AddComponent<Engine::Canvas>();
            root.AddComponent<UIComponent>();
            root.AddComponent<UIOrderSetterNormal>();
        });
        RegisterItemInfoTemplates(engine_);
        RegisterDailyTaskListenerTemplate(engine_);
        Command::SetReportSink(&reports_);
        Start();
        profile_ = KCache::OurProfile().Value();
        param_ = KCache::GameParam().Value();
        // Past the guided tutorial (three steps, the last reached) unless a test goes back into it.
        auto steps = std::make_shared<CxShared::TutorialSteps>();
        // Builds a list of three default steps, so index 2, set on the profile below, is the last
        // one.
        steps->steps.emplace(3);
        KCache::TutorialSteps().SetValue(steps);
        profile_->currentTutorialStep = 2;
    }
    // Takes the sink back while reports_ still exists; the members are destroyed only after this
    // body has run.
    ~ItemInfoTest() override { Command::SetReportSink(nullptr); }

    // Keeps one entry per card type: an existing entry is overwritten, otherwise one is appended.
    // The reference points into the profile's list, so do not rely on it after another card has
    // been added.
    CxShared::Item& Own(WeaponType type, int level, int cards) {
        for (auto& item : *profile_->items) {
            if (item.weaponType == type) {
                item.level = level;
                item.cardAmount = cards;
                return item;
            }
        }
        CxShared::Item item;
        item.weaponType = type;
        item.level = level;
        item.cardAmount = cards;
        profile_->items->push_back(item);
        return profile_->items->back();
    }

    // The button's animator with one state per trigger, entered from any state.
    static void WatchTriggers(Engine::Animator& animator) {
        auto controller = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorLayer layer{"Base", 1, {{"Idle", nullptr, 1}}, "", {}};
        for (const char* trigger : {"Available", "NotEnoughCoin", "NotEnoughCard"}) {
            // State, trigger and parameter share one name, so the name of the current state tells
            // which trigger was fired.
            layer.states.push_back({trigger, nullptr, 1});
            Engine::AnimatorTransition transition;
            transition.to = trigger;
            transition.trigger = trigger;
            layer.transitions.push_back(transition);
            controller->parameters.push_back({trigger, Engine::AnimatorParameterType::Trigger, 0});
        }
        // The layer is added once it is complete, because push_back stores a copy that later
        // changes to the local would not reach.
        controller->layers.push_back(layer);
        animator.SetController(controller);
    }

    RecordingReports reports_;
    std::shared_ptr<CxShared::PlayerProfile> profile_;
    std::shared_ptr<CxShared::GameParam> param_;
};

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel::Testing
