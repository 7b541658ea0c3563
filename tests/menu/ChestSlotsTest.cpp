// The menu's chest slots built from their templates: the slots follow the cached record, a tap on a
// filled slot opens the chest panel, the panel's open button sends the open request, closes the
// panel and starts the chest opening, and the key widgets show the keys and the next key's time.

#include <algorithm>
#include "client/menu/chestopen/ChestOpenScreens.h"
#include "client/menu/chestopen/ChestOpenTemplates.h"
#include "client/menu/chestopen/PanelChestOpen.h"
#include "client/menu/chests/ChestKeyWidgets.h"
#include "client/menu/chests/ChestPanel.h"
#include "client/menu/chests/ChestTemplates.h"
#include "client/menu/chests/MainMenuChests.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "shared/rules/EnumText.h"
#include "shared/time/TimeModule.h"
#include "tests/menu/ChestTestSupport.h"
#include "tests/menu/RewardTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::ChestType;
using UI::MainMenu::MainMenuChest;
using UI::MainMenu::MainMenuChests;
using Utility::Cache::KCache;

// Each test caches a chest record first, then calls BuildMenu, then taps or delivers answers as
// the running menu would get them. The record has to come first because the slots read it in their
// first frames.
class ChestSlotsTest : public MenuSceneTest {
protected:
    ChestSlotsTest() {
        // The clock stands still for the whole test, so key times depend just on the elapsed time
        // a test puts in the record, and not on frames run.
        CxShared::TimeModule::SetSource([] { return kChestClockMs * 10'000; });
        ChestOpenTemplates::Register(engine_);
        ChestTemplates::Register(engine_);
        RegisterDailyTaskListenerTemplate(engine_);
        // This gives the scene the chest-opening screen to load; without it, a tap on the open
        // button would have no screen to start.
        references_->chestOpening = UIComponent::LoadTemplate(engine_, ChestOpenTemplates::kScreen);
        ResponseServices services;
        // The server's answers reach the screens through these services, with the real chest
        // screens behind the reward ones, so a delivered OpenChest answer can fill the screen that
        // is already open.
        services.menuScreens = std::make_shared<RewardMenuScreens>(std::make_shared<ChestOpenScreens>());
        NetResHandler::SetServices(services);

        KCache::GameParam().SetValue(ChestConfiguration());
    }
    ~ChestSlotsTest() override { CxShared::TimeModule::ResetSource(); }

    // The menu's canvas dressed by the builder, after its first frame.
    MainMenuChests& BuildMenu() {
        // The menu is kept in a member because Find resolves its paths from this object, so Find
        // is of use after BuildMenu and not before.
        menu_ = engine_.CreateObject("Menu");
        menu_->AddComponent<Engine::RectTransform>().Stretch();
        menu_->AddComponent<Engine::Canvas>();
        ChestTemplates::BuildChestSlots(*menu_);
        runner_.Step(2);  // the slots' first frame, then their animators'
        MainMenuChests* slots = engine_.FindObjectOfType<MainMenuChests>();
        EXPECT_NE(slots, nullptr);
        return *slots;
    }
    Engine::GameObject& Find(const std::string& path) {
        Engine::Transform* t = menu_->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->GetGameObject();
    }
    // A tap at a point given in canvas units from the screen's centre, y up, then a frame.
    void Tap(Engine::Vec2 canvas) {
        // Canvas points count from the centre with y up, screen points from the top left with y
        // down. Slot 0 at (-270, -40) thus becomes (kW / 2 - 270, kH / 2 + 40).
        const Engine::Vec2 screen{kW / 2.0f + canvas.x, kH / 2.0f - canvas.y};
        presentation_.GetInput().PointerDown(0, screen);
        presentation_.GetInput().PointerUp(0, screen);
        runner_.Step();
    }
    // The four slot centres are 180 apart and lie evenly about the middle: -270, -90, 90 and 270.
    // These points, like the button's below, must follow the built layout, or the taps miss.
    static Engine::Vec2 SlotCentre(int i) { return {-270.0f + 180.0f * static_cast<float>(i), -40}; }
    static Engine::Vec2 OpenButton() { return {0, -190}; }
    static std::string State(MainMenuChest* chest) {
        // An empty slot has no chest object, so it is reported as a word of its own and a failed
        // comparison stays readable.
        if (!chest)
            return "none";
        return chest->animator->GetCurrentAnimatorStateInfo(0).name;
    }
    // The tiles under a key layout: "S+" an orange square lit, "p." a grey polygon dark.
    static std::string TileRow(Engine::GameObject& layout) {
        // Each tile adds two characters, its kind and its glow, so ten tiles give twenty. An
        // unknown tile or a missing glow child adds a question mark, which matches no expected
        // row.
        std::string row;
        for (std::size_t j = 0; j < layout.ChildCount(); ++j) {
            Engine::GameObject& tile = layout.ChildAt(j);
            const std::string& name = tile.Name();
            row += name == "KeyTile_SquareOrange"    ? 'S'
                   : name == "KeyTile_SquareGrey"    ? 's'
                   : name == "KeyTile_PolygonOrange" ? 'P'
                   : name == "KeyTile_PolygonGrey"   ? 'p'
                                                     : '?';
            Engine::Transform* glow = tile.GetTransform().Find(KeyTiles::kGlowChild);
            row += glow == nullptr ? '?' : glow->GetGameObject().ActiveSelf() ? '+' : '.';
        }
        return row;
    }

    Engine::Ref<Engine::GameObject> menu_;
};

TEST_F(ChestSlotsTest, EveryChestTypeHasASlotChestAndAPanelModel) {
    // The loop casts plain numbers to the type, so the chest types must run from 0 without gaps up
    // to kChestTypes.
    for (int t = 0; t < ChestTemplates::kChestTypes; ++t) {
        const auto type = static_cast<ChestType>(t);
        SCOPED_TRACE(CxShared::EnumText(type));
        Engine::Ref<Engine::GameObject> chest = engine_.Instantiate(ChestTemplates::SlotChestAddress(type));
        ASSERT_TRUE(chest);
        MainMenuChest* component = chest->GetComponent<MainMenuChest>();
        ASSERT_NE(component, nullptr);
        ASSERT_TRUE(component->animator);
        // The slots start animations by these names, so a chest template lacking one of them could
        // not play that change.
        for (const char* trigger : {"Idle", "Ready", "Entrance", "EntranceToReady", "EntranceToIdle"})
            EXPECT_TRUE(component->animator->HasParameter(trigger)) << trigger;
        Engine::Transform* picture = chest->GetTransform().Find("Picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->GetGameObject().GetComponent<Engine::UiImage>()->GetSprite(), nullptr);
        Engine::Transform* name = chest->GetTransform().Find("TxtName");
        const bool shop = type == ChestType::ChestShop_1 || type == ChestType::ChestShop_2 ||
                          type == ChestType::ChestShop_3;
        ASSERT_EQ(name != nullptr, shop) << "a name only where the term table has one";
        if (shop) {
            EXPECT_EQ(name->GetGameObject().GetComponent<Engine::LocalizedLabel>()->Term(),
                      "Shop/" + CxShared::EnumText(type));
        }
        EXPECT_TRUE(engine_.Instantiate(ChestTemplates::ChestModelAddress(type)));
        engine_.DestroyImmediate(chest.Get());
    }
    // The authored chest map names the models' addresses.
    const auto* map = engine_.DataAssets().Get<SOMapChestTypeSprite>(ChestTemplates::kChestMapName);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->Map.size(), static_cast<std::size_t>(ChestTemplates::kChestTypes));
    // With the size checked above, this ties each entry to the address the templates register, so
    // the map and the templates cannot drift apart.
    for (const auto& pair : map->Map)
        EXPECT_EQ(pair.Item2.address, ChestTemplates::ChestModelAddress(pair.Item1));
}

TEST_F(ChestSlotsTest, AChestTheConfigurationDoesNotDescribeWaitsForKeysInsteadOfThrowing) {
    CacheChestProfile(10, 0, {ChestType::Tutorial});  // the fixture's configuration has Bronze and Giant only
    KCache::CachedProfileParam().SetValue(std::make_shared<Tools::CachedProfileParam>());
    // The last seen chest equals the recorded one, so no entrance plays and the state checked
    // below is the settled one. Ten keys would be plenty, yet with no price known the chest stays
    // in Idle.
    KCache::CachedProfileParam().Value()->Chests = {ChestType::Tutorial};
    MainMenuChests& slots = BuildMenu();
    ASSERT_NE(slots.ChestAt(0), nullptr);
    EXPECT_EQ(State(slots.ChestAt(0)), "Idle");
    EXPECT_TRUE(std::any_of(engineLog_.begin(), engineLog_.end(), [](const std::string& line) {
        return line.find("No price for the slot's chest") != std::string::npos;
    }));
}

TEST_F(ChestSlotsTest, SlotsFollowTheRecordAndPlayTheirAnimations) {
    CacheChestProfile(4, 0, {ChestType::Giant, ChestType::None, ChestType::Bronze});
    KCache::CachedProfileParam().SetValue(std::make_shared<Tools::CachedProfileParam>());
    // This is what the menu showed last time. Slot 0 differs from the record, Giant against None,
    // so it plays its entrance; slot 2 holds the same Bronze and goes straight to its resting
    // state.
    KCache::CachedProfileParam().Value()->Chests = {ChestType::None, ChestType::None, ChestType::Bronze};
    MainMenuChests& slots = BuildMenu();
    Engine::GameObject& row = slots.GetGameObject();
    ASSERT_EQ(row.ChildCount(), 4u) << "only the slots are children of the row";
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(row.ChildAt(i).Name(), "Slot" + std::to_string(i));

    EXPECT_EQ(slots.ChestAt(0)->GetGameObject().Name(), "Chest_Giant");
    EXPECT_EQ(State(slots.ChestAt(0)), "Entrance") << "the menu last saw the slot empty";
    EXPECT_EQ(slots.ChestAt(1), nullptr);
    EXPECT_EQ(slots.ChestAt(2)->GetGameObject().Name(), "Chest_Bronze");
    EXPECT_EQ(State(slots.ChestAt(2)), "Idle") << "4 keys, price 5";
    EXPECT_FALSE(row.ChildAt(3).ActiveSelf()) << "the record has three slots";
    // This is long enough for the entrance to end. The chest then settles by its price: 4 keys
    // cover the Giant's 3.
    runner_.RunFor(0.15);
    EXPECT_EQ(State(slots.ChestAt(0)), "Ready") << "4 keys, price 3, after the entrance";

    // A new record: the Giant is gone, a Bronze fills slot 1 with its entrance, the old Bronze turns Ready.
    CacheChestProfile(5, 0, {ChestType::None, ChestType::Bronze, ChestType::Bronze});
    // The answer's body is empty, so the slots take the new chests from the cached record. An
    // emptied slot is clear at once, while a new chest's animator needs the following frame to
    // enter its state.
    Deliver(ServerRoutes::GetProfile, "{}");
    EXPECT_EQ(slots.ChestAt(0), nullptr);
    runner_.Step();
    EXPECT_EQ(State(slots.ChestAt(1)), "Entrance");
    EXPECT_EQ(State(slots.ChestAt(2)), "Ready");
    runner_.RunFor(0.15);
    EXPECT_EQ(State(slots.ChestAt(1)), "Ready");
}

TEST_F(ChestSlotsTest, TappingASlotOpensThePanelWithTheChestItsKeysAndTheGemsForTheMissingOnes) {
    CacheChestProfile(3, 250, {ChestType::None, ChestType::Bronze, ChestType::Giant});
    MainMenuChests& slots = BuildMenu();
    Tap(SlotCentre(0));
    EXPECT_EQ(engine_.FindObjectOfType<ChestPanel>(), nullptr) << "an empty slot does nothing";

    struct Case {
        int slot;
        int keys, gem;
        std::string model, tiles, gemText;
        bool available;
    };
    // A Bronze costs 5 keys. With 3 held, 2 are missing and cost 200 gems: 250 cover that, 150 do
    // not, and then no gem price is shown. The glow marks the keys the chest takes, so the Bronze
    // lights the 3 held and 2 grey tiles, and the Giant lights the last 3 of the 7 held.
    const std::vector<Case> cases = {
        {1, 3, 250, "ChestModel_Bronze", "S+S+S+s+s+s.s.s.s.p.", "200", true},
        {1, 3, 150, "ChestModel_Bronze", "S+S+S+s+s+s.s.s.s.p.", "", false},
        {2, 7, 0, "ChestModel_Giant", "S.S.S.S.S+S+S+s.s.p.", "", true},
    };
    // Each case has to end with its panel gone, or the next search could find the old panel
    // instead of the one just opened.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model + " with " + std::to_string(c.keys) + " keys, " + std::to_string(c.gem) +
                     " gems");
        CacheChestProfile(c.keys, c.gem, {ChestType::None, ChestType::Bronze, ChestType::Giant});
        // The record was changed after the menu was built, so the panel must read the keys and
        // gems at the moment of the tap.
        Tap(SlotCentre(c.slot));
        ChestPanel* panel = engine_.FindObjectOfType<ChestPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->SelectedChest(), c.slot);
        ASSERT_EQ(panel->ImageChestPreview->ChildCount(), 1u);
        EXPECT_EQ(panel->ImageChestPreview->ChildAt(0).Name(), c.model);
        EXPECT_EQ(TileRow(*panel->KeyLayoutChestPanelTransform), c.tiles);
        EXPECT_EQ(panel->btnOpenAvailable->GetGameObject().ActiveSelf(), c.available);
        EXPECT_EQ(panel->btnOpenLocked->GetGameObject().ActiveSelf(), !c.available);
        EXPECT_EQ(panel->RequiredGem->ActiveSelf(), !c.gemText.empty());
        if (!c.gemText.empty()) {
            EXPECT_EQ(panel->RequiredGemText->Text(), c.gemText);
        }
        // The wait for the next key matters just where keys are short: in the two Bronze cases
        // with 3 of 5, and not for the Giant with 7 of 3.
        EXPECT_EQ(panel->UntilNextKey->ActiveSelf(), c.keys < 5 && c.slot == 1);
        EXPECT_EQ(panel->previewInfo->cardAmount->Text().empty(), false);
        // The close button.
        Tap({255, 195});
        // Tap has already run one frame; this second one lets the closing panel be removed before
        // the search.
        runner_.Step();
        EXPECT_EQ(engine_.FindObjectOfType<ChestPanel>(), nullptr);
    }
    // A shown chest stays while the panel comes and goes.
    EXPECT_NE(slots.ChestAt(1), nullptr);
}

