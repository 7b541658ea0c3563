// Battle emotes: sending (analytics, unmute, our bubble, the server or the bot, the daily task),
// receiving on the route, the one-at-a-time bubbles, mute, the bot's answers and conditions, the
// picker with its anti-spam cooldown, the variant chooser and the tutorial.

#include <set>

#include "battle/GeneralConfig.h"
#include "client/app/analytics/AnalyticsClients.h"
#include "client/app/analytics/SOAnalytic.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/battle_view/BattleScenePresentation.h"
#include "client/battle_view/emotes/BattleEmote.h"
#include "client/battle_view/emotes/BattleEmoteHandler.h"
#include "client/battle_view/emotes/BattleEmoteMute.h"
#include "client/battle_view/emotes/BattleEmotePreview.h"
#include "client/battle_view/emotes/BattleEmoteRandomChooser.h"
#include "client/battle_view/emotes/BattleEmoteSelectionMenu.h"
#include "client/battle_view/emotes/EmoteHudTemplates.h"
#include "client/battle_view/emotes/SOBotEmotesMap.h"
#include "tests/battle_view/PanelTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using namespace Battle::Emote;
using CxShared::ServerRoutes;
using Engine::GameObject;
using Engine::Ref;
using Utility::Cache::KCache;

// Exercises the emote HUD from both ends: emotes sent by the player go through the handler to our
// bubble, the server link or the bot, the daily task and analytics, and received ones arrive on a
// network route and end in the enemy bubble. A bubble shows one emote and queues the rest until
// ShowingFinished is called. The fixture wires a hidden HUD by hand and tests activate it, which
// starts the listening. Offline mode and the cached game parameters are static, so they are set
// anew for a test. The last tests use the drawn HUD and the variant chooser instead.
class EmoteRecorder final : public SOAnalytic {
public:
    std::string_view TypeName() const override { return "EmoteRecorder"; }
    // Reached through the method map, not called directly; the map ties the event's name to this
    // handler.
    void Sent(const IAnalyticEvent::SendingBattleEmote& e) { codes.push_back(e.Code); }
    std::vector<std::string> codes;

protected:
    // The map binds this recorder, so the recorder has to outlive the collection that uses it.
    AnalyticHandlerMap CreateMethodMap(Engine::EngineLog& log) override {
        AnalyticHandlerMap map("EmoteRecorder", &log);
        map.Add("SendingBattleEmote", *this, &EmoteRecorder::Sent);
        return map;
    }
};

// Templates and emote maps both build their paths here, so a code in a map leads to a registered
// template.
std::string Address(const std::string& code) {
    return "Assets/Prefabs/Test/Emote_" + code + ".prefab";
}

// Holds one text map, one picture map, a bot map, two bubbles and the mute control, all under one
// HUD object.
class EmotesTest : public PanelTest {
protected:
    EmotesTest() {
        for (const char* code : {"hi", "gg", "laugh", "cry"}) {
            // The code is copied into a string, because the callback runs long after the loop. An
            // instance starts off centre at (50, 50), so a test can see the bubble move it to its
            // middle, and it reports its code when shown.
            engine_.Templates().Register(Address(code), [this, code = std::string(code)](GameObject& o) {
                o.SetName(code);
                o.AddComponent<Engine::RectTransform>().SetAnchoredPosition({50, 50});
                o.AddComponent<BattleEmote>().onShow.Subscribe([this, code] { shows.push_back(code); });
            });
        }
        text = &engine_.DataAssets().Add<SOMapTemplateString>("TextEmotes");
        text->_map = {{"hi", {Address("hi")}}, {"gg", {Address("gg")}}};
        image = &engine_.DataAssets().Add<SOMapTemplateString>("ImageEmotes");
        image->_map = {{"laugh", {Address("laugh")}}, {"cry", {Address("cry")}}};
        bot = &engine_.DataAssets().Add<SOBotEmotesMap>("Bot");
        // BattleStart appears twice on purpose: a condition may have several entries, among which
        // the bot chooses. The two lists are given by asset name.
        bot->Read(nlohmann::json::parse(R"({"_map": [{"Key": "BattleStart", "Value": "hi"},
            {"Key": "BattleWin", "Value": "gg"}, {"Key": "BattleStart", "Value": "laugh"},
            {"Key": "BattleLose", "Value": "cry"}], "emoteListText": "TextEmotes", "emoteListImage": "ImageEmotes"})"));
        // Turns the list names into assets, so the text and picture maps must have been added
        // before this call.
        bot->Resolve(engine_.DataAssets());

