// The counters around the battle button and the components that manage the menu scene: the roll
// from the pre-battle snapshot, the trophy bar and its prize marker, coins and gems, the arena
// preview, the battle-pass button and the hider.

#include <string>
#include <vector>

#include "client/app/cache/KCache.h"
#include "client/app/data/SOMapArenaBase.h"
#include "client/menu/MainMenuArena.h"
#include "client/menu/MainMenuBattlePassBtn.h"
#include "client/menu/MainMenuCounters.h"
#include "client/menu/MainMenuHider.h"
#include "client/menu/MainMenuQuitApplication.h"
#include "client/menu/MainMenuViewTrophyRoadIndicator.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/platform/Preferences.h"
#include "tests/menu/MenuTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using namespace UI::MainMenu;
using Utility::Cache::KCache;

// Records every value the roll writes.
class CounterProbe : public Engine::Component {
public:
    std::vector<int> values;
    // Starting the routine runs it up to its first wait, so the first value is already in `values`
    // when this returns.
    void Roll(int start, int target) {
        StartRoutine(SetCounter([this](int v) { values.push_back(v); }, start, target));
    }
};

// Keeps every crown count it is given, which lets a test tell a roll (many values) from a single
// direct set (one value).
class RecordedCrowns final : public IBattlePassCrownCounter {
public:
    void Set(int crowns) override { values.push_back(crowns); }
    std::vector<int> values;
};

// The trophy road's screen as far as the indicator sees it.
class TrophyRoadProbe : public Engine::Component, public ITrophyRoadView {
public:
    void SetTargetTrophy(int trophy) override { targets.push_back(trophy); }
    // Static because the probe is built inside the opened screen, where the test holds no pointer
    // to it. It outlives the fixture, so a test must clear it before use.
    static inline std::vector<int> targets;
};

class MainMenuWidgetsTest : public MenuSceneTest {
protected:
    // Builds three arenas of length 100, 200 and 300, which therefore start at 0, 100 and 300
    // trophies. The bar, marker, preview and indicator tests all take their numbers from this
    // layout.
    MainMenuWidgetsTest() {
        auto& param = *KCache::GameParam().Value();
        param.arenaConfig.emplace();
        for (int length : {100, 200, 300}) {
            CxShared::ArenaConfig a;
            // The size before the push is the index of the new arena, giving "Arena0" to "Arena2".
            // The preview test maps its templates by these ids.
            a.id = "Arena" + std::to_string(param.arenaConfig->size());
            a.length = length;
            a.prizes.emplace();
            for (int position : {50, 150}) {
                // Positions count from the start of their arena, and one at or beyond its length
                // is left out. So 150 is skipped in the arena of 100, which has a single prize;
                // the other two arenas have two each.
                if (position >= length)
                    continue;
                CxShared::TrophyRoadPrize prize;
                prize.Prize.emplace();
                prize.position = position;
                a.prizes->push_back(prize);
            }
            param.arenaConfig->push_back(a);
        }
        canvas_ = engine_.CreateObject("MenuCanvas");
        canvas_->AddComponent<Engine::RectTransform>();
        canvas_->AddComponent<Engine::Canvas>();
    }

    // Publishes a changed copy of the current profile, so listeners hear of a new record and
    // fields not named here, such as the last received reward, carry over. The pass data is the
    // exception: it is created anew with only the crowns set.
    void SetRecord(int trophy, int coin, int crowns, int maxTrophy = -1) {
        auto p = std::make_shared<CxShared::PlayerProfile>(Profile());
        p->trophy = trophy;
        p->coin = coin;
        // Without a fourth argument the best count equals the current one: (150, 0, 0) gives a
        // best of 150, (150, 0, 0, 250) a best of 250.
        p->maxTrophy = maxTrophy < 0 ? trophy : maxTrophy;
        p->battlePassData.emplace();
        p->battlePassData->Crown = crowns;
        KCache::OurProfile().SetValue(p);
    }
    // Puts in place the counts remembered from before a battle. The `DataHasSet` flag is what
    // makes the setter compare with them instead of treating the visit as the first.
    void SetSnapshot(int trophy, int coin, int crowns) {
        auto s = std::make_shared<Tools::CachedProfileParam>();
        s->DataHasSet = true;
        s->Trophy = trophy;
        s->Coin = coin;
        s->Crown = crowns;
        KCache::CachedProfileParam().SetValue(s);
    }

