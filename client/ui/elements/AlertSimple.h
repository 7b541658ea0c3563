#pragma once

#include <functional>
#include <string>

#include "client/ui/elements/CxUIElementBase.h"
#include "engine/animation/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI {

// The timed floating alert (a toast with a term). Every request starts its own timer; the one
// instance is shared, so an earlier timer still closes the alert when it runs out.
class AlertSimple : public AlertBase {
public:
    static constexpr const char* kElementType = "AlertSimple";

    // Shows the term and, after `duration` seconds of game time, runs onFaded and closes the alert.
    void ShowAlert(const std::string& locKey, float duration = 3, std::function<void()> onFaded = {});
    Engine::LocalizedLabel* Text() const { return _locTxt.Get(); }

    static void BuildTemplate(Engine::GameObject& root);

private:
    Engine::Routine FadeAfter(float duration, std::function<void()> onFaded);
    Engine::Ref<Engine::LocalizedLabel> _locTxt;
};

}  // namespace Korvane::CxClient::UI
