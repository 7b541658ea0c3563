// The main menu's road into a battle: the deck check, the game mode, the requests, the searching
// look, the waiting overlay that follows the network state, the scene start and the tournament
// button.

#include <algorithm>
#include <optional>
#include <tuple>

#include "client/app/Logging.h"
#include "client/app/scenes/SOSceneTransition.h"
#include "client/menu/Menu.h"
#include "client/net/NetCtrl.h"
#include "client/ui/elements/DialogText.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/ui/LocalizedLabel.h"
#include "tests/menu/MenuTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::GameMode;
using CxShared::WeaponType;
using Network::NetworkState;
using Network::NetworkStateData;
using UI::MainMenu::MainMenuAnimation;
using Utility::Cache::KCache;

// Fixture that assembles a menu by hand from an animator, two bare screens, two tournament buttons
// and a request recorder. Tests call Start, then MakeMenu, then step a frame so that the menu's
// scene start has run before they tap anything. What the menu did is read back from requests_,
// screens_, the animator's bool and the cached battle and network records.
class MenuTest : public MenuSceneTest {
protected:
    // Templates are registered here because MakeMenu loads both screens by address, so an address
    // missing from this list would leave the menu without that panel.
    MenuTest() {
        engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                     &UIComponentContainer::BuildTemplate);
        for (const char* address : {"Screens/Deck", "Screens/Tournament"}) {
            // A stretched rect, a canvas and a UIComponent are enough here, since the tests only
            // look at which screen opened and not at its content.
            engine_.Templates().Register(address, [](Engine::GameObject& root) {
                root.AddComponent<Engine::RectTransform>().Stretch();
                root.AddComponent<Engine::Canvas>();
                root.AddComponent<UIComponent>();
            });
        }
        // PanelOpened belongs to the cache and not to the fixture, and the handler captures this.
        // The destructor therefore has to unsubscribe, or a later test's panel would write into a
        // dead fixture.
        opened_ = KCache::PanelOpened.Subscribe([this](UIComponent* t) { screens_.push_back(t->Name()); });
    }
    ~MenuTest() override { KCache::PanelOpened.Unsubscribe(opened_); }

    // The menu scene object; its scene start runs at the next frame.
    Menu& MakeMenu(bool withTutorial = true) {
        auto object = engine_.CreateObject("MainMenu");
        auto controller = std::make_shared<Engine::AnimatorController>();
        // The parameter name is the link between the menu's animation and Searching(), which reads
        // the same bool back. The single Idle state has no clip, so nothing but the parameter can
        // change.
        controller->parameters.push_back({"Searching", Engine::AnimatorParameterType::Bool, 0});
        controller->layers.push_back({"Base", 1, {{"Idle", nullptr, 1}}, "", {}});
        // Points at the animator of the newest menu. Each MakeMenu call overwrites it, and it must
        // not be read between destroying a menu and making the next one.
        animator_ = &object->AddComponent<Engine::Animator>();
        animator_->SetController(controller);
        auto& animation = object->AddComponent<MainMenuAnimation>();
        animation.animator = Engine::Ref<Engine::Animator>(animator_);
        Menu& menu = object->AddComponent<Menu>();
        // The recorder is put in before the first frame, because the scene start already sends a
        // request.
        menu.SetRequests(&requests_);
        menu.menuAnimation = Engine::Ref<MainMenuAnimation>(&animation);
        menu.deckView = Engine::Ref<UIComponent>(UIComponent::LoadTemplate(engine_, "Screens/Deck"));
        menu.tournamentPanel =
            Engine::Ref<UIComponent>(UIComponent::LoadTemplate(engine_, "Screens/Tournament"));
        // Each pass pairs one button with its own timer. The label sits on the button object
        // itself, so one new object fills both fields.
        for (auto [button, timer, name] :
             {std::tuple{&menu.TournamentButtonActive, &menu.TournamentTimerActive, "Active"},
              std::tuple{&menu.TournamentButtonDeactive, &menu.TournamentTimerDeactive, "Deactive"}}) {
            auto b = engine_.CreateObject(std::string("Tournament") + name, object.Get());
            *button = b;
            *timer = Engine::Ref<Engine::UiText>(&b->AddComponent<Engine::UiText>());
        }
        // The handler's step list is empty unless a test calls SetTutorial, so by default a tap
        // takes the ordinary path with the deck check.
        if (withTutorial)
            menu._tutorialHandler = tutorial_;
        return menu;
    }
    bool Searching() const { return animator_->GetBool("Searching"); }
    bool OverlayShown() { return manager_->IsElementActivated<UI::WaitingOverlay>(); }
    // Asks for the element only when it is activated, so null means that no dialog is on screen.
    UI::DialogText* OpenDialog() {
        return manager_->IsElementActivated<UI::DialogText>() ? manager_->GetElement<UI::DialogText>()
                                                              : nullptr;
    }
    // Publishes a new record each time. The actor "Test : Set" lets a test tell its own change
    // from one the menu made afterwards.
    void SetNetworkState(NetworkState s) {
        KCache::NetworkState().SetValue(std::make_shared<NetworkStateData>(s, "Test : Set"));
    }

    Engine::Animator* animator_ = nullptr;
    // Names in opening order. Nothing empties the list between steps, so a test that expects an
    // exact list must account for panels opened by the scene start.
    std::vector<std::string> screens_;
    Engine::SubscriptionId opened_ = 0;
};

