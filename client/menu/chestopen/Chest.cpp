/*
 * Drives the chest model's animator, opening sound and page counter on behalf of the chest-opening
 * screen. Each part is optional: a call for one that is absent does nothing.
 */
#include "client/menu/chestopen/Chest.h"

#include <fmt/format.h>

namespace Korvane::CxClient::UI {

void ChestRemaningCardCount::Awake() {
    // Keeps the counter out of sight until the first count arrives.
    SetActive(false);
}

void ChestRemaningCardCount::SetActive(bool value) {
    if (Engine::GameObject* parent = remainingCardCountParentObject.Get())
        parent->SetActive(value);
}

void ChestRemaningCardCount::SetRemainingCardCount(int count) {
    SetActive(count > 0);
    // The count includes the page on show, so 3 reads "x2".
    if (Engine::UiText* text = remainingCardCountText.Get())
        text->SetText(fmt::format("x{}", count - 1));
}

void Chest::Awake() {
    if (!animator)
        animator = GetComponent<Engine::Animator>();
}

// A model without the parameter is left as it is.
void Chest::Filled() {
    // Plays whether or not the model has the animation parameter.
    if (Engine::AudioSource* sound = openSound.Get())
        sound->Play();
    // A bool, so the state holds, whereas Jump and ScaleDown are one-time triggers.
    if (Engine::Animator* a = animator.Get(); a && a->HasParameter(kFilled))
        a->SetBool(kFilled, true);
}

void Chest::Jump() {
    if (Engine::Animator* a = animator.Get(); a && a->HasParameter(kJump))
        a->SetTrigger(kJump);
}

void Chest::ScaleDown() {
    if (Engine::Animator* a = animator.Get(); a && a->HasParameter(kScaleDown))
        a->SetTrigger(kScaleDown);
}

void Chest::SetRemainingCardCount(int amount) {
    if (ChestRemaningCardCount* counter = cardCounter.Get())
        counter->SetRemainingCardCount(amount);
}

}  // namespace Korvane::CxClient::UI
