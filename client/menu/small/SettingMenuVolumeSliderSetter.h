#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"

namespace Korvane::CxClient::General {

class SOVolume;

// A settings row's volume slider: shows the stored volume when it starts (raising nothing), and
// every move of the slider becomes the stored volume, which applies it to its mixer group.
class SettingMenuVolumeSliderSetter : public Engine::Component {
public:
    Engine::Ref<Engine::Slider> slider;
    SOVolume* volume = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::SubscriptionId changed_ = 0;
};

}  // namespace Korvane::CxClient::General