        KCache::GameParam().SetValue(
            std::make_shared<CxShared::GameParam>());  // no bot configuration: it always answers
        // The recorder is listed before activation, and the spawned activation must have succeeded
        // by the time Spawn returns.
        collection.SetAnalyticsList({&recorder});
        EXPECT_TRUE(
            engine_.Spawn(collection.Activate(engine_, Analytics::AnalyticsClients::Local(backend, {})))
                .HasSucceeded());

        hud = engine_.CreateObject("EmoteHud");
        // Kept inactive while it is wired, so the components come alive with their fields set once
        // a test activates the HUD.
        hud->SetActive(false);
        ourPreview = &Preview("Our");
        enemyPreview = &Preview("Enemy");
        Ref<GameObject> muteObject = engine_.CreateObject("Mute", hud.Get());
        mute = &muteObject->AddComponent<BattleEmoteMute>();
        mute->buttonParent = engine_.CreateObject("MuteButton", muteObject.Get());
        // The x of 300 is the open position of the mute button; the picker tests measure its slide
        // against it.
        mute->buttonParent->GetTransform().SetLocalPosition({300, 10, 0});
        mute->mutedIndicator = engine_.CreateObject("Muted", mute->buttonParent.Get());
        mute->unmutedIndicator = engine_.CreateObject("Unmuted", mute->buttonParent.Get());
        handler = &hud->AddComponent<BattleEmoteHandler>();
        handler->mainObject = hud;
        handler->our = ourPreview;
        handler->enemy = enemyPreview;
        handler->muteHandler = mute;
        handler->tutorial = tutorial_;
        handler->botEmotesMap = bot;
        handler->analytics = &collection;
        // The flag is static and some tests switch it on, so it is put back here for the next one.
        SetOffline(false);
    }

    // Needs text and image to be set already. The controller knows the Show trigger but has no
    // states, so no clip ends an emote: it stays up until a test calls ShowingFinished.
    BattleEmotePreview& Preview(const char* name) {
        Ref<GameObject> o = engine_.CreateObject(name, hud.Get());
        auto& preview = o->AddComponent<BattleEmotePreview>();
        preview.emoteParent = engine_.CreateObject("Parent", o.Get());
        auto& animator = o->AddComponent<Engine::Animator>();
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->layers.push_back({"Base", 1, {}, "", {}});
        controller->parameters.push_back({"Show", Engine::AnimatorParameterType::Trigger, 0});
        animator.SetController(controller);
        preview.animator = Ref<Engine::Animator>(&animator);
        preview.textEmotesMap = text;
        preview.imageEmotesMap = image;
        return preview;
    }
    void SetOffline(bool offline) { GeneralConfig::isOfflineMode() = offline; }
    // Takes the same way as a server message, through the route, so a hidden HUD does not get it.
    void Receive(const std::string& code) {
        CxShared::BattleEmote e;
        e.emoteCode = code;
        Deliver(ServerRoutes::BattleEmote, e);
    }
    // The codes a bubble has shown or waits to show.
    static std::size_t Pending(const BattleEmotePreview& p) { return p._codeQ.size() + (p._showing ? 1 : 0); }
    // Names in child order, marked + when active and - when hidden, so one comparison covers both
    // order and visibility.
    static std::vector<std::string> Children(const BattleEmotePreview& p) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < p.emoteParent->ChildCount(); ++i) {
            const GameObject& c = p.emoteParent->ChildAt(i);
            names.push_back(c.Name() + (c.ActiveSelf() ? "+" : "-"));
        }
        return names;
    }

    Analytics::LocalAnalyticsBackend backend;
    EmoteRecorder recorder;
    // Declared after the recorder and the backend it works with, so it is destroyed before them.
    SOAnalyticCollection collection;
    SOMapTemplateString* text = nullptr;
    SOMapTemplateString* image = nullptr;
    SOBotEmotesMap* bot = nullptr;
    Ref<GameObject> hud;
    BattleEmotePreview* ourPreview = nullptr;
    BattleEmotePreview* enemyPreview = nullptr;
    BattleEmoteMute* mute = nullptr;
    BattleEmoteHandler* handler = nullptr;
    // Both bubbles write here, in the order of showing; after a sent emote, ours comes first and
    // an answer second.
    std::vector<std::string> shows;
};

