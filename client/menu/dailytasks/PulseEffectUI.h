#pragma once
// A pulse for a UI image: after a wait, its material's "_Opacity" rises from 0 to 1 while the
// object swells; with `loop`, forever back and forth. Runs while shown.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::DailyTasks {

// The in-circ ease (1 - sqrt(1 - t^2)), as a curve: the engine's eases lack it.
const Engine::EaseCurve& InCircCurve();

class PulseEffectUI : public Engine::Component {
public:
    float duration = 0.3f;
    float scale = 1.1f;
    float interval = 1.0f;
    Engine::EaseCurve ease = InCircCurve();
    bool loop = false;

    void Shake();
    bool Running() const { return sequence_ && sequence_->IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::UiImage> image_;
    Engine::TweenPtr sequence_;
};

}  // namespace Korvane::CxClient::DailyTasks
