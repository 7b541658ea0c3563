// The trophy road: its layout on the list, the trophy count's place on it, the claim rules of a
// tapped prize, the claim command with its effects, and the screen's opening.

#include "client/menu/chestopen/ChestOpenTemplates.h"
#include "client/menu/chestopen/PanelChestOpen.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/menu/trophyroad/TrophyRoadHandler.h"
#include "client/menu/trophyroad/TrophyRoadLinks.h"
#include "client/menu/trophyroad/TrophyRoadPrizeHandler.h"
#include "client/menu/trophyroad/TrophyRoadTemplates.h"
#include "client/menu/trophyroad/TrophyRoadUIArena.h"
#include "client/menu/trophyroad/TrophyRoadUIPrize.h"
#include "client/menu/trophyroad/TrophyRoadUITools.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/menu/RewardTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::RewardType;
using UI::PoolScrollRect;
using UI::PoolScrollRectItem;
using UI::TrophyRoad::TrophyRoadHandler;
using UI::TrophyRoad::TrophyRoadPrizeHandler;
using UI::TrophyRoad::TrophyRoadUIArena;
using UI::TrophyRoad::TrophyRoadUIConstructor;
using UI::TrophyRoad::TrophyRoadUIPrize;
using Road = UI::TrophyRoad::TrophyRoadUITools;
using Utility::PrizeClaimingState;
using Utility::Cache::KCache;

// The position counts trophies from the start of the prize's own arena, not from the start of the
// road. In arena 2, which begins at 100 + 200 = 300 trophies, a position of 250 therefore means
// 550 overall.
CxShared::TrophyRoadPrize At(int position, RewardType type, const std::string& value) {
    return {CxShared::Prize{type, value}, position};
}