    Engine::Ref<Engine::UiText> Text(const std::string& name) {
        auto o = engine_.CreateObject(name, canvas_.Get());
        o->AddComponent<Engine::RectTransform>();
        return Engine::Ref<Engine::UiText>(&o->AddComponent<Engine::UiText>());
    }
    // Goes under the canvas unless a parent is given; the prize marker needs the trophy bar as
    // parent because its position is measured along the bar.
    Engine::Ref<Engine::UiImage> Image(const std::string& name, Engine::GameObject* parent = nullptr) {
        auto o = engine_.CreateObject(name, parent ? parent : canvas_.Get());
        o->AddComponent<Engine::RectTransform>();
        return Engine::Ref<Engine::UiImage>(&o->AddComponent<Engine::UiImage>());
    }
    Engine::Ref<Engine::ParticleSystem> Effect(const std::string& name) {
        auto o = engine_.CreateObject(name);
        auto& p = o->AddComponent<Engine::ParticleSystem>();
        // Starts switched off, so a test sees that the effect was started by its object becoming
        // active.
        o->SetActive(false);
        return Engine::Ref<Engine::ParticleSystem>(&p);
    }

    // The setter with its trophy bar, coin counter and crown counter; starts at the next frame.
    MainMenuBeforeBattleDataSetter& MakeSetter() {
        // The object is active from the start, unlike the indicator's below, so all references
        // must be filled in before the next frame, when the setter starts. Callers step the runner
        // only after this returns.
        auto o = engine_.CreateObject("Counters", canvas_.Get());
        trophy_ = &o->AddComponent<MainMenuTrophy>();
        trophy_->textTrophy = Text("Trophy");
        trophy_->tutorial = tutorial_;
        coin_ = &o->AddComponent<MainMenuCurrency>();
        coin_->txtValue = Text("Coin");
        auto& setter = o->AddComponent<MainMenuBeforeBattleDataSetter>();
        setter.arenaTrophy = Engine::Ref<MainMenuTrophy>(trophy_);
        setter.coin = Engine::Ref<MainMenuCurrency>(coin_);
        setter.crown = &crowns_;
        setter.effectTrophy = Effect("TrophyEffect");
        setter.effectCoin = Effect("CoinEffect");
        setter.achievedCrownParticle = Effect("CrownParticle");
        // The parent is the particle's own object, so one active flag tells whether the crown
        // effect has been shown.
        setter.achievedCrownParticleParent =
            Engine::Ref<Engine::GameObject>(&setter.achievedCrownParticle->GetGameObject());
        // The delays differ so that the effects start at separate times, and a test can stop
        // between them and see which are already running.
        setter.startDelay = 0.5f;
        setter.trophyDelay = 0.25f;
        setter.coinDelay = 0.5f;
        setter.crownDelay = 1.0f;
        return setter;
    }

    Engine::Ref<Engine::GameObject> canvas_;
    // Both pointers are null until `MakeSetter` has run; the engine's objects own the components.
    MainMenuTrophy* trophy_ = nullptr;
    MainMenuCurrency* coin_ = nullptr;
    RecordedCrowns crowns_;
};

// The roll adds a thirtieth of the distance per step and cuts the result to a whole number. From 0
// to 500 that is 16.67, 33.33 and 50, written as 16, 33 and 50, with 483 at step 29. With the
// start value that makes 31 entries.
TEST_F(MainMenuWidgetsTest, ARollTakesThirtyStepsAndEndsOnTheTarget) {
    Start();
    auto& probe = engine_.CreateObject("Probe")->AddComponent<CounterProbe>();
    probe.Roll(0, 500);
    EXPECT_EQ(probe.values, (std::vector<int>{0})) << "the first value at once";
    // At 0.03 s a step, about 15 steps have passed by now. The whole roll takes 0.9 s, so the wait
    // below, 1.05 s in total, is enough to finish it.
    runner_.RunFor(0.45);
    EXPECT_LT(probe.values.size(), 20u) << "one step every 0.03 s";
    runner_.RunFor(0.6);
    ASSERT_EQ(probe.values.size(), 31u);
    EXPECT_EQ((std::vector<int>(probe.values.begin(), probe.values.begin() + 4)),
              (std::vector<int>{0, 16, 33, 50}));
    EXPECT_EQ(probe.values[29], 483);
    EXPECT_EQ(probe.values.back(), 500);

    auto& down = engine_.CreateObject("Down")->AddComponent<CounterProbe>();
    // A target below the start is written once, straight away: a single 480 and nothing in
    // between.
    down.Roll(510, 480);
    runner_.RunFor(1);
    EXPECT_EQ(down.values, (std::vector<int>{480})) << "no roll downwards";
}

