/*
 * Changes of the fill, direct or tweened, end in SetFill, which clamps the share and writes it to
 * the node's x scale. TweenTo reads the stored share, so a new tween goes on from where the
 * stopped one left the bar.
 */
#include "client/battle_view/BarFill.h"

#include <algorithm>

#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

Engine::TweenManager* TweensOf(Engine::GameEngine& engine) {
    Engine::Presentation* presentation = Engine::Presentation::Of(engine);
    return presentation != nullptr ? &presentation->Tweens() : nullptr;
}

void BarFill::SetFill(float fill) {
    fill_ = std::clamp(fill, 0.0f, 1.0f);
    Engine::Transform& t = GetTransform();
    Engine::Vec3 s = t.LocalScale();
    s.x = fill_;
    t.SetLocalScale(s);
}

void BarFill::StopTween() {
    if (Engine::TweenManager* tweens = TweensOf(GetEngine()))
        tweens->Kill(this);
}

void BarFill::TweenTo(float to, float seconds, Engine::Ease ease) {
    StopTween();
    Engine::TweenManager* tweens = TweensOf(GetEngine());
    if (tweens == nullptr || seconds <= 0) {
        SetFill(to);
        return;
    }
    // The tween can outlast the bar, so both callbacks test this reference. SetTarget below ties
    // the tween to the bar, by which StopTween finds it.
    Engine::Ref<BarFill> self(this);
    tweens
        ->Value([self] { return self ? self->Fill() : 0.0f; },
                [self](float v) {
                    if (self)
                        self->SetFill(v);
                },
                to, seconds)
        ->SetEase(ease)
        .SetTarget(this, Engine::Ref<Engine::Object>(this));
}

}  // namespace Korvane::CxClient
