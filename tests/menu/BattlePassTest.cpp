// The battle pass screen: the steps on the list and how far the crowns and the release schedule
// reach, the claim rules of a tapped cell, the claim command, the crown counter, the limit marker,
// the season timer and the Gold markers.

#include "client/menu/battlepass/BattlePassPrizeHandler.h"
#include "client/menu/battlepass/BattlePassTemplates.h"
#include "client/menu/battlepass/BattlePassUIPrizeSection.h"
#include "client/menu/battlepass/BattlePassUITools.h"
#include "client/menu/battlepass/BattlePassWidgets.h"
#include "client/menu/chestopen/ChestOpenTemplates.h"
#include "client/menu/chestopen/PanelChestOpen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/EnumText.h"
#include "shared/time/TimeModule.h"
#include "tests/menu/RewardTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::BattlePassLevel;
using CxShared::RewardType;
using UI::PoolScrollRect;
using UI::PoolScrollRectItem;
using UI::BattlePass::BattlePassPrizeHandler;
using UI::BattlePass::BattlePassUIPrizeDataSetter;
using UI::BattlePass::BattlePassUIPrizeSection;
using Pass = UI::BattlePass::BattlePassUITools;
using Utility::PrizeClaimingState;
using Utility::Cache::KCache;

// All times in these tests are milliseconds held as doubles. They stay whole milliseconds, so
// scaling them to the clock's finer unit in the fixture gives exact integers.
constexpr double kHourMs = 3'600'000.0;
constexpr double kSeasonStartMs = 1'800'000'000'000.0;