TEST_F(MainMenuWidgetsTest, TheFirstVisitRollsEveryCounterFromZeroAndKeepsTheSnapshot) {
    Start();
    SetRecord(500, 1200, 7);
    // `SetRecord` does not touch chests, so a second copy of the record adds two of them to check
    // that the snapshot stores them too.
    auto p = std::make_shared<CxShared::PlayerProfile>(Profile());
    p->chests = std::vector<CxShared::Chest>{{CxShared::ChestType{}}, {CxShared::ChestType{}}};
    KCache::OurProfile().SetValue(p);
    // The snapshot object exists from the start but is not marked as set; that flag, not a null
    // value, is what makes this a first visit.
    ASSERT_FALSE(KCache::CachedProfileParam().Value()->DataHasSet);
    MakeSetter();
    runner_.Step();
    const auto& snapshot = *KCache::CachedProfileParam().Value();
    EXPECT_TRUE(snapshot.DataHasSet);
    EXPECT_EQ(snapshot.Chests.size(), 2u);
    EXPECT_EQ(snapshot.Trophy, 500);
    EXPECT_EQ(snapshot.Coin, 1200);
    EXPECT_EQ(snapshot.Crown, 7);
    // A third of the way through the 0.9 s roll, so the text must still be short of the target.
    runner_.RunFor(0.3);
    EXPECT_NE(trophy_->textTrophy->Text(), "500") << "still rolling";
    runner_.RunFor(0.8);
    EXPECT_EQ(trophy_->textTrophy->Text(), "500");
    EXPECT_EQ(coin_->txtValue->Text(), "1200");
    // `front` and `back` below need at least one value.
    ASSERT_FALSE(crowns_.values.empty());
    EXPECT_EQ(crowns_.values.front(), 0);
    EXPECT_EQ(crowns_.values.back(), 7);
}

// The snapshot and the record differ by +30 trophies, -600 coins and +3 crowns. A gain keeps the
// old number on screen and starts an effect after its delay; a loss shows the new number at once
// and starts none.
TEST_F(MainMenuWidgetsTest, AfterABattleGainsWaitForTheirEffectsAndLossesShowAtOnce) {
    Start();
    SetRecord(510, 300, 15);
    SetSnapshot(480, 900, 12);  // trophies and crowns gained, coins spent
    MainMenuBeforeBattleDataSetter& setter = MakeSetter();
    runner_.Step();
    EXPECT_EQ(trophy_->textTrophy->Text(), "480") << "the snapshot until the effect arrives";
    EXPECT_EQ(coin_->txtValue->Text(), "300") << "fewer coins: shown at once";
    // A single entry: the crown counter is set to the old count and does not roll.
    EXPECT_EQ(crowns_.values, (std::vector<int>{12}));
    EXPECT_FALSE(setter.effectTrophy->GetGameObject().ActiveSelf());
    // Just short of the trophy effect, which the next 0.1 s brings.
    runner_.RunFor(0.7);
    EXPECT_FALSE(setter.effectTrophy->GetGameObject().ActiveSelf());
    runner_.RunFor(0.1);  // startDelay + trophyDelay = 0.75 s
    EXPECT_TRUE(setter.effectTrophy->GetGameObject().ActiveSelf());
    EXPECT_FALSE(setter.effectCoin->GetGameObject().ActiveSelf()) << "no coin effect for a loss";
    EXPECT_FALSE(setter.achievedCrownParticleParent->ActiveSelf());
    runner_.RunFor(0.8);  // startDelay + crownDelay = 1.5 s
    ASSERT_TRUE(setter.achievedCrownParticleParent->ActiveSelf());
    // The three crowns gained, from 12 to 15, become three bursts of one particle at 0, 0.1 and
    // 0.2 s, so they leave one after another.
    const auto& bursts = setter.achievedCrownParticle->Main().bursts;
    ASSERT_EQ(bursts.size(), 3u) << "one particle per crown gained";
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        EXPECT_FLOAT_EQ(bursts[i].time, 0.1f * static_cast<float>(i));
        EXPECT_EQ(bursts[i].count, 1);
    }
    EXPECT_EQ(trophy_->textTrophy->Text(), "480") << "the counter itself does not roll";
    // The snapshot also stays at the old count until a new record arrives, as the change to 520
    // below shows.
    EXPECT_EQ(KCache::CachedProfileParam().Value()->Trophy, 480);

    SetRecord(520, 300, 15);  // a new record while the menu is shown rolls everything from 0
    runner_.RunFor(1.0);
    EXPECT_EQ(trophy_->textTrophy->Text(), "520");
    EXPECT_EQ(KCache::CachedProfileParam().Value()->Trophy, 520);
}

