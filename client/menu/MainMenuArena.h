#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient {
class SOMapArenaTemplate;
}

namespace Korvane::CxClient::UI::MainMenu {

// The preview of the player's arena, rebuilt when the trophies change.
class MainMenuArena : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> arenaSocket;
    const SOMapArenaTemplate* mapArenaPreview = nullptr;

    void InstantiateObject();
    void ProfileUpdated();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int _trophy = 0;
    Engine::SubscriptionId changed_ = 0;
};

}  // namespace Korvane::CxClient::UI::MainMenu