TEST_F(MenuTest, TheSceneStartAsksForTheUnconsumedRewardsOnce) {
    Start();
    MakeMenu();
    // Three frames instead of one, so a request repeated every frame would show up as extra
    // entries.
    runner_.Step(3);
    EXPECT_EQ(requests_.sent, (std::vector<std::string>{"UnconsumedRewards"}));
    EXPECT_EQ(Menu::instance()->GetGameObject().Name(), "MainMenu");
}

// The fixture's capacity is 4. Four or five weapons pass, while a None entry does not count:
// Cannon, None, FastFreeze, Decharger has four entries but three weapons and is refused. A refusal
// opens a dialog and sends nothing.
TEST_F(MenuTest, TheBattleButtonChecksTheSelectedDeck) {
    using W = WeaponType;
    struct Case {
        const char* name;
        std::vector<WeaponType> deck;
        bool full;
    };
    const std::vector<Case> cases = {
        {"exactly the capacity", {W::Cannon, W::Shutgun, W::FastFreeze, W::Decharger}, true},
        {"more than the capacity",
         {W::Cannon, W::Shutgun, W::FastFreeze, W::Decharger, W::HeavyFreeze},
         true},
        {"one slot empty", {W::Cannon, W::None, W::FastFreeze, W::Decharger}, false},
        {"too few cards", {W::Cannon, W::Shutgun, W::FastFreeze}, false},
        {"empty", {}, false},
    };
    Start();
    Menu& menu = MakeMenu();
    runner_.Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests_.starts.clear();
        // An accepted case leaves this flag set, and a tap during a running search sends no second
        // request. Without the reset, the case after an accepted one would test nothing.
        Battle().IsInMatchMakeProcess = false;
        // The bool also survives from the case before, so it is cleared to make Searching() speak
        // for this tap alone.
        animator_->SetBool("Searching", false);
        if (UI::DialogText* d = OpenDialog())
            manager_->CloseElement(*d, true);
        SetDeck(c.deck);
        menu.StartMatchMake();
        runner_.Step();
        EXPECT_EQ(Battle().IsInMatchMakeProcess, c.full) << "a refused deck returns to idle at once";
        EXPECT_EQ(Searching(), c.full);
        EXPECT_EQ(OpenDialog() != nullptr, !c.full);
        // A fatal check, because the lines below index the first request.
        ASSERT_EQ(requests_.starts.size(), c.full ? 1u : 0u);
        if (c.full) {
            EXPECT_EQ(requests_.starts[0].deckId, 0);
            EXPECT_EQ(requests_.starts[0].mode, GameMode::PVP);
            EXPECT_EQ(Battle().LastGameMode, GameMode::PVP);
            // The time source stands still at kNowMs until AdvanceWallMs is called, so the start
            // time can be compared with an exact value.
            EXPECT_DOUBLE_EQ(Battle().MatchMakeStartTime, kNowMs);
        }
    }
}