// Arena 0 (unlocks the Healer): 100 trophies, a coin prize at 20 and a card at 60; arena 1: 200
// trophies, no prizes; arena 2: 300 trophies, a chest at 100 and gems at 250. Absolute prize
// positions 20, 60, 400, 550; road centres 200 (arena 0), 378, 414, 512 (arena 1), 672 (arena 2),
// 770, 806; the road ends at 904.
class TrophyRoadTest : public MenuSceneTest {
protected:
    TrophyRoadTest() {
        // The chest templates have to be registered before the next line loads one of them. The
        // chest prize test relies on this reference to get its chest screen.
        ChestOpenTemplates::Register(engine_);
        references_->chestOpening = UIComponent::LoadTemplate(engine_, ChestOpenTemplates::kScreen);
        auto param =
            std::make_shared<CxShared::GameParam>(Testing::Shipped<CxShared::GameParam>("GameParam"));
        // Clearing the shipped unlock levels leaves the Healer as the one item this road unlocks.
        // Its level of 1 stands for arena index 0, so arena 0 gets the card panel and the widths
        // in the tests don't depend on shipped data.
        for (CxShared::ItemConfig& item : *param->items)
            item.unlockLevel = 0;
        param->items->at(static_cast<std::size_t>(CxShared::WeaponType::Healer)).unlockLevel = 1;
        CxShared::ArenaConfig a0, a1, a2;
        a0.id = "A0";
        a0.length = 100;
        a0.prizes.emplace();
        a0.prizes->push_back(At(20, RewardType::Coin, "50"));
        a0.prizes->push_back(At(60, RewardType::Card, "7_3"));
        a1.id = "A1";
        // Arena 1's prize list is left unset rather than made empty, so the layout code also has
        // to cope with an arena that has no list at all.
        a1.length = 200;
        a2.id = "A2";
        a2.length = 300;
        a2.prizes.emplace();
        a2.prizes->push_back(At(100, RewardType::Chest, "0"));
        a2.prizes->push_back(At(250, RewardType::Gem, "10"));
        // A fresh list replaces the shipped arenas, so the indices 0 to 2 are exactly the three
        // built here.
        param->arenaConfig.emplace();
        param->arenaConfig->push_back(a0);
        param->arenaConfig->push_back(a1);
        param->arenaConfig->push_back(a2);
        KCache::GameParam().SetValue(param);
        // The caches are reached through static accessors and outlive one fixture. Giving every
        // test its own profile object keeps the claims of one test out of the next.
        KCache::OurProfile().SetValue(std::make_shared<CxShared::PlayerProfile>(
            Testing::Shipped<CxShared::PlayerProfile>("OurProfile")));
        // With nothing received and a count of 70, the prizes at 20 and 60 are in reach and the
        // one at 400 is not. The claim test starts from this state without setting its own, so
        // changing these numbers changes what it claims.
        SetProgress(0, 70, 70);

        auto handlerObject = engine_.CreateObject("PrizeHandler");
        handler_ = &handlerObject->AddComponent<TrophyRoadPrizeHandler>();
        auto messageObject = engine_.CreateObject("FloatingMessage");
        auto& label =
            engine_.CreateObject("Text", messageObject.Get())->AddComponent<Engine::LocalizedLabel>();
        message_ = &messageObject->AddComponent<CxClient::Tools::SimpleFloatingMessage>();
        message_->messageText = &label;
        handler_->floatingMessage = message_;
        handler_->messageAlreadyClaimed = {"Test/AlreadyClaimed"};
        handler_->messageCannotClaim = {"Test/CannotClaim"};
        handler_->messageFirstClaimPrevious = {"Test/FirstClaimPrevious"};
        // The particle objects start inactive, so an active one after a claim proves that the
        // claim switched it on.
        for (auto* particle : {&handler_->claimParticle, &handler_->coinParticle, &handler_->gemParticle}) {
            auto object = engine_.CreateObject("Particle", handlerObject.Get());
            *particle = &object->AddComponent<Engine::ParticleSystem>();
            object->SetActive(false);
        }
        engine_.Templates().Register("Test/Prize", [](Engine::GameObject& root) {
            // The width of 36 matches the room a prize takes on the road, the distance between the
            // centres 378 and 414.
            root.AddComponent<Engine::RectTransform>().SetSizeDelta({36, 100});
            root.AddComponent<PoolScrollRectItem>();
            auto& prize = root.AddComponent<TrophyRoadUIPrize>();
            auto& animator = root.AddComponent<Engine::Animator>();
            auto controller = std::make_shared<Engine::AnimatorController>();
            // Idle is the only state, so no transition uses up a trigger and Fired can still read
            // it after a tap.
            controller->layers.push_back({"Base", 1, {{"Idle", nullptr, 1}}, "Idle", {}});
            for (const char* t : {"Claim", "Error", "Shake"})
                controller->parameters.push_back({t, Engine::AnimatorParameterType::Trigger, 0});
            animator.SetController(controller);
            prize.animator = &animator;
            Engine::GameEngine& engine = root.GetEngine();
            prize.rewardImage = &engine.CreateObject("Reward", &root)->AddComponent<Engine::UiImage>();
            prize.infoText = &engine.CreateObject("Info", &root)->AddComponent<Engine::UiText>();
            prize.positionText = &engine.CreateObject("Position", &root)->AddComponent<Engine::UiText>();
            prize.readyToClaimIndicator = engine.CreateObject("Ready", &root);
            prize.claimedIndicator = engine.CreateObject("Claimed", &root);
            prize.cardUi = engine.CreateObject("Card", &root);
            prize.bgImageClaimed = {"Bg/Claimed"};
            prize.bgImageReadyToClaim = {"Bg/Ready"};
            prize.bgImageReadyToClaimButNotYet = {"Bg/NotYet"};
            prize.bgImageNotAvailable = {"Bg/NotAvailable"};
        });
    }

    // Changes the cached profile in place and leaves the handler's claimable prize as it was.
    // Tests call SetClaimablePrize afterwards when the two must agree, and skip it when they want
    // the handler to lag behind the profile. The first argument is the trophy position of the last
    // claimed prize, such as 20, not its road position 378.
    static void SetProgress(int lastReceived, int maxTrophy, int trophy) {
        CxShared::PlayerProfile& p = *KCache::OurProfile().Value();
        p.lastReceivedTrophyReward = lastReceived;
        p.maxTrophy = maxTrophy;
        p.trophy = trophy;
    }
    // A prize item as the list fills it, at a road position.
    TrophyRoadUIPrize& Prize(int roadPosition) {
        auto object = engine_.Instantiate("Test/Prize");
        auto& prize = *object->GetComponent<TrophyRoadUIPrize>();
        // The handler is set before the data, because filling the item shows a state that depends
        // on the handler's claimable prize.
        prize.SetReferences(handler_);
        // The data position is 0 for every prize made here, although the real list gives 414 a
        // data position of 1. The item must therefore find its prize from the road position alone.
        object->GetComponent<PoolScrollRectItem>()->SetData(roadPosition, 0);
        return prize;
    }
    // Returns the localisation key rather than translated text, so the checks hold in any
    // language.
    std::string Message() const { return message_->messageText->Term(); }
    // Reading a trigger as a bool tells whether it is set without resetting it.
    static bool Fired(TrophyRoadUIPrize& prize, const char* trigger) {
        return prize.animator->GetBool(trigger);
    }

