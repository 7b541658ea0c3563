#pragma once
// The mana bar of the hand: one object per mana point, a fill heading for the next point, the
// shine at the maximum and the marker of the selected card's cost.

#include <vector>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

class CardPanel : public Engine::Component {
public:
    Engine::Ref<Engine::UiImage> ManaFillAmount;
    Engine::Ref<Engine::GameObject> ManaUsageCard;  // carries a RectTransform
    std::vector<Engine::Ref<Engine::GameObject>> ManaFillObjects;
    Engine::Ref<Engine::GameObject> ManaShineEffect;
    int latestMana = 0;
    int MaxMana = 20;
    float maxWidthUsage = 0;
    // The board's pace; the fill durations are divided by it.
    float TimePace = 1;

    void Awake() override;
    void SetMana(int mana);
    void SetManaUsageHighlight(int usage);

private:
    Engine::Routine FillTo(float target, float seconds);
    Engine::TweenPtr manaFillingTween;
    Engine::RoutineHandle fillRoutine_;
};

}  // namespace Korvane::CxClient
