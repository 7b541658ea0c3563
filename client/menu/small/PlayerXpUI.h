#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::UI {

// The player's level and the experience bar towards the next level; follows the own record
// while shown.
class PlayerXpUI : public Engine::Component {
public:
    Engine::Ref<Engine::UiText> levelText, xpText;
    Engine::Ref<Engine::UiImage> xpFill;

    void Set();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::SubscriptionId changed_ = 0;
};

}  // namespace Korvane::CxClient::UI
