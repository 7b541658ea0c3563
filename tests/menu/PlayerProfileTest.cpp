// The profile screen (own and other player), statistic lines, favourite cards, achievements,
// avatars and the name panel, on the cached records.

#include "client/menu/profile/Avatars.h"
#include "client/menu/profile/Clipboard.h"
#include "client/menu/profile/PanelPlayerName.h"
#include "client/menu/profile/PlayerProfileUI.h"
#include "client/menu/profile/ProfileCards.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "tests/menu/PanelTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::Owner;
using CxShared::WeaponType;
using UI::PlayerProfile::Achievements;
using UI::PlayerProfile::AvatarImage;
using UI::PlayerProfile::AvatarSelection;
using UI::PlayerProfile::AvatarSetter;
using UI::PlayerProfile::PlayerProfileUI;
using UI::PlayerProfile::PlayerProfileUIFavoriteCards;
using UI::PlayerProfile::ProfileParameterUI;
using Utility::Cache::KCache;

// Tests the profile components on small objects built by hand instead of the shipped templates.
// The fixture puts an own and another player's record into KCache, and most tests build an
// inactive object, link its fields and then activate it, which is when the component reads its
// record and starts to follow it. Hiding the object ends that and, for the own profile, sends an
// edited bio. Results are read from the views, the records, the recorded requests and the command
// log. Avatar and name changes also need frame steps, because pictures refresh and panels close
// with the frame.
class RecordingCard : public Engine::Component, public IPrizeCardView {
public:
    // None until the view sets a card, so a slot that was skipped fails a comparison with a real
    // weapon.
    WeaponType shown = WeaponType::None;
    void Set(WeaponType card) override { shown = card; }
};

// Takes the place of the engine's clipboard and keeps each copied text in order, reporting success
// to the caller.
struct RecordingClipboard : UI::PlayerProfile::IClipboard {
    std::vector<std::string> copied;
    bool Copy(Engine::GameEngine&, const std::string& text) override {
        copied.push_back(text);
        return true;
    }
};

// Base of all fixtures here. Its values are chosen so that each has a distinct expected display,
// and derived fixtures change them through Own() before they open a screen.
class PlayerProfileTest : public PanelSceneTest {
protected:
    PlayerProfileTest() {
        // The ship level is worked out from the configuration and the avatar selection reads its
        // list there. The tests get their own copy, so they may edit or remove it.
        KCache::GameParam().SetValue(
            std::make_shared<CxShared::GameParam>(Testing::Shipped<CxShared::GameParam>("GameParam")));
        auto own = std::make_shared<CxShared::PlayerProfile>(
            Testing::Shipped<CxShared::PlayerProfile>("OurProfile"));
        own->hid = "OWN1";
        own->username = "Captain";
        own->bio = "Sails far";
        own->avatarId = "anchor";
        own->xp = 70;  // level 3
        // A negative streak, to show that the statistic line prints 0 instead of -2.
        own->winStreak = -2;
        KCache::OurProfile().SetValue(own);
        auto enemy = std::make_shared<CxShared::PlayerProfile>();
        enemy->hid = "OTHER7";
        // The stale name left in the cache. A screen that requests the record must not show it
        // while waiting; one that does not request shows it.
        enemy->username = "Old name";
        KCache::EnemyProfile().SetValue(enemy);
        // clipboard_ is declared further down but already built here, since member initialisers
        // run before the constructor's body.
        UI::PlayerProfile::SetClipboard(clipboard_);
    }
    // The clipboard is set globally, so it is taken out again; otherwise the recorder would stay
    // installed for the tests that follow.
    ~PlayerProfileTest() override { UI::PlayerProfile::SetClipboard(nullptr); }

    static CxShared::PlayerProfile& Own() { return *KCache::OurProfile().Value(); }