TEST_F(MenuTest, TheFillYourDeckDialogLeadsToTheDeckEditor) {
    Start();
    Menu& menu = MakeMenu();
    runner_.Step();
    SetDeck({WeaponType::Cannon, WeaponType::None, WeaponType::Cannon, WeaponType::Cannon});
    menu.StartMatchMake();
    runner_.Step();
    UI::DialogText* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Terms are compared and not the displayed text, which keeps the test independent of the
    // language table.
    std::vector<std::string> terms;
    for (Engine::LocalizedLabel* label :
         dialog->GetGameObject().GetComponentsInChildren<Engine::LocalizedLabel>())
        terms.push_back(label->Term());
    EXPECT_NE(std::find(terms.begin(), terms.end(), "UI/UIE_FillYourDeck"), terms.end())
        << ::testing::PrintToString(terms);
    EXPECT_NE(std::find(terms.begin(), terms.end(), "UI/UIE_GoToDeck"), terms.end())
        << ::testing::PrintToString(terms);
    // The dialog alone must not open the editor; that takes the button press below.
    EXPECT_TRUE(screens_.empty());
    dialog->ButtonFirst_OnClick();
    EXPECT_FALSE(manager_->IsElementActivated<UI::DialogText>()) << "closed at once";
    EXPECT_EQ(screens_, (std::vector<std::string>{"Deck"}));
    EXPECT_TRUE(requests_.starts.empty());
}

TEST_F(MenuTest, TwoTapsSendOneRequestAndATournamentTapAsksForATournamentBattle) {
    Start();
    // Set before the menu exists, because the flag is read twice: the scene start reopens the
    // panel for it, and the tap picks the Tournament mode from it.
    Battle().IsInTournamentPanel = true;
    Menu& menu = MakeMenu();
    runner_.Step();
    // Drops the panel opening caused by the scene start, so the list checked at the end holds only
    // the one caused by stopping.
    screens_.clear();
    menu.StartMatchMake();
    // No frame runs between the taps, so the second one is turned away by state that the first
    // call has already set.
    menu.StartMatchMake();
    runner_.Step();
    ASSERT_EQ(requests_.starts.size(), 1u);
    EXPECT_EQ(requests_.starts[0].mode, GameMode::Tournament);
    EXPECT_TRUE(Searching());

    // Stopping ends the look and sends DontStartBattle but leaves the process flag set, so the
    // look and the flag differ until the server answers.
    menu.StopMatchMake();
    runner_.Step();
    EXPECT_FALSE(Searching());
    EXPECT_EQ(requests_.sent.back(), "DontStartBattle");
    EXPECT_EQ(screens_, (std::vector<std::string>{"Tournament"})) << "the tournament panel opens again";
    EXPECT_TRUE(Battle().IsInMatchMakeProcess) << "only the server's answer ends the search";
}

TEST_F(MenuTest, TheSceneStartReopensTheTournamentPanelAndAdvancesAWaitingStep) {
    Battle().IsInTournamentPanel = true;
    // The list is in place before the menu starts. The player stands on step 0, which is of the
    // Waiting type, and the scene start moves the position to 1.
    SetTutorial({"W_Wait", "D_Battle2_Intro", "Later"}, 0, CxShared::StepType::Waiting);
    Start();
    MakeMenu();
    runner_.Step();
    EXPECT_EQ(screens_, (std::vector<std::string>{"Tournament"}));
    EXPECT_EQ(tutorial_->CurrentTutStep(), 1) << "a waiting step ends when the menu starts";
}

// The player stands on "Now" at index 0, and the key at index 1 picks the battle:
// "D_Battle2_Intro" gives Tutorial_2, for example. A key that belongs to no battle gives neither a
// request nor the searching look.
TEST_F(MenuTest, TutorialBattlesFollowTheNextStepAfterADelayWithoutADeckCheck) {
    struct Case {
        const char* nextKey;
        std::optional<GameMode> mode;
    };
    Start();
    for (const Case& c :
         {Case{"D_Welcome_01", GameMode::Tutorial_1}, Case{"D_Battle2_Intro", GameMode::Tutorial_2},
          Case{"D_Battle3_Intro", GameMode::Tutorial_3}, Case{"D_Battle4_Intro", GameMode::Tutorial_4},
          Case{"A_Chest_Click", std::nullopt}}) {
        SCOPED_TRACE(c.nextKey);
        requests_.starts.clear();
        Battle().IsInMatchMakeProcess = false;
        SetDeck({});  // the tutorial never checks the deck
        SetTutorial({"Now", c.nextKey, "Later"}, 0);
        // Each case gets a new menu object with its own animator, so a Searching bool left on by
        // the case before cannot leak into this one.
        if (Menu* old = Menu::instance())
            engine_.DestroyImmediate(Engine::Ref<Engine::GameObject>(&old->GetGameObject()));
        Menu& menu = MakeMenu();
        runner_.Step();
        menu.StartMatchMake();
        // The searching look starts at the tap, and only when a battle is asked for.
        EXPECT_EQ(Searching(), c.mode.has_value());
        EXPECT_EQ(Battle().IsInMatchMakeProcess, c.mode.has_value());
        // The two runs bracket the delay: nothing may be sent after 2.1, and the request must be
        // there after 2.3 in total. Changing the menu's delay beyond these bounds fails one of the
        // two checks.
        runner_.RunFor(2.1);
        EXPECT_TRUE(requests_.starts.empty());
        runner_.RunFor(0.2);
        if (c.mode) {
            ASSERT_EQ(requests_.starts.size(), 1u);
            EXPECT_EQ(requests_.starts[0].mode, *c.mode);
            EXPECT_EQ(requests_.starts[0].deckId, 0);
        } else {
            EXPECT_TRUE(requests_.starts.empty()) << "no tutorial battle for that step";
            EXPECT_FALSE(Searching()) << "no search without a request";
        }
        EXPECT_FALSE(OpenDialog());
    }
}

