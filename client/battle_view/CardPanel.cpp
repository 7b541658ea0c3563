/*
 * Draws the mana count as lit point objects and a fill that creeps ahead toward the next point.
 * SetMana picks the fill's goal and duration, and the FillTo routine starts the tween at the end
 * of the frame. Awake must run before the first cost highlight, which rescales the width it
 * records.
 */
#include "client/battle_view/CardPanel.h"

#include <algorithm>

#include "client/battle_view/BarFill.h"

namespace Korvane::CxClient {

void CardPanel::Awake() {
    if (ManaUsageCard) {
        if (auto* rect = ManaUsageCard->GetComponent<Engine::RectTransform>())
            maxWidthUsage = rect->SizeDelta().x;
    }
}

void CardPanel::SetMana(int mana) {
    if (ManaShineEffect)
        ManaShineEffect->SetActive(mana == MaxMana);
    for (std::size_t i = 0; i < ManaFillObjects.size(); ++i) {
        if (ManaFillObjects[i])
            ManaFillObjects[i]->SetActive(static_cast<int>(i) < mana);
    }
    const float n = static_cast<float>(ManaFillObjects.size());
    if (n > 0 && ManaFillAmount) {
        if (mana == latestMana + 1) {
            // With 10 points, going from 3 to 4 lights four objects and sends the fill toward 0.5.
            // At the last point the goal passes 1 and FillTo clamps it.
            const float next = static_cast<float>(mana + 1) / n;
            if (ManaFillAmount->FillAmount() < next) {
                StopRoutine(fillRoutine_);
                fillRoutine_ = StartRoutine(FillTo(next, 1.2f));
            }
        } else {
            // A spend, a larger jump or a repeated value runs quickly to the exact share instead.
            StopRoutine(fillRoutine_);
            fillRoutine_ = StartRoutine(FillTo(static_cast<float>(mana) / n, 0.2f));
        }
    }
    latestMana = mana;
}

Engine::Routine CardPanel::FillTo(float target, float seconds) {
    if (manaFillingTween)
        manaFillingTween->Kill();
    co_await Engine::EndOfFrame{};
    if (!ManaFillAmount)
        co_return;
    const float to = std::clamp(target, 0.0f, 1.0f);
    // A pace of zero or less counts as 1, avoiding a bad division; pace 2 halves 1.2 s to 0.6 s.
    const float pace = TimePace > 0 ? TimePace : 1.0f;
    Engine::TweenManager* tweens = TweensOf(GetEngine());
    if (tweens == nullptr) {
        ManaFillAmount->SetFillAmount(to);
        co_return;
    }
    manaFillingTween = tweens->FillAmount(*ManaFillAmount, to, seconds / pace);
    manaFillingTween->SetEase(Engine::Ease::Linear);
}

void CardPanel::SetManaUsageHighlight(int usage) {
    if (!ManaUsageCard)
        return;
    ManaUsageCard->SetActive(usage != 0);
    if (auto* rect = ManaUsageCard->GetComponent<Engine::RectTransform>()) {
        const float max = static_cast<float>(MaxMana > 0 ? MaxMana : 1);
        // A recorded width of 200 with MaxMana 20 makes a cost of 5 show 50 wide.
        rect->SetSizeDelta({maxWidthUsage / max * static_cast<float>(usage), rect->SizeDelta().y});
    }
}

}  // namespace Korvane::CxClient