    // The handles a test needs: the root to show and hide the screen, and the two objects whose
    // active state tells waiting from loaded.
    struct Screen {
        Engine::Ref<Engine::GameObject> root;
        PlayerProfileUI* ui;
        Engine::Ref<Engine::GameObject> loading, details;
    };
    // Builds a profile screen with just the parts these tests read and returns it hidden. The
    // caller activates the root, and that counts as opening.
    Screen ProfileScreen(Owner owner, bool request) {
        auto root = engine_.CreateObject("Profile");
        // Must come before AddComponent: on an active object the component would be enabled while
        // its fields are still unlinked.
        root->SetActive(false);
        auto& ui = root->AddComponent<PlayerProfileUI>();
        ui.owner = owner;
        ui.requestForProfileOnOpen = request;
        ui.playerName = &engine_.CreateObject("Name", root.Get())->AddComponent<Engine::UiText>();
        ui.bioInputField = &engine_.CreateObject("Bio", root.Get())->AddComponent<Engine::InputField>();
        auto loading = engine_.CreateObject("Loading", root.Get());
        ui.loading = &loading->AddComponent<Tools::Loading>();
        auto details = engine_.CreateObject("Details", root.Get());
        // Objects in this list are shown only once the record is there, the opposite of the
        // loading sign.
        ui.objectsToControlActiveStatus = {details};
        return {root, &ui, loading, details};
    }

    std::shared_ptr<RecordingClipboard> clipboard_ = std::make_shared<RecordingClipboard>();
};

TEST_F(PlayerProfileTest, OtherPlayersProfileWaitsForTheRecordAndIsReadOnly) {
    Screen s = ProfileScreen(Owner::theirs, true);
    s.root->SetActive(true);
    EXPECT_TRUE(s.loading->ActiveSelf());
    EXPECT_FALSE(s.details->ActiveSelf());
    // The hid comes from the cached enemy record, so that record has to name the player before the
    // screen opens.
    EXPECT_EQ(panelRequests_->otherProfiles, std::vector<std::string>{"OTHER7"});
    // The cache still holds "Old name", yet the field stays blank until the answer arrives.
    EXPECT_EQ(s.ui->playerName->Text(), "");

    CxShared::GetProfileResponse answer;
    CxShared::PlayerProfile other;
    other.hid = "OTHER7";
    other.username = "Corsair";
    other.bio = "Not yours to edit";
    answer.playerProfile = other;
    answer.request = ServerRoutes::GetOtherPlayersProfile;
    // The answer goes through the real network handler as a serialised frame, so parsing, storing
    // in the cache and notifying the screen are all covered.
    NetResHandler::GetOthersPlayerProfile(
        Testing::Frame(ServerRoutes::GetOtherPlayersProfile, Serializer::ToJson(answer)));

    EXPECT_FALSE(s.loading->ActiveSelf());
    EXPECT_TRUE(s.details->ActiveSelf());
    EXPECT_EQ(s.ui->playerName->Text(), "Corsair");
    EXPECT_EQ(s.ui->bioInputField->Text(), "Not yours to edit");
    EXPECT_FALSE(s.ui->bioInputField->Interactable());

    // Setting the text from code gets past the disabled input. Hiding the screen must still send
    // no bio, because the record shown is not the own one.
    s.ui->bioInputField->SetText("changed anyway");
    s.root->SetActive(false);
    EXPECT_EQ(CommandsRun("UpdateBio"), 0);
    EXPECT_EQ(Own().bio, "Sails far");

    // Hidden: a later record no longer reaches the screen.
    other.username = "Later";
    // A new record object is put into the cache, which notifies those who follow it; the hidden
    // screen must no longer be among them.
    KCache::EnemyProfile().SetValue(std::make_shared<CxShared::PlayerProfile>(other));
    EXPECT_EQ(s.ui->playerName->Text(), "Corsair");
}