    TrophyRoadPrizeHandler* handler_ = nullptr;
    CxClient::Tools::SimpleFloatingMessage* message_ = nullptr;
};

TEST_F(TrophyRoadTest, ArenasAndPrizesAreLaidOutFromTheStartOffset) {
    // The right half is 80 wide, plus another 80 when the arena unlocks a card.
    EXPECT_EQ(Road::GetArenaInfoUIHalfWidthTrophyScaledRight(0), 160) << "arena 0 unlocks a card";
    EXPECT_EQ(Road::GetArenaInfoUIHalfWidthTrophyScaledRight(1), 80);
    // Right half, two prizes of 36 each and the 80 before the next arena's centre make 312, which
    // is the distance from 200 to 512. Arena 1 has no prizes, so its 80 + 80 leads from 512 to
    // 672.
    EXPECT_EQ(Road::GetWholeArenaUIWidth(0), 160 + 2 * 36 + 80);
    EXPECT_EQ(Road::GetWholeArenaUIWidth(1), 80 + 80) << "an arena without prizes";
    EXPECT_EQ(Road::GetArena(200), 0);
    EXPECT_EQ(Road::GetArena(512), 1);
    EXPECT_EQ(Road::GetArena(672), 2);
    // The pair holds the arena index and the prize's index within that arena. The first centre is
    // 200 + 160 + 18 = 378, where 18 is half a prize, and the second lies 36 further on.
    EXPECT_EQ(Road::GetPrize(378), std::make_pair(0, 0));
    EXPECT_EQ(Road::GetPrize(414), std::make_pair(0, 1));
    // Arena 2 unlocks no card, so its first prize sits at 672 + 80 + 18 = 770.
    EXPECT_EQ(Road::GetPrize(770), std::make_pair(2, 0)) << "80 closer to an arena that unlocks no card";
    EXPECT_EQ(Road::GetPrize(806), std::make_pair(2, 1));
    // Only exact centres match: 513 is one unit past arena 1 and must throw. The exception is
    // caught by hand so that its text can be compared too.
    try {
        Road::GetArena(513);
        ADD_FAILURE() << "no arena at 513";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Couldn't find a Arena in position 513");
    }
    try {
        // 512 is a valid arena centre, so this shows that the prize lookup doesn't accept arenas.
        Road::GetPrize(512);
        ADD_FAILURE() << "no prize at 512";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Couldn't find a prize in position 512");
    }
}

TEST_F(TrophyRoadTest, ATrophyCountMapsLinearlyOntoItsStretchOfRoad) {
    // A count is interpolated between the two neighbouring centres and the fraction is dropped. 10
    // trophies are half of the way to the prize at 20, so 200 + 178 x 10 / 20 = 289. 150 trophies
    // lie 50 into arena 1's 200, so 512 + 160 x 50 / 200 = 552. A count far beyond the last arena
    // stays at the road's end, 904.
    const std::vector<std::pair<int, int>> cases = {
        {0, 200},   {10, 289},  {20, 378},  {40, 396},  {60, 414},   {99, 509},  // 39 x 98 / 40 = 95.55
        {100, 512},  // an arena's length belongs to the next arena
        {150, 552}, {300, 672}, {400, 770}, {550, 806}, {10000, 904}};
    for (auto [trophy, position] : cases)
        EXPECT_EQ(Road::CalculateScrollPosition(trophy), position) << trophy << " trophies";
}

