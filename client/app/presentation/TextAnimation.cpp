/*
 * Fades a label in by setting its alpha to the elapsed share of the duration. Play resets the
 * clock, Update advances it, and OnDisable ends an unfinished fade without raising the event.
 */
#include "client/app/presentation/TextAnimation.h"

#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

UiText* TextAnimation::Target() {
    if (UiText* own = text.Get())
        return own;
    return GetGameObject().GetComponent<UiText>();
}

void TextAnimation::Play() {
    playing_ = true;
    elapsed_ = 0;
    // With no positive duration the text shows at once, but the event still waits for the next
    // Update.
    if (UiText* label = Target())
        label->SetAlpha(duration > 0 ? 0.0f : 1.0f);
}

void TextAnimation::OnDisable() {
    // A text hidden mid-way shows whole the next time the animation is off.
    if (playing_) {
        if (UiText* label = Target())
            label->SetAlpha(1);
    }
    playing_ = false;
}

void TextAnimation::Update() {
    if (!playing_)
        return;
    elapsed_ += GetEngine().Time().UnscaledDeltaTime();
    const float share = duration > 0 ? elapsed_ / duration : 1.0f;
    if (UiText* label = Target())
        label->SetAlpha(share < 1 ? share : 1.0f);
    if (share < 1)
        return;
    // Cleared before the event so that a handler can call Play again.
    playing_ = false;
    OnAnimationFinished.Invoke();
}

}  // namespace Korvane::Engine
