#pragma once
// The entrance animation of a UI text: every time it is shown (while the component is enabled)
// the text fades in over `duration` seconds of unscaled time, then OnAnimationFinished is raised.
// A disabled component shows the text as it is and raises nothing.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine {

class TextAnimation : public Component {
public:
    Ref<UiText> text;  // the object's own text when unset
    float duration = 0.4f;

    Event<> OnAnimationFinished;

    bool IsPlaying() const { return playing_; }
    // Starts again from transparent.
    void Play();

protected:
    void OnEnable() override { Play(); }
    void OnDisable() override;
    void Update() override;

private:
    UiText* Target();
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace Korvane::Engine