TEST_F(TrophyRoadTest, TheConstructorAddsEveryArenaAndPrizeAtItsCentre) {
    auto view = engine_.CreateObject("Road");
    view->AddComponent<Engine::RectTransform>();
    auto content = engine_.CreateObject("Content", view.Get());
    auto& contentRect = content->AddComponent<Engine::RectTransform>();
    // A pivot of 0 in x puts the content's origin at its left edge, from which the road positions
    // are measured.
    contentRect.SetPivot({0, 0.5f});
    view->AddComponent<Engine::ScrollRect>().SetContent(&contentRect);
    auto& list = view->AddComponent<PoolScrollRect>();
    auto& constructor = view->AddComponent<TrophyRoadUIConstructor>();
    constructor.scroll = &list;
    constructor.prizeHandler = handler_;
    // The template is named here but this test doesn't register it. No frame is run and the checks
    // read the list's data, not its objects.
    constructor.arenaTemplate = {"Test/Arena"};
    constructor.prizeTemplate = {"Test/Prize"};
    // The progress has to be in place before Set, which also works out the claimable prize.
    SetProgress(0, 450, 150);
    constructor.Set();
    std::vector<std::pair<int, int>> entries;
    for (const auto& e : list.Data())
        entries.emplace_back(e.Position, e.DataPosition);
    // Entries run from the end of the road back to its start, and within an arena the prizes come
    // before the arena itself. The second number depends on the kind of entry: for an arena it is
    // the arena's index, for a prize its index within the arena, so {672, 2} is arena 2 and {806,
    // 1} is that arena's second prize.
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{
                           {806, 1}, {770, 0}, {672, 2}, {512, 1}, {414, 1}, {378, 0}, {200, 0}}));
    EXPECT_EQ(handler_->ClaimablePrize().position, 20)
        << "the claimable prize is known before any item is filled";
}

TEST_F(TrophyRoadTest, ATappedPrizeAnswersByItsPlaceAgainstTheClaimableOne) {
    SetProgress(20, 500, 480);  // 20 claimed; 60 is next; 400 reached; 550 beyond the best
    handler_->SetClaimablePrize();
    ASSERT_TRUE(handler_->ClaimablePrize().Exists());
    EXPECT_EQ(handler_->ClaimablePrize().position, 60);
    struct Case {
        int road;
        PrizeClaimingState state;
        const char* trigger;
        const char* message;
    };
    // With 60 as the claimable prize, an earlier one counts as claimed, a later one within the
    // count has to wait, and one beyond the count is refused. The first two shake and the last
    // plays the error, so the trigger alone can't tell them apart but the message can.
    for (Case c : {Case{378, PrizeClaimingState::AlreadyClaimed, "Shake", "Test/AlreadyClaimed"},
                   Case{770, PrizeClaimingState::CanBeClaimedButNotYet, "Shake", "Test/FirstClaimPrevious"},
                   Case{806, PrizeClaimingState::CannotBeClaimed, "Error", "Test/CannotClaim"}}) {
        SCOPED_TRACE(c.road);
        TrophyRoadUIPrize& prize = Prize(c.road);
        EXPECT_EQ(handler_->PrizeClicked(prize), c.state);
        EXPECT_EQ(Message(), c.message);
        // The tap is repeated through the item's own entry point, because the animator trigger is
        // part of the item's reaction. Each case uses a new item, so no trigger is left over from
        // the one before.
        prize.Clicked();
        EXPECT_TRUE(Fired(prize, c.trigger));
    }
    EXPECT_EQ(KCache::OurProfile().Value()->lastReceivedTrophyReward, 20) << "no tap above claimed anything";

    // 550 is the last prize on the road, so nothing follows it even though the count of 600 is
    // higher.
    SetProgress(550, 600, 600);  // everything claimed: no claimable prize
    handler_->SetClaimablePrize();
    EXPECT_FALSE(handler_->ClaimablePrize().Exists());
    EXPECT_EQ(handler_->PrizeClicked(Prize(378)), PrizeClaimingState::AlreadyClaimed);
    // The handler still has no claimable prize here, so the trophy count decides. 550 is above 450
    // and is refused, although the profile names 550 as the last prize received.
    SetProgress(550, 450, 450);
    EXPECT_EQ(handler_->PrizeClicked(Prize(806)), PrizeClaimingState::CannotBeClaimed);
}

