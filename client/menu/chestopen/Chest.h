#pragma once
// The chest model of the chest-opening screen and its counter of pages still to come. Not the
// chest-slot record of the player record (CxShared::Chest).

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::UI {

// "x" and the number of pages after the one now shown; hidden when no page is left.
class ChestRemaningCardCount : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> remainingCardCountParentObject;
    Engine::Ref<Engine::UiText> remainingCardCountText;

    void SetRemainingCardCount(int count);
    void SetActive(bool value);

protected:
    void Awake() override;
};

class Chest : public Engine::Component {
public:
    static inline const int kFilled = Engine::Animator::StringToHash("Filled");
    static inline const int kJump = Engine::Animator::StringToHash("Jump");
    static inline const int kScaleDown = Engine::Animator::StringToHash("ScaleDown");

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<ChestRemaningCardCount> cardCounter;
    Engine::Ref<Engine::AudioSource> openSound;  // the lid, as the rewards arrive

    void Filled();
    void Jump();
    void ScaleDown();
    void Drop() {}
    void SetRemainingCardCount(int amount);

protected:
    void Awake() override;
};

}  // namespace Korvane::CxClient::UI
