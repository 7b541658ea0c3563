// The chest slots, the chest panel with its price in keys or gems, the open request, and the key
// widgets, on the cached record and configuration.

#include "client/menu/chests/ChestKeyWidgets.h"
#include "client/menu/chests/ChestOpenOffer.h"
#include "client/menu/chests/ChestPanel.h"
#include "client/menu/chests/IChestOpenScreen.h"
#include "client/menu/chests/KeyTiles.h"
#include "client/menu/chests/MainMenuChests.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "shared/rules/GameParamEx.h"
#include "shared/time/TimeModule.h"
#include "tests/menu/ChestTestSupport.h"
#include "tests/menu/RewardTestSupport.h"

namespace Korvane::CxClient::MenuTesting {
namespace {

using CxShared::ChestType;
using UI::MainMenu::MainMenuChest;
using UI::MainMenu::MainMenuChests;
using Utility::Cache::KCache;

// The chest-opening screen as the panel starts it.
class RecordingChestOpen : public Engine::Component, public IChestOpenScreen {
public:
    // Static because the screen is created from a template and the tests hold no pointer to it. It
    // outlives each test, so the fixture's constructor clears it; otherwise a chest opened in one
    // test would still be listed in the next.
    static inline std::vector<ChestType> inits;
    void Init(ChestType type) override { inits.push_back(type); }
};

// Fixture for the tests that need a scene. Its constructor fixes the clock, caches configuration
// and record, and registers a small template for every object the chest code creates. A test then
// replaces the record with CacheChestProfile and drives the widgets through taps, delivered
// answers and the runner's time.
class ChestsTest : public MenuSceneTest {
protected:
    ChestsTest() {
        // The source counts 10'000 units to the millisecond, so the product is 1.8e16, which fits
        // in 64 bits. CacheChestProfile derives the key timestamp from the same constant in
        // milliseconds, so an age given there is exact to the timers.
        CxShared::TimeModule::SetSource([] { return kChestClockMs * 10'000; });
        RecordingChestOpen::inits.clear();
        auto param = ChestConfiguration();
        // These are references into the vector that ChestConfiguration filled, Bronze first and
        // Giant second, so the edits below change the configuration that is cached afterwards.
        CxShared::ChestConfig& bronze = (*param->chestConfigs)[0];
        CxShared::ChestConfig& giant = (*param->chestConfigs)[1];
        // Equal minimum and maximum leave a single amount for the preview to show, "400" and "12"
        // for the Giant. Bronze is given no gem amount here, and the preview test relies on that
        // to see the gem pile hidden.
        bronze.minCoin = bronze.maxCoin = 120;
        giant.minCoin = giant.maxCoin = 400;
        giant.minGem = giant.maxGem = 12;
        KCache::GameParam().SetValue(param);
        CacheChestProfile(3, 250, {});

        for (auto kind : {KeyBarType::PolygonOrange, KeyBarType::PolygonGrey, KeyBarType::SquareOrange,
                          KeyBarType::SquareGrey}) {
            // The number of the kind goes into both the address and the object's name. TileRow and
            // the key bar test read the kind back from the last character of the name, which works
            // as long as the numbers have one digit.
            const std::string address = "Test/Tile" + std::to_string(static_cast<int>(kind));
            // The builder runs later than this loop, so the kind is captured by value.
            engine_.Templates().Register(address, [kind](Engine::GameObject& root) {
                root.SetName("Tile" + std::to_string(static_cast<int>(kind)));
                root.AddComponent<Engine::RectTransform>();
                // The glow starts switched off, so a lit tile in a test was lit by the code under
                // test. It is the tile's only child, which is why TileRow can fetch it as child 0.
                root.GetEngine().CreateObject(KeyTiles::kGlowChild, &root)->SetActive(false);
            });
            tiles_._map.push_back({kind, {address}});
        }
        for (const char* type : {"Bronze", "Giant"}) {
            engine_.Templates().Register(std::string("Test/Chest") + type, [](Engine::GameObject& root) {
                auto& animator = root.AddComponent<Engine::Animator>();
                auto controller = std::make_shared<Engine::AnimatorController>();
                // A single Idle state without a clip is enough, as the tests look at the triggers
                // and not at any motion. With no second state to move to, a trigger that was set
                // can still be read afterwards through Fired.
                controller->layers.push_back({"Base", 1, {{"Idle", nullptr, 1}}, "Idle", {}});
                // Entrance is set when a chest appears in a slot last seen empty, and one of the
                // two EntranceTo triggers follows it. A chest that was there before gets Idle or
                // Ready directly.
                for (const char* t : {"Idle", "Ready", "Entrance", "EntranceToReady", "EntranceToIdle"})
                    controller->parameters.push_back({t, Engine::AnimatorParameterType::Trigger, 0});
                animator.SetController(controller);
                root.AddComponent<MainMenuChest>();
            });
            // The conversion to std::string compares the text; comparing the two pointers would
            // not be reliable. The models are the panel's preview pictures and have addresses of
            // their own, apart from the chests in the slots.
            chestModels_.Map.push_back({std::string(type) == "Bronze" ? ChestType::Bronze : ChestType::Giant,
                                        {std::string("Test/Model") + type}});
            // The name is what the panel tests use to tell which preview was created. The captured
            // pointer refers to a string literal, so it is still valid when the builder runs.
            engine_.Templates().Register(std::string("Test/Model") + type, [type](Engine::GameObject& root) {
                root.SetName(std::string("Model") + type);
            });
        }
        engine_.Templates().Register("Test/ChestOpen", [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>().Stretch();
            root.AddComponent<Engine::Canvas>();
            root.AddComponent<UIComponent>();
            root.AddComponent<RecordingChestOpen>();
        });
        // BuildPanel is a member function because it wires fixture members into the panel, so the
        // fixture must outlive every panel built from this template.
        engine_.Templates().Register("Test/ChestPanel",
                                     [this](Engine::GameObject& root) { BuildPanel(root); });
        // BuildPanel copies chestOpenScreen_ into the panel, so the opening screen is loaded
        // first. In the other order the panel could be built with a null screen and would have
        // nothing to start.
        chestOpenScreen_ = UIComponent::LoadTemplate(engine_, "Test/ChestOpen");
        chestPanelScreen_ = UIComponent::LoadTemplate(engine_, "Test/ChestPanel");
    }
    // The clock source is static and shared by the whole test program. Without the reset, later
    // tests would go on running at this fixed time.
    ~ChestsTest() override { CxShared::TimeModule::ResetSource(); }

    // Returns a reference so that a caller can add a component in the same expression and store
    // its address in a panel field.
    static Engine::GameObject& Child(Engine::GameObject& parent, const char* name, bool active = true) {
        Engine::GameObject& o = *parent.GetEngine().CreateObject(name, &parent);
        o.SetActive(active);
        return o;
    }
    // Wires by hand each part the panel tests look at. The tests reach the parts through the
    // fields set here, so the child names are free, but a field left unset would be a null pointer
    // in the tests.
    void BuildPanel(Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().Stretch();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
        root.AddComponent<UIOrderSetterNormal>();
        // Each button has an object of its own because the panel shows one and hides the other by
        // switching the whole object. The tests expect exactly one of the two to be active.
        Engine::GameObject& openRow = Child(root, "BtnOpenAvailable");
        Engine::GameObject& lockedRow = Child(root, "BtnOpenLocked");
        auto& open = openRow.AddComponent<Engine::Button>();
        auto& locked = lockedRow.AddComponent<Engine::Button>();
        Engine::GameObject& timerText = Child(root, "Timer");
        auto& timerLabel = timerText.AddComponent<Engine::UiText>();
        auto& timer = root.AddComponent<ChestKeyTimer>();
        // With this flag the timer counts to the moment the selected chest's price is reached, not
        // to the next key. For 2 keys and price 5 that is three hours instead of one.
        timer.timerForSelectedChest = true;
        timer.timer = &timerLabel;
        auto& info = root.AddComponent<UI::ChestPreviewInfo>();
        info.arena = &Child(root, "Arena").AddComponent<Engine::LocalizedLabel>();
        info.coinAmount = &Child(root, "Coins").AddComponent<Engine::UiText>();
        info.gemAmount = &Child(root, "Gems").AddComponent<Engine::UiText>();
        info.cardAmount = &Child(root, "Cards").AddComponent<Engine::UiText>();
        // The reward objects are separate from the amount texts, so the panel can hide a whole
        // pile; for Bronze the gem pile is switched off.
        info.coinRewardObject = &Child(root, "CoinReward");
        info.gemRewardObject = &Child(root, "GemReward");
        auto& panel = root.AddComponent<ChestPanel>();
        panel.btnOpenAvailable = &open;
        panel.btnOpenLocked = &locked;
        panel.ImageChestPreview = &Child(root, "Preview");
        panel.UntilNextKey = &Child(root, "UntilNextKey");
        panel.KeysNotEnough = &Child(root, "KeysNotEnough");
        panel.KeyLayoutChestPanelTransform = &Child(root, "Keys");
        panel.RedGlow = &Child(root, "RedGlow");
        panel.GreenGlow = &Child(root, "GreenGlow");
        panel.RequiredGem = &Child(root, "RequiredGem");
        // The text sits below RequiredGem and disappears with it. Its content is checked only
        // while the parent is shown, since the panel need not clear a hidden price.
        panel.RequiredGemText = &Child(*panel.RequiredGem, "Text").AddComponent<Engine::UiText>();
        panel.keyTimer = &timer;
        panel.previewInfo = &info;
        panel.chestOpenPanel = chestOpenScreen_;
        // The panel keeps only the addresses of both maps. They are fixture members and so stay in
        // place while any panel uses them.
        panel._keyBarMap = &tiles_;
        panel._chestMap = &chestModels_;
    }

    // The menu's slot row: four slots.
    MainMenuChests& Slots() {
        // The four slot objects are created before the component is added, so it finds all of them
        // whenever it first looks at its children. Callers then step the runner once before
        // reading the slots.
        auto row = engine_.CreateObject("Chests");
        for (int i = 0; i < 4; ++i)
            engine_.CreateObject("Slot" + std::to_string(i), row.Get());
        auto& slots = row->AddComponent<MainMenuChests>();
        // Bronze comes first and Giant second, in line with their numbers seen elsewhere: the open
        // request writes Type 0 for Bronze, and the daily-task prize value "1" stands for Giant.
        slots.chestTemplates = {{"Test/ChestBronze"}, {"Test/ChestGiant"}};
        slots.chestInfoPanel = chestPanelScreen_;
        return slots;
    }
    // An empty slot yields false instead of a crash. A false result alone therefore does not prove
    // that a chest is there, so the tests assert the pointer before they check that a trigger was
    // not set.
    static bool Fired(MainMenuChest* chest, const char* trigger) {
        return chest && chest->animator->GetBool(trigger);
    }
    // Which tiles are of which kind and which glow: "S+" an orange square lit, "p." a grey polygon dark.
    static std::string TileRow(Engine::GameObject& layout) {
        std::string row;
        for (std::size_t j = 0; j < layout.ChildCount(); ++j) {
            Engine::GameObject& tile = layout.ChildAt(j);
            // The last digit of the tile's name is the number of its kind and picks the letter:
            // "Tile2" gives index 2, 'S'; "Tile1" gives 'p'. The string must stay in the order of
            // the KeyBarType values.
            const char kind = "PpSs"[tile.Name().back() - '0'];
            row += kind;
            row += tile.ChildAt(0).ActiveSelf() ? '+' : '.';
        }
        return row;
    }

    // Handed to panels and key bars by address, so both maps must outlive the widgets that use
    // them. They are filled once, in the constructor.
    SOMapTemplateKeyBarType tiles_;
    SOMapChestTypeSprite chestModels_;
    UIComponent* chestOpenScreen_ = nullptr;
    UIComponent* chestPanelScreen_ = nullptr;
};

// The offer is plain arithmetic and needs no scene, so this is a simple TEST without the fixture.
TEST(ChestOpenOfferTest, KeysFirstThenGemsForTheMissingKeysElseLocked) {
    struct Case {
        int keys, gem;
        float ratio;
        int price;
        bool keysSuffice, gemsCover;
        std::string gemText;
    };
    // The gem price is the number of missing keys times the ratio. With 3 of 5 keys at 100 gems it
    // is 2 * 100 = 200: 250 gems and exactly 200 cover it, 150 do not. With 12.5 gems a key, 5
    // missing keys cost 62.5, and the text keeps the fraction. The text is empty whenever gems are
    // not used, both when the keys suffice and when the gems fall short.
    const std::vector<Case> cases = {
        {3, 250, 100, 5, false, true, "200"}, {3, 150, 100, 5, false, false, ""},
        {3, 200, 100, 5, false, true, "200"}, {7, 0, 100, 3, true, false, ""},
        {5, 0, 100, 5, true, false, ""},      {0, 75, 12.5f, 5, false, true, "62.5"},
        {0, 0, 0, 5, false, false, ""},  // no ratio configured: 0/0 opens nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys << " keys, " << c.gem << " gems, ratio " << c.ratio);
        const ChestOpenOffer offer = ChestOpenOffer::For(c.keys, c.gem, c.ratio, c.price);
        EXPECT_EQ(offer.keysSuffice, c.keysSuffice);
        EXPECT_EQ(offer.gemsCover, c.gemsCover);
        // Checked as the plain "or" of the two ways to pay, so every case also covers the locked
        // result, in which both are false.
        EXPECT_EQ(offer.OpenAvailable(), c.keysSuffice || c.gemsCover);
        EXPECT_EQ(offer.requiredGemText, c.gemText);
    }
}

TEST(KeyTilesTest, KindsAndTheGlowOfTheKeysAChestTakes) {
    // Writes the same two characters per tile as TileRow, but asks the static functions directly,
    // so that a wrong rule shows up here apart from a mistake in building the tiles.
    auto row = [](int keys, int price) {
        std::string s;
        for (int j = 0; j < KeyTiles::kTileCount; ++j) {
            s += "PpSs"[static_cast<int>(KeyTiles::Kind(j, keys))];
            s += KeyTiles::Glows(j, keys, price) ? '+' : '.';
        }
        return s;
    };
    // With enough keys the glow lies on the last keys owned, the ones the chest would take: 7 keys
    // at price 3 light tiles 4, 5 and 6. The tenth tile is the polygon, the nine before it are
    // squares.
    EXPECT_EQ(row(7, 3), "S.S.S.S.S+S+S+s.s.p.");
    EXPECT_EQ(row(3, 5), "S+S+S+s+s+s.s.s.s.p.") << "short of keys: the first price tiles";
    // With all ten keys the polygon turns orange and is among the five that glow, tiles 5 to 9.
    EXPECT_EQ(row(10, 5), "S.S.S.S.S.S+S+S+S+P+");
    EXPECT_EQ(row(0, 12), "s+s+s+s+s+s+s+s+s+p+") << "never past the tenth tile";
}

TEST_F(ChestsTest, SlotsFollowTheRecordWithAnEntranceOnlyForASlotTheMenuLastSawEmpty) {
    CacheChestProfile(4, 0, {ChestType::Giant, ChestType::None, ChestType::Bronze});
    // This is what the menu showed last time. Slot 0 was empty then and holds a Giant now, so it
    // gets the entrance. Slot 2 already held its Bronze and goes straight to its resting look.
    KCache::CachedProfileParam().Value()->Chests = {ChestType::None, ChestType::None, ChestType::Bronze};
    MainMenuChests& slots = Slots();
    runner_.Step();

    MainMenuChest* giant = slots.ChestAt(0);
    ASSERT_NE(giant, nullptr);
    EXPECT_TRUE(Fired(giant, "Entrance"));
    EXPECT_FALSE(Fired(giant, "EntranceToReady")) << "0.1 s after the entrance";
    EXPECT_EQ(slots.ChestAt(1), nullptr);
    MainMenuChest* bronze = slots.ChestAt(2);
    ASSERT_NE(bronze, nullptr);
    EXPECT_FALSE(Fired(bronze, "Entrance"));
    EXPECT_TRUE(Fired(bronze, "Idle")) << "4 keys, price 5";
    // The record has three slots and the row has four, so the last one is hidden; an empty slot
    // within the record only has no chest.
    EXPECT_FALSE(slots.GetGameObject().ChildAt(3).ActiveSelf()) << "a slot the record does not have";
    // The follow-up trigger comes 0.1 s after the entrance, and 0.15 s is enough to pass it. Ready
    // is chosen over Idle because 4 keys cover the Giant's price of 3.
    runner_.RunFor(0.15);
    EXPECT_TRUE(Fired(giant, "EntranceToReady")) << "4 keys, price 3";
    EXPECT_FALSE(Fired(giant, "EntranceToIdle"));
    // The menu writes back what it has now shown, so the same Giant would not play its entrance
    // again on the next visit.
    EXPECT_EQ(KCache::CachedProfileParam().Value()->Chests,
              (std::vector<ChestType>{ChestType::Giant, ChestType::None, ChestType::Bronze}));

    // The opened Giant leaves its slot; the existing Bronze stays and turns Ready with new keys.
    CacheChestProfile(6, 0, {ChestType::None, ChestType::None, ChestType::Bronze});
    // The answer carries no data of its own. Its arrival makes the slots refresh, and they read
    // the record cached one line earlier.
    Deliver(ServerRoutes::GetProfile, "{}");
    EXPECT_EQ(slots.ChestAt(0), nullptr);
    // The same object as before: a refresh keeps a chest whose kind has not changed and only
    // updates its trigger, here to Ready since 6 keys cover price 5.
    EXPECT_EQ(slots.ChestAt(2), bronze);
    EXPECT_TRUE(Fired(bronze, "Ready"));
    EXPECT_EQ(bronze->Trigger(), MainMenuChest::Ready);
}

TEST_F(ChestsTest, TappingAnEmptySlotDoesNothingAndAFilledOneOpensItsPanel) {
    CacheChestProfile(3, 250, {ChestType::None, ChestType::Bronze});
    MainMenuChests& slots = Slots();
    runner_.Step();
    // The slot exists but holds ChestType::None, so no panel may be created; the next check
    // searches the whole scene for one.
    slots.Clicked(slots.GetGameObject().ChildAt(0));
    EXPECT_EQ(engine_.FindObjectOfType<ChestPanel>(), nullptr);

    // A chest the menu has not shown yet appears with the tap's refresh.
    CacheChestProfile(3, 250, {ChestType::Giant, ChestType::Bronze});
    // The tapped slot is the second one, while the new Giant lies in the first. This shows that a
    // tap refreshes the entire row and that the panel still gets the type and index of the tapped
    // slot.
    slots.Clicked(slots.GetGameObject().ChildAt(1));
    EXPECT_NE(slots.ChestAt(0), nullptr) << "every slot refreshes first";
    ChestPanel* panel = engine_.FindObjectOfType<ChestPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->SelectedChestType(), ChestType::Bronze);
    EXPECT_EQ(panel->SelectedChest(), 1);
}

TEST_F(ChestsTest, ThePanelOffersGemsForTheMissingKeysAndLightsTheTilesTheChestTakes) {
    struct Case {
        const char* what;
        int keys, gem;
        ChestType type;
        bool available, gemsShown, redGlow;
        std::string gemText, tiles;
    };
    // The red glow reports missing keys, not a locked chest: in the first case the chest can be
    // opened with gems and the glow is still red. When short of keys the first five tiles glow,
    // three orange and two grey, whether or not the gems suffice.
    const std::vector<Case> cases = {
        {"3 keys, 250 gems, price 5", 3, 250, ChestType::Bronze, true, true, true, "200",
         "S+S+S+s+s+s.s.s.s.p."},
        {"3 keys, 150 gems, price 5", 3, 150, ChestType::Bronze, false, false, true, "",
         "S+S+S+s+s+s.s.s.s.p."},
        {"7 keys, price 3", 7, 0, ChestType::Giant, true, false, false, "", "S.S.S.S.S+S+S+s.s.p."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CacheChestProfile(c.keys, c.gem, {c.type});
        // Each case opens a new panel after caching its record, and Init then fills it in for the
        // chest kind in slot 0.
        ChestPanel* panel = chestPanelScreen_->OpenAndGet<ChestPanel>();
        ASSERT_NE(panel, nullptr);
        panel->Init(c.type, 0, {});
        EXPECT_EQ(panel->btnOpenAvailable->GetGameObject().ActiveSelf(), c.available);
        EXPECT_EQ(panel->btnOpenLocked->GetGameObject().ActiveSelf(), !c.available);
        EXPECT_EQ(panel->RequiredGem->ActiveSelf(), c.gemsShown);
        if (c.gemsShown) {
            EXPECT_EQ(panel->RequiredGemText->Text(), c.gemText);
        }
        EXPECT_EQ(panel->RedGlow->ActiveSelf(), c.redGlow);
        EXPECT_EQ(panel->GreenGlow->ActiveSelf(), !c.redGlow);
        EXPECT_EQ(panel->KeysNotEnough->ActiveSelf(), c.redGlow);
        EXPECT_EQ(panel->UntilNextKey->ActiveSelf(), c.redGlow);
        EXPECT_EQ(TileRow(*panel->KeyLayoutChestPanelTransform), c.tiles);
        EXPECT_FLOAT_EQ(panel->KeyLayoutChestPanelTransform->ChildAt(0).GetTransform().LocalScale().x, 0.9f);
        ASSERT_EQ(panel->ImageChestPreview->ChildCount(), 1u);
        EXPECT_EQ(panel->ImageChestPreview->ChildAt(0).Name(),
                  c.type == ChestType::Bronze ? "ModelBronze" : "ModelGiant");
        // The closed panel is gone after the next step, so the following case starts without
        // leftovers of this one.
        panel->selfUiComponent->Close();
        runner_.Step();
    }
}

TEST_F(ChestsTest, ThePreviewCountsACardPageForEachCoinOrGemPile) {
    CacheChestProfile(3, 0, {ChestType::Giant});
    ChestPanel* panel = chestPanelScreen_->OpenAndGet<ChestPanel>();
    panel->Init(ChestType::Giant, 0, {});
    UI::ChestPreviewInfo& info = *panel->previewInfo;
    EXPECT_EQ(info.coinAmount->Text(), "400");
    EXPECT_EQ(info.gemAmount->Text(), "12");
    EXPECT_EQ(info.cardAmount->Text(), "8") << "6 card kinds, a coin page and a gem page";
    EXPECT_TRUE(info.gemRewardObject->ActiveSelf());
    // The arena is calculated from the cached record's trophies with the shared rule, so the test
    // keeps working when the shipped data changes.
    const int arena = CxShared::GameParamEx::CalculateArena(*KCache::GameParam().Value(),
                                                            KCache::OurProfile().Value()->trophy);
    EXPECT_EQ(info.arena->Params().at("ARENA"), std::to_string(arena));

    // Init runs a second time on the same open panel. The card count drops to 3 kinds and one coin
    // page, 4 in all, and the preview must replace its model, not add a second one.
    panel->Init(ChestType::Bronze, 0, {});
    EXPECT_FALSE(info.gemRewardObject->ActiveSelf());
    EXPECT_EQ(info.cardAmount->Text(), "4");
    EXPECT_EQ(panel->ImageChestPreview->ChildCount(), 1u) << "the earlier model is replaced";
}

TEST_F(ChestsTest, OpeningSendsTheSlotClosesThePanelStartsTheOpeningAndRefreshesTheSlotsTwoSecondsLater) {
    CacheChestProfile(3, 250, {ChestType::None, ChestType::Bronze});
    MainMenuChests& slots = Slots();
    runner_.Step();
    slots.Clicked(slots.GetGameObject().ChildAt(1));
    ChestPanel* panel = engine_.FindObjectOfType<ChestPanel>();
    ASSERT_NE(panel, nullptr);
    // The raw pointer must not be used once the panel is destroyed. The Ref turns false then, and
    // that is how the closing is checked below.
    Engine::Ref<ChestPanel> panelRef(panel);
    panel->OpenChestButton()->OnClick.Invoke();

    ASSERT_EQ(requests_->chests.size(), 1u);
    const CxShared::GiveRewardsRequest& request = requests_->chests[0];
    EXPECT_EQ(request.Reason, CxShared::RewardReason::Chest);
    // Id is the index of the tapped slot, 1, and Type is the number of the chest kind.
    EXPECT_EQ(request.Data, R"({"Type":0,"Id":1})");
    EXPECT_EQ(RecordingChestOpen::inits, std::vector<ChestType>{ChestType::Bronze});
    runner_.Step();
    EXPECT_FALSE(panelRef) << "the panel closed";
    // The keys change only with the server's answer. Taking them here as well would show a wrong
    // count until the answer came, or for good if none came.
    EXPECT_EQ(KCache::OurProfile().Value()->keys, 3) << "the client leaves keys to the server";

    // No answer: the slots still refresh 2 s after the tap.
    CacheChestProfile(0, 50, {ChestType::None, ChestType::None});
    // 1.5 s is still short of the two seconds, so the old chest stays although the record is
    // already empty. The further 0.6 s brings the total past 2.1 s and the delayed refresh clears
    // the slot.
    runner_.RunFor(1.5);
    EXPECT_NE(slots.ChestAt(1), nullptr);
    runner_.RunFor(0.6);
    EXPECT_EQ(slots.ChestAt(1), nullptr);
}

TEST_F(ChestsTest, AnOpenChestAnswerReplacesTheRecordAndEmptiesTheSlot) {
    CacheChestProfile(5, 0, {ChestType::Bronze});
    MainMenuChests& slots = Slots();
    runner_.Step();
    ASSERT_NE(slots.ChestAt(0), nullptr);
    CxShared::GiveRewardsResponseOLD answer;
    answer.status = CxShared::ResponseCode::Successfull;
    answer.rewards = std::vector<CxShared::RewardItem>{};
    // A copy of the cached record, changed only inside the answer. The cached one keeps its 5 keys
    // and its Bronze until the answer is delivered, so the checks below see the effect of the
    // delivery alone.
    answer.profile = *KCache::OurProfile().Value();
    answer.profile->keys = 0;
    answer.profile->chests = std::vector<CxShared::Chest>{CxShared::Chest{ChestType::None}};
    answer.chestType = ChestType::Bronze;
    // The answer goes through JSON as a real one would, so its fields must also survive being
    // written and read back.
    Deliver(ServerRoutes::OpenChest, Serializer::ToJson(answer));
    EXPECT_EQ(KCache::OurProfile().Value()->keys, 0);
    EXPECT_EQ(slots.ChestAt(0), nullptr);
}

TEST_F(ChestsTest, TheKeyTimerCountsToTheNextKeyAsksOnceWhenItRunsOutAndShowsFullAtTen) {
    auto timerObject = engine_.CreateObject("KeyTimer");
    auto& text = timerObject->AddComponent<Engine::UiText>();
    auto& timer = timerObject->AddComponent<ChestKeyTimer>();
    timer.timer = &text;

    CacheChestProfile(10, 0, {});
    runner_.Step();
    EXPECT_EQ(text.Text(), "FULL");

    // A key takes an hour. 3'600'000 - 1'200'400 leaves 2'399'600 ms, which is 39:59.6 and is
    // shown as 40:00, not cut down to 39:59.
    CacheChestProfile(9, 0, {}, 1000.0 * 60 * 20 + 400);  // 20 min 0.4 s ago
    runner_.Step();
    EXPECT_EQ(text.Text(), "40:00");

    // One second past the hour, so the countdown has run out. Three steps give the timer three
    // chances to ask, and it may use only the first.
    CacheChestProfile(9, 0, {}, 3601.0 * 1000);
    runner_.Step(3);
    EXPECT_EQ(requests_->profiles, 1) << "one request until the answer";
    EXPECT_EQ(text.Text(), "00:00");
    EXPECT_TRUE(timer.Requested());
    EXPECT_EQ(KCache::NetworkState().Value()->State, Network::NetworkState::WaitingForResponse);
    // The waiting state names who asked: the object's name, then the method.
    EXPECT_EQ(KCache::NetworkState().Value()->LastActor, "KeyTimer : Update");

    // The key count stays at 9 and only the timestamp moves to one second ago. The answer clears
    // the pending request, and the countdown starts again from an hour less that second.
    CacheChestProfile(9, 0, {}, 1000);
    Deliver(ServerRoutes::GetProfile, "{}");
    EXPECT_FALSE(timer.Requested());
    runner_.Step();
    EXPECT_EQ(text.Text(), "59:59");
    // Still one request in total: with time left again the timer has no reason to ask.
    EXPECT_EQ(requests_->profiles, 1);
}

TEST_F(ChestsTest, TheSelectedChestsTimerCountsTheHoursToItsPrice) {
    CacheChestProfile(2, 0, {ChestType::Bronze});
    ChestPanel* panel = chestPanelScreen_->OpenAndGet<ChestPanel>();
    panel->Init(ChestType::Bronze, 0, {});
    // Price 5 less 2 keys leaves 3 to wait for. The last key came exactly at the clock's time, so
    // none of the first hour has passed and the text reads three full hours.
    EXPECT_EQ(panel->keyTimer->KeyCount(), 3);
    runner_.Step();
    EXPECT_EQ(panel->keyTimer->timer->Text(), "3:00:00");
}

TEST_F(ChestsTest, TheKeyBarAndCountFollowTheRecord) {
    auto bar = engine_.CreateObject("KeyBar");
    auto tilesParent = engine_.CreateObject("Tiles", bar.Get());
    auto& count = engine_.CreateObject("Count", bar.Get())->AddComponent<Engine::UiText>();
    auto& keyBar = bar->AddComponent<ChestKeyBar>();
    keyBar.indicatorsParent = tilesParent;
    keyBar.mapKeyBar = &tiles_;
    bar->AddComponent<ChestKeyCount>().amount = &count;
    // Hidden while the record changes, so the widgets have to read it when they are shown. The
    // checks follow without a step, which means that activating the bar must fill it at once.
    bar->SetActive(false);
    CacheChestProfile(4, 0, {});
    bar->SetActive(true);
    EXPECT_EQ(count.Text(), "4/10");
    std::string kinds;
    for (std::size_t j = 0; j < tilesParent->ChildCount(); ++j)
        kinds += "PpSs"[tilesParent->ChildAt(j).Name().back() - '0'];
    EXPECT_EQ(kinds, "SSSSsssssp");
    // Now the bar is active and follows the cached record by itself, again without a step.
    CacheChestProfile(10, 0, {});
    EXPECT_EQ(count.Text(), "10/10");
    EXPECT_EQ(tilesParent->ChildCount(), 10u) << "the old tiles are gone";
    // Kind 0 is the orange polygon, the look of the tenth tile once its key is owned.
    EXPECT_EQ(tilesParent->ChildAt(9).Name(), "Tile0");
    bar->SetActive(false);
    CacheChestProfile(1, 0, {});
    EXPECT_EQ(count.Text(), "10/10") << "hidden widgets do not follow";
}

}  // namespace
}  // namespace Korvane::CxClient::MenuTesting
