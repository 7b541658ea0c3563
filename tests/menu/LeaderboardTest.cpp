// The leaderboard screen and its rows, on the cached leaderboard that the GetLeaderBoard answer
// fills.

#include "client/menu/leaderboard/PanelLeaderboard.h"
#include "client/menu/leaderboard/PanelLeaderboardRow.h"
#include "tests/menu/PanelTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::LeaderboardItem;
using UI::PanelLeaderboard;
using Utility::Cache::KCache;

// These tests drive the leaderboard screen through a scene built in code, with no asset files for
// the rows. The fixture registers two row templates and wires a panel by hand; a test then
// switches the root on, puts an answer in the cache and steps the runner so that rows appear under
// the content object. The answer arrives either as a server frame or straight through the static
// KCache, and the panel reacts to both. The last tests in the first block work on a single row
// without a panel.
Engine::SpritePtr Sprite(const std::string& name) {
    auto s = std::make_shared<Engine::Sprite>();
    s->name = name;
    return s;
}

// A row as the templates build it: texts, rank picture, highlight (off) and prize picture.
void BuildRow(Engine::GameObject& root, std::array<Engine::SpritePtr, 3> ranks, Engine::SpritePtr plain) {
    Engine::GameEngine& engine = root.GetEngine();
    auto& row = root.AddComponent<PanelLeaderboardRow>();
    auto text = [&](const char* name) {
        return &engine.CreateObject(name, &root)->AddComponent<Engine::UiText>();
    };
    row._index = text("Index");
    row._trophy = text("Trophy");
    row._level = text("Level");
    row._playerName = text("Name");
    row._rankSprite = &engine.CreateObject("Rank", &root)->AddComponent<Engine::UiImage>();
    // Set before any filling, so a row ranked below third can be checked for keeping this picture.
    row._rankSprite->SetSprite(std::move(plain));
    auto green = engine.CreateObject("Green", &root);
    // Starts off, so a highlight seen in a test must come from filling the row.
    green->SetActive(false);
    row._greenBack = green;
    row._rankSprites = std::move(ranks);
    row.prizeImage = &engine.CreateObject("Prize", &root)->AddComponent<Engine::UiImage>();
}

class LeaderboardTest : public PanelSceneTest {
protected:
    // Prepares the cached game parameters, the row templates and the Farsi text table before a
    // test body runs. Nothing is built here; a test calls Build itself, which leaves it time to
    // switch the language first.
    LeaderboardTest() {
        KCache::GameParam().SetValue(
            std::make_shared<CxShared::GameParam>(Testing::Shipped<CxShared::GameParam>("GameParam")));
        // Local copies, because a lambda can't capture members by name without capturing the
        // fixture itself. The registered templates thus share the sprites and hold no pointer to
        // the test object.
        auto ranks = ranks_;
        auto plain = plain_;
        engine_.Templates().Register(
            "Test/Row", [ranks, plain](Engine::GameObject& root) { BuildRow(root, ranks, plain); });
        engine_.Templates().Register("Test/RowFa", [ranks, plain](Engine::GameObject& root) {
            BuildRow(root, ranks, plain);
            // The renaming is the only difference from the other template, and lets a test tell
            // from a child's name which template made it.
            root.SetName("RowFa");
        });
        presentation_.Texts().LoadTable(
            R"({"code": "fa", "name": "Farsi", "rightToLeft": true, "terms": {}})");
    }

    // Returns a fully wired but inactive panel. The caller activates root_ when it wants the
    // screen shown, and can switch it off and on again to test hiding.
    PanelLeaderboard& Build() {
        auto root = engine_.CreateObject("Leaderboard");
        // Inactive while the fields are filled in, so the panel isn't shown before its references
        // exist.
        root->SetActive(false);
        auto& panel = root->AddComponent<PanelLeaderboard>();
        panel._content = engine_.CreateObject("Content", root.Get());
        panel._localizeItemRow.fallback = {"Test/Row"};
        // Only "fa" has its own row; English has no entry and so uses the fallback, Test/Row.
        panel._localizeItemRow.byLanguage = {{"fa", {"Test/RowFa"}}};
        panel.loading = engine_.CreateObject("Loading", root.Get());
        auto en = engine_.CreateObject("MyPositionEn", root.Get());
        // The two own-position rows are built in place rather than from a template. They hang
        // under the root, not under the content object, so VisibleRows and the child counts leave
        // them out.
        BuildRow(*en, ranks_, plain_);
        panel._myPositionEn = en->GetComponent<PanelLeaderboardRow>();
        auto fa = engine_.CreateObject("MyPositionFa", root.Get());
        BuildRow(*fa, ranks_, plain_);
        panel._myPositionFa = fa->GetComponent<PanelLeaderboardRow>();
        root_ = root;
        return panel;
    }

