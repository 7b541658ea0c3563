#pragma once
// The guided tutorial on the deck screen and on the item information panel. The deck agent blocks
// free taps, scrolls the list into view, points at the tutorial's card and at the popup's Upgrade
// button, and, once the information panel has closed, at the back button; the panel's agent points
// at the panel's upgrade button. Outside the tutorial they only lift the deck screen's blocker.

#include <vector>

#include "client/app/EventController.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/TutorialStep.h"

namespace Korvane::CxClient {
class SOTutorialEventHandler;
class UIComponent;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::UI {
class PointerSinglePoint;
}

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionHandler;
class DeckSelectionScreen;
class DeckSelectionScrollView;

class DeckSelectionTutorialAgent : public Engine::Component {
public:
    static constexpr float kIntroDelay = 0.3f, kIntroSeconds = 0.6f;
    static constexpr float kTowerPointerSize = 400, kBackPointerSize = 0;
    static constexpr float kUpgradeWait = 0.3f;

    Engine::Ref<DeckSelectionHandler> handler;
    // The screen that holds the cards (their buttons).
    Engine::Ref<DeckSelectionScreen> screen;
    Engine::Ref<Engine::Button> optionUpgradeBtn, optionRemoveBtn;
    Engine::Ref<Engine::GameObject> deckSelector;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<DeckSelectionScrollView> deckScroll;
    Engine::Ref<Engine::UiImage> blocker;
    Engine::Ref<Engine::GameObject> backButton;
    Engine::Ref<UIComponent> parentView;
    SOTutorialEventHandler* tutorialHandler = nullptr;

    void CheckTutorialSteps(KSystem::Events::EventSender sender, const std::string& stepKey,
                            const CxShared::TutorialStep& step);
    Engine::Routine InitPointTo(CxShared::TutorialStep step);
    // The button of the card of that type; null when the screen shows none.
    Engine::Button* GetCard(CxShared::WeaponType type) const;
    void CheckForBackButton();
    void ShowBackPointerInTutorial(bool active);

    UI::PointerSinglePoint* ClickPointer() const;
    std::size_t PanelClosedSubscriptions() const { return panelClosed_.size(); }
    bool SubscribedToSteps() const { return subscribed_; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool InTutorial() const;
    void IntroScrolled();
    void UnsubscribeSteps();

    Engine::Ref<UI::PointerSinglePoint> _clickPointer;
    std::vector<Engine::SubscriptionId> panelClosed_;
    bool subscribed_ = false;
};

// On the item information panel: during the tutorial's upgrade step, points at the panel's upgrade
// button; a tap moves the tutorial on first, then upgrades.
class ItemInfoPanelTutorialAgent : public Engine::Component {
public:
    static constexpr float kWait = 0.5f;

    Engine::Ref<Engine::Button> upgradeBtn;
    SOTutorialEventHandler* _tutorialHandler = nullptr;

    Engine::Routine InitPointTo(CxShared::TutorialStep step);
    Engine::Button* GetUpgradeBtn() const { return upgradeBtn.Get(); }

protected:
    void Start() override;
};

}  // namespace Korvane::CxClient::DeckSelectionV2