// Six steps of 10 crowns; the Free track gives 10, 20, a Bronze chest, a card (3 Healers), 50, 60
// coins; the Gold track 5 gems each. One step is out at a season's start, one more every hour;
// seasons last a week. The player, on the Free track, has 35 crowns, one Free step claimed, and
// the season is 3.5 hours old: 4 steps are out, the crowns pay for 3, so steps 0 to 2 are open.
class BattlePassTest : public MenuSceneTest {
protected:
    // The order matters. The clock, the configuration and the profile must be in place and the
    // step template registered before BuildScreen runs, because the first frames there already
    // compute the limit and fill the list from them.
    BattlePassTest() {
        // The source reads nowMs_ at each call, so a test moves the clock by assigning that member
        // and needs no new source. One millisecond is 10,000 ticks of 100 ns.
        CxShared::TimeModule::SetSource([this] { return static_cast<std::int64_t>(nowMs_ * 10'000.0); });
        ChestOpenTemplates::Register(engine_);
        references_->chestOpening = UIComponent::LoadTemplate(engine_, ChestOpenTemplates::kScreen);
        // The shipped configuration is the base and just its battle pass is replaced, so code that
        // looks up other parts, such as the chest prize's opening, still finds real data.
        auto param =
            std::make_shared<CxShared::GameParam>(Testing::Shipped<CxShared::GameParam>("GameParam"));
        CxShared::BattlePassConfig pass;
        pass.StartTime = kSeasonStartMs;
        pass.Duration = 7 * 24 * kHourMs;
        // The schedule is 1 step at the start plus one per full cooldown of the season's elapsed
        // time. At 3.5 hours that is 1 + 3 = 4 steps, and at exactly 4 hours it is 5.
        pass.PrizeCooldown = static_cast<int>(kHourMs);
        pass.WithoutCooldownPrizeCount = 1;
        pass.Prizes.emplace();
        const std::vector<CxShared::Prize> free = {{RewardType::Coin, "10"}, {RewardType::Coin, "20"},
                                                   {RewardType::Chest, "0"}, {RewardType::Card, "7_3"},
                                                   {RewardType::Coin, "50"}, {RewardType::Coin, "60"}};
        // Both tracks of a step share one price. The crowns are therefore counted against steps
        // and not against single prizes: 35 crowns at 10 a step pay for 3.
        for (const CxShared::Prize& prize : free) {
            CxShared::BattlePassPrize step;
            step.Price = 10;
            step.Prizes.emplace();
            (*step.Prizes)[BattlePassLevel::Free] = prize;
            (*step.Prizes)[BattlePassLevel::Gold] = CxShared::Prize{RewardType::Gem, "5"};
            pass.Prizes->push_back(step);
        }
        param->battlePass = pass;
        KCache::GameParam().SetValue(param);
        auto profile = std::make_shared<CxShared::PlayerProfile>(
            Testing::Shipped<CxShared::PlayerProfile>("OurProfile"));
        profile->battlePassData.emplace();
        profile->battlePassData->Level = BattlePassLevel::Free;
        profile->battlePassData->Crown = 35;
        // The progress is the count of claimed steps and so also the index of the next one: 1
        // means that step 0 is claimed and step 1 is next.
        profile->battlePassData->ProgressFree = 1;
        profile->battlePassData->ProgressGold = 0;
        KCache::OurProfile().SetValue(profile);

        // This builder runs for each item the list creates, so the objects and the animator
        // controller it makes belong to one step and a trigger fired on one cell leaves the others
        // alone.
        engine_.Templates().Register("Test/Step", [](Engine::GameObject& root) {
            Engine::GameEngine& engine = root.GetEngine();
            root.AddComponent<Engine::RectTransform>().SetSizeDelta({10, 100});
            root.AddComponent<PoolScrollRectItem>();
            auto& section = root.AddComponent<BattlePassUIPrizeSection>();
            // The Free cell is built first, then the Gold one with the same parts. The last
            // statement of the loop stores each in the section's matching field, which is what the
            // handler and the tests tell the tracks apart by.
            for (bool gold : {false, true}) {
                auto cell = engine.CreateObject(gold ? "Gold" : "Free", &root);
                auto& setter = cell->AddComponent<BattlePassUIPrizeDataSetter>();
                setter.button = &cell->AddComponent<Engine::Button>();
                auto& animator = cell->AddComponent<Engine::Animator>();
                auto controller = std::make_shared<Engine::AnimatorController>();
                // Idle is the sole state, so a fired trigger has no other state to lead to and
                // Fired can still read it after the tap.
                controller->layers.push_back({"Base", 1, {{"Idle", nullptr, 1}}, "Idle", {}});
                for (const char* t : {"Claim", "Error", "Shake"})
                    controller->parameters.push_back({t, Engine::AnimatorParameterType::Trigger, 0});
                animator.SetController(controller);
                setter.animator = &animator;
                // Two indicators are given so that the tests can see the cell switch the whole
                // list of them and not just its first entry.
                setter.readyToClaimIndicators = {engine.CreateObject("Ready", cell.Get()),
                                                 engine.CreateObject("Glow", cell.Get())};
                setter.canBeClaimedIndicator = engine.CreateObject("Later", cell.Get());
                setter.claimedIndicator = engine.CreateObject("Claimed", cell.Get());
                setter.cardUi = engine.CreateObject("Card", cell.Get());
                setter.rewardImage =
                    &engine.CreateObject("Reward", cell.Get())->AddComponent<Engine::UiImage>();
                setter.infoText = &engine.CreateObject("Info", cell.Get())->AddComponent<Engine::UiText>();
                (gold ? section.prizeGold : section.prizeFree) = &setter;
            }
        });
        // This comes last because it runs frames, and those use all that was set up above.
        BuildScreen();
    }
    // The clock source captured this fixture, so it must be removed before the fixture is gone; a
    // later time query would otherwise read a dead object.
    ~BattlePassTest() override { CxShared::TimeModule::ResetSource(); }

    void BuildScreen() {
        // The fields are filled in after AddComponent but before the first runner step, so the
        // components have their references when their first frame runs.
        auto screen = engine_.CreateObject("BattlePass");
        screen->AddComponent<Engine::RectTransform>().Stretch();
        screen->AddComponent<Engine::Canvas>();
        auto view = engine_.CreateObject("Steps", screen.Get());
        auto& viewRect = view->AddComponent<Engine::RectTransform>();
        viewRect.SetSizeDelta({0, 0});
        viewRect.SetComputedSize({0, 0});
        auto content = engine_.CreateObject("Content", view.Get());
        auto& contentRect = content->AddComponent<Engine::RectTransform>();
        contentRect.SetPivot({0, 0.5f});
        view->AddComponent<Engine::ScrollRect>().SetContent(&contentRect);
        list_ = &view->AddComponent<PoolScrollRect>();
        // Step looks through the active items and throws when one is absent. With positions from 5
        // to 55, no two steps are more than 50 apart, well within this offset, so a step can be
        // reached wherever the list is scrolled.
        list_->loadOffset = 100;  // every step has an item
        handler_ = &screen->AddComponent<BattlePassPrizeHandler>();
        handler_->scroll = list_;
        auto messageObject = engine_.CreateObject("FloatingMessage", screen.Get());
        auto& label =
            engine_.CreateObject("Text", messageObject.Get())->AddComponent<Engine::LocalizedLabel>();
        message_ = &messageObject->AddComponent<CxClient::Tools::SimpleFloatingMessage>();
        message_->messageText = &label;
        handler_->floatingMessage = message_;
        // Made-up terms, different for each answer, let a test tell from the label's term which
        // rule refused the tap.
        handler_->messageTrackLocked = {"Test/TrackLocked"};
        handler_->messageNotAvailable = {"Test/NotAvailable"};
        handler_->messageFirstClaimPrevious = {"Test/FirstClaimPrevious"};
        handler_->messageAlreadyClaimed = {"Test/AlreadyClaimed"};
        // The particle objects start inactive, so finding one active later proves that a claim
        // turned it on.
        for (auto* particle : {&handler_->claimParticle, &handler_->coinParticle, &handler_->gemParticle}) {
            auto object = engine_.CreateObject("Particle", screen.Get());
            *particle = &object->AddComponent<Engine::ParticleSystem>();
            object->SetActive(false);
        }
        auto& constructor = screen->AddComponent<UI::BattlePass::BattlePassUIConstructor>();
        constructor.scroll = list_;
        constructor.stepTemplate = {"Test/Step"};
        // The first step lets the components start and fill the list; the half second lets the
        // opening scroll finish, so tests begin with the list at rest.
        runner_.Step();
        runner_.RunFor(0.5);
    }

    // The search goes by DataPosition because the list holds its entries from the last step to the
    // first, so an item's place among the active ones does not give its step. Items may be reused
    // after a scroll, so look the step up again instead of keeping the reference.
    BattlePassUIPrizeSection& Step(int i) {
        for (const auto& item : list_->ActiveItems)
            if (item && item->DataPosition == i)
                return *item->GetComponent<BattlePassUIPrizeSection>();
        throw std::logic_error("step " + std::to_string(i) + " has no item");
    }
    // This is the live cached record. Writing to it changes what the rules compute at once but
    // announces nothing, so a cell or counter already drawn must be refreshed before its new look
    // is checked.
    static CxShared::ProfileBattlePassData& Data() { return *KCache::OurProfile().Value()->battlePassData; }
    // The cell's marks: "R" next to claim, "L" later, "C" claimed.
    static std::string Marks(BattlePassUIPrizeDataSetter& cell) {
        std::string marks;
        // Both indicators must be lit to give an R. With just one lit the mark is missing and the
        // comparison fails.
        if (cell.readyToClaimIndicators[0]->ActiveSelf() && cell.readyToClaimIndicators[1]->ActiveSelf())
            marks += 'R';
        if (cell.canBeClaimedIndicator->ActiveSelf())
            marks += 'L';
        if (cell.claimedIndicator->ActiveSelf())
            marks += 'C';
        return marks;
    }
    std::string Message() const { return message_->messageText->Term(); }
    // A trigger reads as true from the moment it is set, so this can be asked right after the tap,
    // before another frame.
    static bool Fired(BattlePassUIPrizeDataSetter& cell, const char* trigger) {
        return cell.animator->GetBool(trigger);
    }
    float Centre() const { return list_->ScaledContentPosition(); }

    // With 4 steps released and 3 paid for, the crowns are the tighter bound at the start. Being a
    // member initialiser, the value is set before the constructor body installs the clock.
    double nowMs_ = kSeasonStartMs + 3.5 * kHourMs;
    PoolScrollRect* list_ = nullptr;
    BattlePassPrizeHandler* handler_ = nullptr;
    CxClient::Tools::SimpleFloatingMessage* message_ = nullptr;
};

TEST_F(BattlePassTest, StepsSitTenApartAndTheListStartsAtTheFirstStepToClaim) {
    // A step's centre is 10 x index + 5, so step 4 is at 45. The index may be fractional: 2.5
    // gives 30, halfway between step 2 at 25 and step 3 at 35.
    EXPECT_EQ(Pass::GetItemPosition(0), 5);
    EXPECT_EQ(Pass::GetItemPosition(4), 45);
    EXPECT_EQ(Pass::GetItemPosition(2.5f), 30) << "the gap before step 3";
    // The entries are compared in the list's own order, which runs from the last step down to the
    // first, so a change of that order fails here too.
    std::vector<std::pair<int, int>> entries;
    for (const auto& e : list_->Data())
        entries.emplace_back(e.Position, e.DataPosition);
    EXPECT_EQ(entries,
              (std::vector<std::pair<int, int>>{{55, 5}, {45, 4}, {35, 3}, {25, 2}, {15, 1}, {5, 0}}));
    EXPECT_NEAR(Centre(), 15.0f, 0.5f) << "the Free track's progress, on the Free track";
}

TEST_F(BattlePassTest, TheLimitIsTheSmallerOfTheCrownsAndTheReleaseSchedule) {
    struct Case {
        int crowns;
        double hoursIn;
        int limit;
    };
    // 1000 crowns pay for far more than six steps and leave the schedule to decide, while 100
    // hours release everything and leave the crowns to decide: 9 crowns do not reach the first
    // price of 10. The last case lies half an hour into the second season, where the schedule has
    // started again at one step.
    for (Case c : {Case{35, 3.5, 3}, Case{1000, 0.5, 1}, Case{1000, 3.5, 4}, Case{1000, 4.0, 5},
                   Case{1000, 100, 6}, Case{9, 100, 0}, Case{1000, 7 * 24 + 0.5, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.crowns << " crowns, " << c.hoursIn << " h");
        Data().Crown = c.crowns;
        nowMs_ = kSeasonStartMs + c.hoursIn * kHourMs;
        EXPECT_EQ(Pass::Limit(), std::min(c.limit, 6));
    }
}

TEST_F(BattlePassTest, ASeasonTheConfigurationCannotDescribeOpensNothingAndShowsNoTime) {
    // The reference points into the cached configuration, so these edits are what the rules read
    // next; the fixture caches a fresh one for each test.
    auto& pass = *KCache::GameParam().Value()->battlePass;
    pass.PrizeCooldown = 0;
    EXPECT_EQ(Pass::Limit(), 0) << "no release schedule: no open step, and no exception";
    // Step 1 is the next Free step and would be claimable under the fixture's schedule, so the
    // refusal comes from the zero cooldown alone.
    EXPECT_EQ(handler_->PrizeClicked(Step(1), BattlePassLevel::Free), PrizeClaimingState::CannotBeClaimed);
    pass.Duration = 0;
    auto timerObject = engine_.CreateObject("Timer");
    auto& timer = timerObject->AddComponent<UI::BattlePass::BattlePassUISeasonTimer>();
    timer.textTimer = &timerObject->AddComponent<Engine::UiText>();
    // The dash stands for untouched text: the timer must leave it as it is and not overwrite it
    // with a zero or an empty time.
    timer.textTimer->SetText("-");
    runner_.Step();
    EXPECT_EQ(timer.textTimer->Text(), "-") << "a season of no length shows no time left";
}

TEST_F(BattlePassTest, EachTrackMarksItsClaimedStepsAndItsNextOneWithinTheLimit) {
    // With Free progress 1 and limit 3, step 0 is below the progress (C), step 1 equals it and is
    // within the limit (R), and the rest are later (L). Gold progress is 0, so its R falls on step
    // 0.
    const std::vector<std::string> free = {"C", "R", "L", "L", "L", "L"};
    const std::vector<std::string> gold = {"R", "L", "L", "L", "L", "L"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Marks(*Step(i).prizeFree), free[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Marks(*Step(i).prizeGold), gold[static_cast<std::size_t>(i)])
            << "marked whatever the player's track";
    }
    BattlePassUIPrizeDataSetter& claimedCoins = *Step(0).prizeFree;
    EXPECT_TRUE(claimedCoins.rewardImage->GetGameObject().ActiveSelf());
    EXPECT_FALSE(claimedCoins.infoText->GetGameObject().ActiveSelf()) << "a claimed prize hides its amount";
    BattlePassUIPrizeDataSetter& card = *Step(3).prizeFree;
    EXPECT_TRUE(card.cardUi->ActiveSelf());
    EXPECT_FALSE(card.rewardImage->GetGameObject().ActiveSelf());
    // The card prize is written as "7_3", and the amount shown is the part after the underscore.
    EXPECT_EQ(card.infoText->Text(), "3");
    BattlePassUIPrizeDataSetter& chest = *Step(2).prizeFree;
    EXPECT_TRUE(chest.rewardImage->GetGameObject().ActiveSelf());
    EXPECT_FALSE(chest.infoText->GetGameObject().ActiveSelf());

    // Step 3 is now the next by progress, but 3 is not below the limit of 3, so it gets L and no
    // R. The status is set by hand because editing the record redraws nothing.
    Data().ProgressFree = 3;  // the limit reached: nothing is next
    Step(3).SetClaimStatus();
    EXPECT_EQ(Marks(*Step(3).prizeFree), "L");
}

TEST_F(BattlePassTest, ATappedCellAnswersByTrackLimitAndProgress) {
    struct Case {
        int step;
        BattlePassLevel level;
        PrizeClaimingState state;
        const char* trigger;
        const char* message;
        float scrolledTo;
    };
    // Each row meets one rule. Gold step 0 is next on its track, yet the player's track refuses
    // it. Free step 3 lies at the limit of 3, and the list goes to that step at 35. Free step 2 is
    // open but step 1 comes first, so the list goes to 15. Free step 0 is below the progress.
    for (Case c : {Case{0, BattlePassLevel::Gold, PrizeClaimingState::CannotBeClaimed, "Error",
                        "Test/TrackLocked", 15},
                   Case{3, BattlePassLevel::Free, PrizeClaimingState::CannotBeClaimed, "Error",
                        "Test/NotAvailable", 35},
                   Case{2, BattlePassLevel::Free, PrizeClaimingState::CanBeClaimedButNotYet, "Shake",
                        "Test/FirstClaimPrevious", 15},
                   Case{0, BattlePassLevel::Free, PrizeClaimingState::AlreadyClaimed, "Shake",
                        "Test/AlreadyClaimed", 15}}) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " " << CxShared::EnumText(c.level));
        // Each case starts at the far end, so arriving at 35 or 15 must come from the tap and not
        // from where the previous case left the list.
        list_->JumpTo(55);
        BattlePassUIPrizeDataSetter& cell =
            c.level == BattlePassLevel::Free ? *Step(c.step).prizeFree : *Step(c.step).prizeGold;
        // The handler is asked directly first, for its returned state and message; the button is
        // pressed afterwards to show that the cell turns the same answer into its animation. None
        // of these answers changes the record, so asking twice is harmless.
        EXPECT_EQ(handler_->PrizeClicked(Step(c.step), c.level), c.state);
        EXPECT_EQ(Message(), c.message);
        cell.button->OnClick.Invoke();
        EXPECT_TRUE(Fired(cell, c.trigger));
        // The scroll is animated, so it is given time to finish before the position is read.
        runner_.RunFor(0.4);
        if (c.message != std::string("Test/AlreadyClaimed") && c.message != std::string("Test/TrackLocked")) {
            EXPECT_NEAR(Centre(), c.scrolledTo, 0.5f);
        }
    }
    // Four refused cases, each tried twice, must have left both tracks' progress where it was.
    EXPECT_EQ(Data().ProgressFree, 1);
    EXPECT_EQ(Data().ProgressGold, 0);

    // The same cell must be judged by its progress on a Gold account as well: Free step 0 is below
    // progress 1, so the answer is about the claim and not about a locked track.
    Data().Level = BattlePassLevel::Gold;
    Data().ProgressGold = 2;
    EXPECT_EQ(handler_->PrizeClicked(Step(0), BattlePassLevel::Free), PrizeClaimingState::AlreadyClaimed)
        << "the Gold track opens both";
}

TEST_F(BattlePassTest, ClaimingRunsTheCommandRefreshesTheStepsAndScrollsToTheNext) {
    // The shipped profile brings its own amount of coins, so the test compares against it and not
    // against a fixed sum.
    const int coins = KCache::OurProfile().Value()->coin;
    BattlePassUIPrizeDataSetter& cell = *Step(1).prizeFree;
    // Free step 1 is the next one and holds 20 coins. The record, the particles and the marks are
    // all checked before another frame runs, so the claim must finish within the click.
    cell.button->OnClick.Invoke();
    EXPECT_TRUE(Fired(cell, "Claim"));
    EXPECT_EQ(KCache::OurProfile().Value()->coin, coins + 20);
    EXPECT_EQ(Data().ProgressFree, 2);
    EXPECT_TRUE(Logged("[KLOG Log][BattlePass] 20 Coin Consumed"));
    EXPECT_TRUE(handler_->coinParticle->GetGameObject().ActiveSelf());
    EXPECT_TRUE(handler_->claimParticle->GetGameObject().ActiveSelf());
    EXPECT_EQ(Marks(*Step(1).prizeFree), "C") << "the shown steps are refreshed";
    EXPECT_EQ(Marks(*Step(2).prizeFree), "R");
    runner_.RunFor(0.4);
    // The list moves on to the new next step, 2, at 10 x 2 + 5 = 25.
    EXPECT_NEAR(Centre(), 25.0f, 0.5f);

    // The first claim left this particle on; it is switched off so that the next check can see the
    // chest claim turn it on again.
    handler_->claimParticle->GetGameObject().SetActive(false);
    // The chest screen can open because the fixture gave the scene references its template. Step 2
    // is the last one under the limit of 3.
    Step(2).prizeFree->button->OnClick.Invoke();
    ASSERT_NE(UI::PanelChestOpen::_(), nullptr) << "a chest prize opens the chest screen";
    EXPECT_NE(UI::PanelChestOpen::_()->ChestModel(), nullptr);
    EXPECT_TRUE(handler_->claimParticle->GetGameObject().ActiveSelf())
        << "and still emits the claim particle";
    EXPECT_EQ(Data().ProgressFree, 3);

    // The command refuses a step the record no longer allows: only a log line.
    Data().Crown = 5;
    // Calling this directly goes round PrizeClicked, so the command's own check is what refuses. 5
    // crowns pay for no step, which makes the limit 0, and the progress must stay at 3.
    handler_->SendClaimRequest({}, BattlePassLevel::Free);
    EXPECT_TRUE(Logged("[KLOG Log][BattlePass] Consuming reward was not successful"));
    EXPECT_EQ(Data().ProgressFree, 3);
}

TEST_F(BattlePassTest, TheCrownCounterShowsTheCrownsTowardTheNextStep) {
    auto object = engine_.CreateObject("Crowns");
    auto& counter = object->AddComponent<UI::BattlePass::BattlePassUICrownCounter>();
    counter.autoSet = true;
    counter.fill = &engine_.CreateObject("Fill", object.Get())->AddComponent<Engine::UiImage>();
    counter.txtProgresses = {&engine_.CreateObject("A", object.Get())->AddComponent<Engine::UiText>(),
                             &engine_.CreateObject("B", object.Get())->AddComponent<Engine::UiText>()};
    // With autoSet on, the first frame fills the counter from the record: 35 crowns less three
    // steps of 10 leave 5 of the next 10, a fill of 0.5.
    runner_.Step();
    EXPECT_EQ(counter.txtProgresses[0]->Text(), "5/10");
    EXPECT_EQ(counter.txtProgresses[1]->Text(), "5/10");
    EXPECT_FLOAT_EQ(counter.fill->FillAmount(), 0.5f);
    UI::MainMenu::IBattlePassCrownCounter& menu = counter;
    // A given value goes through the same sum as the record's: 12 crowns pay for one step and
    // leave 2.
    menu.Set(12);
    EXPECT_EQ(counter.txtProgresses[0]->Text(), "2/10") << "the main menu's rolled values";
    // Six steps at 10 cost 60, so there is no next step to count toward, and the previous text
    // stays.
    menu.Set(60);
    EXPECT_EQ(counter.txtProgresses[0]->Text(), "2/10") << "crowns that cover every step change nothing";

    Data().Crown = 47;
    // The answer's body is empty, so the 7 comes from the cached record edited just above: 47 less
    // four steps. It also replaces the value set by hand.
    NetCtrl::CallCustomEvent(ServerRoutes::GetProfile, Testing::Frame(ServerRoutes::GetProfile, "{}"));
    EXPECT_EQ(counter.txtProgresses[0]->Text(), "7/10") << "it follows the profile answers";
    // The same answer is sent again after the counter is destroyed, so its subscription must have
    // ended with it; otherwise the call would reach a dead object.
    engine_.DestroyImmediate(object);
    NetCtrl::CallCustomEvent(ServerRoutes::GetProfile, Testing::Frame(ServerRoutes::GetProfile, "{}"));

    Data().Crown = 60;
    auto full = engine_.CreateObject("FullCrowns");
    // No fill or texts are assigned here, so the counter has to manage without them while it hides
    // its object.
    full->AddComponent<UI::BattlePass::BattlePassUICrownCounter>();
    runner_.Step();
    EXPECT_FALSE(full->ActiveSelf()) << "hidden once the crowns pay for every step";
}

TEST_F(BattlePassTest, TheLimitMarkerTheSeasonTimerAndTheGoldMarkers) {
    // The scale is changed before the marker exists, so the marker's first frame already works
    // with 2.
    list_->scale = 2;
    auto object = engine_.CreateObject("Limit");
    auto& limit = object->AddComponent<UI::BattlePass::BattlePassUILimitIndicator>();
    limit.scroll = list_;
    limit.indicator = &engine_.CreateObject("Mark", object.Get())->AddComponent<Engine::RectTransform>();
    auto& cover = engine_.CreateObject("Cover", object.Get())->AddComponent<Engine::RectTransform>();
    cover.SetPivot({0.5f, 0.5f});
    limit.cover = &cover;
    auto timerObject = engine_.CreateObject("Timer");
    auto& timer = timerObject->AddComponent<UI::BattlePass::BattlePassUISeasonTimer>();
    timer.textTimer = &timerObject->AddComponent<Engine::UiText>();
    auto gold = engine_.CreateObject("WhenGold");
    gold->AddComponent<UI::BattlePass::BattlePassUIGoldIndicator>().statusWhenGold = true;
    auto freeMark = engine_.CreateObject("WhenFree");
    freeMark->AddComponent<UI::BattlePass::BattlePassUIGoldIndicator>().statusWhenGold = false;
    runner_.Step();

    EXPECT_EQ(limit.indicator->AnchoredPosition(), (Engine::Vec2{60, 0})) << "10 x the limit of 3, scale 2";
    // A size of -60 pulls the cover in from its stretched width. With a pivot of 0.5 its anchored
    // x must be 30: 30 + 30 = 60 for the left edge and 30 - 30 = 0 for the right one, as the two
    // checks below work out.
    EXPECT_EQ(cover.SizeDelta(), (Engine::Vec2{-60, 0}));
    EXPECT_FLOAT_EQ(cover.AnchoredPosition().x - cover.SizeDelta().x * cover.Pivot().x, 60.0f)
        << "lower left at the limit";
    EXPECT_FLOAT_EQ(cover.AnchoredPosition().x + cover.SizeDelta().x * (1 - cover.Pivot().x), 0.0f)
        << "upper right at the end";
    // Seven days less the 3.5 hours gone by leave 6 days, 20 hours and 30 minutes.
    EXPECT_EQ(timer.textTimer->Text(), "6d 20:30:00");
    // Ten seconds past the end of the first season count as ten seconds into the next, so the
    // timer wraps and does not go negative.
    nowMs_ = kSeasonStartMs + 7 * 24 * kHourMs + 10'000;
    runner_.Step();
    EXPECT_EQ(timer.textTimer->Text(), "6d 23:59:50") << "a new season starts from its full length";
    // Half an hour before the end, the days and hours are zero and are left out of the text.
    nowMs_ = kSeasonStartMs + 7 * 24 * kHourMs - 30 * 60'000;
    runner_.Step();
    EXPECT_EQ(timer.textTimer->Text(), "30:00");
    // Each indicator shows its object when the player's being on Gold equals its statusWhenGold.
    // This player is on Free, so the two objects come out opposite.
    EXPECT_FALSE(gold->ActiveSelf());
    EXPECT_TRUE(freeMark->ActiveSelf());
}

TEST_F(BattlePassTest, TheBuiltInScreenListsTheStepsAndClaimsThroughItsCells) {
    // This also destroys what list_, handler_ and message_ point to, so from here on the test must
    // reach everything through the opened screen.
    engine_.DestroyImmediate(&handler_->GetGameObject());  // one claim handler per scene: the screen's own
    BattlePassTemplates::Register(engine_);
    UIComponent* opened = UIComponent::LoadTemplate(engine_, BattlePassTemplates::kScreen)->OpenAndGet();
    ASSERT_NE(opened, nullptr);
    runner_.RunFor(0.5);
    Engine::GameObject& root = opened->GetGameObject();
    // The shared handler must be the new screen's own, since its cells send their taps there.
    ASSERT_EQ(BattlePassPrizeHandler::_(), root.GetComponent<BattlePassPrizeHandler>());
    PoolScrollRect& list = *BattlePassPrizeHandler::_()->scroll;
    EXPECT_EQ(list.Data().size(), 6u);
    auto* counter = root.GetComponentInChildren<UI::BattlePass::BattlePassUICrownCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->txtProgresses[0]->Text(), "5/10");
    EXPECT_EQ(root.GetComponent<UI::BattlePass::BattlePassUISeasonTimer>()->textTimer->Text(), "6d 20:30:00");
    EXPECT_FLOAT_EQ(
        root.GetComponent<UI::BattlePass::BattlePassUILimitIndicator>()->indicator->AnchoredPosition().x,
        30.0f * BattlePassTemplates::kListScale);

    // Step searches the fixture's list, which is gone, so the item is looked up in the new
    // screen's list in the same way.
    BattlePassUIPrizeSection* step1 = nullptr;
    for (const auto& item : list.ActiveItems)
        if (item && item->DataPosition == 1)
            step1 = item->GetComponent<BattlePassUIPrizeSection>();
    ASSERT_NE(step1, nullptr);
    EXPECT_EQ(Marks(*step1->prizeFree), "R");
    // The Gold tap goes first and must be refused on a Free account. The progress of 2 checked
    // below then comes from the Free claim alone.
    step1->prizeGold->button->OnClick.Invoke();
    EXPECT_EQ(BattlePassPrizeHandler::_()->floatingMessage->messageText->Term(),
              "UI/UIE_BattlePass_TrackLocked");
    step1->prizeFree->button->OnClick.Invoke();
    EXPECT_EQ(Data().ProgressFree, 2);
    EXPECT_EQ(Marks(*step1->prizeFree), "C");
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