// One call has many effects, and they are checked in turn. Apart from the analytics event, they
// are looked at without a frame in between.
TEST_F(EmotesTest, SendingUnmutesShowsOurEmoteSendsItAndCountsTheDailyTask) {
    hud->SetActive(true);
    // Starts muted, so that the unmuting by the send can be seen.
    mute->ToggleMute();
    ASSERT_TRUE(mute->Muted());
    handler->SendEmoteToEnemy("laugh");
    EXPECT_FALSE(mute->Muted());
    EXPECT_TRUE(mute->unmutedIndicator->ActiveSelf());
    EXPECT_FALSE(mute->mutedIndicator->ActiveSelf());
    EXPECT_EQ(shows, std::vector<std::string>{"laugh"});
    EXPECT_TRUE(ourPreview->_showing);
    ASSERT_EQ(ourPreview->emoteParent->ChildCount(), 1u);
    // The template put the emote at (50, 50); the bubble moved it to the centre.
    EXPECT_EQ(ourPreview->emoteParent->ChildAt(0).GetComponent<Engine::RectTransform>()->AnchoredPosition(),
              (Engine::Vec2{0, 0}));
    EXPECT_TRUE(ourPreview->animator->GetBool("Show"));
    EXPECT_EQ(links_->sent, std::vector<std::string>{"BattleEmote laugh"});
    EXPECT_EQ(commands_.sent, std::vector<std::string>{"SetTheTaskAsDone 1"});  // the UseEmote task
    // The analytics event is looked for only after a frame has run.
    runner_.Step();
    EXPECT_EQ(recorder.codes, std::vector<std::string>{"laugh"});
}

// The first emote is shown at once, the others wait. Each ShowingFinished hides the current one
// and takes the next from the front of the queue.
TEST_F(EmotesTest, ReceivedEmotesAreShownOneAfterTheOtherInArrivalOrder) {
    hud->SetActive(true);
    Receive("hi");
    Receive("cry");
    Receive("gg");
    EXPECT_EQ(shows, std::vector<std::string>{"hi"});
    EXPECT_EQ(enemyPreview->_codeQ, (std::deque<std::string>{"cry", "gg"}));
    enemyPreview->ShowingFinished();
    EXPECT_EQ(shows, (std::vector<std::string>{"hi", "cry"}));
    EXPECT_EQ(Children(*enemyPreview), (std::vector<std::string>{"hi-", "cry+"}));  // shown ones stay, hidden
    enemyPreview->ShowingFinished();
    // The third call finds an empty queue: it shows nothing new and leaves the bubble free.
    enemyPreview->ShowingFinished();
    EXPECT_EQ(shows, (std::vector<std::string>{"hi", "cry", "gg"}));
    EXPECT_FALSE(enemyPreview->_showing);
    EXPECT_TRUE(ourPreview->_codeQ.empty());
    // Receiving must not send anything back to the server.
    EXPECT_TRUE(links_->sent.empty());
}

