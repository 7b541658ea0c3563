#pragma once
// An emote with variants: when shown it hides its preview picture and shows one of its variants,
// chosen uniformly.

#include <random>

#include "engine/Engine.h"

namespace Korvane::CxClient::Battle::Emote {

class BattleEmoteRandomChooser final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> preview, objectsParent;
    bool _showing = false;

    void Show();

protected:
    void Awake() override;

private:
    std::minstd_rand random_{std::random_device{}()};  // only the look
};

}  // namespace Korvane::CxClient::Battle::Emote
