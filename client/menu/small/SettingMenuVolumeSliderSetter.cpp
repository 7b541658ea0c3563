/*
 * Links a slider to a stored volume in one direction after an initial copy the other way. Start
 * sets the slider before subscribing, and OnDestroy removes the handler from the slider. Without a
 * slider or a volume, Start leaves everything unconnected.
 */
#include "client/menu/small/SettingMenuVolumeSliderSetter.h"

#include <algorithm>

#include "client/menu/small/SOVolume.h"

namespace Korvane::CxClient::General {

void SettingMenuVolumeSliderSetter::Start() {
    Engine::Slider* s = slider.Get();
    if (!s || !volume)
        return;
    s->SetValueWithoutNotify(volume->Value());
    Engine::Ref<SettingMenuVolumeSliderSetter> self(this);
    changed_ = s->OnValueChanged.Subscribe([self](float value) {
        // The slider's low end is the quietest level, never minus infinity.
        if (self && self->volume)
            self->volume->SetValue(std::max(value, SOVolume::kMinimumValue));
    });
}

void SettingMenuVolumeSliderSetter::OnDestroy() {
    if (Engine::Slider* s = slider.Get(); s && changed_)
        s->OnValueChanged.Unsubscribe(changed_);
    changed_ = 0;
}

}  // namespace Korvane::CxClient::General
