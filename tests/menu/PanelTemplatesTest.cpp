// The built-in templates of the daily-task panel, the leaderboard, the profile screens, the avatar
// selection and the name panel, opened on the screen stack with the shipped data assets: their
// parts are linked and their buttons do what the screens do.

#include "client/menu/dailytasks/DailyTaskTemplates.h"
#include "client/menu/dailytasks/DailyTasksPanel.h"
#include "client/menu/leaderboard/LeaderboardTemplates.h"
#include "client/menu/leaderboard/PanelLeaderboard.h"
#include "client/menu/profile/Avatars.h"
#include "client/menu/profile/PanelPlayerName.h"
#include "client/menu/profile/PlayerProfileUI.h"
#include "client/menu/profile/ProfileTemplates.h"
#include "tests/menu/PanelTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::DailyTaskState;
using CxShared::DailyTaskType;
using Utility::Cache::KCache;

// Opens the shipped screen templates and drives them through their buttons, comparing the result
// with the cached records and the recorded requests. The constructor first fills the shared KCache
// with the shipped configuration and an own profile, then registers the three template sets with
// the engine, so a test only has to call Open with a template address. Requests go to recorders
// and get no answer; a test that needs one puts the record into KCache itself. Screens that update
// at a frame's end need runner_.Step() before they are checked.
class PanelTemplatesTest : public PanelSceneTest {
protected:
    PanelTemplatesTest() {
        KCache::GameParam().SetValue(
            std::make_shared<CxShared::GameParam>(Testing::Shipped<CxShared::GameParam>("GameParam")));
        auto own = std::make_shared<CxShared::PlayerProfile>(
            Testing::Shipped<CxShared::PlayerProfile>("OurProfile"));
        // These values are pinned over the shipped record because the tests compare against them:
        // "#OWN1" in the id line, the Avatar_0 picture, and 10 gems as the base for the claim.
        own->hid = "OWN1";
        own->username = "Captain";
        own->avatarId = "Avatar_0";
        own->gem = 10;
        KCache::OurProfile().SetValue(own);
        KCache::EnemyProfile().SetValue(std::make_shared<CxShared::PlayerProfile>());
        DailyTasks::Templates::Register(engine_);
        ProfileTemplates::Register(engine_);
        LeaderboardTemplates::Register(engine_);
    }
    // Gives the cached record itself, not a copy, so what a test writes here is what a screen
    // opened later reads. The cache must hold a profile.
    static CxShared::PlayerProfile& Own() { return *KCache::OurProfile().Value(); }
    // Null when the address gives no template. Tests assert the result before using it, since a
    // missing part would otherwise crash the run.
    template <class T>
    T* Open(const char* address) {
        UIComponent* screen = UIComponent::LoadTemplate(engine_, address);
        return screen ? screen->OpenAndGet<T>() : nullptr;
    }
};

TEST_F(PanelTemplatesTest, DailyTaskPanelShowsTheTasksAndClaimsByTap) {
    CxShared::ProfileDailyTaskPanelData& data = *Own().dailyTaskPanelData;
    // One task per state, and the view at an index shows the task at the same index. The list is
    // filled before the panel opens, so the panel finds it at once.
    data.dailyTasks = std::vector<CxShared::ProfileDailyTaskData>(3);
    (*data.dailyTasks)[0] = {DailyTaskState::Claimable, DailyTaskType::WinBattle,
                             CxShared::Prize{CxShared::RewardType::Gem, "5"}};
    (*data.dailyTasks)[1] = {DailyTaskState::TaskNotCompleted, DailyTaskType::UpgradeCard,
                             CxShared::Prize{CxShared::RewardType::Coin, "40"}};
    (*data.dailyTasks)[2] = {DailyTaskState::Claimed, DailyTaskType::CraftItem,
                             CxShared::Prize{CxShared::RewardType::Coin, "40"}};
    auto* panel = Open<DailyTasks::DailyTasksPanel>(DailyTasks::Templates::kPanel);
    ASSERT_NE(panel, nullptr);
    DailyTasks::DailyTask* first = panel->dailyTasksViews[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->taskTitle->Term(), "DailyTask/Title_WinBattle");
    EXPECT_EQ(panel->dailyTasksViews[2]->taskTitle->Term(), "DailyTask/Title_CraftItem");
    EXPECT_EQ(first->rewardCountText->Text(), "5");
    // The picture depends on the shipped assets, so only its presence is checked, not which
    // address it has.
    EXPECT_FALSE(first->RewardSprite().address.empty());
    EXPECT_TRUE(first->Pulsing());

    // The claim takes effect within the tap, with no frame step: 10 gems plus the prize of 5 give
    // 15, and the view already reports Claimed.
    first->button->OnClick.Invoke();
    EXPECT_EQ(Own().gem, 15);
    EXPECT_EQ(first->State(), DailyTaskState::Claimed);

    // Task 1 is not completed, so its tap only shows a message. The daily reward is refused as
    // well while that task is open; its different term proves that the message was replaced, and
    // no chest may have been requested.
    panel->dailyTasksViews[1]->button->OnClick.Invoke();
    EXPECT_EQ(panel->floatingMessage->messageText->Term(), "DailyTask/CanNotClaim");
    panel->dailyRewardButton->OnClick.Invoke();
    EXPECT_EQ(panel->floatingMessage->messageText->Term(), "DailyTask/CanNotClaimDaily");
    EXPECT_TRUE(requests_->chests.empty());
}

