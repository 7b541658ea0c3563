// The daily-task panel on the cached record: task looks, the claim of a task's prize through the
// two commands, the chest claims on OpenChest, the messages of refused taps, and the menu badge.

#include "client/menu/chests/IChestOpenScreen.h"
#include "client/menu/dailytasks/DailyTasksPanel.h"
#include "client/menu/dailytasks/PulseEffectUI.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "engine/scene2d/ParticleSystem.h"
#include "shared/serialization/Serializer.h"
#include "tests/menu/RewardTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::DailyTaskState;
using CxShared::DailyTaskType;
using CxShared::Prize;
using CxShared::RewardType;
using DailyTasks::DailyTask;
using DailyTasks::DailyTasksPanel;
using DailyTasks::InGameNotificationDailyTask;
using Utility::Cache::KCache;

// Takes the place of the opening screen that the panel starts after a chest claim, and notes each
// kind it was started with.
class RecordingChestOpen : public Engine::Component, public IChestOpenScreen {
public:
    // Shared by all instances, since the panel creates the screen from a template. The fixture
    // clears it before each test.
    static inline std::vector<CxShared::ChestType> inits;
    void Init(CxShared::ChestType type) override { inits.push_back(type); }
};

// The name lets a test compare a sprite with a text such as "ready"; other tests compare the
// pointer itself.
Engine::SpritePtr Sprite(const std::string& name) {
    auto s = std::make_shared<Engine::Sprite>();
    s->name = name;
    return s;
}

CxShared::ProfileDailyTaskData Task(DailyTaskState state, DailyTaskType type, RewardType prize,
                                    std::string value) {
    CxShared::ProfileDailyTaskData t;
    t.state = state;
    t.taskType = type;
    t.reward = Prize{prize, std::move(value)};
    return t;
}

// Fixture with a cached record of 100 coins, 10 gems and three tasks, one in each state, so the
// views 0, 1 and 2 are open, claimable and claimed. The panel is built only when a test calls
// Show, after the test has adjusted the record.
class DailyTasksTest : public MenuSceneTest {
protected:
    DailyTasksTest() {
        RecordingChestOpen::inits.clear();
        auto param =
            std::make_shared<CxShared::GameParam>(Testing::Shipped<CxShared::GameParam>("GameParam"));
        // Fixes the streak at which the weekly chest can be claimed, so the tests do not depend on
        // the shipped number. WeeklyChestNeedsTheExactStreak tries 4, 5 and 6 around it.
        param->dailyTaskConfig->streakCount = 5;
        // A chest prize carries the number of its kind as text. The claim tests expect "6" to open
        // a CrownChest and the weekly "1" a Giant.
        param->dailyTaskConfig->dailyRewardItem = Prize{RewardType::Chest, "6"};
        param->dailyTaskConfig->weeklyRewardItems = Prize{RewardType::Chest, "1"};
        KCache::GameParam().SetValue(param);
        auto profile = std::make_shared<CxShared::PlayerProfile>(
            Testing::Shipped<CxShared::PlayerProfile>("OurProfile"));
        profile->coin = 100;
        profile->gem = 10;
        // Must come before SetTasks, which changes the cached record in place and would otherwise
        // write to another one.
        KCache::OurProfile().SetValue(profile);
        SetTasks({Task(DailyTaskState::TaskNotCompleted, DailyTaskType::StartBattle, RewardType::Coin, "50"),
                  Task(DailyTaskState::Claimable, DailyTaskType::WinBattle, RewardType::Gem, "4"),
                  Task(DailyTaskState::Claimed, DailyTaskType::OpenChest, RewardType::Coin, "20")},
                 0);

        // The engine's asset store holds the maps; the fixture keeps only pointers to them, which
        // Build passes to every task line.
        auto& titles = engine_.DataAssets().Add<DailyTasks::SOMapLocalizeDailyTask>("Titles");
        titles._map = {{DailyTaskType::StartBattle, {"DailyTask/StartBattle"}},
                       {DailyTaskType::WinBattle, {"DailyTask/WinBattle"}},
                       {DailyTaskType::OpenChest, {"DailyTask/OpenChest"}}};
        titles_ = &titles;
        auto& prizes = engine_.DataAssets().Add<SOMapSpritePrize>("Prizes");
        // Both chest kinds used as prizes need an entry, because the panel looks up the daily and
        // weekly icons here as well as the coin and gem pictures of the tasks.
        prizes._map = {{PrizeType::Coin, {"Sprites/Coin"}},
                       {PrizeType::Gem, {"Sprites/Gem"}},
                       {PrizeType::ChestCrown, {"Sprites/ChestCrown"}},
                       {PrizeType::ChestGiant, {"Sprites/ChestGiant"}}};
        prizes_ = &prizes;

        engine_.Templates().Register("Test/ChestOpen", [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<Engine::Canvas>();
            root.AddComponent<UIComponent>();
            root.AddComponent<RecordingChestOpen>();
        });
        chestOpen_ = UIComponent::LoadTemplate(engine_, "Test/ChestOpen");
        // A known starting value. The pulse test reads it again to see that a glowing line has not
        // started yet, and that the shared material never changes.
        claimMat_->SetFloat("_Opacity", 0.25f);
    }
    // The panel goes first, while the fixture's sprites, materials and the engine still exist. The
    // Ref is false when a test built no panel or has already destroyed it, and then there is
    // nothing to do.
    ~DailyTasksTest() override {
        if (panelObject_)
            engine_.DestroyImmediate(panelObject_.Get());
    }

