/*
 * Builds one tween sequence per showing: a wait, then a glow and a swell that run together on a
 * sampled ease curve. Enabling fetches the image and calls Shake, which can also be called again
 * to restart the pulse; disabling kills the sequence.
 */
#include "client/menu/dailytasks/PulseEffectUI.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient::DailyTasks {

const Engine::EaseCurve& InCircCurve() {
    static const Engine::EaseCurve curve = [] {
        std::vector<std::pair<float, float>> keys;
        constexpr int kKeys = 20;
        // The bound is inclusive, so 21 keys are made and the last lies at t = 1; key 10 is t =
        // 0.5 with the value 1 - sqrt(0.75), about 0.134.
        for (int i = 0; i <= kKeys; ++i) {
            const float t = static_cast<float>(i) / kKeys;
            keys.emplace_back(t, 1.0f - std::sqrt(1.0f - t * t));
        }
        return Engine::EaseCurve(std::move(keys));
    }();
    return curve;
}

void PulseEffectUI::OnEnable() {
    image_ = GetComponent<Engine::UiImage>();
    Shake();
}

void PulseEffectUI::OnDisable() {
    if (sequence_)
        sequence_->Kill();
    sequence_.reset();
}

void PulseEffectUI::Shake() {
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    if (!p)
        return;
    if (sequence_)
        sequence_->Kill();
    Engine::TweenManager& tweens = p->Tweens();
    auto sequence = tweens.NewSequence();
    sequence->AppendInterval(interval);
    Engine::Transform& t = GetGameObject().GetTransform();
    // A killed run can leave the object partly swollen, so a new one starts again from size 1.
    t.SetLocalScale({1, 1, 1});
    Engine::UiImage* image = image_.Get();
    if (image && image->GetMaterial()) {
        auto glow = tweens.MaterialFloat(image->GetMaterial(), "_Opacity", 1, duration);
        static_cast<Engine::ValueTween<float>&>(*glow).From(0);
        glow->SetEase(ease);
        sequence->Append(glow);
        sequence->Join(tweens.Scale(t, {scale, scale, 1}, duration)->SetEase(ease).shared_from_this());
    } else {
        sequence->Append(tweens.Scale(t, {scale, scale, 1}, duration)->SetEase(ease).shared_from_this());
    }
    if (loop)
        sequence->SetLoops(-1, Engine::LoopType::Yoyo);
    sequence->Play();
    sequence_ = sequence;
}

}  // namespace Korvane::CxClient::DailyTasks
