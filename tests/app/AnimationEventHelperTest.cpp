/*
 * Calls the helper the way animation clips do, through OnAnimationEvent with a function name and
 * int, float and string parameters, and also directly, then checks the effect on objects,
 * particles, canvases, audio and the event bus. Many calls pick an entry of a list on the helper,
 * which each test fills first. What a bad index does depends on the route and the method: it is
 * ignored, thrown, or written to the engine log.
 */
#include <gtest/gtest.h>

#include "client/app/animation/AnimationEventHelper.h"
#include "client/app/audio/MusicPlayer.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace {

using namespace Korvane::Engine;
using Msg = AnimationEventHelper::AnimationEventMsg;

class AnimationEventHelperTest : public ::testing::Test {
protected:
    // The helper is added before the animator, so it can find its animator only after its own
    // creation. The members declared below are already initialised when this body runs.
    AnimationEventHelperTest() {
        panel_ = engine_.CreateObject("Panel");
        helper_ = &panel_->AddComponent<AnimationEventHelper>();
        animator_ = &panel_->AddComponent<Animator>();
    }
    // Runs a frame before copying the list, so errors reported during a frame are counted too.
    std::vector<std::string> Errors() {
        runner_.Step();
        return errors_;
    }

    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
    Presentation view_{engine_, std::make_unique<OffscreenRenderer>(32, 32)};
    Ref<GameObject> panel_;
    AnimationEventHelper* helper_ = nullptr;
    Animator* animator_ = nullptr;
    std::vector<std::string> errors_;
    // Follows errors_ so that it is unsubscribed before the list it fills is destroyed. Exceptions
    // count as errors here because either level may carry a failed call.
    ScopedSubscription<std::string_view, std::string_view, LogType> logged_{
        engine_.Log().MessageReceived, [this](std::string_view m, std::string_view, LogType t) {
            if (t == LogType::Exception || t == LogType::Error)
                errors_.emplace_back(m);
        }};
};

TEST_F(AnimationEventHelperTest, SiblingPositionsCountFromTheEndWhenNegative) {
    struct Case {
        int position;
        int expected;  // the helper's object starts first of five
    };
    // Negative positions are added to the child count: -2 gives 5 - 2 = 3, and -6 would give -1
    // and ends at 0. Position 5 is one past the last and also ends at 0, which is where the object
    // started, so that case does not tell a move to the front from no move.
    for (Case c : {Case{-2, 3}, Case{-1, 4}, Case{-5, 0}, Case{-6, 0}, Case{2, 2}, Case{4, 4}, Case{5, 0}}) {
        SCOPED_TRACE(c.position);
        // Each case gets its own engine, so the object starts at index 0 every time.
        HeadlessRunner runner;
        auto parent = runner.Engine().CreateObject("List");
        auto self = runner.Engine().CreateObject("Self", parent.Get());
        auto& helper = self->AddComponent<AnimationEventHelper>();
        for (int i = 0; i < 4; ++i)
            runner.Engine().CreateObject("Other", parent.Get());
        helper.SetSelfSiblingIndex(c.position);
        EXPECT_EQ(self->GetTransform().GetSiblingIndex(), c.expected);
    }
}

TEST_F(AnimationEventHelperTest, ParticlesPlayOnlyForIndexesInsideTheList) {
    auto fx = engine_.CreateObject("Fx");
    auto& sparks = fx->AddComponent<ParticleSystem>();
    auto& child = engine_.CreateObject("Smoke", fx.Get())->AddComponent<ParticleSystem>();
    helper_->_particleList = {sparks, nullptr};
    helper_->PlayParticleSystem_OnAnimEvent(2);  // the list's length: nothing
    helper_->PlayParticleSystem_OnAnimEvent(1);  // unset entry: skipped
    EXPECT_FALSE(sparks.IsPlaying());
    helper_->PlayParticleSystem_OnAnimEvent(0);
    EXPECT_TRUE(sparks.IsPlaying());
    // Started by hand so that the clear below has a running child to stop, whether or not playing
    // the parent reached it.
    child.Play();
    helper_->ClearParticleSystem_OnAnimEvent(0);
    EXPECT_FALSE(sparks.IsPlaying());
    EXPECT_FALSE(child.IsPlaying()) << "the systems below it too";
    // Stop is stricter than Play: the index equal to the list's length throws here, where Play
    // ignored it.
    EXPECT_THROW(helper_->StopParticleSystem_OnAnimEvent(2), std::out_of_range);
}

TEST_F(AnimationEventHelperTest, AClipCallOutsideAListIsReportedInTheEngineLog) {
    // The list is empty, so entry 3 does not exist. Through OnAnimationEvent the failure becomes
    // one log line and does not reach the caller as an exception.
    helper_->OnAnimationEvent({0, "ActivateSceneObject_OnAnimEvent", 3, 0, ""});
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("_activationList has no entry 3"), std::string::npos);
}

