#pragma once
// The result panel: shown (activated by the battle scene controller) when the battle is over; it
// shows the victory or defeat from the server's battle-end record, and its continue button leads
// back to the main menu after asking for the new player record.

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

class IBattleViewLinks;
class SOTutorialEventHandler;

class AfterBattle final : public Engine::Component {
public:
    // Editor data.
    Engine::Ref<Engine::GameObject> victoryPanelTransform, defeatPanelTransform;
    Engine::Ref<Engine::UiText> victoryTrophyText, defeateTrophyText, victoryCoinText;
    Engine::Ref<Engine::GameObject> victoryChestPanel, victoryChestImage, itemTemplate, rewardsContainer;
    std::vector<Engine::Ref<Engine::GameObject>> chestsObjects;  // entry i shows chest type i
    SOTutorialEventHandler* _tutHandler = nullptr;
    std::vector<Engine::Ref<Engine::GameObject>> TournamentActive, TournamentDeactive;
    // The defeat panel's caption: the defeat's term, or the draw's after a draw (may be empty).
    Engine::Ref<Engine::LocalizedLabel> defeatCaption;
    static constexpr const char* kDefeatTerm = "Battle/Result_Defeat";
    static constexpr const char* kDrawTerm = "Battle/Result_Draw";
    static constexpr const char* kVictoryTerm = "Battle/Result_Victory";

    // The continue button.
    void loadMenuScene();
    // After a lost tutorial battle the button asks for the same battle again; false otherwise.
    bool ReplayLostTutorialBattle(IBattleViewLinks& links);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void HidePanels();
    void ShowResult();
    std::string Actor(const char* operation) const;
};

}  // namespace Korvane::CxClient