    // Gives the JSON text of an answer. Tests either wrap it in a frame for the response handler
    // or parse it back and cache the result.
    static std::string Answer(const std::vector<LeaderboardItem>& items, LeaderboardItem own) {
        CxShared::GetLeaderboardResponse body;
        body.LeaderboardItems = items;
        body.CurrentPlayerPosition = own;
        return Serializer::ToJson(body);
    }
    // The rank defaults to 0 for list entries, whose place follows from their order; the own
    // position passes its rank explicitly.
    static LeaderboardItem Item(std::string name, std::string hid, int trophy, int xp, int rank = 0) {
        LeaderboardItem item(std::move(name), std::move(hid), trophy, xp);
        item.rank = rank;
        return item;
    }
    // Lists the active rows in child order. The filter matters because rows of an earlier fill
    // stay under the content object, switched off.
    std::vector<PanelLeaderboardRow*> VisibleRows(PanelLeaderboard& panel) {
        std::vector<PanelLeaderboardRow*> rows;
        for (std::size_t i = 0; i < panel._content->ChildCount(); ++i) {
            Engine::GameObject& child = panel._content->ChildAt(i);
            if (child.ActiveSelf())
                rows.push_back(child.GetComponent<PanelLeaderboardRow>());
        }
        return rows;
    }

    // These initialisers run before the constructor body, which already copies the sprites into
    // the templates.
    std::array<Engine::SpritePtr, 3> ranks_{Sprite("gold"), Sprite("silver"), Sprite("bronze")};
    Engine::SpritePtr plain_ = Sprite("plain");
    Engine::Ref<Engine::GameObject> root_;
};

TEST_F(LeaderboardTest, ShownScreenAsksAndListsTheAnswer) {
    PanelLeaderboard& panel = Build();
    root_->SetActive(true);
    // The request goes out on activation itself, before any frame has been stepped.
    EXPECT_EQ(panelRequests_->leaderboards, 1);
    EXPECT_TRUE(panel.loading->ActiveSelf());
    EXPECT_FALSE(panel._myPositionEn->GetGameObject().ActiveSelf());
    EXPECT_FALSE(panel._myPositionFa->GetGameObject().ActiveSelf());
    runner_.Step();

    // The player is fourth; the server's own ranks of the list entries are not used.
    NetResHandler::LeaderboardResponse(Testing::Frame(
        ServerRoutes::GetLeaderBoard,
        Answer({Item("Ann", "H1", 900, 4800, 7), Item("Bo", "H2", 850, 70), Item("Cy", "H3", 800, 0),
                Item("Me", "OWN", 700, 21000), Item("Di", "H5", 650, 300)},
               Item("Me", "OWN", 700, 21000, 4))));
    // The rows are checked only after another frame, once the panel has had the chance to take in
    // the new cache value.
    runner_.Step();

    EXPECT_FALSE(panel.loading->ActiveSelf());
    const std::vector<PanelLeaderboardRow*> rows = VisibleRows(panel);
    ASSERT_EQ(rows.size(), 5u);
    // Ann's entry carries rank 7 but shows 1, her place in the list.
    EXPECT_EQ(rows[0]->_index->Text(), "1");
    EXPECT_EQ(rows[0]->_playerName->Text(), "Ann");
    EXPECT_EQ(rows[0]->_trophy->Text(), "900");
    EXPECT_EQ(rows[0]->_level->Text(), "10");
    EXPECT_EQ(rows[1]->_level->Text(), "3");
    EXPECT_EQ(rows[2]->_level->Text(), "1");
    EXPECT_EQ(rows[3]->_level->Text(), "14");  // beyond the last threshold: the table's length
    EXPECT_EQ(rows[0]->_rankSprite->GetSprite(), ranks_[0]);
    EXPECT_EQ(rows[1]->_rankSprite->GetSprite(), ranks_[1]);
    EXPECT_EQ(rows[2]->_rankSprite->GetSprite(), ranks_[2]);
    EXPECT_EQ(rows[3]->_rankSprite->GetSprite(), plain_);  // above 3: the template's picture
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->_greenBack->ActiveSelf(), i == 3) << i;

    // The own position, in the row of the language's direction (English: left to right).
    EXPECT_TRUE(panel._myPositionEn->GetGameObject().ActiveSelf());
    EXPECT_FALSE(panel._myPositionFa->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel._myPositionEn->_index->Text(), "4");
    // The hidden row is filled as well; the text direction decides only which of the two is
    // visible.
    EXPECT_EQ(panel._myPositionFa->_index->Text(), "4");
    EXPECT_EQ(panel._myPositionFa->_playerName->Text(), "Me");
}