// Here the animator drives the queue without help from the test.
TEST_F(EmotesTest, TheShowClipsEndEventShowsTheNextEmote) {
    // The enemy bubble's animator: "Show" plays a clip of 0.5 s whose last moment calls ShowingFinished.
    auto clip = std::make_shared<Engine::AnimationClip>("Show", 0.5f, false);
    // The event sits at 0.5 s, the very end of the clip, and names the method to call on the
    // bubble.
    clip->AddEvent({0.5f, "ShowingFinished", 0, 0, ""});
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->layers.push_back({"Base",
                                  1,
                                  {{"Idle", nullptr, 1}, {"Show", clip, 1}},
                                  "Idle",
                                  {{"", "Show", "Show", -1, "", true}, {"Show", "Idle", "", 1, "", true}}});
    controller->parameters.push_back({"Show", Engine::AnimatorParameterType::Trigger, 0});
    // Replaces the stateless controller before the HUD is activated.
    enemyPreview->animator->SetController(controller);
    hud->SetActive(true);
    Receive("hi");
    Receive("gg");
    // The first emote runs from 0 to about 0.5 s. At 0.3 s it is still alone, at 0.7 s the second
    // has followed, and by 1.7 s that one has ended too and the queue is empty.
    runner_.RunFor(0.3);
    EXPECT_EQ(shows, std::vector<std::string>{"hi"});
    runner_.RunFor(0.4);
    EXPECT_EQ(shows, (std::vector<std::string>{"hi", "gg"}));
    runner_.RunFor(1.0);
    EXPECT_FALSE(enemyPreview->_showing);
}

TEST_F(EmotesTest, AnUnknownCodeIsDroppedAndTheBubbleWaitsForTheNext) {
    hud->SetActive(true);
    Receive("nope");
    // The flag has to stay false after an unknown code. Left true, it would make later emotes wait
    // for an end that does not come.
    EXPECT_FALSE(enemyPreview->_showing);
    EXPECT_TRUE(shows.empty());
    Receive("hi");
    EXPECT_EQ(shows, std::vector<std::string>{"hi"});
    // An unreadable body is dropped too.
    const std::vector<std::uint8_t> frame = CxShared::BuildResponseFrame(
        ServerRoutes::BattleEmote, CxShared::ResStatusCode::Successfull, "{not json", 0);
    // The packet is read from the frame without its first four bytes.
    CxShared::Packet packet(std::span<const std::uint8_t>(frame).subspan(4));
    EXPECT_NO_THROW(NetCtrl::CallCustomEvent(ServerRoutes::BattleEmote, packet.GetResultedPacketRes()));
    // The one pending emote is the "hi" still on display; the unreadable message added nothing.
    EXPECT_EQ(Pending(*enemyPreview), 1u);
}

// Emotes that arrive while muted or hidden are lost, not queued: neither "hi" turns up after
// unmuting or showing again, and the final list holds "gg" alone.
TEST_F(EmotesTest, MutedOrHiddenTheOpponentsEmotesAreNotShown) {
    hud->SetActive(true);
    mute->ToggleMute();
    Receive("hi");
    EXPECT_TRUE(shows.empty());
    mute->ToggleMute();
    hud->SetActive(false);  // no listener while hidden
    Receive("hi");
    EXPECT_TRUE(shows.empty());
    hud->SetActive(true);
    Receive("gg");
    EXPECT_EQ(shows, std::vector<std::string>{"gg"});
}

TEST_F(EmotesTest, AgainstTheBotAnEmoteIsAnsweredWithAPictureFourToEightSecondsLater) {
    SetOffline(true);
    hud->SetActive(true);
    handler->SendEmoteToEnemy("hi");
    EXPECT_TRUE(links_->sent.empty());  // nothing goes to the server
    // The daily task counts against the bot as well.
    EXPECT_EQ(commands_.sent, std::vector<std::string>{"SetTheTaskAsDone 1"});
    runner_.RunFor(3.9);
    EXPECT_EQ(Pending(*enemyPreview), 0u);
    runner_.RunFor(4.2);
    // The first entry is our own "hi", the second the answer. It comes from the picture list
    // although a text emote was sent.
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_TRUE(shows[1] == "laugh" || shows[1] == "cry") << shows[1];
}

