/*
 * Prints one stat line and counts it up. PrintStat stores the data, writes the texts and forwards
 * the end of the text animation as OnLineAnimationFinished; ShowAnimated then starts the entrance,
 * and IncreaseStat later moves the increase into the amount step by step. PrintStat must come
 * first, because the stored old value also decides the number format and the step size.
 */
#include "client/collection/upgrade/PanelUpgradeStatLine.h"

#include <cmath>
#include <functional>

#include "battle/display/ItemInfoStat.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::DeckSelectionV2 {

namespace {

// Every component of type T under the object, hidden objects included.
template <class T>
void ForEachUnder(Engine::GameObject& object, const std::function<void(T&)>& action) {
    if (T* own = object.GetComponent<T>())
        action(*own);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        ForEachUnder<T>(object.ChildAt(i), action);
}

void ShowAllUnder(Engine::GameObject& object) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Engine::GameObject& child = object.ChildAt(i);
        if (child.GetComponent<Engine::UiText>() != nullptr)
            child.SetActive(true);
        ShowAllUnder(child);
    }
}

}  // namespace

// An old value of 80 gives one decimal, so an increase of 45.25 becomes 45.2; with an old value of
// 150, 12.5 becomes 12.
std::string PanelUpgradeStatLine::Formatter(float num) const {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    if (IsFloatingPoint())
        return InfoPanel::FormatFixed(static_cast<float>(std::nearbyint(num * 10.0f) / 10.0), 1);
    return InfoPanel::FormatFixed(static_cast<float>(std::nearbyint(num)), 0);
}

void PanelUpgradeStatLine::SetAmount(float value) {
    if (amount)
        amount->SetText(Formatter(value));
}

void PanelUpgradeStatLine::SetIncrease(const std::string& text) {
    if (increase)
        increase->SetText(text);
}

void PanelUpgradeStatLine::PrintStat(const UIDataPanelUpgradeStatLine& data, bool printImmediately) {
    // Stored before any formatting, since Formatter reads the old value from _data.
    _data = data;
    if (statName)
        statName->SetTerm(data.LocKeyStatName.TermKey);
    SetAmount(data.StatAmount);
    std::string text = Formatter(data.StatAmountIncreased);
    text.insert(text.begin(), '+');
    SetIncrease(text);
    // One listener, however often the line is printed.
    if (Engine::TextAnimation* animation = increaseAnimation.Get()) {
        if (animationFinished_ != 0)
            animation->OnAnimationFinished.Unsubscribe(animationFinished_);
        animationFinished_ =
            animation->OnAnimationFinished.Subscribe([this] { OnLineAnimationFinished.Invoke(); });
    }
    if (!printImmediately)
        return;
    // Animations are disabled before the texts are activated, so that showing them does not start
    // an entrance.
    ForEachUnder<Engine::TextAnimation>(GetGameObject(),
                                        [](Engine::TextAnimation& a) { a.SetEnabled(false); });
    ShowAllUnder(GetGameObject());
    GetGameObject().SetActive(true);
    // No animation will report the end here, so the event is raised directly, within the call;
    // listeners must already be subscribed.
    OnLineAnimationFinished.Invoke();
}

void PanelUpgradeStatLine::ShowAnimated() {
    Engine::TextAnimation* animation = increaseAnimation.Get();
    if (GetGameObject().ActiveInHierarchy() && animation && animation->IsActiveAndEnabled())
        animation->Play();
    else
        GetGameObject().SetActive(true);
}

Engine::Routine PanelUpgradeStatLine::IncreaseStat(float duration) {
    state_ = Process::Started;
    const float step = IsFloatingPoint() ? 0.1f : 1.0f;
    // The steps together take about the given duration: 20 in steps of 1 over 1 second gives 0.05
    // seconds each. A zero or negative increase skips the loop, so the interval goes unused.
    const float interval = duration / _data.StatAmountIncreased * step;
    float remaining = _data.StatAmountIncreased;
    float shown = _data.StatAmount;
    while (remaining > 0.01f) {
        remaining -= step;
        shown += step;
        SetAmount(shown);
        if (remaining < 0.1f) {
            SetIncrease(kSpentIncrease);
        } else {
            std::string text = Formatter(remaining);
            text.insert(text.begin(), '+');
            SetIncrease(text);
        }
        co_await Engine::WaitForSeconds{interval};
    }
    // Writes the exact total, because the steps can overshoot or gather rounding error: 12.5 in
    // steps of 1 takes 13 steps.
    SetAmount(_data.StatAmount + _data.StatAmountIncreased);
    SetIncrease(kSpentIncrease);
    state_ = Process::Finished;
}

void PanelUpgradeStatLine::OnDestroy() {
    if (Engine::TextAnimation* animation = increaseAnimation.Get(); animation && animationFinished_ != 0)
        animation->OnAnimationFinished.Unsubscribe(animationFinished_);
}

}  // namespace Korvane::CxClient::DeckSelectionV2