// The label is written only when the record changes while the component is active; being shown
// does not fill it.
TEST_F(MainMenuWidgetsTest, CurrenciesFollowTheRecordOnlyWhileShown) {
    Start();
    auto o = engine_.CreateObject("Gems", canvas_.Get());
    auto& gems = o->AddComponent<MainMenuCurrency>();
    gems.currency = CxShared::ShopCurrency::Gem;
    gems.txtValue = Text("GemText");
    auto& money = engine_.CreateObject("Money", canvas_.Get())->AddComponent<MainMenuCurrency>();
    money.currency = CxShared::ShopCurrency::RealMoney;
    money.txtValue = Text("MoneyText");
    // Filled in beforehand so that an unwanted write would be visible; an empty label could hide
    // one.
    money.txtValue->SetText("9.99");
    runner_.Step();
    EXPECT_EQ(gems.txtValue->Text(), "") << "not filled when shown";
    auto p = std::make_shared<CxShared::PlayerProfile>(Profile());
    p->gem = 42;
    p->coin = 7;
    KCache::OurProfile().SetValue(p);
    EXPECT_EQ(gems.txtValue->Text(), "42");
    EXPECT_EQ(money.txtValue->Text(), "9.99") << "another currency is left alone";
    o->SetActive(false);
    p->gem = 43;
    // Announces a change without a new `SetValue`. The hidden counter must have stopped listening,
    // so it stays at 42.
    KCache::OurProfile().Updated();
    EXPECT_EQ(gems.txtValue->Text(), "42");
}