    // Looks up the cached record on each call. An answer puts a new record in the cache, so call
    // this again afterwards and do not keep an old reference.
    static CxShared::ProfileDailyTaskPanelData& Data() {
        return *KCache::OurProfile().Value()->dailyTaskPanelData;
    }
    // Changes the cached record in place, without SetValue, so nobody is told of a change. Call it
    // before Show, because the panel reads the record when it is shown.
    static void SetTasks(std::vector<CxShared::ProfileDailyTaskData> tasks, int streak, bool daily = false,
                         bool weekly = false) {
        CxShared::ProfileDailyTaskPanelData& d = *KCache::OurProfile().Value()->dailyTaskPanelData;
        d.dailyTasks = std::move(tasks);
        d.dailyTaskStreak = streak;
        d.dailyRewardIsClaimed = daily;
        d.weeklyRewardIsClaimed = weekly;
    }

    // The height matters where a test compares positions, such as that of the prize effect; the
    // other images stay at 0.
    Engine::UiImage& ImageUnder(Engine::GameObject& parent, const std::string& name, float y = 0) {
        auto o = engine_.CreateObject(name, &parent);
        o->AddComponent<Engine::RectTransform>();
        o->GetTransform().SetLocalPosition({0, y, 0});
        return o->AddComponent<Engine::UiImage>();
    }