TEST_F(ChestSlotsTest, TheLockedButtonSendsNothing) {
    // Two keys are missing at a price of 200 gems, so 150 leave the chest locked.
    CacheChestProfile(3, 150, {ChestType::Bronze});
    BuildMenu();
    Tap(SlotCentre(0));
    ChestPanel* panel = engine_.FindObjectOfType<ChestPanel>();
    ASSERT_NE(panel, nullptr);
    // The locked button must really be on screen, or the tap below would send nothing merely
    // because it hit nothing.
    ASSERT_TRUE(panel->btnOpenLocked->GetGameObject().ActiveInHierarchy());
    Tap(OpenButton());
    EXPECT_TRUE(requests_->chests.empty());
    EXPECT_NE(engine_.FindObjectOfType<ChestPanel>(), nullptr);
}

TEST_F(ChestSlotsTest, OpeningSendsTheRequestClosesThePanelAndTheAnswerEmptiesTheSlot) {
    CacheChestProfile(3, 250, {ChestType::None, ChestType::Bronze});
    MainMenuChests& slots = BuildMenu();
    Tap(SlotCentre(1));
    ASSERT_NE(engine_.FindObjectOfType<ChestPanel>(), nullptr);
    Tap(OpenButton());

    ASSERT_EQ(requests_->chests.size(), 1u);
    EXPECT_EQ(requests_->chests[0].Reason, CxShared::RewardReason::Chest);
    // The request names the chest by its type, 0 for Bronze, and by its slot index, 1. The slot
    // index is what tells two chests of one type apart.
    EXPECT_EQ(requests_->chests[0].Data, R"({"Type":0,"Id":1})");
    // As with the close button, the panel needs a frame beyond the tap's own to disappear.
    runner_.Step();
    EXPECT_EQ(engine_.FindObjectOfType<ChestPanel>(), nullptr) << "the panel closed";
    UI::PanelChestOpen* opening = UI::PanelChestOpen::_();
    ASSERT_NE(opening, nullptr) << "the chest-opening screen opened";
    ASSERT_NE(opening->ChestModel(), nullptr) << "and was started with the chest's type";
    EXPECT_NE(slots.ChestAt(1), nullptr) << "the client leaves the slot to the server";

    CxShared::GiveRewardsResponseOLD answer;
    answer.status = CxShared::ResponseCode::Successfull;
    answer.rewards = std::vector<CxShared::RewardItem>{{CxShared::RewardType::Coin, 0, 40, false}};
    // The answer starts from the cached record and changes what the opening cost: the 3 keys are
    // spent, and the 2 missing ones take 200 of the 250 gems, leaving 50.
    answer.profile = *KCache::OurProfile().Value();
    answer.profile->keys = 0;
    answer.profile->gem = 50;
    answer.profile->chests =
        std::vector<CxShared::Chest>{CxShared::Chest{ChestType::None}, CxShared::Chest{ChestType::None}};
    answer.chestType = ChestType::Bronze;
    // The answer carries the profile with both slots empty, and its delivery is what removes the
    // chest that the tap had left in place.
    Deliver(ServerRoutes::OpenChest, Serializer::ToJson(answer));
    EXPECT_EQ(slots.ChestAt(1), nullptr);
    EXPECT_EQ(UI::PanelChestOpen::_(), opening) << "the open screen is filled, not opened again";
    // The run is long enough to pass the delayed refresh, which must not bring the opened chest
    // back.
    runner_.RunFor(2.1);
    EXPECT_EQ(slots.ChestAt(1), nullptr) << "the late refresh finds the slot empty too";
}