// SetDeck stores one deck at index 0, so index 3 makes the deck check itself fail, which is
// different from a deck found too small. The menu logs the failure and goes on with a PVP request.
TEST_F(MenuTest, AFailureOnTheWayStillAsksForABattle) {
    Start();
    Menu& menu = MakeMenu();
    runner_.Step();
    Profile().selectedDeck = 3;  // outside the decks
    menu.StartMatchMake();
    // Checked without a frame in between, so the request has to leave within the tap itself.
    ASSERT_EQ(requests_.starts.size(), 1u);
    EXPECT_EQ(requests_.starts[0].mode, GameMode::PVP);
    EXPECT_TRUE(Searching());
    EXPECT_TRUE(Logged("WOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO"));
}

// Walks the overlay through both ways of ending: UpdateNeeded, which the menu turns into NoRequest
// itself, and a plain NoRequest set from outside.
TEST_F(MenuTest, TheWaitingOverlayFollowsTheNetworkState) {
    Start();
    MakeMenu();
    runner_.Step();
    SetNetworkState(NetworkState::WaitingForResponse);
    runner_.Step();
    EXPECT_TRUE(OverlayShown());
    runner_.Step(3);
    EXPECT_TRUE(OverlayShown()) << "kept while the answer is awaited";

    SetNetworkState(NetworkState::UpdateNeeded);
    runner_.Step();
    // Refers into the record the cache holds at this moment, so it may be read only until the next
    // SetNetworkState replaces that record.
    const auto& state = *KCache::NetworkState().Value();
    EXPECT_EQ(state.State, NetworkState::NoRequest);
    // The actor proves that the menu wrote the new state, since a value set by the test would
    // carry "Test : Set".
    EXPECT_EQ(state.LastActor, std::optional<std::string>("MainMenu : CheckWaiting"));
    // The overlay gets time to go away. The test fixes that it is gone by then, not the frame in
    // which it closes.
    runner_.RunFor(2);
    EXPECT_FALSE(OverlayShown());

    SetNetworkState(NetworkState::WaitingForResponse);
    runner_.Step();
    // Fatal, because the last check would pass for an overlay that never came back.
    ASSERT_TRUE(OverlayShown());
    SetNetworkState(NetworkState::NoRequest);
    runner_.RunFor(2);
    EXPECT_FALSE(OverlayShown()) << "nothing pending and no scene switch running";
}

TEST_F(MenuTest, UpdateNeededWithoutAnOverlayOnlyResetsTheState) {
    Start();
    MakeMenu();
    runner_.Step();
    SetNetworkState(NetworkState::UpdateNeeded);
    // One frame is enough for the reset, which shows that it does not depend on an overlay being
    // there to close.
    runner_.Step();
    EXPECT_EQ(KCache::NetworkState().Value()->State, NetworkState::NoRequest);
    EXPECT_EQ(KCache::NetworkState().Value()->LastActor,
              std::optional<std::string>("MainMenu : CheckWaiting"));
    EXPECT_FALSE(OverlayShown());
}