TEST_F(PlayerProfileTest, OwnProfileSendsTheBioOnlyWhenChanged) {
    Screen s = ProfileScreen(Owner::ours, true);
    s.root->SetActive(true);
    // The request flag is set, but the own record is already in the cache, so nothing is asked and
    // the details show at once.
    EXPECT_TRUE(panelRequests_->otherProfiles.empty());
    EXPECT_FALSE(s.loading->ActiveSelf());
    EXPECT_TRUE(s.details->ActiveSelf());
    EXPECT_EQ(s.ui->playerName->Text(), "Captain");
    EXPECT_TRUE(s.ui->bioInputField->Interactable());

    // Hiding is the moment the bio is compared with the record. Opened and closed without an edit,
    // it sends nothing.
    s.root->SetActive(false);
    EXPECT_EQ(CommandsRun("UpdateBio"), 0);

    s.root->SetActive(true);
    s.ui->bioInputField->SetText("New waters");
    s.root->SetActive(false);
    // The log covers the whole test, so 1 means that only the second closing ran the command.
    EXPECT_EQ(CommandsRun("UpdateBio"), 1);
    EXPECT_EQ(Own().bio, "New waters");
}

TEST_F(PlayerProfileTest, AnotherPlayerShownWithoutRequestUsesTheCachedRecord) {
    Screen s = ProfileScreen(Owner::theirs, false);
    s.root->SetActive(true);
    EXPECT_TRUE(panelRequests_->otherProfiles.empty());
    EXPECT_EQ(s.ui->playerName->Text(), "Old name");
    // Read-only follows from the owner, not from whether a request was made.
    EXPECT_FALSE(s.ui->bioInputField->Interactable());
}

TEST_F(PlayerProfileTest, EmptiedNameFieldShowsTheRecordsName) {
    Screen s = ProfileScreen(Owner::ours, false);
    s.root->SetActive(true);
    s.ui->playerName->SetText("typed");
    // The text and the callback are given separately, as typing would do: a non-empty name leaves
    // the field alone, an empty one puts the record's name back.
    s.ui->PlayerNameUpdated("typed");
    EXPECT_EQ(s.ui->playerName->Text(), "typed");
    s.ui->PlayerNameUpdated("");
    EXPECT_EQ(s.ui->playerName->Text(), "Captain");
}