TEST_F(MainMenuWidgetsTest, TheTrophyBarAndThePrizeMarker) {
    Start();
    auto bar = engine_.CreateObject("Bar", canvas_.Get());
    // The marker's x runs along this width: 400 times the prize's place in its arena, divided by
    // the arena's length.
    bar->AddComponent<Engine::RectTransform>().SetSizeDelta({400, 20});
    auto& t = engine_.CreateObject("Trophy", canvas_.Get())->AddComponent<MainMenuTrophy>();
    t.tutorial = tutorial_;
    t.imageTrophyFill = Image("Fill");
    t.imageMaxTrophyFill = Image("MaxFill");
    t.prizeImage = Image("Prize", bar.Get());
    t.prizeTransform = Engine::Ref<Engine::RectTransform>(
        t.prizeImage->GetGameObject().GetComponent<Engine::RectTransform>());
    auto normal = engine_.CreateObject("Normal"), ready = engine_.CreateObject("Ready");
    t.prizeObjectsNormalStyle = {normal};
    t.prizeObjectsReadyStyle = {ready};
    // The frame lets the layout settle, since the marker's place depends on the bar's laid-out
    // width.
    runner_.Step();  // laid out

    // Both fills count from the arena's start at 100 over its length of 200: (150 - 100) / 200 =
    // 0.25 for the current count and (250 - 100) / 200 = 0.75 for the best.
    SetRecord(150, 0, 0, 250);  // arena 1 (100..300)
    // No `textTrophy` is set here, so the bar must also work without its label.
    t.Set(150);
    EXPECT_EQ(t.imageTrophyFill->FillAmount(), 0.25f);
    EXPECT_EQ(t.imageMaxTrophyFill->FillAmount(), 0.75f);

    // The next prize is the first one past `lastReceived`. Its arena compared with the player's
    // decides `x`: inside the same arena it is proportional, a later arena puts it at the right
    // end, an earlier one at the left. `ready` compares the best count, not the current one, with
    // the prize: 20 against 50 is not ready, 250 against 250 is.
    struct Case {
        int lastReceived, trophy, maxTrophy;
        bool shown;
        float x;
        bool ready;
    };
    // Prizes at 50, 150 (arena 0 only has 50), 150, 250 (arena 1 at 100), 350, 450 (arena 2 at 300).
    const std::vector<Case> cases = {
        {0, 20, 20, true, 400.0f * 50 / 100, false},      // arena 0, prize at 50 in it
        {50, 20, 150, true, 400.0f, true},                // prize at 150 in arena 1, ahead of arena 0
        {150, 150, 250, true, 400.0f * 150 / 200, true},  // same arena; best = 250 = position: ready
        {150, 350, 350, true, 0.0f, true},                // the player is past the prize's arena
        {450, 500, 500, false, 0.0f, false},              // no prize left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastReceived);
        SetRecord(c.trophy, 0, 0, c.maxTrophy);
        // `SetRecord` has no argument for the last reward, so it is written into the record
        // directly; the call below then recomputes the marker by hand.
        Profile().lastReceivedTrophyReward = c.lastReceived;
        t.SetTrophyRoadPrize();
        EXPECT_EQ(t.prizeTransform->GetGameObject().ActiveSelf(), c.shown);
        // With no prize left the marker is hidden, and its position and style no longer matter.
        if (!c.shown)
            continue;
        EXPECT_FLOAT_EQ(t.prizeTransform->AnchoredPosition().x, c.x);
        EXPECT_EQ(ready->ActiveSelf(), c.ready);
        EXPECT_EQ(normal->ActiveSelf(), !c.ready);
    }

    // With the last reward back at 0 there are prizes ahead again, so only the tutorial step can
    // be hiding the marker.
    SetTutorial({"D_Battle3_Intro", "After", "End"}, 0);  // before the tutorial's third battle
    Profile().lastReceivedTrophyReward = 0;
    t.SetTrophyRoadPrize();
    EXPECT_FALSE(t.prizeTransform->GetGameObject().ActiveSelf());
}

// Each template counts its builds, so a rebuild shows up even when the socket ends with the same
// number of children.
TEST_F(MainMenuWidgetsTest, TheArenaPreviewIsRebuiltOnlyForANewArenaCount) {
    int built = 0;
    for (const char* address : {"Preview/0", "Preview/1", "Preview/2"})
        engine_.Templates().Register(address, [&built](Engine::GameObject&) { ++built; });
    auto& map = engine_.DataAssets().Add<SOMapArenaTemplate>("Previews");
    for (int i = 0; i < 3; ++i)
        map._map.push_back({"Arena" + std::to_string(i), TemplateReference{"Preview/" + std::to_string(i)}});
    Start();
    // 150 trophies lie in the second arena, which spans 100 to 300; 350 further down lies in the
    // third.
    SetRecord(150, 0, 0);
    auto socket = engine_.CreateObject("Socket");
    auto& arena = engine_.CreateObject("Arena")->AddComponent<MainMenuArena>();
    arena.arenaSocket = socket;
    arena.mapArenaPreview = &map;
    runner_.Step();
    ASSERT_EQ(socket->ChildCount(), 1u);
    EXPECT_EQ(built, 1);
    // Listeners are told of a change, but the trophies are the same, so the preview must be left
    // standing.
    KCache::OurProfile().Updated();  // same trophies
    EXPECT_EQ(built, 1);
    SetRecord(350, 0, 0);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(socket->ChildCount(), 1u) << "the old preview is gone";
}