// Nothing ends an emote in this fixture, so one stays on display, the others pile up in the queue,
// and Pending counts all the reactions that came through.
TEST_F(EmotesTest, TheBotSkipsAboutAsManyReactionsAsItsProbabilityLeaves) {
    SetOffline(true);
    hud->SetActive(true);
    auto param = std::make_shared<CxShared::GameParam>();
    // The bot configuration is optional; creating it is what makes the probability count.
    param->botConfig.emplace();
    param->botConfig->emoteProbability = 0.3f;
    KCache::GameParam().SetValue(param);
    constexpr int kTries = 2000;
    for (int i = 0; i < kTries; ++i)
        handler->SendEmoteOnCondition(BotCondition::BattleLose);
    // Just beyond the longest delay of 8 s, so no reaction is still under way when counting.
    runner_.RunFor(8.1);
    // Of 2000 tries about 600 should pass, with a standard deviation near 20. The limits of 500
    // and 700 are almost five deviations away, so a random failure is very rare.
    const double share = static_cast<double>(Pending(*enemyPreview)) / kTries;
    EXPECT_GT(share, 0.25);
    EXPECT_LT(share, 0.35);
    // Without a bot configuration the bot always answers.
    KCache::GameParam().SetValue(std::make_shared<CxShared::GameParam>());
    const std::size_t before = Pending(*enemyPreview);
    for (int i = 0; i < 50; ++i)
        handler->SendEmoteOnCondition(BotCondition::BattleWin);
    runner_.RunFor(8.1);
    // All 50 must arrive; with a probability of 0.3 left in force about 15 would.
    EXPECT_EQ(Pending(*enemyPreview), before + 50);
    // BattleWin has "gg" as its single entry, so the last code is certain despite the random
    // choice.
    EXPECT_EQ(enemyPreview->_codeQ.back(), "gg");
}

// The same condition is sent online first, where it must be ignored, and then offline through the
// board's integer call.
TEST_F(EmotesTest, ConditionEmotesComeOnlyInAnOfflineBattleOutsideTheTutorial) {
    hud->SetActive(true);
    handler->SendEmoteOnCondition(BotCondition::BattleStart);  // online
    runner_.RunFor(8.1);
    EXPECT_EQ(Pending(*enemyPreview), 0u);
    SetOffline(true);
    BattleScenePresentation presentation(engine_);
    presentation.SendEmoteOnCondition(0);  // the board's BattleStart
    presentation.SendEmoteOnCondition(7);  // not a condition: nothing
    runner_.RunFor(8.1);
    // One emote in total: the online request was dropped and not kept for later, and 7 matched no
    // condition.
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(shows[0] == "hi" || shows[0] == "laugh") << shows[0];
}

// With the tutorial unfinished, activating the HUD makes it hide itself again, so it is inactive
// as soon as SetActive(true) returns.
TEST_F(EmotesTest, InTheTutorialTheHudIsHiddenAndTheBotStaysSilent) {
    SetTutorial({"A_Tower_Deployment", "A_Victory_Battle", "Done"}, 0);
    SetOffline(true);
    hud->SetActive(true);
    EXPECT_FALSE(hud->ActiveSelf());
    hud->SetActive(true);  // even shown by force it neither listens nor answers
    EXPECT_FALSE(hud->ActiveSelf());
    Receive("hi");
    handler->SendEmoteOnCondition(BotCondition::BattleStart);
    runner_.RunFor(8.1);
    // Waited past the longest bot delay, so a late reaction would have been seen.
    EXPECT_TRUE(shows.empty());
}