TEST_F(TrophyRoadTest, EachPrizeShowsItsStateAndContents) {
    SetProgress(20, 500, 480);
    handler_->SetClaimablePrize();
    struct Case {
        int road;
        const char* background;
        bool claimedIndicator, ready, info;
        std::string infoText, position;
    };
    // The info text is hidden for two different reasons: the coin prize at 378 shows its claimed
    // indicator instead, and the chest at 770 has no amount to show. The card value "7_3" shows
    // its second part, 3. The ready column is also what CanBeClaimed must answer.
    for (Case c : {Case{378, "Bg/Claimed", true, false, false, "50", "20"},
                   Case{414, "Bg/Ready", false, true, true, "3", "60"},
                   Case{770, "Bg/NotYet", false, false, false, "", "400"},
                   Case{806, "Bg/NotAvailable", false, false, true, "10", "550"}}) {
        SCOPED_TRACE(c.road);
        TrophyRoadUIPrize& prize = Prize(c.road);
        EXPECT_EQ(prize.BackgroundSprite().address, c.background);
        EXPECT_EQ(prize.claimedIndicator->ActiveSelf(), c.claimedIndicator);
        EXPECT_EQ(prize.readyToClaimIndicator->ActiveSelf(), c.ready);
        EXPECT_EQ(prize.CanBeClaimed(), c.ready);
        EXPECT_EQ(prize.infoText->GetGameObject().ActiveSelf(), c.info);
        if (c.info) {
            EXPECT_EQ(prize.infoText->Text(), c.infoText);
        }
        EXPECT_EQ(prize.positionText->Text(), c.position);
        EXPECT_EQ(prize.cardUi->ActiveSelf(), c.road == 414) << "the card widget only for the card prize";
        // The reward image and the card widget exclude each other, so every prize shows exactly
        // one of them.
        EXPECT_EQ(prize.rewardImage->GetGameObject().ActiveSelf(), c.road != 414);
    }
    SetProgress(550, 600, 600);
    handler_->SetClaimablePrize();
    // This is the same coin prize as in the first case above. Without a claimable prize it keeps
    // the claimed background, but the indicator goes off and the info text comes back.
    TrophyRoadUIPrize& reached = Prize(378);
    EXPECT_EQ(reached.BackgroundSprite().address, "Bg/Claimed");
    EXPECT_FALSE(reached.claimedIndicator->ActiveSelf())
        << "no claimable prize: reached prizes show no indicator";
    EXPECT_TRUE(reached.infoText->GetGameObject().ActiveSelf());
}

TEST_F(TrophyRoadTest, ClaimingRunsTheCommandAndMovesToTheNextPrize) {
    // The shipped profile may hold any number of coins, so the claim is checked as a difference.
    const int coins = KCache::OurProfile().Value()->coin;
    TrophyRoadUIPrize& coin = Prize(378);
    // The card item is filled while 20 is still the claimable prize. Its later answer must
    // therefore follow the handler's new claimable prize, not the state at the time of filling.
    TrophyRoadUIPrize& card = Prize(414);
    EXPECT_TRUE(coin.CanBeClaimed());
    coin.Clicked();
    EXPECT_TRUE(Fired(coin, "Claim"));
    EXPECT_EQ(KCache::OurProfile().Value()->coin, coins + 50);
    EXPECT_EQ(KCache::OurProfile().Value()->lastReceivedTrophyReward, 20);
    EXPECT_TRUE(Logged("[KLOG Log][TrophyRoad] 50 Coin Consumed"));
    EXPECT_TRUE(handler_->coinParticle->GetGameObject().ActiveSelf());
    EXPECT_TRUE(handler_->claimParticle->GetGameObject().ActiveSelf());
    EXPECT_FALSE(handler_->gemParticle->GetGameObject().ActiveSelf());
    // The claim itself moves the handler on: 60 is next and within the count of 70.
    EXPECT_EQ(handler_->ClaimablePrize().position, 60);
    EXPECT_TRUE(card.CanBeClaimed());

    // The record moves on behind the screen's back: the command finds nothing to claim.
    SetProgress(60, 70, 70);
    // The handler still holds 60 as claimable, so the tap is judged claimable and the command
    // runs. By then the profile has 60 received and the next prize, 400, is above 70, so the
    // command refuses and the handler keeps its old prize.
    EXPECT_EQ(handler_->PrizeClicked(card), PrizeClaimingState::CanBeClaimed);
    EXPECT_TRUE(Logged("[KLOG Log][TrophyRoad] Consuming reward was not successful"));
    EXPECT_EQ(handler_->ClaimablePrize().position, 60) << "a refused claim changes nothing";
}

TEST_F(TrophyRoadTest, AChestPrizeOpensTheChestScreenWithoutTheClaimParticle) {
    // With 60 received, the next prize is the chest at 400 trophies, which is road position 770.
    SetProgress(60, 500, 480);
    handler_->SetClaimablePrize();
    TrophyRoadUIPrize& chest = Prize(770);
    ASSERT_TRUE(chest.CanBeClaimed());
    EXPECT_EQ(handler_->PrizeClicked(chest), PrizeClaimingState::CanBeClaimed);
    // An assertion that stops the test, because the next line dereferences the screen.
    ASSERT_NE(UI::PanelChestOpen::_(), nullptr);
    EXPECT_NE(UI::PanelChestOpen::_()->ChestModel(), nullptr) << "initialised with the prize's chest type";
    EXPECT_FALSE(handler_->claimParticle->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Logged("[KLOG Log][TrophyRoad] 1 Chest Consumed"));
}