TEST_F(LeaderboardTest, HighlightFollowsTheRankNotTheHid) {
    PanelLeaderboard& panel = Build();
    root_->SetActive(true);
    runner_.Step();
    // The own position says rank 2, though the player's hid is on the first line.
    KCache::LeaderboardData().SetValue(std::make_shared<CxShared::GetLeaderboardResponse>(
        Serializer::FromJson<CxShared::GetLeaderboardResponse>(
            Answer({Item("Me", "OWN", 10, 0), Item("Bo", "H2", 5, 0)}, Item("Me", "OWN", 10, 0, 2)))));
    runner_.Step();
    const auto rows = VisibleRows(panel);
    // Own rank 2 means the second line, index 1, so Bo's row is lit although the first line has
    // the hid "OWN".
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0]->_greenBack->ActiveSelf());
    EXPECT_TRUE(rows[1]->_greenBack->ActiveSelf());
}

TEST_F(LeaderboardTest, DataBeforeTheRowTemplateWaitsForIt) {
    PanelLeaderboard& panel = Build();
    root_->SetActive(true);
    // Before the screen's first frame there is no row template yet.
    EXPECT_FALSE(panel.ReadyForInitializing());
    KCache::LeaderboardData().SetValue(std::make_shared<CxShared::GetLeaderboardResponse>(
        Serializer::FromJson<CxShared::GetLeaderboardResponse>(
            Answer({Item("Ann", "H1", 1, 0)}, Item("Me", "OWN", 0, 0, 9)))));
    // The data is cached but can't become rows yet, so the loading sign stays on instead of giving
    // way to an empty list.
    EXPECT_EQ(panel._content->ChildCount(), 0u);
    EXPECT_TRUE(panel.loading->ActiveSelf());
    // Two frames leave room for both the template to arrive and the waiting data to be shown.
    runner_.Step(2);
    EXPECT_TRUE(panel.ReadyForInitializing());
    EXPECT_EQ(VisibleRows(panel).size(), 1u);
}

// Follows one panel through two fills, then hiding and showing again. Each cache change makes new
// rows and switches off the old ones.
TEST_F(LeaderboardTest, EveryChangeRebuildsAndEarlierRowsStayHidden) {
    PanelLeaderboard& panel = Build();
    root_->SetActive(true);
    runner_.Step();
    auto set = [](std::vector<LeaderboardItem> items) {
        auto data = std::make_shared<CxShared::GetLeaderboardResponse>();
        data->LeaderboardItems = std::move(items);
        KCache::LeaderboardData().SetValue(data);  // no own position
    };
    set({Item("Ann", "H1", 1, 0), Item("Bo", "H2", 1, 0)});
    runner_.Step();
    set({Item("Cy", "H3", 1, 0)});
    runner_.Step();
    // Two rows from the first fill plus one from the second; only Cy's is active.
    EXPECT_EQ(panel._content->ChildCount(), 3u);
    const auto rows = VisibleRows(panel);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->_playerName->Text(), "Cy");
    EXPECT_FALSE(panel._myPositionEn->GetGameObject().ActiveSelf());

    // Hidden: changes no longer reach it, and a new showing asks again.
    root_->SetActive(false);
    set({Item("Di", "H4", 1, 0)});
    runner_.Step();
    // Still 3: had the hidden panel reacted to Di's data, a fourth row would be here.
    EXPECT_EQ(panel._content->ChildCount(), 3u);
    root_->SetActive(true);
    EXPECT_EQ(panelRequests_->leaderboards, 2);
}