// The choice is random, so the results of 200 draws are gathered in sets: both entries should turn
// up, and no other code may.
TEST_F(EmotesTest, TheBotMapChoosesAmongTheEntriesOfTheConditionAndThePictures) {
    std::set<std::string> start, answers;
    for (int i = 0; i < 200; ++i) {
        start.insert(bot->GetEmoteOnCondition(BotCondition::BattleStart));
        answers.insert(bot->RespondToEmote());
    }
    EXPECT_EQ(start, (std::set<std::string>{"hi", "laugh"}));
    EXPECT_EQ(answers, (std::set<std::string>{"laugh", "cry"}));
    // The map has no entry for this condition, and the empty string tells the caller so.
    EXPECT_EQ(bot->GetEmoteOnCondition(BotCondition::Random), "");  // nothing to send
    // A map that was neither read nor resolved has no picture list and must still give an empty
    // answer.
    SOBotEmotesMap empty;
    EXPECT_EQ(empty.RespondToEmote(), "");
}

// Adds the emote picker to an already active HUD.
class PickerTest : public EmotesTest {
protected:
    PickerTest() {
        hud->SetActive(true);
        Ref<GameObject> o = engine_.CreateObject("Picker", hud.Get());
        picker = &o->AddComponent<BattleEmoteSelectionMenu>();
        picker->menu = engine_.CreateObject("Menu", o.Get());
        picker->textEmoteParent = engine_.CreateObject("Texts", picker->menu.Get());
        // A leftover child that the picker has to clear away before it adds its own buttons.
        engine_.CreateObject("Stale", picker->textEmoteParent.Get());
        picker->imageEmoteParent = engine_.CreateObject("Images", picker->menu.Get());
        picker->activeButton = engine_.CreateObject("Active", o.Get());
        picker->inactiveButton = engine_.CreateObject("Inactive", o.Get());
        picker->inputBlocker = engine_.CreateObject("Blocker", o.Get());
        picker->inputBlocker->SetActive(false);
        picker->handler = handler;
        picker->mute = mute;
        picker->textEmotesMap = text;
        picker->imageEmotesMap = image;
        picker->scale = 0.8f;
        // The picker builds its buttons and hides its menu in its first frame, so its fields are
        // set before this step.
        runner_.Step();
    }
    // Expects the index to exist and the child to carry a button; neither is checked.
    Engine::Button& ButtonOf(const Ref<GameObject>& parent, std::size_t i) {
        return *parent->ChildAt(i).GetComponent<Engine::Button>();
    }
    float MuteX() const { return mute->buttonParent->GetTransform().LocalPosition().x; }

    BattleEmoteSelectionMenu* picker = nullptr;
};

// Buttons follow the order of the maps, which the other picker tests rely on when they press by
// index.
TEST_F(PickerTest, ItHoldsAButtonPerEmoteAndStartsHidden) {
    ASSERT_EQ(picker->textEmoteParent->ChildCount(), 2u);  // the stale child removed
    EXPECT_EQ(picker->textEmoteParent->ChildAt(0).Name(), "hi");
    EXPECT_EQ(picker->textEmoteParent->ChildAt(1).Name(), "gg");
    ASSERT_EQ(picker->imageEmoteParent->ChildCount(), 2u);
    EXPECT_EQ(picker->imageEmoteParent->ChildAt(0).Name(), "laugh");
    EXPECT_FLOAT_EQ(picker->imageEmoteParent->ChildAt(0).GetTransform().LocalScale().x, 0.8f);
    EXPECT_FALSE(picker->menu->ActiveSelf());
    // Closed, the mute button sits at 300 - 200 = 100; opening the menu slides it back to 300
    // within 0.35 s.
    EXPECT_FLOAT_EQ(MuteX(), 100);  // slid out by 200
    EXPECT_TRUE(picker->activeButton->ActiveSelf());
    EXPECT_FALSE(picker->inactiveButton->ActiveSelf());
    picker->ToggleShow();
    EXPECT_TRUE(picker->menu->ActiveSelf());
    runner_.RunFor(0.35);
    EXPECT_NEAR(MuteX(), 300, 1e-3);
}