TEST_F(MenuTest, NoOverlayWhileSearchingOrBeforeTheStartUpHasCompleted) {
    Start();
    Menu& menu = MakeMenu();
    runner_.Step();
    menu.StartMatchMake();
    // The state is set after the tap, so the menu is already searching when it could first see it.
    SetNetworkState(NetworkState::WaitingForResponse);
    runner_.Step(2);
    EXPECT_FALSE(OverlayShown()) << "the menu skips its frame work while searching";
    // Ends the search, leaving the reset start-up state as the one reason for no overlay. The
    // network state is still WaitingForResponse.
    Battle().IsInMatchMakeProcess = false;
    GameController::ResetInitializeState();
    runner_.Step(2);
    EXPECT_FALSE(OverlayShown()) << "never before the start-up has completed";
}

TEST_F(MenuTest, TheTournamentButtonCountsDownToTheStartThenToTheEnd) {
    CxShared::Tournament t;
    // 3,723,000 ms is 3,600 s plus 120 s plus 3 s, which the timer shows as 01:02:03.
    t.startTimestamp = kNowMs + 3'723'000;  // 1 h 2 min 3 s ahead
    t.endTimestamp = kNowMs + 2 * 3'600'000.0;
    Profile().tournamentStatus.emplace();
    Profile().tournamentStatus->activeTournament = t;
    Start();
    Menu& menu = MakeMenu();
    runner_.Step();
    // Before the start the Deactive button is up and counts to the start. Afterwards the Active
    // one takes over and counts to the end.
    EXPECT_TRUE(menu.TournamentButtonDeactive->ActiveSelf());
    EXPECT_FALSE(menu.TournamentButtonActive->ActiveSelf());
    EXPECT_EQ(menu.TournamentTimerDeactive->Text(), "01:02:03");

    // One millisecond past the start, so the test does not depend on the exact boundary. Of the
    // 7,200,000 ms to the end 3,476,999 are left, that is 57 min 56.999 s, and the timer drops the
    // fraction to give 00:57:56.
    AdvanceWallMs(3'723'000 + 1);
    runner_.Step();
    EXPECT_TRUE(menu.TournamentButtonActive->ActiveSelf());
    EXPECT_FALSE(menu.TournamentButtonDeactive->ActiveSelf());
    EXPECT_EQ(menu.TournamentTimerActive->Text(), "00:57:56");
}

TEST_F(MenuTest, ANewMenuReplacesTheOldOne) {
    Start();
    Menu& first = MakeMenu();
    // Taken while the first menu is alive. A Ref turns empty when its object is destroyed, whereas
    // the plain reference must not be touched after that.
    Engine::Ref<Menu> firstRef(&first);
    Menu& second = MakeMenu();
    runner_.Step();
    EXPECT_EQ(Menu::instance(), &second);
    EXPECT_FALSE(firstRef) << "the older menu is destroyed";
}

// The client's request senders put the records on their routes.
TEST_F(MenuTest, TheClientRequestsGoThroughTheRequestSenders) {
    std::vector<std::string> sendLines;
    // The handler writes into a local vector, so it has to be removed before the test returns.
    auto token = Utility::Log::OnLogReceived.Subscribe(
        [&](const std::string& line, const std::string&, Utility::LogLevel) {
            if (line.find("SEND: ") != std::string::npos)
                sendLines.push_back(line);
        });
    NetMenuRequests& net = NetMenuRequests::Shared();
    CxShared::StartBattleRequest r;
    r.mode = GameMode::Tutorial_3;
    net.SendStartBattle(r);
    net.SendDontStartBattle();
    net.SendUnconsumedRewards();
    // Comes before the fatal check, which returns at once on failure and would leave the handler
    // pointing at a dead vector.
    Utility::Log::OnLogReceived.Unsubscribe(token);
    ASSERT_EQ(sendLines.size(), 3u) << ::testing::PrintToString(sendLines);
    EXPECT_NE(sendLines[0].find("SEND: StartBattle"), std::string::npos);
    // The mode travels as a number, 4 for Tutorial_3, and an untouched deckId is still written as
    // 0. A change to the GameMode values would show up here.
    EXPECT_NE(sendLines[0].find("{\"deckId\":0,\"mode\":4}"), std::string::npos) << sendLines[0];
    EXPECT_NE(sendLines[1].find("SEND: DontStartBattle"), std::string::npos);
    EXPECT_NE(sendLines[2].find("SEND: UnconsumedRewards"), std::string::npos);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
