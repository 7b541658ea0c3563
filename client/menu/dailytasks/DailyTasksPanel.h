#pragma once
// The daily-task panel: the three tasks of the player record, the daily chest (all tasks done) and
// the weekly chest (the streak reached), with the streak's check boxes. A task's prize is claimed
// with the commands "AddDailyTaskRewardToProfile" and "ConsumeReward"; a chest with a request on
// OpenChest, whose contents the chest-opening screen reveals. Rebuilt each time it is shown and
// when a chest answer arrives. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/menu/dailytasks/DailyTaskView.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/DailyTaskConfig.h"
#include "shared/model/profile/ProfileDailyTaskData.h"
#include "shared/model/profile/RewardEntry.h"
#include "shared/net/PacketRes.h"

namespace Korvane::CxClient::DailyTasks {

class DailyTasksPanel : public Engine::Component {
public:
    static constexpr std::size_t kTaskViews = 3;

    std::array<Engine::Ref<DailyTask>, kTaskViews> dailyTasksViews;
    const SOMapSpritePrize* soPrizeSprite = nullptr;
    // The chest-opening screen's template; unset: the scene's screen references' one.
    Engine::Ref<UIComponent> chestOpenPanel;
    Engine::MaterialPtr GreyScaleMat;
    // The daily chest.
    Engine::Ref<Engine::UiImage> dailyRewardBGImage, dailyRewardIconImage;
    Engine::SpritePtr dailyRewardReadySprite, dailyRewardNotReadySprite, dailyRewardClaimedSprite;
    Engine::Ref<Engine::Button> dailyRewardButton;
    // The weekly chest.
    Engine::Ref<Engine::UiImage> weeklyRewardBGImage, weeklyRewardIconImage;
    Engine::Ref<Engine::Button> weeklyRewardBGButton;
    Engine::SpritePtr weeklyRewardReadySprite, weeklyRewardNotReadySprite, weeklyRewardClaimedSprite;
    // One per streak day.
    std::vector<Engine::Ref<Engine::UiImage>> checkboxes;
    Engine::SpritePtr checkboxOn;
    Engine::Ref<Engine::ParticleSystem> coinParticle, gemParticle, claimParticle;
    Engine::Ref<Tools::SimpleFloatingMessage> floatingMessage;
    Engine::LocalizedString alreadyClaimedMessage, canNotClaimMessage, canNotClaimDailyRewardMessage,
        canNotClaimWeeklyRewardMessage;

    void UpdateView();
    void SetData(const CxShared::ProfileDailyTaskPanelData& data);
    void DailyRewardView(const CxShared::ProfileDailyTaskPanelData& data,
                         const CxShared::DailyTaskConfig& config);
    void WeeklyRewardView(const CxShared::ProfileDailyTaskPanelData& data,
                          const CxShared::DailyTaskConfig& config);
    void DailyRewardClicked();
    void WeeklyRewardClicked();
    void OpenChestRequestReceived(const CxShared::PacketRes& res);
    void ShowMessage(CxShared::DailyTaskState state, float verticalPosition);
    void ShowMessage(const Engine::LocalizedString& message, float verticalPosition,
                     Tools::MessageShowSpeed speed);
    void EmitParticle(Engine::ParticleSystem* particle, Engine::Vec3 position);
    void EffectsHandler(const CxShared::RewardEntry& reward, Engine::Vec3 position);
    void CheckboxChecker(int streak);

    // The chest pictures shown, as their authored references.
    const SpriteReference& DailyRewardSprite() const { return dailySprite_; }
    const SpriteReference& WeeklyRewardSprite() const { return weeklySprite_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Both chests: opens the chest-opening screen and asks for the chest; false (logged) when
    // the configured prize names no chest.
    bool ClaimChest(const CxShared::Prize& prize, bool isDaily);
    void StopListening();

    CxShared::DailyTaskConfig _config;
    CxShared::ProfileDailyTaskPanelData _data;
    SpriteReference dailySprite_, weeklySprite_;
    bool listening_ = false;
};

// The menu badge of the daily tasks: shown when the own record has a task and one is claimable,
// or all are done with the daily chest unclaimed, or the streak is at 7 with the weekly chest
// unclaimed. The badge looks at the fixed streak of 7, not at the configured count.
class InGameNotificationDailyTask : public Engine::Component {
public:
    static constexpr int kWeeklyStreak = 7;

    Engine::Ref<Engine::GameObject> indicator;

    void Init();
    static bool Indicates(const CxShared::ProfileDailyTaskPanelData* data);
};

}  // namespace Korvane::CxClient::DailyTasks