// The cooldown lasts about 4 s: a pick at 3.9 s is ignored, one at 4.1 s is sent.
TEST_F(PickerTest, APickSendsAndASecondWithinTheCooldownDoesNothing) {
    picker->Show();
    ButtonOf(picker->imageEmoteParent, 1).OnClick.Invoke();
    EXPECT_EQ(links_->sent, std::vector<std::string>{"BattleEmote cry"});
    EXPECT_TRUE(picker->inputBlocker->ActiveSelf());
    EXPECT_FALSE(picker->menu->ActiveSelf());  // closed at once
    runner_.RunFor(3.9);
    // Invoking the button goes past the input blocker and the closed menu, so the pick itself has
    // to refuse while the cooldown runs.
    ButtonOf(picker->textEmoteParent, 0).OnClick.Invoke();
    EXPECT_EQ(links_->sent.size(), 1u);
    EXPECT_TRUE(picker->inputBlocker->ActiveSelf());
    runner_.RunFor(0.2);
    EXPECT_FALSE(picker->inputBlocker->ActiveSelf());
    ButtonOf(picker->textEmoteParent, 0).OnClick.Invoke();
    EXPECT_EQ(links_->sent, (std::vector<std::string>{"BattleEmote cry", "BattleEmote hi"}));
}

TEST_F(PickerTest, MutingSwapsThePickerButtons) {
    mute->ToggleMute();
    // Muting directly on the control, as here, is followed by an explicit refresh of the picker.
    picker->RefreshButtons();
    EXPECT_FALSE(picker->activeButton->ActiveSelf());
    EXPECT_TRUE(picker->inactiveButton->ActiveSelf());
    picker->Show();
    ButtonOf(picker->textEmoteParent, 1).OnClick.Invoke();  // sending unmutes
    EXPECT_FALSE(mute->Muted());
    // No refresh is called this time: after a send the picker swaps its buttons back by itself.
    EXPECT_TRUE(picker->activeButton->ActiveSelf());
}

