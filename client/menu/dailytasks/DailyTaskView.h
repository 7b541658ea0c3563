#pragma once
// One task line of the daily-task panel: its title, prize, state look and the tap that claims it.

#include <string>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/menu/dailytasks/SOMapLocalizeDailyTask.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/Selectable.h"
#include "shared/model/profile/ProfileDailyTaskData.h"

namespace Korvane::CxClient::DailyTasks {

class DailyTasksPanel;

class DailyTask : public Engine::Component {
public:
    static constexpr const char* kSection = "DailyTask";
    static constexpr const char* kOpacity = "_Opacity";
    // The claimable pulse: a wait, then the glow and the swell, back and forth.
    static constexpr float kPulseStagger = 0.1f, kPulseWait = 0.8f, kPulseDuration = 0.4f,
                           kPulseScale = 1.06f;
    // The tap on a claimable task.
    static constexpr float kShakeDuration = 0.5f, kShakeStrength = 0.2f;
    static constexpr int kShakeVibrato = 10;

    Engine::Ref<Engine::UiImage> background;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::GameObject> mainPanel;
    const SOMapSpritePrize* soSpritePrize = nullptr;
    Engine::Ref<Engine::LocalizedLabel> taskTitle;
    const SOMapLocalizeDailyTask* sOMapLocalizeDailyTask = nullptr;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::AudioClipPtr claimAudio;
    Engine::SpritePtr primaryFieldSprite, claimableFieldSprite, claimedFieldSprite;
    Engine::Ref<Engine::UiImage> TaskStateImage;
    Engine::SpritePtr primaryStateIcon, claimedStateIcon;
    Engine::MaterialPtr claimMat;
    Engine::Ref<Engine::UiImage> rewardImage;
    Engine::Ref<Engine::UiText> rewardCountText;
    // The panel that shows the messages and effects (set by the panel).
    Engine::Ref<DailyTasksPanel> panel;

    void SetData(const CxShared::ProfileDailyTaskData& task, int index);
    void TaskStateViewer(CxShared::DailyTaskState state);
    void RewardViewer(const CxShared::Prize& prize);
    void OnClicked();

    CxShared::DailyTaskState State() const { return _state; }
    int Index() const { return index; }
    // The prize picture shown, as its authored reference.
    const SpriteReference& RewardSprite() const { return rewardSprite_; }
    bool Pulsing() const { return pulse_ && pulse_->IsActive(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartPulse();
    void KillPulse(bool complete);
    void ShakeScale();

    CxShared::DailyTaskState _state = CxShared::DailyTaskState::TaskNotCompleted;
    CxShared::ProfileDailyTaskData task;
    int index = -1;
    SpriteReference rewardSprite_;
    Engine::TweenPtr pulse_, shake_;
};

}  // namespace Korvane::CxClient::DailyTasks