TEST_F(TrophyRoadTest, TheScreenStartsAtTheCurrentArenaAndScrollsToItsTargetAfterTheEntrance) {
    SetProgress(0, 450, 150);
    engine_.Templates().Register("Test/Arena", [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<PoolScrollRectItem>();
        auto& arena = root.AddComponent<TrophyRoadUIArena>();
        arena.positionText =
            &root.GetEngine().CreateObject("Position", &root)->AddComponent<Engine::UiText>();
    });
    engine_.Templates().Register("Test/TrophyRoad", [this](Engine::GameObject& root) {
        Engine::GameEngine& engine = root.GetEngine();
        root.AddComponent<Engine::RectTransform>().Stretch();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
        auto view = engine.CreateObject("Road", &root);
        // A view of no size: the window centre is the content's place.
        auto& viewRect = view->AddComponent<Engine::RectTransform>();
        viewRect.SetSizeDelta({0, 0});
        viewRect.SetComputedSize({0, 0});
        auto content = engine.CreateObject("Content", view.Get());
        auto& contentRect = content->AddComponent<Engine::RectTransform>();
        contentRect.SetPivot({0, 0.5f});
        view->AddComponent<Engine::ScrollRect>().SetContent(&contentRect);
        auto& list = view->AddComponent<PoolScrollRect>();
        list.loadOffset = 60;
        // The screen's own prize handler is used here, not the fixture's handler_.
        auto& prizes = root.AddComponent<TrophyRoadPrizeHandler>();
        prizes.scroll = &list;
        auto& constructor = root.AddComponent<TrophyRoadUIConstructor>();
        constructor.scroll = &list;
        constructor.prizeHandler = &prizes;
        constructor.arenaTemplate = {"Test/Arena"};
        constructor.prizeTemplate = {"Test/Prize"};
        auto bar = engine.CreateObject("Bar", &root);
        auto& barFill = engine.CreateObject("Fill", bar.Get())->AddComponent<Engine::RectTransform>();
        barFill.SetSizeDelta({0, 12});
        auto& trophyBar = bar->AddComponent<UI::TrophyRoad::TrophyRoadTrophyBar>();
        trophyBar.fillImage = &barFill;
        trophyBar.scroll = &list;
        constructor.trophyBar = &trophyBar;
        constructor.currentTrophyText =
            &engine.CreateObject("Trophies", &root)->AddComponent<Engine::UiText>();
        auto& handler = root.AddComponent<TrophyRoadHandler>();
        handler.constructor = &constructor;
        handler.scroll = &list;
        handler.entranceAnimationObject = engine.CreateObject("Entrance", &root);
        // The entrance object starts inactive, so finding it active after the first step shows
        // that the opening started it.
        handler.entranceAnimationObject->SetActive(false);
        auto& helper = handler.entranceAnimationObject
                           ->AddComponent<UI::TrophyRoad::TrophyRoadEntranceAnimationEventHelper>();
        helper.handler = &handler;
        (void)this;
    });
    UIComponent* screen = UIComponent::LoadTemplate(engine_, "Test/TrophyRoad");
    UIComponent* opened = screen->OpenAndGet();
    ASSERT_NE(opened, nullptr);
    auto* road = opened->GetGameObject().GetComponent<UI::MainMenu::ITrophyRoadView>();
    ASSERT_NE(road, nullptr) << "the indicator finds the screen through its narrow interface";
    // The target is set before the first step, so the screen's start-up must not overwrite it with
    // a default.
    road->SetTargetTrophy(400);
    runner_.Step();
    auto* handler = opened->GetGameObject().GetComponent<TrophyRoadHandler>();
    EXPECT_EQ(handler->TargetTrophy(), 400) << "a target given right after opening is kept";
    EXPECT_TRUE(handler->entranceAnimationObject->ActiveSelf());
    PoolScrollRect& list = *handler->scroll;
    EXPECT_EQ(list.Data().size(), 7u);
    // The bar ends at the place of the player's 150 trophies, 512 + 160 x 50 / 200 = 552, not at
    // the arena's centre or at the target.
    EXPECT_FLOAT_EQ(handler->constructor->trophyBar->fillImage->SizeDelta().x, 552.0f);
    EXPECT_EQ(handler->constructor->currentTrophyText->Text(), "150");
    runner_.RunFor(0.05);
    // The list waits at 512, where arena 1 begins, although the 150 trophies themselves lie at
    // 552.
    EXPECT_NEAR(list.ScaledContentPosition(), 512.0f, 0.5f) << "the start of the current arena";
    // This template has no entrance clip, so its end event is raised by hand. It hides the
    // entrance object and lets the scroll to 770 begin.
    handler->entranceAnimationObject->GetComponent<UI::TrophyRoad::TrophyRoadEntranceAnimationEventHelper>()
        ->EntranceAnimationCompleted();
    EXPECT_FALSE(handler->entranceAnimationObject->ActiveSelf());
    runner_.RunFor(0.6);
    EXPECT_NEAR(list.ScaledContentPosition(), 770.0f, 0.5f) << "the target trophy's place";
}

