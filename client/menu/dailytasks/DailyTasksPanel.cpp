/*
 * Drives the daily-task panel: copies the task config and the player's record from the cache,
 * shows the task lines, both chests and the streak, and claims a chest on a tap. UpdateView
 * refreshes the copies _config and _data, and chest taps are judged by them. ClaimChest starts
 * listening on the OpenChest route, opens the chest screen and sends the request; the answer
 * reaches OpenChestRequestReceived, which stops listening and redraws. listening_ spans that round
 * trip and holds back a second claim. InGameNotificationDailyTask reads the same cached record to
 * switch its indicator.
 */
#include "client/menu/dailytasks/DailyTasksPanel.h"

#include <charconv>
#include <exception>
#include <string>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/menu/chests/IChestOpenScreen.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/net/NetCtrl.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "engine/core/GameEngine.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/RewardRecords.h"

namespace Korvane::CxClient::DailyTasks {

using CxShared::DailyTaskState;
using CxShared::ServerRoutes;
using Tools::MessageShowSpeed;
using Utility::Cache::KCache;

namespace {

constexpr const char* kSection = DailyTask::kSection;

// Adding and removing both go through here, so both name the same method on the same panel.
NetCtrl::RouteListener ChestListener(DailyTasksPanel* self) {
    return NetCtrl::RouteListener::Bind<&DailyTasksPanel::OpenChestRequestReceived>(self);
}

// Gives an empty reference when the map or the prize is missing or the lookup throws, so a bad
// config entry costs one picture and not the whole panel.
SpriteReference PrizeSprite(const SOMapSpritePrize* map, const std::optional<CxShared::Prize>& prize) {
    if (!map || !prize)
        return {};
    try {
        return (*map)[*prize];
    } catch (const std::exception& e) {
        Utility::Log::Warn(std::string("No picture for the chest prize: ") + e.what(), kSection);
        return {};
    }
}

void SetLook(Engine::UiImage* background, const Engine::SpritePtr& sprite, Engine::UiImage* icon,
             const Engine::MaterialPtr& iconMaterial) {
    if (background)
        background->SetSprite(sprite);
    // The material is set even when it is null: that takes the grey one off an icon that was shown
    // as claimed before.
    if (icon)
        icon->SetMaterial(iconMaterial);
}

float VerticalOf(const Engine::Component* c) {
    return c ? c->GetGameObject().GetTransform().Position().y : 0.0f;
}

}  // namespace

void DailyTasksPanel::Awake() {
    for (auto& view : dailyTasksViews) {
        // A line needs the panel for its messages and effects. Without it a line can still claim,
        // but shows neither.
        if (DailyTask* task = view.Get())
            task->panel = this;
    }
    Engine::Ref<DailyTasksPanel> self(this);
    if (Engine::Button* daily = dailyRewardButton.Get()) {
        daily->OnClick.Subscribe([self] {
            if (DailyTasksPanel* p = self.Get())
                p->DailyRewardClicked();
        });
    }
    if (Engine::Button* weekly = weeklyRewardBGButton.Get()) {
        weekly->OnClick.Subscribe([self] {
            if (DailyTasksPanel* p = self.Get())
                p->WeeklyRewardClicked();
        });
    }
}

void DailyTasksPanel::OnEnable() {
    UpdateView();
}

void DailyTasksPanel::OnDestroy() {
    // The listener is bound to this panel, so it must not stay registered once the panel is gone.
    StopListening();
}

void DailyTasksPanel::StopListening() {
    if (!listening_)
        return;
    NetCtrl::RemoveListenerFromEvent(ServerRoutes::OpenChest, ChestListener(this));
    listening_ = false;
}

void DailyTasksPanel::UpdateView() {
    const auto& param = KCache::GameParam().Value();
    const auto& profile = KCache::OurProfile().Value();
    // Each of these parts is needed. If one is missing, the panel keeps what it showed before, and
    // _config and _data stay as they were.
    if (!param || !param->dailyTaskConfig || !profile || !profile->dailyTaskPanelData) {
        Utility::Log::Warn("No daily tasks to show", kSection);
        return;
    }
    // These are copies, so a tap is judged by the data on show even if the cache has changed
    // since.
    _config = *param->dailyTaskConfig;
    _data = *profile->dailyTaskPanelData;
    SetData(_data);
    DailyRewardView(_data, _config);
    WeeklyRewardView(_data, _config);
}

void DailyTasksPanel::SetData(const CxShared::ProfileDailyTaskPanelData& data) {
    static const std::vector<CxShared::ProfileDailyTaskData> kNone;
    // A missing list counts as empty, which hides the views. kNone is static and const like the
    // list it stands in for, so tasks can refer to either one without a copy.
    const auto& tasks = data.dailyTasks ? *data.dailyTasks : kNone;
    for (std::size_t i = 0; i < dailyTasksViews.size(); ++i) {
        DailyTask* view = dailyTasksViews[i].Get();
        if (!view)
            continue;
        // A record with fewer tasks than views leaves the extra views hidden.
        view->GetGameObject().SetActive(i < tasks.size());
        // The position in the record becomes the index that the line sends with its claim, so the
        // views must keep the record's order.
        if (i < tasks.size())
            view->SetData(tasks[i], static_cast<int>(i));
    }
}

void DailyTasksPanel::DailyRewardView(const CxShared::ProfileDailyTaskPanelData& data,
                                      const CxShared::DailyTaskConfig& config) {
    // A claimed chest gets the claimed look whether or not the tasks are complete; the tasks
    // decide only between ready and not ready.
    if (data.allTasksComplete() && !data.dailyRewardIsClaimed)
        SetLook(dailyRewardBGImage.Get(), dailyRewardReadySprite, dailyRewardIconImage.Get(), nullptr);
    else if (data.dailyRewardIsClaimed)
        SetLook(dailyRewardBGImage.Get(), dailyRewardClaimedSprite, dailyRewardIconImage.Get(), GreyScaleMat);
    else
        SetLook(dailyRewardBGImage.Get(), dailyRewardNotReadySprite, dailyRewardIconImage.Get(), nullptr);
    dailySprite_ = PrizeSprite(soPrizeSprite, config.dailyRewardItem);
    UI::ShowSprite(dailyRewardIconImage.Get(), dailySprite_);
    CheckboxChecker(data.dailyTaskStreak);
}

void DailyTasksPanel::WeeklyRewardView(const CxShared::ProfileDailyTaskPanelData& data,
                                       const CxShared::DailyTaskConfig& config) {
    // Ready needs an exact match: with a streakCount of 7, an unclaimed chest is not ready at
    // streak 6 and ready at 7. Once it is claimed, the streak no longer matters.
    if (data.dailyTaskStreak != config.streakCount && !data.weeklyRewardIsClaimed)
        SetLook(weeklyRewardBGImage.Get(), weeklyRewardNotReadySprite, weeklyRewardIconImage.Get(), nullptr);
    else if (data.weeklyRewardIsClaimed)
        SetLook(weeklyRewardBGImage.Get(), weeklyRewardClaimedSprite, weeklyRewardIconImage.Get(),
                GreyScaleMat);
    else
        SetLook(weeklyRewardBGImage.Get(), weeklyRewardReadySprite, weeklyRewardIconImage.Get(), nullptr);
    weeklySprite_ = PrizeSprite(soPrizeSprite, config.weeklyRewardItems);
    UI::ShowSprite(weeklyRewardIconImage.Get(), weeklySprite_);
    CheckboxChecker(data.dailyTaskStreak);
}

void DailyTasksPanel::CheckboxChecker(int streak) {
    // A streak of 3 ticks boxes 0, 1 and 2. A streak longer than the list stops at the last box.
    for (std::size_t i = 0; i < checkboxes.size() && static_cast<int>(i) < streak; ++i) {
        if (Engine::UiImage* box = checkboxes[i].Get())
            box->SetSprite(checkboxOn);
    }
}

void DailyTasksPanel::DailyRewardClicked() {
    // This is the test for the ready look in DailyRewardView. Keep the two in step, or a chest
    // could look ready and refuse the tap.
    if (!_data.dailyRewardIsClaimed && _data.allTasksComplete()) {
        // Without a configured prize an empty one is passed on, and ClaimChest refuses it because
        // it holds no number.
        ClaimChest(_config.dailyRewardItem.value_or(CxShared::Prize{}), true);
        return;
    }
    ShowMessage(_data.dailyRewardIsClaimed ? alreadyClaimedMessage : canNotClaimDailyRewardMessage,
                VerticalOf(dailyRewardButton.Get()), MessageShowSpeed::Fast);
}

void DailyTasksPanel::WeeklyRewardClicked() {
    // Matches the ready look in WeeklyRewardView and has to change together with it.
    if (_data.dailyTaskStreak == _config.streakCount && !_data.weeklyRewardIsClaimed) {
        ClaimChest(_config.weeklyRewardItems.value_or(CxShared::Prize{}), false);
        return;
    }
    ShowMessage(_data.weeklyRewardIsClaimed ? alreadyClaimedMessage : canNotClaimWeeklyRewardMessage,
                VerticalOf(weeklyRewardBGButton.Get()), MessageShowSpeed::Slow);
}

bool DailyTasksPanel::ClaimChest(const CxShared::Prize& prize, bool isDaily) {
    const std::string value = prize.Value.value_or("");
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole text must be a number that fits an int: "4" passes, while "4x", an empty text or
    // too large a number is logged and refused. The check stands before the listener, the screen
    // and the request, so a refused prize starts none of them.
    if (error != std::errc{} || end != value.data() + value.size()) {
        Utility::Log::Error("The configured chest \"" + value + "\" is no chest type", kSection);
        return false;
    }
    // One claim at a time: a second tap before the answer sends nothing more.
    if (listening_)
        return false;
    const auto chestType = static_cast<CxShared::ChestType>(number);
    // Listening begins before the request is sent, so the answer cannot arrive unheard.
    NetCtrl::AddListenerToEvent(ServerRoutes::OpenChest, ChestListener(this));
    listening_ = true;
    UIComponent* opening = chestOpenPanel.Get();
    // The panel's own reference comes first, then the shared one. With neither, the request is
    // still sent, only without an opening screen.
    if (!opening) {
        if (UIComponentReferences* references = UIComponentReferences::_())
            opening = references->chestOpening.Get();
    }
    if (opening) {
        if (UIComponent* open = opening->OpenAndGet()) {
            // The screen learns the chest type before the request goes out, so it is set up by the
            // time an answer comes.
            if (auto* screen = open->GetGameObject().GetComponent<IChestOpenScreen>())
                screen->Init(chestType);
        }
    }
    CxShared::GiveRewardsRequest request;
    request.Reason = CxShared::RewardReason::DailyTask;
    CxShared::GiveRewardDailyTask data;
    // This flag alone tells the daily chest from the weekly one; the chest type is not put in the
    // request.
    data.IsDaily = isDaily;
    request.AddData(data);
    RewardRequests().SendOpenChest(request);
    return true;
}

void DailyTasksPanel::OpenChestRequestReceived(const CxShared::PacketRes&) {
    // Ends the claim first, so the next chest can be tapped. The redraw then reads the cached
    // record and not the packet.
    StopListening();
    UpdateView();
}

void DailyTasksPanel::ShowMessage(DailyTaskState state, float verticalPosition) {
    switch (state) {
        case DailyTaskState::TaskNotCompleted:
            ShowMessage(canNotClaimMessage, verticalPosition, MessageShowSpeed::Fast);
            break;
        case DailyTaskState::Claimed:
            ShowMessage(alreadyClaimedMessage, verticalPosition, MessageShowSpeed::Fast);
            break;
        // A claimable task has no message, because DailyTask::OnClicked claims it instead.
        default:
            break;
    }
}

void DailyTasksPanel::ShowMessage(const Engine::LocalizedString& message, float verticalPosition,
                                  MessageShowSpeed speed) {
    Tools::SimpleFloatingMessage* floating = floatingMessage.Get();
    if (!floating)
        return;
    Engine::Transform& t = floating->GetGameObject().GetTransform();
    const Engine::Vec3 at = t.Position();
    // Only the height changes, which puts the message on the line or chest that was tapped.
    t.SetPosition({at.x, verticalPosition, at.z});
    floating->Show(message, speed);
}

void DailyTasksPanel::EmitParticle(Engine::ParticleSystem* particle, Engine::Vec3 position) {
    if (!particle)
        return;
    particle->GetGameObject().GetTransform().SetPosition(position);
    particle->Play();
}

// A gem or coin prize plays its own burst and the claim burst at the same spot; other types play
// the claim burst alone.
void DailyTasksPanel::EffectsHandler(const CxShared::RewardEntry& reward, Engine::Vec3 position) {
    if (reward.RewardType == CxShared::RewardType::Gem)
        EmitParticle(gemParticle.Get(), position);
    else if (reward.RewardType == CxShared::RewardType::Coin)
        EmitParticle(coinParticle.Get(), position);
    EmitParticle(claimParticle.Get(), position);
}

bool InGameNotificationDailyTask::Indicates(const CxShared::ProfileDailyTaskPanelData* data) {
    // Without tasks the answer is false, whatever the chest flags say.
    if (!data || !data->dailyTasks || data->dailyTasks->empty())
        return false;
    for (const auto& task : *data->dailyTasks) {
        if (task.state == DailyTaskState::Claimable)
            return true;
    }
    if (data->allTasksComplete() && !data->dailyRewardIsClaimed)
        return true;
    return data->dailyTaskStreak == kWeeklyStreak && !data->weeklyRewardIsClaimed;
}

void InGameNotificationDailyTask::Init() {
    const auto& profile = KCache::OurProfile().Value();
    // The pointer leads into the cached record and is used only during this call. With no profile
    // or no panel data it is null, which makes Indicates answer false and turns the indicator off.
    const bool on =
        Indicates(profile && profile->dailyTaskPanelData ? &*profile->dailyTaskPanelData : nullptr);
    if (Engine::GameObject* i = indicator.Get())
        i->SetActive(on);
}

}  // namespace Korvane::CxClient::DailyTasks