    // The panel, inactive until Show: three task lines, both chests, seven check boxes.
    DailyTasksPanel& Build() {
        panelObject_ = engine_.CreateObject("DailyTasksPanel");
        // Stays inactive until every field below is set. Activated earlier, the panel and its
        // lines would read the record with missing sprites and null pointers.
        panelObject_->SetActive(false);
        auto& panel = panelObject_->AddComponent<DailyTasksPanel>();
        auto tasks = engine_.CreateObject("Tasks", panelObject_.Get());
        for (int i = 0; i < 3; ++i) {
            auto line = engine_.CreateObject("Task" + std::to_string(i), tasks.Get());
            line->AddComponent<Engine::RectTransform>();
            // The lines lie at heights 100, 0 and -100. With a different height for each, the
            // position of the floating message tells which line was tapped.
            line->GetTransform().SetLocalPosition({0, 100.0f - 100.0f * i, 0});
            auto& view = line->AddComponent<DailyTask>();
            view.background = &line->AddComponent<Engine::UiImage>();
            view.TaskStateImage = &ImageUnder(*line, "State");
            // Five units above its line, so the claim test can tell an effect placed at the reward
            // picture from one placed at the line.
            view.rewardImage = &ImageUnder(*line, "Reward", 5);
            view.rewardCountText = &engine_.CreateObject("Count", line.Get())->AddComponent<Engine::UiText>();
            view.taskTitle =
                &engine_.CreateObject("Title", line.Get())->AddComponent<Engine::LocalizedLabel>();
            view.sOMapLocalizeDailyTask = titles_;
            view.soSpritePrize = prizes_;
            view.primaryFieldSprite = primaryField_;
            view.claimableFieldSprite = claimableField_;
            view.claimedFieldSprite = claimedField_;
            view.primaryStateIcon = primaryIcon_;
            view.claimedStateIcon = claimedIcon_;
            // All lines share this one material, so a line that animates it has to make a copy
            // first.
            view.claimMat = claimMat_;
            panel.dailyTasksViews[static_cast<std::size_t>(i)] = &view;
        }
        panel.soPrizeSprite = prizes_;
        panel.chestOpenPanel = chestOpen_;
        panel.GreyScaleMat = grey_;
        // Both chests use the same four looks: a ready, a not-ready and a claimed background, and
        // the grey material on the icon once claimed.
        panel.dailyRewardBGImage = &ImageUnder(*panelObject_, "DailyBG");
        panel.dailyRewardIconImage = &ImageUnder(*panelObject_, "DailyIcon");
        panel.dailyRewardReadySprite = ready_;
        panel.dailyRewardNotReadySprite = notReady_;
        panel.dailyRewardClaimedSprite = claimed_;
        auto dailyButton = engine_.CreateObject("DailyButton", panelObject_.Get());
        // The two chest buttons also have heights of their own, -250 and -320, apart from those of
        // the task lines.
        dailyButton->GetTransform().SetLocalPosition({0, -250, 0});
        panel.dailyRewardButton = &dailyButton->AddComponent<Engine::Button>();
        panel.weeklyRewardBGImage = &ImageUnder(*panelObject_, "WeeklyBG");
        panel.weeklyRewardIconImage = &ImageUnder(*panelObject_, "WeeklyIcon");
        panel.weeklyRewardReadySprite = ready_;
        panel.weeklyRewardNotReadySprite = notReady_;
        panel.weeklyRewardClaimedSprite = claimed_;
        auto weeklyButton = engine_.CreateObject("WeeklyButton", panelObject_.Get());
        weeklyButton->GetTransform().SetLocalPosition({0, -320, 0});
        panel.weeklyRewardBGButton = &weeklyButton->AddComponent<Engine::Button>();
        // Seven boxes whatever the configured streak is, so a streak above seven must not reach
        // past the end of this list.
        for (int i = 0; i < 7; ++i)
            panel.checkboxes.push_back(&ImageUnder(*panelObject_, "Box" + std::to_string(i)));
        panel.checkboxOn = boxOn_;
        auto message = engine_.CreateObject("Floating", panelObject_.Get());
        // The message starts at x = 40 while lines and buttons are at 0. A message that took over
        // the full position and not just the height would be noticed.
        message->GetTransform().SetLocalPosition({40, 0, 0});
        panel.floatingMessage = &message->AddComponent<Tools::SimpleFloatingMessage>();
        panel.floatingMessage->messageText =
            &engine_.CreateObject("Text", message.Get())->AddComponent<Engine::LocalizedLabel>();
        panel.coinParticle =
            &engine_.CreateObject("Coins", panelObject_.Get())->AddComponent<Engine::ParticleSystem>();
        panel.gemParticle =
            &engine_.CreateObject("Gems", panelObject_.Get())->AddComponent<Engine::ParticleSystem>();
        panel.claimParticle =
            &engine_.CreateObject("Claim", panelObject_.Get())->AddComponent<Engine::ParticleSystem>();
        // Four different terms, one for each reason to refuse a tap, so that a test can name the
        // reason it got.
        panel.alreadyClaimedMessage = {"DailyTask/AlreadyClaimed"};
        panel.canNotClaimMessage = {"DailyTask/CanNotClaim"};
        panel.canNotClaimDailyRewardMessage = {"DailyTask/CanNotClaimDaily"};
        panel.canNotClaimWeeklyRewardMessage = {"DailyTask/CanNotClaimWeekly"};
        return panel;
    }
    // Activation is the moment the panel fills itself from the record, so everything a test wants
    // to see there must be cached before this call.
    DailyTasksPanel& Show() {
        DailyTasksPanel& panel = Build();
        panelObject_->SetActive(true);
        return panel;
    }
    DailyTask& View(DailyTasksPanel& panel, int i) {
        return *panel.dailyTasksViews[static_cast<std::size_t>(i)].Get();
    }
    static std::string FloatingTerm(DailyTasksPanel& panel) {
        return panel.floatingMessage->messageText->Term();
    }

