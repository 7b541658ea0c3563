#pragma once
// The controller of the main-menu scene: the road from the battle button to the battle (deck
// check, game mode, the start-battle request, the searching look), the waiting overlay that
// follows the cached network state, the tournament button's countdown, and the scene start's
// requests. Main thread only.

#include <string>

#include "client/menu/MainMenuAnimation.h"
#include "client/menu/MenuRequests.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxClient {

class UIComponent;
class SOTutorialEventHandler;

class Menu : public Engine::Component {
public:
    static constexpr const char* kFillDeckTerm = "UI/UIE_FillYourDeck";
    static constexpr const char* kGoToDeckTerm = "UI/UIE_GoToDeck";
    static constexpr const char* kFailureMarker = "WOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO";

    // The menu of the loaded menu scene, or null.
    static Menu* instance() { return instance_.Get(); }

    // The battle button (and the tournament panel's).
    void StartMatchMake();
    // The cancel button shown while searching.
    void StopMatchMake();

    // Where the requests go; the request senders unless a test gives its own (kept by the caller).
    void SetRequests(IMenuRequests* requests) {
        requests_ = requests ? requests : &NetMenuRequests::Shared();
    }

    // Scene data.
    Engine::Ref<UI::MainMenu::MainMenuAnimation> menuAnimation;
    Engine::Ref<UIComponent> deckView;         // screen template of the deck editor
    Engine::Ref<UIComponent> tournamentPanel;  // screen template of the tournament panel
    Engine::Ref<Engine::GameObject> TournamentButtonDeactive, TournamentButtonActive;
    Engine::Ref<Engine::UiText> TournamentTimerDeactive, TournamentTimerActive;
    SOTutorialEventHandler* _tutorialHandler = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SendBattleRequest(CxShared::GameMode mode);
    void SendBattleRequestWithDelay(CxShared::GameMode mode);
    Engine::Routine BattleRequestRoutine(CxShared::GameMode mode);
    void CheckWaiting();
    Engine::Routine OpenTournamentPanel();

    // Shows the button of the tournament's phase; with the countdown when `withTimer`.
    void UpdateTournamentButton(bool withTimer);
    bool DeckIsFull() const;
    void ShowFillYourDeck();
    bool InTutorial() const;

    IMenuRequests* requests_ = &NetMenuRequests::Shared();
    static inline Engine::Ref<Menu> instance_;
};

}  // namespace Korvane::CxClient