// Uses the HUD as the game's own builder dresses it, with real clips and buttons, in place of the
// hand-wired fixture.
TEST_F(PanelTest, TheDrawnEmoteHudSendsShowsForItsTimeAndMutes) {
    auto& pictures = engine_.DataAssets().Add<SOMapTemplateString>("Pictures");
    pictures._map = {{"Emote_Laugh", {"Assets/Prefabs/Emotes/Emote_Laugh.prefab"}},
                     {"Emote_Cry", {"Assets/Prefabs/Emotes/Emote_Cry.prefab"}}};
    // The picture templates must be registered before the picker makes buttons from their paths.
    RegisterEmoteTemplates(engine_, pictures);
    ASSERT_TRUE(engine_.Templates().Contains("Assets/Prefabs/Emotes/Emote_Cry.prefab"));
    GeneralConfig::isOfflineMode() = false;
    Ref<GameObject> hud = engine_.CreateObject("EmoteHud");
    // Hidden while it is dressed and shown afterwards, as in the hand-wired fixture.
    hud->SetActive(false);
    EmoteHudLinks hudLinks;
    hudLinks.tutorial = tutorial_;
    hudLinks.imageEmotes = &pictures;
    BattleEmoteHandler& handler = DressEmoteHud(*hud, hudLinks);
    hud->SetActive(true);
    runner_.Step();
    auto* picker = hud->GetComponentsInChildren<BattleEmoteSelectionMenu>(true).at(0);
    EXPECT_FALSE(picker->menu->ActiveSelf());
    // Reads the anchored position, because here the button is laid out by a RectTransform whose
    // open place is x = 0.
    auto muteX = [&] {
        return handler.muteHandler->buttonParent->GetComponent<Engine::RectTransform>()->AnchoredPosition().x;
    };
    EXPECT_FLOAT_EQ(muteX(), -200);  // slid out by 200 from its place
    {
        // ... which is masked: the hidden button lies wholly outside it, so it neither shows nor
        // takes a tap.
        GameObject* place = handler.muteHandler->buttonParent->Parent();
        ASSERT_NE(place->GetComponent<Engine::RectMask>(), nullptr);
        const float placeHalf = place->GetComponent<Engine::RectTransform>()->SizeDelta().x / 2;
        const float buttonHalf =
            handler.muteHandler->buttonParent->GetComponent<Engine::RectTransform>()->SizeDelta().x / 2;
        // The button's centre lies 200 to the left, so its right edge is 200 minus half its width
        // away from the centre of the place. That must exceed half the width of the place, or a
        // strip of the button would stay visible.
        EXPECT_GT(-muteX() - buttonHalf, placeHalf);
    }
    picker->activeButton->GetComponent<Engine::Button>()->OnClick.Invoke();
    EXPECT_TRUE(picker->menu->ActiveSelf());
    runner_.RunFor(0.35);
    EXPECT_NEAR(muteX(), 0, 1e-3);
    EXPECT_NEAR(handler.muteHandler->buttonParent->GetTransform().LocalPosition().x, 0,
                1e-3);  // laid out there
    ASSERT_EQ(picker->imageEmoteParent->ChildCount(), 2u);
    picker->imageEmoteParent->ChildAt(1).GetComponent<Engine::Button>()->OnClick.Invoke();
    EXPECT_EQ(links_->sent, std::vector<std::string>{"BattleEmote Emote_Cry"});
    EXPECT_TRUE(handler.our->_showing);
    // A little longer than the show time, so the clip's end has freed the bubble without a call
    // from the test.
    runner_.RunFor(kEmoteShowSeconds + 0.2);
    EXPECT_FALSE(handler.our->_showing);  // the show clip ended it
    CxShared::BattleEmote e;
    e.emoteCode = "Emote_Laugh";
    Deliver(ServerRoutes::BattleEmote, e);
    EXPECT_TRUE(handler.enemy->_showing);
    Engine::Button* muteButton = handler.muteHandler->buttonParent->GetComponent<Engine::Button>();
    // Pressing the drawn button both mutes and swaps the picker's buttons, with no separate
    // refresh.
    muteButton->OnClick.Invoke();
    EXPECT_TRUE(handler.muteHandler->Muted());
    EXPECT_TRUE(picker->inactiveButton->ActiveSelf());
    EXPECT_FALSE(picker->activeButton->ActiveSelf());
}

TEST_F(PanelTest, AVariantEmoteShowsOneOfItsVariants) {
    Ref<GameObject> o = engine_.CreateObject("Emote");
    // Inactive during the wiring, so that activation, which hides the variants, already finds its
    // fields and children.
    o->SetActive(false);
    auto& chooser = o->AddComponent<BattleEmoteRandomChooser>();
    chooser.preview = engine_.CreateObject("Preview", o.Get());
    chooser.objectsParent = engine_.CreateObject("Variants", o.Get());
    for (int i = 0; i < 3; ++i)
        engine_.CreateObject("Variant", chooser.objectsParent.Get());
    o->SetActive(true);
    EXPECT_FALSE(chooser.objectsParent->ActiveSelf());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(chooser.objectsParent->ChildAt(i).ActiveSelf());
    chooser.Show();
    EXPECT_TRUE(chooser._showing);
    EXPECT_FALSE(chooser.preview->ActiveSelf());
    EXPECT_TRUE(chooser.objectsParent->ActiveSelf());
    int shown = 0;
    for (std::size_t i = 0; i < 3; ++i)
        shown += chooser.objectsParent->ChildAt(i).ActiveSelf() ? 1 : 0;
    // Which variant appears is random, so the visible ones are counted instead of named.
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