TEST_F(PlayerProfileTest, StatisticLinesFollowTheRecordAndCopy) {
    auto& titles = engine_.DataAssets().Add<SOMapLocalizeProfileParameter>("Titles");
    // ShipLevel has a title here although its line is built without one, so the empty title
    // checked below comes from the withTitle flag and not from a missing entry.
    titles._map = {{PlayerProfileParameter::Hid, {"Profile/Hid"}},
                   {PlayerProfileParameter::ShipLevel, {"Profile/Level"}}};
    struct Line {
        PlayerProfileParameter type;
        const char* text;
    };
    // Expected texts for the fixture's record: Hid adds a "#" that HidRaw leaves out, the streak
    // of -2 becomes 0, and 70 xp give level 3.
    const Line lines[] = {{PlayerProfileParameter::Hid, "#OWN1"},
                          {PlayerProfileParameter::HidRaw, "OWN1"},
                          {PlayerProfileParameter::WinStreak, "0"},
                          {PlayerProfileParameter::ShipLevel, "3"},
                          {PlayerProfileParameter::UserName, "Captain"}};
    auto root = engine_.CreateObject("Stats");
    // All lines hang below one inactive root, so they are linked first and then enabled together.
    root->SetActive(false);
    std::vector<ProfileParameterUI*> views;
    for (const Line& line : lines) {
        auto o = engine_.CreateObject("Line", root.Get());
        auto& view = o->AddComponent<ProfileParameterUI>();
        view.type = line.type;
        view.withTitle = line.type == PlayerProfileParameter::Hid;
        view.titleMap = &titles;
        view.title = &engine_.CreateObject("Title", o.Get())->AddComponent<Engine::LocalizedLabel>();
        view.valueText = &engine_.CreateObject("Value", o.Get())->AddComponent<Engine::UiText>();
        views.push_back(&view);
    }
    root->SetActive(true);
    for (std::size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(views[i]->valueText->Text(), lines[i].text) << i;
    EXPECT_EQ(views[0]->title->Term(), "Profile/Hid");
    EXPECT_EQ(views[3]->title->Term(), "");  // without title

    Own().username = "Renamed";
    // The record was edited in place, so the lines learn of it only through this call.
    KCache::OurProfile().Updated();
    EXPECT_EQ(views[4]->valueText->Text(), "Renamed");

    // Copies the text as shown, with the "#".
    views[0]->Copy();
    EXPECT_EQ(clipboard_->copied, std::vector<std::string>{"#OWN1"});

    // Without the configuration a level cannot be told: the line keeps its text, nothing throws.
    KCache::GameParam().SetValue(nullptr);
    EXPECT_NO_THROW(KCache::OurProfile().Updated());
    EXPECT_EQ(views[3]->valueText->Text(), "3");

    // Hidden lines stop following.
    root->SetActive(false);
    Own().username = "Hidden";
    KCache::OurProfile().Updated();
    // The line keeps the last text it showed while visible.
    EXPECT_EQ(views[4]->valueText->Text(), "Renamed");
}

TEST_F(PlayerProfileTest, EngineClipboardHoldsTheCopiedText) {
    // With no clipboard set, Clipboard() falls back to the engine's own, whose text can be read
    // from the presentation layer.
    UI::PlayerProfile::SetClipboard(nullptr);
    EXPECT_TRUE(UI::PlayerProfile::Clipboard().Copy(engine_, "#OWN1"));
    EXPECT_EQ(presentation_.ClipboardText(), "#OWN1");
}

// Adds a card row to the profile fixture. Call Cards() first, then Slots(), and activate the row
// last: the view looks for its slots below the parent when it is enabled.
class FavoriteCardsTest : public PlayerProfileTest {
protected:
    // Each slot carries a RecordingCard, which the view reaches through IPrizeCardView. Slots are
    // created in display order, so index 0 is where the most used weapon belongs.
    std::vector<Engine::GameObject*> Slots(PlayerProfileUIFavoriteCards& cards, int n) {
        std::vector<Engine::GameObject*> slots;
        for (int i = 0; i < n; ++i) {
            auto slot = engine_.CreateObject("Card" + std::to_string(i), cards.favoriteCardsParent.Get());
            slot->AddComponent<RecordingCard>();
            slots.push_back(slot.Get());
        }
        return slots;
    }
    // Returned hidden, so that slots can still be added before the view fills them.
    PlayerProfileUIFavoriteCards& Cards() {
        auto root = engine_.CreateObject("Favourites");
        root->SetActive(false);
        auto& cards = root->AddComponent<PlayerProfileUIFavoriteCards>();
        cards.favoriteCardsParent = engine_.CreateObject("Parent", root.Get());
        return cards;
    }
    // Needs a slot made by Slots(); any other object has no RecordingCard to read.
    static WeaponType Shown(Engine::GameObject* slot) { return slot->GetComponent<RecordingCard>()->shown; }
};

TEST_F(FavoriteCardsTest, MostUsedFirstWithTiesInRecordOrder) {
    // Counts 3, 9, 3, 5 sort to 9, 5, 3, 3. With three slots the tie decides who gets the last
    // one: Cannon stands earlier in the record and FastFreeze is left out.
    Own().weaponsUsageCount = std::vector<CxShared::WeaponStat>{{WeaponType::Cannon, 3},
                                                                {WeaponType::Shutgun, 9},
                                                                {WeaponType::FastFreeze, 3},
                                                                {WeaponType::RocketLauncher, 5}};
    PlayerProfileUIFavoriteCards& cards = Cards();
    auto slots = Slots(cards, 3);
    cards.GetGameObject().SetActive(true);
    EXPECT_EQ(Shown(slots[0]), WeaponType::Shutgun);
    EXPECT_EQ(Shown(slots[1]), WeaponType::RocketLauncher);
    EXPECT_EQ(Shown(slots[2]), WeaponType::Cannon);  // before FastFreeze, its equal that came later
    for (auto* slot : slots)
        EXPECT_TRUE(slot->ActiveSelf());
}

TEST_F(FavoriteCardsTest, FewerKindsThanSlotsHideTheRest) {
    // One weapon for three slots: slot 0 is filled, and the two without a weapon are switched off
    // instead of showing an empty card.
    Own().weaponsUsageCount = std::vector<CxShared::WeaponStat>{{WeaponType::Cannon, 1}};
    PlayerProfileUIFavoriteCards& cards = Cards();
    auto slots = Slots(cards, 3);
    cards.GetGameObject().SetActive(true);
    EXPECT_TRUE(slots[0]->ActiveSelf());
    EXPECT_FALSE(slots[1]->ActiveSelf());
    EXPECT_FALSE(slots[2]->ActiveSelf());
}

TEST_F(FavoriteCardsTest, RecordWithoutStatsShowsNone) {
    // The list is absent here, not merely empty; the view has to treat that as no weapons and hide
    // every slot.
    Own().weaponsUsageCount.reset();
    PlayerProfileUIFavoriteCards& cards = Cards();
    auto slots = Slots(cards, 2);
    cards.GetGameObject().SetActive(true);
    EXPECT_FALSE(slots[0]->ActiveSelf());
    EXPECT_FALSE(slots[1]->ActiveSelf());
}

TEST_F(PlayerProfileTest, AchievementsAreRebuiltFromTheOwnRecord) {
    // The view creates one object from this template per achievement, so the template must provide
    // the image that the sprite goes on.
    engine_.Templates().Register("Test/Achievement",
                                 [](Engine::GameObject& root) { root.AddComponent<Engine::UiImage>(); });
    auto& map = engine_.DataAssets().Add<SOMapSpriteID>("Achievements");
    map._map = {{"first", {"Sprites/First"}}, {"tenth", {"Sprites/Tenth"}}};
    // Listed in the opposite order to the map, so the result shows that the record decides the
    // order.
    Own().achievements = std::vector<std::string>{"tenth", "first"};
    auto root = engine_.CreateObject("Achievements");
    root->SetActive(false);
    auto& view = root->AddComponent<Achievements>();
    view.parent = engine_.CreateObject("Parent", root.Get());
    // A leftover child. It has to be removed when the list is built, or the count below would be 3
    // instead of 2.
    engine_.CreateObject("Stale", view.parent.Get());
    view.imageTemplate = {"Test/Achievement"};
    view.map = &map;
    // Another player's screen shows the own achievements too.
    KCache::EnemyProfile().Value()->achievements = std::vector<std::string>{"first"};
    root->SetActive(true);
    ASSERT_EQ(view.parent->ChildCount(), 2u);
    ASSERT_EQ(view.Shown().size(), 2u);
    EXPECT_EQ(view.Shown()[0].address, "Sprites/Tenth");
    EXPECT_EQ(view.Shown()[1].address, "Sprites/First");

    Own().achievements.reset();
    // The list is built on activation, so the screen is hidden and shown again to pick up the
    // missing list. The two old images must go as well.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(view.parent->ChildCount(), 0u);
}

// Adds an avatar map of three pictures and a selection screen built from test templates. The base
// constructor has already cached the configuration and chosen "anchor" as the own avatar.
class AvatarTest : public PlayerProfileTest {
protected:
    AvatarTest() {
        auto& map = engine_.DataAssets().Add<SOMapSpriteID>("Avatars");
        map._map = {
            {"anchor", {"Sprites/Anchor"}}, {"parrot", {"Sprites/Parrot"}}, {"skull", {"Sprites/Skull"}}};
        map_ = &map;
        KCache::GameParam().Value()->avatarIds = std::vector<std::string>{"anchor", "parrot", "skull"};
        // The selection creates one such image per offered avatar. The indicator is the child
        // whose active state marks the chosen one.
        engine_.Templates().Register("Test/AvatarImage", [](Engine::GameObject& root) {
            auto& image = root.AddComponent<AvatarImage>();
            image.selectionIndicator = root.GetEngine().CreateObject("Indicator", &root);
        });
        // A local copy of the pointer, so that the stored lambda captures the map and not the
        // fixture.
        const SOMapSpriteID* avatars = map_;
        engine_.Templates().Register("Test/AvatarSelection", [avatars](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<Engine::Canvas>();
            // The selection needs its own screen component to close itself after a choice, so that
            // is added first and linked as its panel.
            auto& screen = root.AddComponent<UIComponent>();
            auto& selection = root.AddComponent<AvatarSelection>();
            selection.imagesParent = root.GetEngine().CreateObject("Images", &root);
            selection.imageTemplate = {"Test/AvatarImage"};
            selection.panel = &screen;
            selection.avatarImages = avatars;
        });
        // Loaded after both templates are registered. Tests open the screen from this one with
        // OpenAndGet.
        selectionTemplate_ = UIComponent::LoadTemplate(engine_, "Test/AvatarSelection");
    }
    // The object is active from the start, so owner and map are set after the component is
    // enabled. That is early enough because the picture is only chosen at the end of the frame;
    // step once before reading Shown().
    AvatarSetter& Setter(Owner owner) {
        auto o = engine_.CreateObject("Avatar");
        auto& setter = o->AddComponent<AvatarSetter>();
        setter.owner = owner;
        setter.avatarMap = map_;
        return setter;
    }
    // Tells whether the image is marked as chosen.
    static bool Indicated(AvatarImage* image) { return image->selectionIndicator->ActiveSelf(); }

    const SOMapSpriteID* map_ = nullptr;
    UIComponent* selectionTemplate_ = nullptr;
};

TEST_F(AvatarTest, SetterShowsTheOwnersAvatarAtTheEndOfTheFrame) {
    KCache::EnemyProfile().Value()->avatarId = "skull";
    AvatarSetter& ours = Setter(Owner::ours);
    AvatarSetter& theirs = Setter(Owner::theirs);
    runner_.Step();
    EXPECT_EQ(ours.Shown().address, "Sprites/Anchor");
    EXPECT_EQ(theirs.Shown().address, "Sprites/Skull");

    Own().avatarId = "parrot";
    // Announces the edit, but the setter only notes it; the picture changes with the next step.
    // The other player's setter must not move.
    KCache::OurProfile().Updated();
    EXPECT_EQ(ours.Shown().address, "Sprites/Anchor");  // not before the frame ends
    runner_.Step();
    EXPECT_EQ(ours.Shown().address, "Sprites/Parrot");
    EXPECT_EQ(theirs.Shown().address, "Sprites/Skull");

    // A closed screen refreshes too (the record may have been edited in place).
    KCache::EnemyProfile().Value()->avatarId = "anchor";
    // Nobody called Updated() for this edit, so the closing event alone has to bring the new
    // picture.
    KCache::PanelClosed.Invoke();
    runner_.Step();
    EXPECT_EQ(theirs.Shown().address, "Sprites/Anchor");
}

TEST_F(AvatarTest, SelectionStoresANewChoiceWhenItCloses) {
    AvatarSetter& ours = Setter(Owner::ours);
    AvatarSelection* selection = selectionTemplate_->OpenAndGet<AvatarSelection>();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->Images().size(), 3u);
    AvatarImage* anchor = selection->Images()[0].Get();
    AvatarImage* parrot = selection->Images()[1].Get();
    EXPECT_EQ(parrot->Shown().address, "Sprites/Parrot");
    // The mark starts on the avatar named in the own record.
    EXPECT_TRUE(Indicated(anchor));
    EXPECT_FALSE(Indicated(parrot));

    anchor->Select();  // already chosen: nothing
    runner_.Step();
    // Choosing the current avatar again must not close the screen either.
    EXPECT_TRUE(selection->IsActiveAndEnabled());

    // The marks change at once, while the record is written only when the screen closes.
    parrot->Select();
    EXPECT_FALSE(Indicated(anchor));
    EXPECT_TRUE(Indicated(parrot));
    // Gives the selection time to close and store the choice, and the setter a frame's end after
    // that to show it.
    runner_.Step(2);
    EXPECT_EQ(CommandsRun("UpdateAvatar"), 1);
    EXPECT_EQ(Own().avatarId, "parrot");
    EXPECT_EQ(ours.Shown().address, "Sprites/Parrot");
}