// The card widget and the item information screen as the arena items reach them.
class RecordedCard : public Engine::Component, public IPrizeCardView {
public:
    // Keeps every call in order, so a comparison with a one-element list also proves that the card
    // was set exactly once.
    void Set(CxShared::WeaponType card) override { shown.push_back(card); }
    std::vector<CxShared::WeaponType> shown;
};
class RecordedItemInfo : public Engine::Component, public UI::TrophyRoad::IItemInfoScreen {
public:
    void Init(CxShared::WeaponType type) override { inits.push_back(type); }
    // Static because opening the screen may work on an instance the test holds no pointer to. It
    // outlives a test, so the test has to clear it first.
    static inline std::vector<CxShared::WeaponType> inits;
};

TEST_F(TrophyRoadTest, AnArenaItemShowsItsStartItsPictureAndTheCardsItUnlocks) {
    RecordedItemInfo::inits.clear();
    engine_.Templates().Register("Test/ItemInfo", [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().Stretch();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
        root.AddComponent<RecordedItemInfo>();
    });
    UIComponent* itemInfo = UIComponent::LoadTemplate(engine_, "Test/ItemInfo");
    SOMapArenaSprite previews;
    previews._map = {{"A0", {"Arena/A0"}}, {"A1", {"Arena/A1"}}, {"A2", {"Arena/A2"}}};
    // The lambda captures the local previews and itemInfo by reference, so this template may be
    // instantiated only while this test's body is running.
    engine_.Templates().Register("Test/ArenaItem", [&](Engine::GameObject& root) {
        Engine::GameEngine& engine = root.GetEngine();
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<PoolScrollRectItem>();
        auto cards = engine.CreateObject("Cards", &root);
        // There are two slots for one unlocked card, so the surplus slot has to be hidden.
        for (int j = 0; j < 2; ++j) {
            auto slot = engine.CreateObject("Card", cards.Get());
            auto& card = slot->AddComponent<UI::TrophyRoad::TrophyRoadUIArenaCard>();
            card.cardUI = engine.CreateObject("CardUI", slot.Get());
            card.cardUI->AddComponent<RecordedCard>();
            card.button = &slot->AddComponent<Engine::Button>();
            card.itemInfoPanel = itemInfo;
        }
        auto& arena = root.AddComponent<TrophyRoadUIArena>();
        arena.positionText = &engine.CreateObject("Position", &root)->AddComponent<Engine::UiText>();
        arena.cardsParent = cards;
        arena.arenaPreviewMap = &previews;
    });
    auto first = engine_.Instantiate("Test/ArenaItem");
    first->GetComponent<PoolScrollRectItem>()->SetData(200, 0);
    auto& arena0 = *first->GetComponent<TrophyRoadUIArena>();
    // The text is the trophy count at which the arena starts, not its road position: 0 for arena
    // 0, and 100, the length of arena 0, for arena 1.
    EXPECT_EQ(arena0.positionText->Text(), "0");
    EXPECT_EQ(arena0.PreviewSprite().address, "Arena/A0");
    ASSERT_EQ(arena0.Cards().size(), 2u);
    EXPECT_TRUE(arena0.cardsParent->ActiveSelf());
    EXPECT_TRUE(arena0.Cards()[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(arena0.Cards()[1]->GetGameObject().ActiveSelf()) << "one card unlocks here";
    EXPECT_EQ(arena0.Cards()[0]->cardUI->GetComponent<RecordedCard>()->shown,
              std::vector<CxShared::WeaponType>{CxShared::WeaponType::Healer});
    arena0.Cards()[0]->button->OnClick.Invoke();
    EXPECT_EQ(RecordedItemInfo::inits, std::vector<CxShared::WeaponType>{CxShared::WeaponType::Healer})
        << "the card opens the item information screen";

    auto second = engine_.Instantiate("Test/ArenaItem");
    second->GetComponent<PoolScrollRectItem>()->SetData(512, 1);
    auto& arena1 = *second->GetComponent<TrophyRoadUIArena>();
    EXPECT_EQ(arena1.positionText->Text(), "100");
    EXPECT_EQ(arena1.PreviewSprite().address, "Arena/A1");
    EXPECT_FALSE(arena1.cardsParent->ActiveSelf()) << "no card unlocks here";
}

TEST_F(TrophyRoadTest, TheBuiltInScreenOpensAtItsArenaScrollsAfterItsEntranceAndClaims) {
    TrophyRoadTemplates::Register(engine_);
    SetProgress(0, 450, 150);
    UIComponent* opened = UIComponent::LoadTemplate(engine_, TrophyRoadTemplates::kScreen)->OpenAndGet();
    ASSERT_NE(opened, nullptr);
    opened->GetGameObject().GetComponent<UI::MainMenu::ITrophyRoadView>()->SetTargetTrophy(400);
    runner_.RunFor(0.1);
    auto* handler = opened->GetGameObject().GetComponent<TrophyRoadHandler>();
    ASSERT_NE(handler, nullptr);
    PoolScrollRect& list = *handler->scroll;
    Engine::RectTransform& content = *list.GetGameObject().GetComponent<Engine::ScrollRect>()->Content();
    // The content is placed from the view's left edge, so half the view's width is the offset that
    // brings a road position to the middle.
    const float halfView = list.GetGameObject().GetComponent<Engine::RectTransform>()->Size().x / 2;
    // The road is drawn list.Scale() canvas units per road unit.
    EXPECT_GT(list.Scale(), 1.0f);
    // A road position p is centred when the content sits at half the view minus scale x p. With a
    // half view of 500 and a scale of 2, for instance, position 512 would need 500 - 1024 = -524.
    EXPECT_NEAR(content.AnchoredPosition().x, halfView - list.Scale() * 512.0f, 0.5f)
        << "the current arena's start in the middle";
    EXPECT_TRUE(handler->entranceAnimationObject->ActiveSelf());
    // 0.1 seconds have already passed, so this run goes beyond the clip's end and its event has
    // been raised.
    runner_.RunFor(TrophyRoadTemplates::kEntranceSeconds);
    EXPECT_FALSE(handler->entranceAnimationObject->ActiveSelf()) << "the clip's end event";
    runner_.RunFor(0.6);
    EXPECT_NEAR(content.AnchoredPosition().x, halfView - list.Scale() * 770.0f, 0.5f)
        << "then the target trophy";

    std::map<int, TrophyRoadUIPrize*> shown;
    // Active items can be arenas or empty entries, so the map takes just those with a prize
    // component, keyed by road position.
    for (const auto& item : list.ActiveItems)
        if (auto* prize = item ? item->GetComponent<TrophyRoadUIPrize>() : nullptr)
            shown[item->Position] = prize;
    // This must come before the lookups below, since operator[] on a map would insert a null
    // pointer for a missing position.
    ASSERT_TRUE(shown.count(378) && shown.count(806)) << "items around the view have objects";
    auto* floating = opened->GetGameObject().GetComponent<TrophyRoadPrizeHandler>()->floatingMessage.Get();
    // The refused tap comes first: 550 is above the count of 450, so it shows the message and
    // leaves 20 to be claimed by the tap on 378.
    shown[806]->button->OnClick.Invoke();
    EXPECT_TRUE(floating->GetGameObject().ActiveSelf());
    EXPECT_EQ(floating->messageText->Term(), "UI/UIE_TrophyRoad_CannotClaim");
    EXPECT_TRUE(shown[378]->readyToClaimIndicator->ActiveSelf());
    shown[378]->button->OnClick.Invoke();
    EXPECT_EQ(KCache::OurProfile().Value()->lastReceivedTrophyReward, 20);
    // Unlike the tests that fill items by hand, the handler has a list here, and the claim must
    // refresh the objects already on show. 378 changes from ready to claimed and 414, the prize at
    // 60 trophies, becomes ready.
    EXPECT_FALSE(shown[378]->readyToClaimIndicator->ActiveSelf()) << "the shown items follow the claim";
    EXPECT_TRUE(shown[378]->claimedIndicator->ActiveSelf());
    EXPECT_TRUE(shown[414]->readyToClaimIndicator->ActiveSelf());
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