    const DailyTasks::SOMapLocalizeDailyTask* titles_ = nullptr;
    const SOMapSpritePrize* prizes_ = nullptr;
    UIComponent* chestOpen_ = nullptr;
    // A Ref and not a pointer, because a test may destroy the panel itself and the destructor must
    // notice that.
    Engine::Ref<Engine::GameObject> panelObject_;
    Engine::SpritePtr primaryField_ = Sprite("primaryField"), claimableField_ = Sprite("claimableField"),
                      claimedField_ = Sprite("claimedField"), primaryIcon_ = Sprite("primaryIcon"),
                      claimedIcon_ = Sprite("claimedIcon"), ready_ = Sprite("ready"),
                      notReady_ = Sprite("notReady"), claimed_ = Sprite("claimed"), boxOn_ = Sprite("boxOn");
    Engine::MaterialPtr claimMat_ = Engine::Material::Make(Engine::MaterialKind::Default, "claim");
    Engine::MaterialPtr grey_ = Engine::Material::Make(Engine::MaterialKind::Default, "grey");
};

TEST_F(DailyTasksTest, TaskLinesShowTitlePrizeAndStateLook) {
    DailyTasksPanel& panel = Show();
    DailyTask& open = View(panel, 0);
    DailyTask& claimable = View(panel, 1);
    DailyTask& done = View(panel, 2);
    EXPECT_EQ(open.taskTitle->Term(), "DailyTask/StartBattle");
    EXPECT_EQ(claimable.taskTitle->Term(), "DailyTask/WinBattle");
    EXPECT_EQ(open.rewardCountText->Text(), "50");
    EXPECT_EQ(open.RewardSprite().address, "Sprites/Coin");
    EXPECT_EQ(claimable.RewardSprite().address, "Sprites/Gem");
    EXPECT_EQ(claimable.Index(), 1);

    EXPECT_EQ(open.background->GetSprite(), primaryField_);
    // A line that is not claimable has no material on its background, so the glow belongs to
    // claimable lines alone.
    EXPECT_EQ(open.background->GetMaterial(), nullptr);
    EXPECT_TRUE(open.TaskStateImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(open.TaskStateImage->GetSprite(), primaryIcon_);
    EXPECT_FALSE(open.Pulsing());

    EXPECT_EQ(done.background->GetSprite(), claimedField_);
    EXPECT_EQ(done.TaskStateImage->GetSprite(), claimedIcon_);

    // A claimable line gets its own copy of the claim material and pulses.
    EXPECT_EQ(claimable.background->GetSprite(), claimableField_);
    ASSERT_NE(claimable.background->GetMaterial(), nullptr);
    // A copy is required: animating the shared material would make every line that uses it glow
    // together.
    EXPECT_NE(claimable.background->GetMaterial(), claimMat_);
    EXPECT_FALSE(claimable.TaskStateImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(claimable.Pulsing());
    // The pulse waits 0.1 s per sibling place, then 0.8 s, then glows over 0.4 s.
    runner_.RunFor(0.85);
    // This line is sibling 1, so it waits 0.1 + 0.8 = 0.9 s, and at 0.85 s nothing has moved.
    EXPECT_FLOAT_EQ(claimable.background->GetMaterial()->GetFloat("_Opacity"), 0.25f);  // not started
    EXPECT_FLOAT_EQ(claimable.GetGameObject().GetTransform().LocalScale().x, 1.0f);
    // Now at 1.25 s, which is 0.35 s into the 0.4 s glow: the opacity is past one half and the
    // line has grown, but not beyond 1.06.
    runner_.RunFor(0.4);
    EXPECT_GT(claimable.background->GetMaterial()->GetFloat("_Opacity"), 0.5f);
    EXPECT_GT(claimable.GetGameObject().GetTransform().LocalScale().x, 1.0f);
    EXPECT_LE(claimable.GetGameObject().GetTransform().LocalScale().x, 1.06f + 1e-5f);
    EXPECT_FLOAT_EQ(claimMat_->GetFloat("_Opacity"), 0.25f);  // the shared material is untouched
}

TEST_F(DailyTasksTest, ClaimingATaskPaysItsPrizeOnceAndMarksItClaimed) {
    DailyTasksPanel& panel = Show();
    DailyTask& claimable = View(panel, 1);
    int updates = 0;
    // Counts how often the cache announces a change. The claim marks the task and pays the prize,
    // and both together may cause a single announcement.
    KCache::OurProfile().OnChanged.Subscribe([&updates] { ++updates; });

    claimable.OnClicked();

    // Data fetches the record anew, so this check does not depend on whether the claim changed the
    // old record or cached another.
    EXPECT_EQ(Data().dailyTasks->at(1).state, DailyTaskState::Claimed);
    EXPECT_EQ(KCache::OurProfile().Value()->gem, 14);
    // The prize passes through the unconsumed rewards and must be used up within the same tap. A
    // reward left there could be paid a second time.
    EXPECT_TRUE(!KCache::OurProfile().Value()->unconsumedRewards ||
                KCache::OurProfile().Value()->unconsumedRewards->empty());
    EXPECT_EQ(claimable.State(), DailyTaskState::Claimed);
    EXPECT_EQ(claimable.background->GetSprite(), claimedField_);
    EXPECT_FALSE(claimable.Pulsing());
    // The second argument prints the client's whole log if the line is missing.
    EXPECT_TRUE(Logged("[KLOG Log][DailyTask] 4 Gem Consumed")) << ::testing::PrintToString(clientLog_);
    EXPECT_EQ(updates, 1);
    // The prize kind picks the particle effect, gems here and not coins; the claim effect plays as
    // well.
    EXPECT_TRUE(panel.gemParticle->IsPlaying());
    EXPECT_FALSE(panel.coinParticle->IsPlaying());
    EXPECT_TRUE(panel.claimParticle->IsPlaying());
    // The effect is moved to the reward picture at height 5, not to the line at height 0.
    EXPECT_FLOAT_EQ(panel.gemParticle->GetGameObject().GetTransform().Position().y,
                    claimable.rewardImage->GetGameObject().GetTransform().Position().y);

    // The shake fades back to the plain scale.
    runner_.RunFor(0.6);
    // The scale must come back to exactly 1; a remainder would add up over repeated claims.
    EXPECT_FLOAT_EQ(claimable.GetGameObject().GetTransform().LocalScale().x, 1.0f);

    // Now claimed: a second tap only says so.
    claimable.OnClicked();
    // The amount stays at 10 + 4 = 14, so the second tap has paid nothing.
    EXPECT_EQ(KCache::OurProfile().Value()->gem, 14);
    EXPECT_EQ(FloatingTerm(panel), "DailyTask/AlreadyClaimed");
    EXPECT_FLOAT_EQ(panel.floatingMessage->GetGameObject().GetTransform().Position().y,
                    claimable.GetGameObject().GetTransform().Position().y);
}

TEST_F(DailyTasksTest, OpenTaskTapSaysItCannotBeClaimedYet) {
    DailyTasksPanel& panel = Show();
    View(panel, 0).OnClicked();
    EXPECT_EQ(FloatingTerm(panel), "DailyTask/CanNotClaim");
    EXPECT_FLOAT_EQ(panel.floatingMessage->GetGameObject().GetTransform().Position().y, 100.0f);
    EXPECT_EQ(KCache::OurProfile().Value()->coin, 100);
}

// Here the line still shows Claimable while the record no longer agrees. The command decides by
// the record, not by the line.
TEST_F(DailyTasksTest, RefusedPrizeCommandLeavesTheTaskClaimableWithThePulseStopped) {
    DailyTasksPanel& panel = Show();
    DailyTask& claimable = View(panel, 1);
    // The record changed under the panel: the task is no longer claimable, so the command refuses.
    Data().dailyTasks->at(1).state = DailyTaskState::TaskNotCompleted;
    claimable.OnClicked();
    // The line keeps the state it was drawn with, since the refusal changed nothing in the record.
    // Only the pulse has ended, as the tap stops it before the command runs.
    EXPECT_EQ(claimable.State(), DailyTaskState::Claimable);
    EXPECT_FALSE(claimable.Pulsing());
    EXPECT_FLOAT_EQ(claimable.GetGameObject().GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(KCache::OurProfile().Value()->gem, 10);
    EXPECT_FALSE(panel.claimParticle->IsPlaying());
}

TEST_F(DailyTasksTest, TaskWithoutPrizeIsLoggedNotThrown) {
    // Removed before Show, so the line is drawn without a prize and must cope with that as well as
    // with the tap.
    Data().dailyTasks->at(1).reward.reset();
    DailyTasksPanel& panel = Show();
    EXPECT_NO_THROW(View(panel, 1).OnClicked());
    // With no prize to pay, the task must not be marked as claimed.
    EXPECT_EQ(View(panel, 1).State(), DailyTaskState::Claimable);
}

TEST_F(DailyTasksTest, FewerTasksThanLinesHideTheRest) {
    SetTasks({Task(DailyTaskState::Claimed, DailyTaskType::StartBattle, RewardType::Coin, "5")}, 0);
    DailyTasksPanel& panel = Show();
    EXPECT_TRUE(View(panel, 0).GetGameObject().ActiveSelf());
    EXPECT_FALSE(View(panel, 1).GetGameObject().ActiveSelf());
    EXPECT_FALSE(View(panel, 2).GetGameObject().ActiveSelf());
}

// One state of the record and the looks expected for it. The two look texts are compared with the
// names of the sprites, so they must match the names given in the fixture.
struct ChestCase {
    const char* name;
    std::vector<DailyTaskState> states;
    int streak;
    bool dailyClaimed, weeklyClaimed;
    const char* dailyLook;  // ready, notReady, claimed
    const char* weeklyLook;
};

class DailyChestLooks : public DailyTasksTest, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(DailyChestLooks, FollowTheRecord) {
    const ChestCase& c = GetParam();
    std::vector<CxShared::ProfileDailyTaskData> tasks;
    for (DailyTaskState s : c.states)
        tasks.push_back(Task(s, DailyTaskType::StartBattle, RewardType::Coin, "1"));
    SetTasks(tasks, c.streak, c.dailyClaimed, c.weeklyClaimed);
    DailyTasksPanel& panel = Show();
    // Compared by name, so a failure prints a readable look instead of a pointer.
    EXPECT_EQ(panel.dailyRewardBGImage->GetSprite()->name, c.dailyLook);
    EXPECT_EQ(panel.weeklyRewardBGImage->GetSprite()->name, c.weeklyLook);
    // The grey material marks a claimed chest only. A chest that is not ready yet differs in its
    // background but keeps a plain icon.
    EXPECT_EQ(panel.dailyRewardIconImage->GetMaterial(), c.dailyClaimed ? grey_ : nullptr);
    EXPECT_EQ(panel.weeklyRewardIconImage->GetMaterial(),
              std::string(c.weeklyLook) == "claimed" ? grey_ : nullptr);
    EXPECT_EQ(panel.DailyRewardSprite().address, "Sprites/ChestCrown");
    EXPECT_EQ(panel.WeeklyRewardSprite().address, "Sprites/ChestGiant");
    // As many boxes are ticked as the streak counts: 2 ticks the boxes 0 and 1. A streak of 9
    // ticks all seven and stops there.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(panel.checkboxes[static_cast<std::size_t>(i)]->GetSprite() == boxOn_, i < c.streak) << i;
}

// The daily chest is ready when no task is left open, whether its prize was taken or not. The
// weekly one needs a streak equal to the configured 5: at 4 and at 6 it is not ready. A chest
// already claimed looks claimed in either case. The last argument names each case in the test
// output.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyChestLooks,
    ::testing::Values(
        ChestCase{"Open",
                  {DailyTaskState::TaskNotCompleted, DailyTaskState::Claimed},
                  2,
                  false,
                  false,
                  "notReady",
                  "notReady"},
        ChestCase{"AllDone",
                  {DailyTaskState::Claimable, DailyTaskState::Claimed},
                  3,
                  false,
                  false,
                  "ready",
                  "notReady"},
        ChestCase{"DailyTaken", {DailyTaskState::Claimed}, 4, true, false, "claimed", "notReady"},
        ChestCase{"StreakReached", {DailyTaskState::Claimed}, 5, true, false, "claimed", "ready"},
        ChestCase{"StreakPast", {DailyTaskState::Claimed}, 6, true, false, "claimed", "notReady"},
        ChestCase{"WeeklyTaken", {DailyTaskState::Claimed}, 5, true, true, "claimed", "claimed"},
        ChestCase{"MoreThanBoxes", {DailyTaskState::Claimed}, 9, true, true, "claimed", "claimed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTasksTest, DailyChestClaimOpensTheRevealAndAsksOnce) {
    SetTasks({Task(DailyTaskState::Claimed, DailyTaskType::StartBattle, RewardType::Coin, "1")}, 1);
    DailyTasksPanel& panel = Show();
    panel.DailyRewardClicked();
    // The first tap has sent a request but the record does not show the claim yet. The panel has
    // to remember by itself that it is waiting, or a double tap would send two requests.
    panel.DailyRewardClicked();  // before the answer: nothing more
    ASSERT_EQ(requests_->chests.size(), 1u);
    EXPECT_EQ(requests_->chests[0].Reason, CxShared::RewardReason::DailyTask);
    // Daily and weekly claims share one request and one reason; this flag alone tells them apart.
    EXPECT_EQ(requests_->chests[0].Data.value_or(""), R"({"IsDaily":true})");
    EXPECT_EQ(RecordingChestOpen::inits, std::vector<CxShared::ChestType>{CxShared::ChestType::CrownChest});

    // The answer carries the new record; the panel shows it.
    CxShared::PlayerProfile next = *KCache::OurProfile().Value();
    // Only the daily flag changes in the record that the answer brings, so the new look of the
    // chest can come from nothing else.
    next.dailyTaskPanelData->dailyRewardIsClaimed = true;
    CxShared::GiveRewardsResponseOLD body;
    body.profile = next;
    body.chestType = CxShared::ChestType::CrownChest;
    body.rewards = std::vector<CxShared::RewardItem>{};
    Deliver(ServerRoutes::OpenChest, Serializer::ToJson(body));
    EXPECT_EQ(panel.dailyRewardBGImage->GetSprite(), claimed_);

    // Claimed now: a tap says so, nothing is sent.
    panel.DailyRewardClicked();
    EXPECT_EQ(requests_->chests.size(), 1u);
    EXPECT_EQ(FloatingTerm(panel), "DailyTask/AlreadyClaimed");
    // The message takes the height of the daily button, -250, and keeps its own x of 40.
    EXPECT_FLOAT_EQ(panel.floatingMessage->GetGameObject().GetTransform().Position().y, -250.0f);
    EXPECT_FLOAT_EQ(panel.floatingMessage->GetGameObject().GetTransform().Position().x, 40.0f);
}

TEST_F(DailyTasksTest, WeeklyChestNeedsTheExactStreak) {
    // One below and one above the configured 5. The second shows that the rule is equality: a
    // streak that has gone past 5 is refused too.
    for (int streak : {4, 6}) {
        SetTasks({Task(DailyTaskState::Claimed, DailyTaskType::StartBattle, RewardType::Coin, "1")}, streak);
        DailyTasksPanel& panel = Show();
        panel.WeeklyRewardClicked();
        EXPECT_TRUE(requests_->chests.empty()) << streak;
        EXPECT_EQ(FloatingTerm(panel), "DailyTask/CanNotClaimWeekly");
        // Show builds a new panel and overwrites panelObject_, and the destructor destroys only
        // the last one. The panel of this round is therefore removed here.
        engine_.DestroyImmediate(panelObject_.Get());
    }
    // The exact streak: the same tap now sends one request and starts the opening screen with a
    // Giant.
    SetTasks({Task(DailyTaskState::Claimed, DailyTaskType::StartBattle, RewardType::Coin, "1")}, 5);
    DailyTasksPanel& panel = Show();
    panel.WeeklyRewardClicked();
    ASSERT_EQ(requests_->chests.size(), 1u);
    EXPECT_EQ(requests_->chests[0].Data.value_or(""), R"({"IsDaily":false})");
    EXPECT_EQ(RecordingChestOpen::inits, std::vector<CxShared::ChestType>{CxShared::ChestType::Giant});
}

TEST_F(DailyTasksTest, ChestValueThatIsNoNumberSendsNothing) {
    // Changed in the cached configuration itself, before the panel is shown. The value must be a
    // number that selects a chest kind, and "six" cannot be read as one.
    KCache::GameParam().Value()->dailyTaskConfig->dailyRewardItem = Prize{RewardType::Chest, "six"};
    SetTasks({Task(DailyTaskState::Claimed, DailyTaskType::StartBattle, RewardType::Coin, "1")}, 1);
    DailyTasksPanel& panel = Show();
    EXPECT_NO_THROW(panel.DailyRewardClicked());
    // The chest kind has to be known before anything starts, so neither a request goes out nor
    // does the opening screen appear.
    EXPECT_TRUE(requests_->chests.empty());
    EXPECT_TRUE(RecordingChestOpen::inits.empty());
}

TEST_F(DailyTasksTest, UnreportedTaskTypesStayOpen) {
    // Nothing reports ship deployments or crafting: such a task cannot be claimed.
    SetTasks({Task(DailyTaskState::TaskNotCompleted, DailyTaskType::DeployShip, RewardType::Coin, "5"),
              Task(DailyTaskState::TaskNotCompleted, DailyTaskType::CraftItem, RewardType::Coin, "5")},
             0);
    // Registered before the first Report, so that the listener can be created from its template
    // when a report needs it.
    RegisterDailyTaskListenerTemplate(engine_);
    // Every type listed here is reported once, and DeployShip and CraftItem are not among them. A
    // report must advance only tasks of its own type, so both tasks remain open.
    for (auto type : {DailyTaskType::StartBattle, DailyTaskType::WinBattle, DailyTaskType::UseEmote,
                      DailyTaskType::OpenChest, DailyTaskType::PurchaseShopItem, DailyTaskType::UpgradeCard,
                      DailyTaskType::ChangeDeck})
        DailyTaskListener::Report(type);
    EXPECT_EQ(Data().dailyTasks->at(0).state, DailyTaskState::TaskNotCompleted);
    EXPECT_EQ(Data().dailyTasks->at(1).state, DailyTaskState::TaskNotCompleted);
}

// One state of the record and whether the menu badge is lit for it.
struct BadgeCase {
    const char* name;
    std::vector<DailyTaskState> states;
    int streak;
    bool dailyClaimed, weeklyClaimed;
    bool shown;
};
class DailyTaskBadge : public DailyTasksTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(DailyTaskBadge, FollowsTheRecord) {
    const BadgeCase& c = GetParam();
    std::vector<CxShared::ProfileDailyTaskData> tasks;
    for (DailyTaskState s : c.states)
        tasks.push_back(Task(s, DailyTaskType::StartBattle, RewardType::Coin, "1"));
    SetTasks(tasks, c.streak, c.dailyClaimed, c.weeklyClaimed);
    auto badge = engine_.CreateObject("Badge");
    auto indicator = engine_.CreateObject("Indicator", badge.Get());
    // Starts out as the opposite of the expected result, so the check passes only if Init really
    // switches the indicator.
    indicator->SetActive(!c.shown);
    auto& notification = badge->AddComponent<InGameNotificationDailyTask>();
    notification.indicator = indicator;
    // Called directly, so the badge reads the record at once and no step is needed.
    notification.Init();
    EXPECT_EQ(indicator->ActiveSelf(), c.shown);
}

// The badge is lit by a claimable task, by an untaken daily chest once all tasks are done, or by
// an untaken weekly chest at a streak of seven. Without any tasks it stays dark, even at seven
// with both chests untaken. One claimable task is enough, even while another is open and both
// chests are taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyTaskBadge,
    ::testing::Values(
        BadgeCase{"NoTasks", {}, 7, false, false, false},
        BadgeCase{
            "Claimable", {DailyTaskState::Claimable, DailyTaskState::TaskNotCompleted}, 0, true, true, true},
        BadgeCase{"AllDoneChestOpen", {DailyTaskState::Claimed}, 0, false, true, true},
        BadgeCase{"AllTaken", {DailyTaskState::Claimed}, 3, true, false, false},
        BadgeCase{"StreakSeven", {DailyTaskState::Claimed}, 7, true, false, true},
        BadgeCase{"StreakSevenTaken", {DailyTaskState::Claimed}, 7, true, true, false},
        // The configured count (5 here) does not matter to the badge.
        BadgeCase{"ConfiguredStreak", {DailyTaskState::Claimed}, 5, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTasksTest, PulseLoopsWhileShownAndStopsWhenHidden) {
    auto o = engine_.CreateObject("Pulse");
    // Inactive while it is set up, because the effect starts when the object is activated and must
    // find its image, material and loop flag then.
    o->SetActive(false);
    auto& image = o->AddComponent<Engine::UiImage>();
    // A fresh material on which _Opacity was never set, so the check for that value below shows
    // whether the effect has written to it yet.
    image.SetMaterial(Engine::Material::Make(Engine::MaterialKind::Default));
    auto& pulse = o->AddComponent<DailyTasks::PulseEffectUI>();
    pulse.loop = true;
    o->SetActive(true);
    EXPECT_TRUE(pulse.Running());
    runner_.RunFor(0.9);
    EXPECT_FALSE(image.GetMaterial()->HasFloat("_Opacity"));  // still waiting
    // 1.23 s in all: the wait is over and the glow is well on its way, with the line larger than
    // 1.03 and never above 1.1.
    runner_.RunFor(0.33);
    EXPECT_GT(image.GetMaterial()->GetFloat("_Opacity"), 0.3f);
    EXPECT_GT(o->GetTransform().LocalScale().x, 1.03f);
    EXPECT_LE(o->GetTransform().LocalScale().x, 1.1f + 1e-5f);
    // More than four seconds have passed in all, well beyond a single glow, so the effect is still
    // running only because it loops.
    runner_.RunFor(3.0);
    EXPECT_TRUE(pulse.Running());
    // Hiding the object must end the loop, or it would go on animating something nobody sees.
    o->SetActive(false);
    EXPECT_FALSE(pulse.Running());
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
