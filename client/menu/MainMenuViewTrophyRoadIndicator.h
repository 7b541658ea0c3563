#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient {
class SOTutorialEventHandler;
class UIComponent;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::UI::MainMenu {

// What the indicator needs of the trophy-road screen: the trophy it scrolls to after its
// entrance. The screen's component implements it.
class ITrophyRoadView {
public:
    virtual ~ITrophyRoadView() = default;
    virtual void SetTargetTrophy(int trophy) = 0;
};

// The trophy-road button's glow while the next prize is within the player's best trophies; it
// opens the trophy road by itself once per new prize.
class MainMenuViewTrophyRoadIndicator : public Engine::Component {
public:
    static constexpr const char* PrefsKey = "LastSeenTrophyRoadPrize";

    Engine::Ref<Engine::GameObject> trophyRoadIndicatorShined, trophyRoadIndicatorNormal;
    Engine::Ref<UIComponent> trophyRoadView;  // screen template
    SOTutorialEventHandler* tutorial = nullptr;

    void Set();
    void OpenTrophyRoadOnPrize();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine ShowTrophyRoad();
    bool LastBattlePassed() const;
    int NextPrizePosition() const;

    Engine::SubscriptionId changed_ = 0;
};

}  // namespace Korvane::CxClient::UI::MainMenu
