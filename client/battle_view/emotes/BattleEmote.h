#pragma once
// The component every emote template carries: its show event, wired in the template to what the
// emote does when it appears (a variant chosen, a sound played, ...).

#include "engine/Engine.h"

namespace Korvane::CxClient::Battle::Emote {

class BattleEmote final : public Engine::Component {
public:
    Engine::Event<> onShow;
};

}  // namespace Korvane::CxClient::Battle::Emote