TEST_F(AvatarTest, SelectionOffersOnlyTheAvatarsTheConfigurationLists) {
    // Replaces the fixture's list before opening. It acts as a filter: "parrot" is dropped, but
    // putting "skull" first does not change the order.
    KCache::GameParam().Value()->avatarIds = std::vector<std::string>{"skull", "anchor"};
    AvatarSelection* selection = selectionTemplate_->OpenAndGet<AvatarSelection>();
    ASSERT_NE(selection, nullptr);
    std::vector<std::string> offered;
    for (const auto& image : selection->Images())
        offered.push_back(image->ID);
    EXPECT_EQ(offered, (std::vector<std::string>{"anchor", "skull"}));  // in the map's order
}

TEST_F(AvatarTest, SelectionClosedWithoutAChangeSendsNothing) {
    AvatarSelection* selection = selectionTemplate_->OpenAndGet<AvatarSelection>();
    ASSERT_NE(selection, nullptr);
    selection->GetComponent<UIComponent>()->Close();
    // The same two frames as after a real choice, so a late command would still be seen.
    runner_.Step(2);
    EXPECT_EQ(CommandsRun("UpdateAvatar"), 0);
    EXPECT_EQ(Own().avatarId, "anchor");
}

// A typed name and the name expected in the request and the record, which differ when trimming
// removes something.
struct NameCase {
    const char* input;
    const char* accepted;  // null: ignored
};