TEST_F(PanelTemplatesTest, LeaderboardRowTapOpensTheOtherPlayersProfile) {
    auto* board = Open<UI::PanelLeaderboard>(LeaderboardTemplates::kPanel);
    ASSERT_NE(board, nullptr);
    // Opening the board sends exactly one request. It is only counted, so the response is built by
    // hand below and put into the cache the board follows.
    EXPECT_EQ(panelRequests_->leaderboards, 1);
    runner_.Step();
    auto data = std::make_shared<CxShared::GetLeaderboardResponse>();
    data->LeaderboardItems =
        std::vector<CxShared::LeaderboardItem>{{"Ann", "H1", 900, 0}, {"Bo", "H2", 800, 0}};
    data->CurrentPlayerPosition = CxShared::LeaderboardItem("Captain", "OWN1", 10, 0);
    // The own entry carries its rank separately from the list: 57, although only two rows are
    // listed. It must appear in the board's own-position line and not as a third row.
    data->CurrentPlayerPosition->rank = 57;
    KCache::LeaderboardData().SetValue(data);
    runner_.Step();
    ASSERT_EQ(board->_content->ChildCount(), 2u);
    auto* second = board->_content->ChildAt(1).GetComponent<PanelLeaderboardRow>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->_playerName->Text(), "Bo");
    EXPECT_EQ(board->_myPositionEn->_index->Text(), "57");

    // The tap has to store the row's hid in the enemy record before the profile opens, because the
    // profile asks for the player named there.
    second->button->OnClick.Invoke();
    EXPECT_EQ(KCache::EnemyProfile().Value()->hid, "H2");
    EXPECT_EQ(panelRequests_->otherProfiles, std::vector<std::string>{"H2"});
    auto* profile = engine_.FindObjectOfType<UI::PlayerProfile::PlayerProfileUI>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->owner, CxShared::Owner::theirs);
    // The recorder never answers, so the opened profile must still be waiting.
    EXPECT_TRUE(profile->loading->GetGameObject().ActiveSelf());
}

TEST_F(PanelTemplatesTest, OwnProfileShowsTheStatisticsAndItsAvatarOpensTheSelection) {
    auto* profile = Open<UI::PlayerProfile::PlayerProfileUI>(ProfileTemplates::kOwnProfile);
    ASSERT_NE(profile, nullptr);
    // The avatar picture is set at the end of a frame, so the setter has nothing to compare before
    // this step.
    runner_.Step();
    EXPECT_EQ(profile->playerName->Text(), "Captain");
    auto* hid = engine_.FindObjectOfType<UI::PlayerProfile::ProfileParameterUI>();
    ASSERT_NE(hid, nullptr);
    EXPECT_EQ(hid->title->Term(), "Profile/Profile_Hid");
    EXPECT_EQ(hid->valueText->Text(), "#OWN1");
    auto* setter = engine_.FindObjectOfType<UI::PlayerProfile::AvatarSetter>();
    ASSERT_NE(setter, nullptr);
    EXPECT_EQ(setter->Shown().address, "Assets/Sprites/Avatars/Avatar_0.png");

    setter->GetGameObject().GetComponent<Engine::Button>()->OnClick.Invoke();
    auto* selection = engine_.FindObjectOfType<UI::PlayerProfile::AvatarSelection>();
    ASSERT_NE(selection, nullptr);
    // The second image is tapped next, so at least two must be offered.
    ASSERT_GE(selection->Images().size(), 2u);
    selection->Images()[1]->button->OnClick.Invoke();
    // The choice is stored when the selection closes, and the setter redraws at a frame's end
    // after that; hence two frames.
    runner_.Step(2);
    EXPECT_EQ(Own().avatarId, "Avatar_1");
    EXPECT_EQ(setter->Shown().address, "Assets/Sprites/Avatars/Avatar_1.png");
}

TEST_F(PanelTemplatesTest, NamePanelConfirmsByItsButton) {
    auto* panel = Open<PanelPlayerName>(ProfileTemplates::kPlayerName);
    ASSERT_NE(panel, nullptr);
    // The spaces around the name must be gone in both the request and the record.
    panel->nameInput->SetText("  Bosun  ");
    panel->confirmButton->OnClick.Invoke();
    runner_.Step();
    EXPECT_EQ(panelRequests_->renames, std::vector<std::string>{"Bosun"});
    EXPECT_EQ(Own().username, "Bosun");
    EXPECT_EQ(engine_.FindObjectOfType<PanelPlayerName>(), nullptr);
}

TEST_F(PanelTemplatesTest, OwnProfilesRenameButtonOpensTheNamePanelAndTheNewNameShowsAtOnce) {
    auto* profile = Open<UI::PlayerProfile::PlayerProfileUI>(ProfileTemplates::kOwnProfile);
    ASSERT_NE(profile, nullptr);
    runner_.Step();
    // The path is part of what is tested: renaming or moving a node of the template makes this
    // lookup return null.
    Engine::Transform* rename = profile->GetTransform().Find("Details/RenameButtonRow/RenameButton");
    ASSERT_NE(rename, nullptr);
    rename->GetGameObject().GetComponent<Engine::Button>()->OnClick.Invoke();
    runner_.Step();
    auto* panel = engine_.FindObjectOfType<PanelPlayerName>();
    ASSERT_NE(panel, nullptr);
    panel->nameInput->SetText("Sea Wolf");
    panel->confirmButton->OnClick.Invoke();
    runner_.Step();
    EXPECT_EQ(panelRequests_->renames, std::vector<std::string>{"Sea Wolf"});
    EXPECT_EQ(profile->playerName->Text(), "Sea Wolf") << "the open profile follows the record";

    // Another player's profile offers no rename.
    auto* other = Open<UI::PlayerProfile::PlayerProfileUI>(ProfileTemplates::kOtherProfile);
    ASSERT_NE(other, nullptr);
    // Searched below this screen only, since a search of the whole scene could meet the own
    // profile opened earlier.
    EXPECT_EQ(other->GetTransform().Find("Details/RenameButtonRow"), nullptr);
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