TEST_F(LeaderboardTest, RightToLeftLanguageUsesItsRowsAndItsOwnPositionRow) {
    // Set before Build and activation, so the panel picks its row template with Farsi already
    // current.
    presentation_.Texts().SetLanguage("fa");
    PanelLeaderboard& panel = Build();
    root_->SetActive(true);
    runner_.Step();
    EXPECT_EQ(panel.RowTemplate().address, "Test/RowFa");
    KCache::LeaderboardData().SetValue(std::make_shared<CxShared::GetLeaderboardResponse>(
        Serializer::FromJson<CxShared::GetLeaderboardResponse>(
            Answer({Item("Ann", "H1", 1, 0)}, Item("Me", "OWN", 0, 0, 30)))));
    runner_.Step();
    ASSERT_EQ(panel._content->ChildCount(), 1u);
    EXPECT_EQ(panel._content->ChildAt(0).Name(), "RowFa");
    EXPECT_FALSE(panel._myPositionEn->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel._myPositionFa->GetGameObject().ActiveSelf());
    presentation_.Texts().SetLanguage("en");
}

TEST_F(LeaderboardTest, TappedRowChoosesThePlayerForTheProfileScreen) {
    // Emptied first, so the profile found after the tap must come from this row.
    KCache::EnemyProfile().SetValue(nullptr);
    auto o = engine_.CreateObject("Row");
    BuildRow(*o, ranks_, plain_);
    auto* row = o->GetComponent<PanelLeaderboardRow>();
    // Filling comes before the tap, since the hid that reaches the profile cache is the one of the
    // item given here.
    row->SetRow(Item("Bo", "H2", 5, 0), 2);
    row->Clicked();
    ASSERT_NE(KCache::EnemyProfile().Value(), nullptr);
    EXPECT_EQ(KCache::EnemyProfile().Value()->hid, "H2");
}

TEST_F(LeaderboardTest, TournamentRowShowsTheRanksPrize) {
    auto& prizes = engine_.DataAssets().Add<SOMapSpritePrize>("Prizes");
    // Only Gem has a picture. The map is keyed by PrizeType while a prize carries a RewardType, so
    // the lookup has to match one kind to the other.
    prizes._map = {{PrizeType::Gem, {"Sprites/Gem"}}};
    auto o = engine_.CreateObject("Row");
    BuildRow(*o, ranks_, plain_);
    auto* row = o->GetComponent<PanelLeaderboardRow>();
    row->mapSpritePrize = &prizes;
    // The same row is filled again below with a kind that the map lacks, so a Gem picture left
    // over from this call would be noticed.
    row->SetRowTournament(Item("Bo", "H2", 5, 0), 1, CxShared::Prize{CxShared::RewardType::Gem, "20"});
    EXPECT_EQ(row->PrizeSprite().address, "Sprites/Gem");
    EXPECT_EQ(row->_index->Text(), "1");
    // A prize kind without a picture shows none rather than failing.
    EXPECT_NO_THROW(row->SetRowTournament(Item("Bo", "H2", 5, 0), 1,
                                          CxShared::Prize{CxShared::RewardType::BattlePass, ""}));
    EXPECT_EQ(row->PrizeSprite().address, "");
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting

namespace Korvane::CxClient::MenuTesting {
namespace {

// Both changes come before the first frame, while there is no row template. The panel must not
// queue one fill per change, but read the cache once when the template is there.
TEST_F(LeaderboardTest, ChangesWhileWaitingForTheTemplateFillOnceWithTheNewest) {
    PanelLeaderboard& panel = Build();
    root_->SetActive(true);
    auto set = [](const char* name) {
        auto data = std::make_shared<CxShared::GetLeaderboardResponse>();
        data->LeaderboardItems = std::vector<LeaderboardItem>{LeaderboardItem(name, "H", 1, 0)};
        KCache::LeaderboardData().SetValue(data);
    };
    set("Old");
    set("New");
    runner_.Step(2);
    // Counts hidden children too, so 1 shows that no row was ever made for "Old", not merely that
    // it was switched off.
    ASSERT_EQ(panel._content->ChildCount(), 1u);
    EXPECT_EQ(panel._content->ChildAt(0).GetComponent<PanelLeaderboardRow>()->_playerName->Text(), "New");
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
