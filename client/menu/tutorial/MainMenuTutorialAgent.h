#pragma once

#include <memory>

#include "client/app/EventController.h"
#include "engine/async/Routine.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/TutorialStep.h"

namespace Korvane::CxClient {

class SOTutorialEventHandler;
class UIComponent;
namespace UI {
class DialogCrew;
class PointerSinglePoint;
}  // namespace UI

// Whether a screen the agent waits for is open; the deck editor's lives outside the menu.
class IScreenPresence {
public:
    virtual ~IScreenPresence() = default;
    virtual bool Exists() = 0;
};

// No such screen is ever open (a build without it).
class NullScreenPresence final : public IScreenPresence {
public:
    bool Exists() override { return false; }
};

// A component of type T is active in the loaded scenes.
template <class T>
class ComponentPresence final : public IScreenPresence {
public:
    explicit ComponentPresence(Engine::GameEngine& engine) : engine_(engine) {}
    bool Exists() override { return engine_.FindObjectOfType<T>() != nullptr; }

private:
    Engine::GameEngine& engine_;
};

// Plays the tutorial steps of the main menu: the crew's lines, the tap hints on the first chest,
// the chest panel's open button, the deck and battle buttons, the name request, and the steps that
// only save the position. It presses the real buttons when a hint is tapped and reports each
// finished step with MoveNext, itself as the sender.
class MainMenuTutorialAgent : public Engine::Component {
public:
    Engine::Ref<Engine::Button> findRivalButton, chest1Button, deckButton;
    Engine::Ref<UIComponent> playerNameDialog;  // screen template
    SOTutorialEventHandler* tutorialHandler = nullptr;
    // The deck editor's presence; none open unless set (kept by the caller).
    IScreenPresence* deckEditor = nullptr;

    void CheckTutorialSteps(KSystem::Events::EventSender sender, const std::string& stepKey,
                            const CxShared::TutorialStep& step);
    void ClickOnChest1();
    void ClickOnBattleButton();
    void ClickOnDeckButton();
    void ClickOnOpenButtonChestPanel();
    Engine::Routine WaitForDeckClose();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using Bus = KSystem::Events::EventController<std::string, CxShared::TutorialStep>;

    Engine::Routine PlayStep(CxShared::TutorialStep step);
    Engine::Routine PointAtOpenButton();
    void ShowDialog(const CxShared::TutorialStep& step);
    void DialogContinued();
    // Hint on a button; the action runs when the hint is tapped.
    void PointTo(Engine::Button* target, std::function<void()> action);
    void ClosePointer();
    void MoveNext();
    void Unsubscribe();

    bool subscribed_ = false;
    NullScreenPresence noDeckEditor_;
    // The elements this agent showed, so that it closes those and never shows one to close it.
    Engine::Ref<UI::DialogCrew> crew_;
    Engine::Ref<UI::PointerSinglePoint> pointer_;
};

}  // namespace Korvane::CxClient
