#pragma once
// The factory screen's root: the tab bar (harbor, craft lines, card crafting, repository, market
// and a laboratory slot without a screen), the factory music while it is shown, the floating
// messages of every tab, and the factory's own tutorial. The tutorial is a fixed table held in
// this object only: never stored, sent or counted. Dialog steps are shown here; each click step
// is taken over by the screen that owns its target (FactoryTutorialClick). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/factory/FactoryScreens.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/TutorialStep.h"

namespace Korvane::CxClient {

class Factory : public Engine::Component, public IFactoryHost {
public:
    enum class PanelName : int {
        Harbor = 0,
        Craft = 1,
        CardCraft = 2,
        Repository = 3,
        Market = 4,
        Laboratory = 5
    };

    // Indexed by PanelName; the laboratory entries may be left null.
    std::vector<Engine::Ref<Engine::GameObject>> panels, headers, headersActive;
    Engine::Ref<Tools::SimpleFloatingMessageCaller> messageCaller;
    // Button 1 opens the craft lines, 2 the card crafting, 3 the repository.
    std::vector<Engine::Ref<Engine::Button>> headerButtons;

    // The live factory screen, null when there is none.
    static Factory* instance();

    bool IsInTutorial() const override;
    void MoveNext() override;
    // The current step; throws std::out_of_range outside the table.
    const CxShared::TutorialStep& GetCurrentStep() const override;
    bool HasCurrentStep() const override {
        return stepIndex >= 0 && stepIndex < static_cast<int>(tutorialSteps.size());
    }
    void ShowDialog();
    void SwitchPanel(int panelName);
    void ShowFloatingMessage(const Engine::LocalizedString& term) override;

    int StepIndex() const { return stepIndex; }
    const std::vector<CxShared::TutorialStep>& TutorialSteps() const { return tutorialSteps; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    int stepIndex = -1;
    std::vector<CxShared::TutorialStep> tutorialSteps;
    std::string processedTutorialIndex;
};

}  // namespace Korvane::CxClient