// Joins the profile fixture with the parameter, so each name runs on fresh records.
class PanelPlayerNameTest : public PlayerProfileTest, public ::testing::WithParamInterface<NameCase> {};

// Types one name into a minimal panel and confirms it. An accepted name is requested, stored,
// announced once and closes the panel; an ignored one leaves request list, record and listeners
// untouched.
TEST_P(PanelPlayerNameTest, LengthAfterTrimmingDecides) {
    const NameCase& c = GetParam();
    engine_.Templates().Register("Test/Name", [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
        auto& panel = root.AddComponent<PanelPlayerName>();
        panel.nameInput = &root.GetEngine().CreateObject("Input", &root)->AddComponent<Engine::InputField>();
    });
    PanelPlayerName* panel = UIComponent::LoadTemplate(engine_, "Test/Name")->OpenAndGet<PanelPlayerName>();
    ASSERT_NE(panel, nullptr);
    int updates = 0;
    // Subscribed before the click, so the count covers just this rename. Exactly one announcement
    // is expected, as each one makes open screens refresh.
    KCache::OurProfile().OnChanged.Subscribe([&updates] { ++updates; });
    panel->nameInput->SetText(c.input);
    panel->OnChangeNameClicked();
    // The panel is removed with the frame, so the search for it below would still find it without
    // this step.
    runner_.Step();
    if (c.accepted) {
        EXPECT_EQ(panelRequests_->renames, std::vector<std::string>{c.accepted});
        EXPECT_EQ(Own().username, c.accepted);
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(engine_.FindObjectOfType<PanelPlayerName>(), nullptr);  // closed
    } else {
        EXPECT_TRUE(panelRequests_->renames.empty());
        EXPECT_EQ(Own().username, "Captain");
        EXPECT_EQ(updates, 0);
    }
}