TEST_F(ChestSlotsTest, TheMenuKeyWidgetsShowTheKeysAndTheNextKeysTime) {
    // The last argument is the time since the last key. Of an hour per key, 20 minutes and 0.4
    // seconds are gone, so 39:59.6 remain, shown as 40:00.
    CacheChestProfile(4, 0, {}, 1000.0 * 60 * 20 + 400);
    BuildMenu();
    EXPECT_EQ(Find("Keys/TxtKeyCount").GetComponent<Engine::UiText>()->Text(), "4/10");
    // No chest is chosen here, so the tiles show just the held keys and none glows.
    EXPECT_EQ(TileRow(Find("Keys/KeyTiles")), "S.S.S.S.s.s.s.s.s.p.");
    runner_.Step();
    Engine::UiText& timer = *Find("Keys/KeyTimer").GetComponent<Engine::UiText>();
    EXPECT_EQ(timer.Text(), "40:00");

    // At the cap of ten keys there is no next key to wait for, so the timer shows a word in place
    // of a time.
    CacheChestProfile(10, 0, {});
    runner_.Step();
    EXPECT_EQ(Find("Keys/TxtKeyCount").GetComponent<Engine::UiText>()->Text(), "10/10");
    EXPECT_EQ(TileRow(Find("Keys/KeyTiles")), "S.S.S.S.S.S.S.S.S.P.");
    EXPECT_EQ(timer.Text(), "FULL");

    // The key is one second overdue and the count is below the cap, so the timer asks the server
    // for the profile. Two frames run, yet one request is expected: it must not be repeated each
    // frame.
    CacheChestProfile(9, 0, {}, 3601.0 * 1000);
    runner_.Step(2);
    EXPECT_EQ(requests_->profiles, 1);
    EXPECT_EQ(KCache::NetworkState().Value()->LastActor, "KeyTimer : Update");
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