TEST_F(AnimationEventHelperTest, CanvasesAreAddedSortedEnabledAndRemoved) {
    auto card = engine_.CreateObject("Card");
    helper_->_canvasList = {card};
    // The event's int becomes the sorting order and its string the sorting layer. The float 0.9
    // still ends at the list's one entry, 0.
    helper_->OnAnimationEvent({0, "SetCanvasComponent_OnAnimEvent", 12, 0.9f, "UIElementDialog"});
    Canvas* canvas = card->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_EQ(canvas->SortingOrder(), 12);
    EXPECT_EQ(canvas->SortingLayer(), "UIElementDialog");
    helper_->SetCanvasEnabledComponent_OnAnimEvent(0.5f, 0);
    EXPECT_FALSE(canvas->Enabled());
    helper_->RemoveCanvasComponent_OnAnimEvent(0);
    // The canvas is gone at once, without a frame in between, so the pointer taken above must not
    // be used from here on.
    EXPECT_EQ(card->GetComponent<Canvas>(), nullptr);
}

TEST_F(AnimationEventHelperTest, NamedMomentsReachTheBusWithTheAnimator) {
    std::vector<Animator*> seen;
    int owner = 0;
    helper_->SubscribeEvent(
        Msg::UIE_UpgradePanel_OnIncreaseUnitLvlFinished,
        AnimationEventHelper::Bus::Action(&owner, [&](const void* sender, Animator* const& a) {
            EXPECT_EQ(sender, helper_);
            seen.push_back(a);
        }));
    helper_->OnAnimationEvent(
        {0, "NotifyEvent_OnAnimEvent", 0, 0, "UIE_UpgradePanel_OnIncreaseUnitLvlFinished"});
    // Nobody subscribed to this message, so seen keeps its single entry: subscriptions are per
    // message, not for the whole bus.
    helper_->NotifyEvent_OnAnimEventEnum(Msg::UIE_UpgradePanel_OnStatPrintStarted);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], animator_);
    // The text form has to match a member of the enum by name; an unknown name throws instead of
    // being dropped.
    EXPECT_THROW(helper_->NotifyEvent_OnAnimEvent("OnLevelUp"), std::invalid_argument);
}

TEST_F(AnimationEventHelperTest, DelayedActivationWaitsAndIsDroppedWhenTheHelperGoesInactive) {
    auto badge = engine_.CreateObject("Badge");
    badge->SetActive(false);
    helper_->_activationList = {badge};
    helper_->ActivateSceneObjectWithDelay_OnAnimEvent(0, 0.5f);
    runner_.RunFor(0.4);
    EXPECT_FALSE(badge->ActiveSelf());
    runner_.RunFor(0.2);
    EXPECT_TRUE(badge->ActiveSelf());

    helper_->DeactivateSceneObjectWithDelay_OnAnimEvent(0, 0.5f);
    runner_.RunFor(0.2);
    // Switched off and on again 0.2 s into the wait. The next 0.5 s pass the original due time, so
    // the badge staying active shows that reactivation does not resume the wait.
    panel_->SetActive(false);
    panel_->SetActive(true);
    runner_.RunFor(0.5);
    EXPECT_TRUE(badge->ActiveSelf()) << "the wait ended with the helper's object";
}

TEST_F(AnimationEventHelperTest, OneShotsGoToTheNamedMixerGroup) {
    view_.Mixer().AddGroup("Master/SFX", 1.0f);
    auto clip = Synth::Click();
    helper_->PlaySFXAudioOneShot("SFX", 0.4f, clip);
    // The test never assigns Audioplayer, so the helper has to supply the source itself. The short
    // name "SFX" resolves to the group "Master/SFX", while a name without a group throws.
    ASSERT_TRUE(helper_->Audioplayer);
    EXPECT_EQ(helper_->Audioplayer->MixerGroup(), "Master/SFX");
    EXPECT_FLOAT_EQ(helper_->Audioplayer->Volume(), 0.4f);
    EXPECT_THROW(helper_->PlaySFXAudioOneShot("Voices", 1.0f, clip), std::invalid_argument);
}

TEST_F(AnimationEventHelperTest, TheBattleMusicStartsAfterEverythingStopped) {
    auto music = engine_.CreateObject("Music");
    auto& player = music->AddComponent<MusicPlayer>();
    auto& menu = music->AddComponent<AudioSource>();
    auto& battle = music->AddComponent<AudioSource>();
    menu.SetClip(Synth::Click());
    battle.SetClip(Synth::Click());
    player.menuAudioSource = menu;
    player.battleAudioSource = battle;
    // Started first so that the check on menu proves it was stopped. The helper is given no
    // reference to the player and has to find it in the scene.
    player.playMenuMusic();
    helper_->OnAnimationEvent({0, "PlayBattleOSTByMusicPlayer", 0, 0, ""});
    EXPECT_FALSE(menu.IsPlaying());
    EXPECT_TRUE(battle.IsPlaying());
    EXPECT_EQ(player.currentTrack(), MusicPlayer::Track::BattleMusic);
}

}  // namespace