// The limit is the step with key "D_Battle3_Intro", at index 1. Standing on that step still hides
// the button; index 2 is the first position that shows it.
TEST_F(MainMenuWidgetsTest, TheBattlePassButtonHidesBeforeTheLastTutorialBattle) {
    Start();
    SetTutorial({"A", "D_Battle3_Intro", "B", "C"}, 1);
    auto button = engine_.CreateObject("BattlePass");
    auto& b = button->AddComponent<MainMenuBattlePassBtn>();
    b.tutorial = tutorial_;
    b.objNormal = engine_.CreateObject("Normal", button.Get());
    b.objClaim = engine_.CreateObject("Claim", button.Get());
    runner_.Step();
    EXPECT_FALSE(button->ActiveSelf());

    SetTutorial({"A", "D_Battle3_Intro", "B", "C"}, 2);  // past it; no pass in the configuration
    // The button switched its own object off above, so it must be switched on again before its
    // state can be worked out anew.
    button->SetActive(true);
    b.SetObjectsActiveStatus();
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_TRUE(b.objNormal->ActiveSelf()) << "nothing can be claimed without a pass";
    EXPECT_FALSE(b.objClaim->ActiveSelf());
}

// A pop-up alone leaves the canvases on. Once a full-screen screen has turned them off, they come
// back only when the stack is empty, even if what remains on it is just a pop-up.
TEST_F(MainMenuWidgetsTest, TheHiderCoversTheMenuOnlyUnderFullScreenScreens) {
    engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                 &UIComponentContainer::BuildTemplate);
    for (auto [address, full] : {std::pair{"Screens/Popup", false}, std::pair{"Screens/Full", true}}) {
        // A structured binding cannot be captured by name alone in C++17, hence the copy made in
        // the capture.
        engine_.Templates().Register(address, [full = full](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>().Stretch();
            root.AddComponent<Engine::Canvas>();
            root.AddComponent<UIComponent>().fullScreen = full;
        });
    }
    Start();
    auto first = engine_.CreateObject("MenuA"), second = engine_.CreateObject("MenuB");
    Engine::Ref<Engine::Canvas> a(&first->AddComponent<Engine::Canvas>()),
        b(&second->AddComponent<Engine::Canvas>());
    // One canvas is off before the hider starts. Uncovering the menu must bring back each canvas's
    // earlier flag rather than switch them all on.
    b->SetEnabled(false);
    auto& hider = engine_.CreateObject("Hider")->AddComponent<MainMenuHider>();
    hider.menuCanvases = {a, b};
    runner_.Step();

    UIComponent* popup = UIComponent::LoadTemplate(engine_, "Screens/Popup")->OpenAndGet();
    // Fetched after the first screen is opened, since the test only registers the container's
    // template and makes no container itself.
    hider.uiContainer = Engine::Ref<UIComponentContainer>(engine_.FindObjectOfType<UIComponentContainer>());
    EXPECT_TRUE(a->Enabled()) << "a pop-up leaves the menu on";
    UIComponent* full = UIComponent::LoadTemplate(engine_, "Screens/Full")->OpenAndGet();
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    full->Close();
    EXPECT_FALSE(a->Enabled()) << "the pop-up is still stacked";
    popup->Close();
    EXPECT_TRUE(a->Enabled());
    EXPECT_FALSE(b->Enabled()) << "back to the recorded flags";

    // Without the container the hider cannot tell whether screens remain stacked. It then logs an
    // error and shows the menu, so the player is not left with a blank one.
    hider.uiContainer = {};
    UIComponent* again = UIComponent::LoadTemplate(engine_, "Screens/Full")->OpenAndGet();
    EXPECT_FALSE(a->Enabled());
    again->Close();
    EXPECT_TRUE(Logged("[KLOG Error][MainMenuHider] SOMETHING IS WRONG") || Logged("SOMETHING IS WRONG"))
        << ::testing::PrintToString(engineLog_);
    EXPECT_TRUE(a->Enabled()) << "shown again without a container";
}

