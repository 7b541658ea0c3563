// The tournament panel opened from its built-in template: buttons by losses and level, the
// countdown and its one profile request, the default picture, the leaderboard rows with their
// prizes, the restart command, and the road into the main menu's match-making.

#include <set>
#include "client/menu/Menu.h"
#include "client/menu/leaderboard/PanelLeaderboardRow.h"
#include "client/menu/tournament/TournamentPanel.h"
#include "client/menu/tournament/TournamentTemplates.h"

#include "shared/time/TimeModule.h"
#include "tests/menu/MenuTestSupport.h"
#include "tests/menu/PanelTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::TournamentType;
using Utility::Cache::KCache;

// The start of the test clock in milliseconds. It is fixed, so countdown texts can be compared
// exactly.
constexpr double kNowMs = 1'800'000'000'000.0;

// A sprite with nothing but a name; the picture checks compare pointers, so no image data is
// needed.
Engine::SpritePtr Sprite(const std::string& name) {
    auto s = std::make_shared<Engine::Sprite>();
    s->name = name;
    return s;
}

// Builds a running tournament with known numbers in the caches and loads the panel's template.
// Tests change the cached record or the clock first and open the panel after that.
class TournamentPanelTest : public PanelSceneTest {
protected:
    TournamentPanelTest() {
        // The source counts in units of 100 nanoseconds, 10,000 to a millisecond. It reads now_ at
        // each call, so a test moves time by changing that member.
        CxShared::TimeModule::SetSource([this] { return static_cast<std::int64_t>(now_ * 10'000.0); });
        auto param =
            std::make_shared<CxShared::GameParam>(Testing::Shipped<CxShared::GameParam>("GameParam"));
        param->deckConfig->deckCapacity = 5;
        KCache::GameParam().SetValue(param);
        auto profile = std::make_shared<CxShared::PlayerProfile>(
            Testing::Shipped<CxShared::PlayerProfile>("OurProfile"));
        profile->xp = 300;  // level 5
        profile->gem = 40;
        // A reference into the shipped profile's own tournament. The shipped data must contain
        // one, as the optional is read without a check.
        CxShared::Tournament& t = *profile->tournamentStatus->activeTournament;
        t.tournamentId = "T-2026-12";
        t.type = TournamentType::Random;
        t.selectedHero = CxShared::WeaponType::Cannon;
        // Began a minute ago and ends in 3,661 seconds, which is one hour, one minute and one
        // second: the "01:01:01" the tests look for.
        t.startTimestamp = kNowMs - 60'000;
        t.endTimestamp = kNowMs + 3'661'000;
        t.cost = 25;
        // Two different prizes, so a test can tell first place from the rest.
        t.prizes = std::vector<CxShared::Prize>{{CxShared::RewardType::Gem, "50"},
                                                {CxShared::RewardType::Coin, "500"}};
        profile->tournamentStatus->currentWin = 4;
        profile->tournamentStatus->recordHigh = 9;
        KCache::OurProfile().SetValue(profile);
        KCache::Battle().SetValue(std::make_shared<Utility::Cache::CacheBattle>());

        // Both sprite maps are added under the name in kDataName; they are told apart by type.
        auto& prizes = engine_.DataAssets().Add<SOMapSpritePrize>(TournamentTemplates::kDataName);
        prizes._map = {{PrizeType::Gem, {"Sprites/Gem"}}, {PrizeType::Coin, {"Sprites/Coin"}}};
        auto& heroes = engine_.DataAssets().Add<SOMapSpriteWeaponType>(TournamentTemplates::kDataName);
        heroes._map = {{CxShared::WeaponType::Cannon, {"Sprites/Cannon"}}};
        TournamentTemplates::Register(engine_);
        // The built-in panel with the default pictures, which are editor data.
        auto arts = arts_;
        // Captures a copy of the picture list, so the builder does not depend on the fixture
        // object itself.
        engine_.Templates().Register("Test/TournamentPanel", [arts](Engine::GameObject& root) {
            TournamentTemplates::BuildPanel(root);
            root.GetComponent<TournamentPanel>()->defaultArts = arts;
        });
        template_ = UIComponent::LoadTemplate(engine_, "Test/TournamentPanel");
    }
    // The time source holds a pointer to this fixture and must be gone before the fixture is.
    ~TournamentPanelTest() override { CxShared::TimeModule::ResetSource(); }

    // Returns the live cached record, not a copy. Writing to it sends no notice, so a test that
    // expects a redraw has to cause one.
    static CxShared::TournamentStatus& Status() { return *KCache::OurProfile().Value()->tournamentStatus; }
    static CxShared::Tournament& Active() { return *Status().activeTournament; }

    // Opens a new panel from the template. It uses EXPECT because the ASSERT macros return without
    // a value, which a function returning a reference does not allow.
    TournamentPanel& Open() {
        TournamentPanel* panel = template_->OpenAndGet<TournamentPanel>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& o) { return o->ActiveSelf(); }
    // Rows in display order. A child without the row component gives a null entry, so callers can
    // detect it.
    static std::vector<PanelLeaderboardRow*> Rows(TournamentPanel& panel) {
        std::vector<PanelLeaderboardRow*> rows;
        for (std::size_t i = 0; i < panel.leaderBoardRoot->ChildCount(); ++i)
            rows.push_back(panel.leaderBoardRoot->ChildAt(i).GetComponent<PanelLeaderboardRow>());
        return rows;
    }
    // Puts a new leaderboard in the cache, and an open panel reacts at once, without a frame in
    // between. Entry i has the name "P" plus i, which lets a test match a row to its entry.
    static void SetBoard(std::size_t entries) {
        auto data = std::make_shared<CxShared::GetLeaderboardResponse>();
        data->LeaderboardItems.emplace();
        for (std::size_t i = 0; i < entries; ++i)
            data->LeaderboardItems->emplace_back("P" + std::to_string(i), "H" + std::to_string(i), 10, 0);
        KCache::LeaderboardData().SetValue(data);
    }

    double now_ = kNowMs;
    UIComponent* template_ = nullptr;
    std::vector<Engine::SpritePtr> arts_{Sprite("art0"), Sprite("art1"), Sprite("art2")};
};

TEST_F(TournamentPanelTest, OpeningAsksForTheTournamentLeaderboardAndShowsTheRecords) {
    ASSERT_NE(template_, nullptr);
    EXPECT_EQ(panelRequests_->tournamentLeaderboards, 0);  // the dormant template asks nothing
    TournamentPanel& panel = Open();
    EXPECT_EQ(panelRequests_->tournamentLeaderboards, 1);
    // The buttons and the countdown are checked after one frame, when the panel has had its first
    // update.
    runner_.Step();
    EXPECT_EQ(panel.title->Term(), "UI/ATournament/Title/Random");
    EXPECT_EQ(panel.desc->Term(), "UI/ATournament/TypeDesc/Random");
    EXPECT_EQ(panel.currentRecord->Text(), "4");
    EXPECT_EQ(panel.bestRecord->Text(), "9");
    EXPECT_TRUE(Shown(panel.battleButton));
    EXPECT_FALSE(Shown(panel.restartBattle));
    EXPECT_FALSE(Shown(panel.requiredLevel));
    EXPECT_TRUE(Shown(panel.timeToEndTime));
    EXPECT_FALSE(Shown(panel.timeToNextTitle));
    EXPECT_EQ(panel.remainingTime->Text(), "01:01:01");
    for (const auto& mark : panel.loses)
        EXPECT_FALSE(mark->ActiveSelf());
}

// One row of the decision table: losses and experience go in, and the visibility of the three
// elements comes out. In the cases below exactly one of them is shown.
struct ButtonCase {
    const char* name;
    int losses, xp;
    bool battle, restart, required;
};
class TournamentButtons : public TournamentPanelTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(TournamentButtons, FollowLossesAndLevel) {
    const ButtonCase& c = GetParam();
    // Set before opening, so the panel sees these values from its first frame.
    Status().currentLoose = c.losses;
    KCache::OurProfile().Value()->xp = c.xp;
    TournamentPanel& panel = Open();
    runner_.Step();
    EXPECT_EQ(Shown(panel.battleButton), c.battle);
    EXPECT_EQ(Shown(panel.restartBattle), c.restart);
    EXPECT_EQ(Shown(panel.requiredLevel), c.required);
    // Mark i is lit when i is below the number of losses: with two losses, marks 0 and 1 are on
    // and the rest are off.
    for (std::size_t i = 0; i < panel.loses.size(); ++i)
        EXPECT_EQ(panel.loses[i]->ActiveSelf(), static_cast<int>(i) < c.losses) << i;
    if (c.restart) {
        // The price is the tournament's cost of 25 from the fixture.
        EXPECT_EQ(panel.resetGem->Text(), "x25");
    }
}

// Three losses turn the battle button into a restart, and too low a level overrides both. 300
// experience is level 5 and enough, 299 is still level 4 and not; the last case has three losses
// as well and still shows just the requirement.
INSTANTIATE_TEST_SUITE_P(Cases, TournamentButtons,
                         ::testing::Values(ButtonCase{"NoLoss", 0, 300, true, false, false},
                                           ButtonCase{"TwoLosses", 2, 300, true, false, false},
                                           ButtonCase{"ThreeLosses", 3, 300, false, true, false},
                                           ButtonCase{"LevelFour", 0, 299, false, false, true},
                                           ButtonCase{"LevelFourOut", 3, 140, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TournamentPanelTest, BeforeTheStartTheTimerCountsToItWithoutButtons) {
    // 7,322 seconds ahead is 02:02:02. The check compares the first five characters, leaving the
    // seconds out.
    Active().startTimestamp = kNowMs + 7'322'000;
    TournamentPanel& panel = Open();
    runner_.Step();
    EXPECT_FALSE(Shown(panel.battleButton));
    EXPECT_FALSE(Shown(panel.restartBattle));
    EXPECT_TRUE(Shown(panel.timeToNextTitle));
    EXPECT_FALSE(Shown(panel.timeToEndTime));
    EXPECT_EQ(panel.remainingTime->Text().substr(0, 5), "02:02");
    // The start passes: the caption changes to the time to the end.
    now_ += 7'400'000;
    runner_.Step();
    EXPECT_TRUE(Shown(panel.timeToEndTime));
    EXPECT_FALSE(Shown(panel.timeToNextTitle));
}

TEST_F(TournamentPanelTest, EndPassingAsksForOneProfileAndStaysAtZero) {
    TournamentPanel& panel = Open();
    runner_.Step();
    // One second past the end, so the next update finds no time left.
    now_ = Active().endTimestamp + 1'000;
    runner_.Step();
    EXPECT_EQ(requests_->profiles, 1);
    EXPECT_TRUE(panel.Requested());
    EXPECT_EQ(panel.remainingTime->Text(), "00:00:00");
    const auto& state = KCache::NetworkState().Value();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->State, Network::NetworkState::WaitingForResponse);
    // The network state names who is waiting: the panel object's name followed by the method.
    EXPECT_EQ(state->LastActor, panel.GetGameObject().Name() + " : Update");

    now_ += 5'000;
    // Further frames past the end must not repeat the request, or it would go out on each frame
    // until the answer came.
    runner_.Step(3);
    EXPECT_EQ(requests_->profiles, 1);
    EXPECT_EQ(panel.remainingTime->Text(), "00:00:00");

    int updates = 0;
    KCache::OurProfile().OnChanged.Subscribe([&updates] { ++updates; });
    CxShared::GetProfileResponse answer;
    answer.playerProfile = *KCache::OurProfile().Value();
    const CxShared::PacketRes frame = Testing::Frame(ServerRoutes::GetProfile, Serializer::ToJson(answer));
    // Handler first, then listeners, the order of a real answer: the panel's listener works on the
    // record the handler has just stored.
    NetResHandler::ProfileReceived(frame);
    NetCtrl::CallCustomEvent(ServerRoutes::GetProfile, frame);
    EXPECT_EQ(updates, 2);  // the handler's new record, then the panel's in-place update
    // A second frame straight to the listeners, without the handler, so a panel still listening
    // would raise the count to 3.
    NetCtrl::CallCustomEvent(ServerRoutes::GetProfile, frame);
    EXPECT_EQ(updates, 2);  // the panel listened once
}

// The index is computed from the id alone, so a tournament keeps its picture each time the panel
// is opened. It must stay within 0 to 2, as there are three pictures.
TEST_F(TournamentPanelTest, DefaultPictureDependsOnlyOnTheTournamentId) {
    const int first = TournamentPanel::DefaultArtIndex("T-2026-12");
    EXPECT_EQ(TournamentPanel::DefaultArtIndex("T-2026-12"), first);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 3);
    // Thirty ids must give at least two different pictures; a constant index would pass the checks
    // above.
    std::set<int> seen;
    for (int i = 0; i < 30; ++i)
        seen.insert(TournamentPanel::DefaultArtIndex("T-" + std::to_string(i)));
    EXPECT_GT(seen.size(), 1u);

    TournamentPanel& a = Open();
    EXPECT_EQ(a.selectedHeroImage->GetSprite(), arts_[static_cast<std::size_t>(first)]);
    EXPECT_FALSE(a.isHeroBased);
    // Closed and stepped once, so the second panel is a new object that has to work out the
    // picture again.
    a.OnClose();
    runner_.Step();
    TournamentPanel& b = Open();
    EXPECT_EQ(b.selectedHeroImage->GetSprite(), arts_[static_cast<std::size_t>(first)]);
}

TEST_F(TournamentPanelTest, HeroTournamentShowsTheHero) {
    // The type alone turns the picture from a default one into the hero's. The hero, Cannon, is
    // already set in the fixture.
    Active().type = TournamentType::RandomSelectedHero;
    TournamentPanel& panel = Open();
    EXPECT_TRUE(panel.isHeroBased);
    EXPECT_EQ(panel.HeroSprite().address, "Sprites/Cannon");
}

TEST_F(TournamentPanelTest, RowsPastThePrizeListGetTheLastPrizeAndChangesAddRows) {
    TournamentPanel& panel = Open();
    for (const auto& row : Rows(panel))
        ASSERT_NE(row, nullptr);
    // Two prizes for four rows: rows 0 and 1 take their own, and rows 2 and 3 repeat the last one.
    // The rank shown is the row's index plus one.
    SetBoard(4);
    std::vector<PanelLeaderboardRow*> rows = Rows(panel);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->PrizeSprite().address, "Sprites/Gem");
    EXPECT_EQ(rows[1]->PrizeSprite().address, "Sprites/Coin");
    EXPECT_EQ(rows[2]->PrizeSprite().address, "Sprites/Coin");
    EXPECT_EQ(rows[3]->PrizeSprite().address, "Sprites/Coin");
    EXPECT_EQ(rows[3]->_index->Text(), "4");
    EXPECT_EQ(rows[2]->_playerName->Text(), "P2");
    // A new leaderboard adds its rows after those already there: 4 + 1 = 5, and later 5 + 2 = 7.
    SetBoard(1);
    EXPECT_EQ(Rows(panel).size(), 5u);

    // Without prizes the rows still show the ranking.
    Active().prizes = std::vector<CxShared::Prize>{};
    SetBoard(2);
    EXPECT_EQ(Rows(panel).size(), 7u);
    // Row 6 is the last one added. With no prize to fall back on it has no picture, and the empty
    // list must not be indexed.
    EXPECT_EQ(Rows(panel)[6]->PrizeSprite().address, "");
}

TEST_F(TournamentPanelTest, RestartNeedsTheGems) {
    Status().currentLoose = 3;
    KCache::OurProfile().Value()->gem = 10;
    TournamentPanel& panel = Open();
    runner_.Step();
    int updates = 0;
    KCache::OurProfile().OnChanged.Subscribe([&updates] { ++updates; });

    // 10 gems do not cover the cost of 25. Losses and buttons stay as they were, yet the record
    // still sends one notice, so listeners cannot take a notice as proof of a restart.
    panel.OnRestartTournament();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Status().currentLoose, 3);
    EXPECT_TRUE(Shown(panel.restartBattle));

    KCache::OurProfile().Value()->gem = 40;
    // With 40 gems the cost is taken at once, 40 - 25 = 15, the losses go back to 0 and the battle
    // button returns in the same call, before any frame.
    panel.OnRestartTournament();
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(KCache::OurProfile().Value()->gem, 15);
    EXPECT_EQ(Status().currentLoose, 0);
    EXPECT_TRUE(Shown(panel.battleButton));
    EXPECT_FALSE(Shown(panel.restartBattle));
    EXPECT_FALSE(panel.loses[0]->ActiveSelf());
}

// Adds a main menu that opens the same panel template and records its requests, to test the way
// from panel to match-making and back.
class TournamentMenuTest : public TournamentPanelTest {
protected:
    Menu& MakeMenu() {
        auto object = engine_.CreateObject("Menu");
        Menu& menu = object->AddComponent<Menu>();
        menu.SetRequests(&menuRequests_);
        menu.tournamentPanel = template_;
        return menu;
    }
    Testing::RecordedMenuRequests menuRequests_;
};

TEST_F(TournamentMenuTest, BattleButtonStartsATournamentBattleAndCloses) {
    MakeMenu();
    // Gives the menu a frame to start before the panel calls on it.
    runner_.Step();
    TournamentPanel& panel = Open();
    // Keeps a reference that turns false on destruction, since the panel itself may not be touched
    // after it closes.
    Engine::Ref<Engine::GameObject> object(&panel.GetGameObject());
    panel.OnStartBattle();
    // This flag is what brings the player back to the panel after the battle; the next test starts
    // from it.
    EXPECT_TRUE(KCache::Battle().Value()->IsInTournamentPanel);
    ASSERT_EQ(menuRequests_.starts.size(), 1u);
    EXPECT_EQ(menuRequests_.starts[0].mode, CxShared::GameMode::Tournament);
    runner_.Step();
    EXPECT_FALSE(object);
}

TEST_F(TournamentMenuTest, MenuReopensThePanelAfterATournamentBattleUntilClosed) {
    // Set before the menu exists, as it would be on returning from a battle, so the menu finds it
    // while starting.
    KCache::Battle().Value()->IsInTournamentPanel = true;
    MakeMenu();
    runner_.Step(2);
    TournamentPanel* panel = engine_.FindObjectOfType<TournamentPanel>();
    ASSERT_NE(panel, nullptr);
    // A panel reopened by the menu asks for its leaderboard once, just as one opened by hand does.
    EXPECT_EQ(panelRequests_->tournamentLeaderboards, 1);
    panel->OnClose();
    // Closing clears the flag at once, so the menu will not open the panel again. The object
    // itself is gone a frame later.
    EXPECT_FALSE(KCache::Battle().Value()->IsInTournamentPanel);
    runner_.Step();
    EXPECT_EQ(engine_.FindObjectOfType<TournamentPanel>(), nullptr);
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting

namespace Korvane::CxClient::MenuTesting {
namespace {

// Opens the registered template directly, without the fixture's pictures, to show that the panel
// works when the default list has not been filled.
TEST_F(TournamentPanelTest, BuiltInTemplateOpensWithoutEditorPictures) {
    UIComponent* builtIn = UIComponent::LoadTemplate(engine_, TournamentTemplates::kPanel);
    ASSERT_NE(builtIn, nullptr);
    TournamentPanel* panel = builtIn->OpenAndGet<TournamentPanel>();
    ASSERT_NE(panel, nullptr);
    runner_.Step();
    // The row template comes from the built-in builder; without it the leaderboard entry below
    // could not become a row.
    EXPECT_EQ(panel->rowTemplate.address, TournamentTemplates::kRow);
    EXPECT_EQ(panel->remainingTime->Text(), "01:01:01");
    SetBoard(1);
    ASSERT_EQ(Rows(*panel).size(), 1u);
    EXPECT_EQ(Rows(*panel)[0]->PrizeSprite().address, "Sprites/Gem");
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