// Names of 3 to 14 UTF-16 units pass, counted after trimming. "  ab  " trims to 2 and is ignored,
// " abc " to 3 and passes; 14 letters pass and 15 do not. Counting bytes would refuse the Persian
// name, and counting whole characters would let 13 letters plus an emoji through. "ab" with an
// emoji makes 4 units and passes.
INSTANTIATE_TEST_SUITE_P(Names, PanelPlayerNameTest,
                         ::testing::Values(NameCase{"  ab  ", nullptr}, NameCase{" abc ", "abc"},
                                           NameCase{"abcdefghijklmn", "abcdefghijklmn"},
                                           NameCase{"abcdefghijklmno", nullptr},
                                           NameCase{"\tSea Wolf\n", "Sea Wolf"},
                                           // 14 Persian letters: 28 bytes, 14 text units.
                                           NameCase{"\xd8\xaf\xd8\xb1\xdb\x8c\xd8\xa7\xd8\xb3\xd8\xa7\xd9\x84"
                                                    "\xd8\xa7\xd8\xb1\xd8\xaf\xd8\xb1\xdb\x8c\xd8\xa7",
                                                    "\xd8\xaf\xd8\xb1\xdb\x8c\xd8\xa7\xd8\xb3\xd8\xa7\xd9\x84"
                                                    "\xd8\xa7\xd8\xb1\xd8\xaf\xd8\xb1\xdb\x8c\xd8\xa7"},
                                           // An emoji is two units: 13 letters and one emoji make 15.
                                           NameCase{"abcdefghijklm\xf0\x9f\x8f\xb4", nullptr},
                                           NameCase{"ab\xf0\x9f\x8f\xb4", "ab\xf0\x9f\x8f\xb4"},
                                           // Not valid UTF-8.
                                           NameCase{"abc\xff", nullptr}));

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting

