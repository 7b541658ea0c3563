#pragma once
// One stat line of the upgrade result panels: the stat's name, its old value and the increase,
// printed with the increase text's entrance animation, then counted up from the old value to the
// new one. Numbers below 100 (judged by the old value) show one decimal.

#include <string>

#include "client/app/localization/LocalizedString.h"
#include "client/app/presentation/TextAnimation.h"
#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::CxClient::DeckSelectionV2 {

struct UIDataPanelUpgradeStatLine {
    Engine::LocalizedString LocKeyStatName;
    float StatAmount = 0;           // before the upgrade
    float StatAmountIncreased = 0;  // new minus old (may be negative)
    float IncreaseStatAnimDuration = 0;
};

class PanelUpgradeStatLine : public Engine::Component {
public:
    enum class Process { NotStarted = 0, Started = 1, Finished = 2 };
    // The increase text once the count-up has (nearly) used it up.
    static constexpr const char* kSpentIncrease = "  ";

    Engine::Ref<Engine::LocalizedLabel> statName;
    Engine::Ref<Engine::UiText> amount, increase;
    Engine::Ref<Engine::TextAnimation> increaseAnimation;  // on the increase text

    Engine::Event<> OnLineAnimationFinished;

    Process IncreaseStateProcessState() const { return state_; }
    std::string LocTermStatName() const { return statName ? statName->Term() : std::string(); }
    const UIDataPanelUpgradeStatLine& Data() const { return _data; }

    // Fills the line; immediately: without animations, shown, finished at once.
    void PrintStat(const UIDataPanelUpgradeStatLine& data, bool printImmediately);
    // Shows the line so that its increase text plays its entrance (again, when already shown).
    void ShowAnimated();
    void StartIncreasedStatAnim() { StartRoutine(IncreaseStat(_data.IncreaseStatAnimDuration)); }
    Engine::Routine IncreaseStat(float duration);
    // A number as the line writes it; the form follows the old value, not the number.
    std::string Formatter(float num) const;

protected:
    void OnDestroy() override;

private:
    bool IsFloatingPoint() const { return _data.StatAmount < 100; }
    void SetAmount(float value);
    void SetIncrease(const std::string& text);

    UIDataPanelUpgradeStatLine _data;
    Process state_ = Process::NotStarted;
    Engine::SubscriptionId animationFinished_ = 0;
};

}  // namespace Korvane::CxClient::DeckSelectionV2