TEST_F(MainMenuWidgetsTest, TheBackKeyAsksFirstAndQuitsOnASecondPress) {
    Start();
    auto& quit = engine_.CreateObject("Quit")->AddComponent<MainMenuQuitApplication>();
    quit.exitMessage = "Test/Toast";
    Engine::Input& input = presentation_.GetInput();
    // Leaves the key down, so a test can hold it over several frames; `release` must follow before
    // the next press can count as a new one.
    const auto press = [&] {
        input.KeyDown(Engine::Key::Escape);
        runner_.Step();
    };
    const auto release = [&] {
        input.KeyUp(Engine::Key::Escape);
        runner_.Step();
    };
    runner_.Step();
    press();
    EXPECT_EQ(presentation_.Toasts().Current(), "Saved") << "the translated term";
    runner_.Step(5);  // still held
    EXPECT_FALSE(engine_.QuitRequested()) << "a held key is one press";
    release();
    // Lets the 3 s window of the first press run out, so the next press starts a new one.
    runner_.RunFor(3.1);
    press();
    release();
    EXPECT_FALSE(engine_.QuitRequested()) << "past 3 s a press only asks again";

    // Only the event counts here, so null does for the screen.
    KCache::PanelOpened.Invoke(nullptr);  // a stacked screen is open
    press();
    release();
    EXPECT_FALSE(engine_.QuitRequested()) << "ignored while a screen is stacked";
    KCache::PanelClosed.Invoke();
    // The last press that asked is only a few frames old, well inside the 3 s window, and the
    // stacked screen no longer blocks the key.
    press();
    EXPECT_TRUE(engine_.QuitRequested()) << "a second press within 3 s";
}

// Seeing a prize stores its position in the preferences and opens the road a little later. The
// stored value is what keeps the same prize from opening it again when the menu is next shown.
TEST_F(MainMenuWidgetsTest, TheTrophyRoadIndicatorOpensTheRoadOncePerNewPrize) {
    engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                 &UIComponentContainer::BuildTemplate);
    engine_.Templates().Register("Screens/TrophyRoad", [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().Stretch();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
        root.AddComponent<TrophyRoadProbe>();
    });
    // The list is static, so entries from an earlier run of the probe would spoil the comparison
    // below.
    TrophyRoadProbe::targets.clear();
    int opened = 0;
    auto token = KCache::PanelOpened.Subscribe([&](UIComponent*) { ++opened; });
    Start();
    // The indicator shines only when the best count is above the prize, so 50 against 50 stays
    // normal. The prize marker on the trophy bar differs: it counts as ready at equality.
    SetRecord(50, 0, 0, 50);  // the next prize (at 50) equals the best count
    auto object = engine_.CreateObject("Indicator");
    // Inactive while the fields are set, because the indicator does its work as soon as it is
    // shown.
    object->SetActive(false);
    auto& indicator = object->AddComponent<MainMenuViewTrophyRoadIndicator>();
    indicator.tutorial = tutorial_;
    indicator.trophyRoadView =
        Engine::Ref<UIComponent>(UIComponent::LoadTemplate(engine_, "Screens/TrophyRoad"));
    indicator.trophyRoadIndicatorShined = engine_.CreateObject("Shined", object.Get());
    indicator.trophyRoadIndicatorNormal = engine_.CreateObject("Normal", object.Get());
    object->SetActive(true);
    EXPECT_FALSE(indicator.trophyRoadIndicatorShined->ActiveSelf()) << "equal is not past the prize";
    EXPECT_TRUE(indicator.trophyRoadIndicatorNormal->ActiveSelf());
    // Stored as soon as the indicator is shown, before the road has opened.
    EXPECT_EQ(engine_.Prefs().GetInt("LastSeenTrophyRoadPrize", 0), 50);
    // The opening is delayed: not yet at 0.25 s, done by 0.35 s.
    runner_.RunFor(0.25);
    EXPECT_EQ(opened, 0);
    runner_.RunFor(0.1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(TrophyRoadProbe::targets, (std::vector<int>{50}));

    SetRecord(50, 0, 0, 60);
    EXPECT_TRUE(indicator.trophyRoadIndicatorShined->ActiveSelf()) << "follows the record";
    // Hiding and showing stands for a return to the menu; the next prize is still 50, equal to the
    // stored one.
    object->SetActive(false);
    object->SetActive(true);
    runner_.RunFor(1);
    EXPECT_EQ(opened, 1) << "the same prize is not shown by itself again";

    object->SetActive(false);
    // Changed while the object is off, so the new step is read when it is shown again. Step 0 lies
    // before "D_Battle3_Intro" at index 1, and the indicator then switches its own object off.
    SetTutorial({"A", "D_Battle3_Intro", "B"}, 0);
    object->SetActive(true);
    EXPECT_FALSE(object->ActiveSelf()) << "hidden before the tutorial's last battle";
    // The event is global and the listener refers to the local `opened`, so it must be removed
    // before the test returns.
    KCache::PanelOpened.Unsubscribe(token);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