namespace Korvane::CxClient::MenuTesting {
namespace {

// Links the name panel to the tutorial: only an accepted name moves the player's step on. The
// panel stands on a plain object without a screen component, since closing is not part of this
// test.
TEST_F(PlayerProfileTest, AcceptedNameFinishesTheTutorialsNameStep) {
    auto steps = std::make_shared<CxShared::TutorialSteps>();
    // The list is optional and starts absent, so it has to be created before steps can be added.
    steps->steps.emplace();
    for (const char* key : {"P_Name", "D_After"}) {
        CxShared::TutorialStep step;
        step.stepKey = key;
        steps->steps->push_back(step);
    }
    KCache::TutorialSteps().SetValue(steps);
    // Index 0 is the name step, the first key in the list above.
    Own().currentTutorialStep = 0;
    auto& tutorial = engine_.DataAssets().Add<SOTutorialEventHandler>("Main");

    auto root = engine_.CreateObject("Name");
    root->SetActive(false);
    auto& panel = root->AddComponent<PanelPlayerName>();
    panel.nameInput = &engine_.CreateObject("Input", root.Get())->AddComponent<Engine::InputField>();
    // Linked while the object is inactive, like the input, so the panel is complete when it is
    // enabled.
    panel.tutorialHandler = &tutorial;
    root->SetActive(true);

    // Two letters are below the minimum of 3: the name is ignored and the step stays at 0.
    panel.nameInput->SetText("no");
    panel.OnChangeNameClicked();
    EXPECT_EQ(Own().currentTutorialStep, 0);
    panel.nameInput->SetText("Bosun");
    panel.OnChangeNameClicked();
    // From 0 to 1 within the click, without a frame step. The single recorded rename shows that
    // the refused attempt sent nothing.
    EXPECT_EQ(Own().currentTutorialStep, 1);
    EXPECT_EQ(panelRequests_->renames, std::vector<std::string>{"Bosun"});
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting

namespace Korvane::CxClient::MenuTesting {
namespace {

TEST_F(PlayerProfileTest, OtherProfileWithoutAChosenPlayerAsksNothing) {
    // Without a hid there is nobody to ask for. The screen must log the error and keep its loading
    // sign instead of sending a request with no player in it.
    KCache::EnemyProfile().Value()->hid.reset();
    Screen s = ProfileScreen(Owner::theirs, true);
    s.root->SetActive(true);
    EXPECT_TRUE(panelRequests_->otherProfiles.empty());
    EXPECT_TRUE(s.loading->ActiveSelf());
    // The whole log is printed on failure, so a changed message text is easy to tell from a
    // missing one.
    EXPECT_TRUE(Logged("[KLOG Error][PlayerProfile] No player chosen to show"))
        << ::testing::PrintToString(clientLog_);
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
