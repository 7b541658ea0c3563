#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient::UI::MainMenu {

// The menu's searching look while a battle is requested: the animator's "Searching" flag and the
// menu music dimmed under it.
class MainMenuAnimation : public Engine::Component {
public:
    // Sets "Searching" and fades the menu music to 0.05 over 2 s.
    void StartSearching();
    // Clears "Searching" and fades the menu music back to 1 over 2 s.
    void StopSearching();

    Engine::Ref<Engine::Animator> animator;

private:
    void SetSearching(bool searching);

    int _aniBoolSearching = Engine::Animator::StringToHash("Searching");
};

}  // namespace Korvane::CxClient::UI::MainMenu
