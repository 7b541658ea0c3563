#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::CxClient::UI {

// An arena's name and its number ("01", "02", ...), by default the player's current arena.
class ArenaInfoUI : public Engine::Component {
public:
    bool autoSetOnCurrentArena = true;
    Engine::Ref<Engine::LocalizedLabel> txtName, txtIndex;

    void Set(int arenaIndex);

protected:
    void Start() override;
};

}  // namespace Korvane::CxClient::UI
