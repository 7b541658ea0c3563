/*
 * Runs one task line: shows a task's title, prize and state, and claims the prize when a claimable
 * line is tapped. SetData takes in a task and passes its state to TaskStateViewer, which picks the
 * look, starts or stops the pulse and stores _state; OnClicked later branches on that stored
 * value. A claim runs two commands, one to add the prize and one to consume it, then marks the
 * line claimed and asks the panel for the effects. The pulse and the shake scale the same
 * transform, so a tap stops the pulse before it starts the shake.
 */
#include "client/menu/dailytasks/DailyTaskView.h"

#include <cmath>
#include <exception>
#include <random>

#include "client/app/Command.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SpriteSource.h"
#include "client/menu/dailytasks/DailyTasksPanel.h"
#include "client/menu/dailytasks/PulseEffectUI.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "shared/commands/CommandContents.h"
#include "shared/rules/EnumText.h"

namespace Korvane::CxClient::DailyTasks {

using CxShared::CommandStatusCode;
using CxShared::DailyTaskState;
using Utility::Cache::KCache;

namespace {

void SetActive(const Engine::Ref<Engine::UiImage>& image, bool on) {
    if (Engine::UiImage* i = image.Get())
        i->GetGameObject().SetActive(on);
}

}  // namespace

void DailyTask::Awake() {
    if (Engine::Button* b = button.Get()) {
        // The callback holds a Ref instead of this, so a click that comes after the view is gone
        // finds null and does nothing.
        Engine::Ref<DailyTask> self(this);
        b->OnClick.Subscribe([self] {
            if (DailyTask* view = self.Get())
                view->OnClicked();
        });
    }
}

void DailyTask::OnDestroy() {
    // The pulse loops without end, so it does not finish by itself and has to be stopped with the
    // line.
    KillPulse(false);
    if (shake_)
        shake_->Kill();
}

void DailyTask::SetData(const CxShared::ProfileDailyTaskData& data, int taskIndex) {
    task = data;
    // OnClicked sends this index with the claim, so it must be the task's place in the profile's
    // list.
    index = taskIndex;
    if (Engine::LocalizedLabel* title = taskTitle.Get(); title && sOMapLocalizeDailyTask)
        title->SetTerm(sOMapLocalizeDailyTask->GetValue(data.taskType).TermKey);
    // A task without a reward becomes an empty prize, which clears the count, so no number from an
    // earlier task stays on a reused line.
    const CxShared::Prize prize = data.reward.value_or(CxShared::Prize{});
    if (Engine::UiText* count = rewardCountText.Get())
        count->SetText(prize.Value.value_or(""));
    TaskStateViewer(data.state);
    RewardViewer(prize);
}

void DailyTask::RewardViewer(const CxShared::Prize& prize) {
    // Cleared first, so that a lookup that throws ends in ShowSprite with an empty reference and
    // not with the last task's picture. The exception is logged and goes no further, since a
    // missing picture should not stop the line from showing.
    rewardSprite_ = {};
    if (!soSpritePrize)
        return;
    try {
        rewardSprite_ = (*soSpritePrize)[prize];
    } catch (const std::exception& e) {
        Utility::Log::Warn(std::string("No picture for the task's prize: ") + e.what(), kSection);
    }
    UI::ShowSprite(rewardImage.Get(), rewardSprite_);
}

// The two states without a pulse share one branch and differ in sprite and icon. An unknown state
// leaves both the look and _state alone, so _state holds nothing but the three states handled
// here.
void DailyTask::TaskStateViewer(DailyTaskState state) {
    Engine::UiImage* back = background.Get();
    switch (state) {
        case DailyTaskState::TaskNotCompleted:
        case DailyTaskState::Claimed: {
            const bool claimed = state == DailyTaskState::Claimed;
            KillPulse(false);
            if (back) {
                back->SetSprite(claimed ? claimedFieldSprite : primaryFieldSprite);
                // Takes off the claim material that an earlier claimable look may have left on the
                // background.
                back->SetMaterial(nullptr);
            }
            SetActive(TaskStateImage, true);
            if (Engine::UiImage* icon = TaskStateImage.Get())
                icon->SetSprite(claimed ? claimedStateIcon : primaryStateIcon);
            break;
        }
        case DailyTaskState::Claimable:
            if (back) {
                back->SetSprite(claimableFieldSprite);
                // The pulse animates a value in the material, so it works on a clone and not on
                // claimMat itself. This must come before StartPulse, which asks the background for
                // its material to decide whether there is a glow.
                back->SetMaterial(claimMat ? claimMat->Clone() : nullptr);
            }
            SetActive(TaskStateImage, false);
            StartPulse();
            break;
        default:
            return;
    }
    _state = state;
}

void DailyTask::StartPulse() {
    KillPulse(false);
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    if (!p)
        return;
    Engine::TweenManager& tweens = p->Tweens();
    Engine::Transform& t = GetGameObject().GetTransform();
    // A pulse killed midway can leave the line partly swollen, so the new one starts from the
    // plain size.
    t.SetLocalScale({1, 1, 1});
    auto sequence = tweens.NewSequence();
    sequence->AppendInterval(kPulseWait);
    auto swell = tweens.Scale(t, {kPulseScale, kPulseScale, 1}, kPulseDuration);
    swell->SetEase(InCircCurve());
    Engine::UiImage* back = background.Get();
    if (back && back->GetMaterial()) {
        auto glow = tweens.MaterialFloat(back->GetMaterial(), kOpacity, 1, kPulseDuration);
        // From belongs to the typed tween, so the cast is right only as long as MaterialFloat
        // makes a ValueTween<float>. Starting at 0 makes the glow independent of the opacity the
        // material came with.
        static_cast<Engine::ValueTween<float>&>(*glow).From(0);
        glow->SetEase(InCircCurve());
        sequence->Append(glow);
        // Join runs the swell alongside the glow; a second Append would play it afterwards.
        sequence->Join(swell);
    } else {
        sequence->Append(swell);
    }
    // Staggers the lines by their place under the parent: sibling 0 starts at once, sibling 2
    // after 0.2 seconds.
    sequence->SetDelay(kPulseStagger * static_cast<float>(t.GetSiblingIndex()));
    sequence->SetLoops(-1, Engine::LoopType::Yoyo);
    sequence->Play();
    pulse_ = sequence;
}

void DailyTask::KillPulse(bool complete) {
    if (pulse_)
        pulse_->Kill(complete);
    // Dropping the tween makes a second call do nothing, and Pulsing() then answers false.
    pulse_.reset();
}

void DailyTask::ShakeScale() {
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    if (!p)
        return;
    if (shake_)
        shake_->Kill();
    // Random directions within the randomness, one per vibrato step, fading out towards the end.
    std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    std::vector<float> offsets;
    for (int i = 0; i < kShakeVibrato; ++i)
        offsets.push_back(spread(random));
    // The closing 0 brings the offset to rest at the end. With 10 vibrato steps the list holds 11
    // values.
    offsets.push_back(0);
    Engine::Ref<Engine::GameObject> object(&GetGameObject());
    float progress = 0;
    // The getter gives a constant 0 as the start, so share runs from 0 to 1 over kShakeDuration.
    shake_ = p->Tweens().Value([progress]() mutable { return progress; },
                               [object, offsets](float share) {
                                   Engine::GameObject* o = object.Get();
                                   if (!o)
                                       return;
                                   // Blends between neighbouring offsets: share 0.55 gives at 5.5,
                                   // so halfway between offsets 5 and 6. If that blend is 1, the
                                   // scale is 1 + 0.2 * 0.45 = 1.09. At share 1 step is 10, the
                                   // last entry, and next stays there instead of running past the
                                   // end.
                                   const float at = share * static_cast<float>(offsets.size() - 1);
                                   const auto step = static_cast<std::size_t>(at);
                                   const std::size_t next = step + 1 < offsets.size() ? step + 1 : step;
                                   const float frac = at - static_cast<float>(step);
                                   const float offset =
                                       offsets[step] + (offsets[next] - offsets[step]) * frac;
                                   const float s = 1.0f + kShakeStrength * (1.0f - share) * offset;
                                   o->GetTransform().SetLocalScale({s, s, 1});
                               },
                               1.0f, kShakeDuration);
    shake_->SetEase(Engine::Ease::Linear);
    shake_->OnComplete([object] {
        if (Engine::GameObject* o = object.Get())
            o->GetTransform().SetLocalScale({1, 1, 1});
    });
}

void DailyTask::OnClicked() {
    DailyTasksPanel* owner = panel.Get();
    const float y = GetGameObject().GetTransform().Position().y;
    switch (_state) {
        case DailyTaskState::TaskNotCompleted:
        case DailyTaskState::Claimed:
            if (owner)
                owner->ShowMessage(_state, y);
            return;
        case DailyTaskState::Claimable:
            break;
        default:
            // TaskStateViewer stores no other state, so reaching this means that rule was broken.
            throw std::logic_error("A daily task in an unknown state was tapped");
    }

    // The pulse goes before the shake, as both write the same scale. The reset to 1 follows
    // because the pulse may end at another size.
    KillPulse(true);
    GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    ShakeScale();

    CxShared::CommandResponse claim;
    try {
        // A throw, a status other than Succeeded or an answer without a RewardEntry ends the tap
        // here. _state is then still Claimable, so another tap tries again.
        claim = Command::Execute("AddDailyTaskRewardToProfile", index);
    } catch (const std::exception& e) {
        Utility::Log::Error(std::string("The task's prize could not be claimed: ") + e.what(), kSection);
        return;
    }
    const CxShared::RewardEntry* entry = claim.ContentAs<CxShared::RewardEntry>();
    if (claim.Status != CommandStatusCode::Succeeded || entry == nullptr)
        return;
    const CxShared::RewardEntry reward = *entry;

    CxShared::CommandResponse consumed;
    bool consumedOk = false;
    try {
        consumed = Command::Execute("ConsumeReward", CxShared::RewardDTO{reward.RewardType});
        consumedOk = consumed.Status == CommandStatusCode::Succeeded;
    } catch (const std::exception& e) {
        Utility::Log::Error(std::string("The task's prize could not be consumed: ") + e.what(), kSection);
    }

    // The first command has already granted the prize, so the line turns Claimed even when
    // consuming it failed. From here on a tap brings a message and no second claim.
    TaskStateViewer(DailyTaskState::Claimed);
    if (Engine::AudioSource* audio = audioSource.Get(); audio && claimAudio)
        audio->PlayOneShot(claimAudio);
    if (owner) {
        // The effects start at the prize picture, or at the line itself when there is no picture.
        const Engine::Vec3 at = rewardImage ? rewardImage->GetGameObject().GetTransform().Position()
                                            : GetGameObject().GetTransform().Position();
        owner->EffectsHandler(reward, at);
    }

    const std::string what = std::to_string(reward.Amount) + " " + CxShared::EnumText(reward.RewardType);
    if (consumedOk) {
        Utility::Log::Print(what + " Consumed", kSection);
        KCache::OurProfile().Updated();
    } else {
        Utility::Log::Print("Consuming " + what + " was not successful", kSection);
    }
}

}  // namespace Korvane::CxClient::DailyTasks
