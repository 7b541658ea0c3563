/*
 * Drives the shop's purchase dialogue and its soft-currency and chest handlers, then checks the
 * texts shown, the commands and reward requests sent, and the balances left behind. The fixture
 * replaces both outgoing channels with recorders and registers object trees for the dialogue, a
 * chest preview and the chest screen. Tests set balances and catalogue first, because the price
 * and its colour are read straight after opening. They then either open the dialogue for a package
 * or call a handler directly, and compare the widgets and recorders with the expected outcome.
 */
#include <gtest/gtest.h>

#include "client/app/Command.h"
#include "client/app/CommandReportSink.h"
#include "client/collection/shop/PurchaseDialogue.h"
#include "client/collection/shop/PurchaseHandlers.h"
#include "client/menu/chests/IChestOpenScreen.h"
#include "client/menu/rewards/RewardRequests.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "shared/net/records/RewardRecords.h"
#include "shared/rules/GameParamEx.h"
#include "tests/collection/ShopTestSupport.h"

namespace Korvane::CxClient::UI::Shop::Testing {
namespace {

using CxShared::DailyTaskType;
using CxShared::RarityType;

// Keeps command names in the order they arrive, so a test can compare the whole sequence and
// notice an extra or missing command. A command without a name is stored as "?" and still counts
// as an entry.
class SentCommands final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& r) override {
        sent.push_back(r.Name.value_or("?"));
    }
    // Batches leave no trace, so a command that is reported only inside a batch would not appear
    // in sent.
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch&) override {}
    std::vector<std::string> sent;
};

// Chest requests are kept whole, so a test can look at their reason and payload after the purchase
// has returned. Consumed rewards and profile requests are dropped.
struct SentRequests final : IRewardRequests {
    void SendConsumeReward(const CxShared::UnconsumedReward&) override {}
    void SendOpenChest(const CxShared::GiveRewardsRequest& r) override { chests.push_back(r); }
    void SendGetProfile() override {}
    std::vector<CxShared::GiveRewardsRequest> chests;
};

// The chest-opening screen as the shop starts it.
class FakeChestOpen : public Engine::Component, public IChestOpenScreen {
public:
    void Init(ChestType type) override { inits.push_back(type); }
    // Static because the screen is created from a template and the test holds no pointer to it.
    // All instances share the list, so it has to be emptied before a test, or a case within a
    // test, counts its entries.
    inline static std::vector<ChestType> inits;
};

// Adds the purchase parts to the scene that ShopTest has already built: the base constructor runs
// first, so the cache is rebuilt and kPack and kPlain are registered by now. Members are
// constructed before the constructor body as well, which lets it hand out the address of
// commands_.
class PurchaseTest : public ShopTest {
protected:
    static constexpr const char* kDialogue = "Test/Shop/PurchaseDialogue";
    static constexpr const char* kChestOpen = "Test/Shop/ChestOpen";
    static constexpr const char* kChestPreview = "Test/Shop/ChestPreview";

    PurchaseTest() {
        FakeChestOpen::inits.clear();
        Command::SetReportSink(&commands_);
        SetRewardRequests(requests_);
        RegisterDailyTaskListenerTemplate(engine_);
        engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                     &UIComponentContainer::BuildTemplate);
        // The builders run after this constructor has moved on. Capturing a local reference by
        // reference binds to the engine object itself, so the captures stay valid once the local
        // name is gone, for as long as engine_ lives.
        Engine::GameEngine& engine = engine_;
        engine.Templates().Register(kDialogue, [&engine](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            auto& screen = root.AddComponent<UIComponent>();
            auto& dialogue = root.AddComponent<PurchaseDialogue>();
            dialogue.selfObject = &screen;
            dialogue.previewParent = engine.CreateObject("Preview", &root);
            dialogue.detailParent = engine.CreateObject("Detail", &root);
            dialogue.txtPackageName = Label(engine, root, "PackName");
            dialogue.txtPackageName->SetTerm("Shop/Buy");
            dialogue.txtPrice = Text(engine, root, "Price");
            dialogue.txtNotEnoughResources = engine.CreateObject("NotEnough", &root);
            dialogue.txtGemToConvertCoin = Label(engine, root, "Convert");
        });
        engine.Templates().Register(kChestOpen, [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            root.AddComponent<UIComponent>();
            root.AddComponent<FakeChestOpen>();
        });
        // The count and coin texts are children of Contents, not of the root, so they travel along
        // when the dialogue takes Contents over.
        engine.Templates().Register(kChestPreview, [&engine](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            NameAndPrice(engine, root, root.AddComponent<ShopUIItem>());
            auto& detail = root.AddComponent<ShopUIItemDetail>();
            detail.targetObject = engine.CreateObject("Contents", &root);
            // Half size on purpose: the test can then tell that the dialogue brings the scale back
            // to 1, which it could not if the contents had started at 1.
            detail.targetObject->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
            detail.txtCardCount = Text(engine, *detail.targetObject, "Cards");
            detail.txtCoinAmount = Text(engine, *detail.targetObject, "Coins");
            detail.txtRareCount = Label(engine, *detail.targetObject, "Rare");
            detail.txtEpicCount = Label(engine, *detail.targetObject, "Epic");
            detail.txtLegendaryCount = Label(engine, *detail.targetObject, "Legendary");
        });
        // "Shop/GemPack" is the key that Item() derives from the package name "GemPack", so that
        // package has a translated name to put into the placeholder of "Shop/Buy".
        presentation_.Texts().LoadTable(R"({"code": "en", "name": "English", "terms": {
            "Shop/Buy": "Buy {SHOPSELECTEDPACKNAME}?", "Shop/GemPack": "Gem chest"}})");
        auto refs = engine_.CreateObject("UIComponentReferences");
        references_ = &refs->AddComponent<UIComponentReferences>();
        // Both templates are loaded here, after their builders have been registered under the same
        // paths.
        references_->chestOpening = UIComponent::LoadTemplate(engine_, kChestOpen);
        dialogueTemplate_ = UIComponent::LoadTemplate(engine_, kDialogue);
        // The conversion cases rest on this rate of 100 coins to a gem. emplace replaces the rates
        // held before, so the other fields of the record are back at their defaults.
        KCache::GameParam().Value()->ResourceConversionRate.emplace().CoinToGem = 100;
    }
    // The command sink is a raw pointer to a member of this fixture, so it must be withdrawn
    // before the member is destroyed; later commands would otherwise be reported to a dead object.
    ~PurchaseTest() override {
        Command::SetReportSink(nullptr);
        SetRewardRequests(nullptr);
    }

    // Opens the dialogue template and initialises it with the package and the path of the preview
    // template, kPack unless told otherwise. Nothing here closes an earlier dialogue, so a test
    // that opens several reads from the reference it has just received.
    PurchaseDialogue& Open(const ShopItem& item, const char* preview = kPack) {
        auto* dialogue = dialogueTemplate_->OpenAndGet<PurchaseDialogue>();
        dialogue->Init(item, {preview});
        return *dialogue;
    }
    void Balances(int coin, int gem) {
        profile_->coin = coin;
        profile_->gem = gem;
    }
    // Compares exactly, which works because 0 and 1 have exact float values. Alpha is left out,
    // and a slightly different red counts as not red.
    static bool IsRed(const Engine::Ref<Engine::UiText>& text) {
        const Engine::Color c = text->GetColor();
        return c.r == 1 && c.g == 0 && c.b == 0;
    }

    SentCommands commands_;
    std::shared_ptr<SentRequests> requests_ = std::make_shared<SentRequests>();
    UIComponentReferences* references_ = nullptr;
    // Loaded once per test, then opened through Open or handed to a widget as the dialogue it
    // should open.
    UIComponent* dialogueTemplate_ = nullptr;
    // The handlers are plain members, so a test can call Purchase on them without a dialogue or
    // put their address into a preview.
    SOPurchaseHandlerSoftCurrency softCurrency_;
    SOPurchaseHandlerChest chestHandler_;
};

// The package costs 1000 coins. With 400 coins 600 are missing, which makes 6 gems: 5 gems leave
// the price red, 6 do not. With 950 coins the missing 50 round up to 1 gem, which a player without
// gems cannot pay. The shortage notice is expected even when the gems suffice, since the coins
// alone do not.
TEST_F(PurchaseTest, ACoinShortfallIsShownAsTheGemsThatCoverIt) {
    struct Case {
        int coin, gem;
        std::string price;
        bool red;
    };
    const ShopItem item =
        Item("CoinDeal", UXStoreGroupEnum::CoinGroup, ShopCurrency::Coin, 1000, RewardType::Gem, 5);
    for (const Case& c :
         {Case{400, 5, "<sprite name=\"Gem\">6", true}, Case{400, 6, "<sprite name=\"Gem\">6", false},
          Case{950, 0, "<sprite name=\"Gem\">1", true}}) {
        Balances(c.coin, c.gem);
        PurchaseDialogue& dialogue = Open(item);
        EXPECT_EQ(dialogue.txtPrice->Text(), c.price) << c.coin << " " << c.gem;
        EXPECT_EQ(IsRed(dialogue.txtPrice), c.red) << c.coin << " " << c.gem;
        EXPECT_TRUE(dialogue.txtNotEnoughResources->ActiveSelf());
        EXPECT_TRUE(dialogue.txtGemToConvertCoin->GetGameObject().ActiveSelf());
        // The expected parameter is the last character of the price text, so the cases must stay
        // below 10 gems; a larger amount needs an expected value of its own.
        EXPECT_EQ(dialogue.txtGemToConvertCoin->Params().at("NEEDEDGEM"), c.price.substr(c.price.size() - 1));
    }
}

// The price is 50 gems. With 49 the 100000 coins do not help, and no conversion line appears.
// Exactly 50 is enough, so the boundary belongs to the side that can pay.
TEST_F(PurchaseTest, AGemShortfallTurnsThePriceRedWithoutConversion) {
    const ShopItem item =
        Item("GemDeal", UXStoreGroupEnum::CoinGroup, ShopCurrency::Gem, 50, RewardType::Coin, 500);
    Balances(100000, 49);
    PurchaseDialogue& poor = Open(item);
    EXPECT_EQ(poor.txtPrice->Text(), "<sprite name=\"Gem\">50");
    EXPECT_TRUE(IsRed(poor.txtPrice));
    EXPECT_TRUE(poor.txtNotEnoughResources->ActiveSelf());
    EXPECT_FALSE(poor.txtGemToConvertCoin->GetGameObject().ActiveSelf());

    Balances(0, 50);
    PurchaseDialogue& rich = Open(item);
    EXPECT_FALSE(IsRed(rich.txtPrice));
    EXPECT_FALSE(rich.txtNotEnoughResources->ActiveSelf());
}

// Follows the name through two lookups: the package's key "Shop/GemPack" gives "Gem chest", which
// becomes the parameter of "Shop/Buy" and yields "Buy Gem chest?". The preview comes from kPack,
// the default of Open.
TEST_F(PurchaseTest, TheDialogueShowsAFilledPreviewAndItsTranslatedName) {
    const ShopItem item =
        Item("GemPack", UXStoreGroupEnum::GemGroup, ShopCurrency::Coin, 10, RewardType::Gem, 80);
    PurchaseDialogue& dialogue = Open(item);
    ShopUIItem* preview = dialogue.Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetGameObject().Parent(), dialogue.previewParent.Get());
    EXPECT_EQ(preview->PackageType, "GemPack");
    EXPECT_EQ(dialogue.txtPackageName->Params().at("SHOPSELECTEDPACKNAME"), "Gem chest");
    EXPECT_EQ(dialogue.txtPackageName->GetComponent<Engine::UiText>()->Text(), "Buy Gem chest?");
}

TEST_F(PurchaseTest, AChestPreviewMovesItsContentsIntoTheDialogueWithTheArenaGuarantees) {
    CxShared::ChestConfig chest;
    chest.chestType = ChestType::ChestShop_1;
    chest.totalCard = 20;
    chest.minCoin = 100;
    chest.maxCoin = 300;
    // Five entries put the three rarity indexes written below in range; entries that are not
    // written keep their default amount.
    chest.guarantee.emplace(5);
    (*chest.guarantee)[static_cast<int>(RarityType::Rare)].amount = 6;
    (*chest.guarantee)[static_cast<int>(RarityType::Epic)].amount = 2;
    (*chest.guarantee)[static_cast<int>(RarityType::Legendary)].amount = 1;
    auto& tree = *KCache::GameParam().Value();
    // The object expression is evaluated before the arguments since C++17, so begin() belongs to
    // the list that emplace has just created and not to the replaced one.
    tree.chestConfigs.emplace().insert(tree.chestConfigs->begin(), chest);
    // Finds the lowest multiple of 10 below 100000 that the game rules place in the wanted arena,
    // so the test does not repeat the arena thresholds. If there is none, it records a failure and
    // returns 0 to let the test carry on.
    auto trophiesFor = [&](int arena) {
        for (int t = 0; t < 100000; t += 10)
            if (CxShared::GameParamEx::CalculateArena(tree, t) == arena)
                return t;
        ADD_FAILURE() << "no arena " << arena;
        return 0;
    };
    const ShopItem item = ChestItem("Chest1", ChestType::ChestShop_1, 100);
    struct Case {
        int arena;
        bool epic, legendary;
    };
    // The guarantees stay the same while the arena changes: arena 0 hides the epic and legendary
    // lines, arena 2 shows the epic one and arena 3 shows both. The rare line is expected in each
    // case.
    for (Case c : {Case{0, false, false}, Case{2, true, false}, Case{3, true, true}}) {
        profile_->trophy = trophiesFor(c.arena);
        PurchaseDialogue& dialogue = Open(item, kChestPreview);
        auto* detail = dialogue.Preview()->GetGameObject().GetComponent<ShopUIItemDetail>();
        ASSERT_EQ(detail->targetObject->Parent(), dialogue.detailParent.Get());
        EXPECT_EQ(detail->targetObject->GetTransform().LocalScale().x, 1.0f);
        EXPECT_EQ(detail->txtCardCount->Text(), "X20");
        EXPECT_EQ(detail->txtCoinAmount->Text(), "<sprite name=\"Coin\">100 - 300");
        EXPECT_TRUE(detail->txtRareCount->GetGameObject().ActiveSelf());
        EXPECT_EQ(detail->txtRareCount->Params().at("RARECARDAMOUNT"), "6");
        EXPECT_EQ(detail->txtEpicCount->GetGameObject().ActiveSelf(), c.epic) << c.arena;
        EXPECT_EQ(detail->txtLegendaryCount->GetGameObject().ActiveSelf(), c.legendary) << c.arena;
    }
}

// The pack costs 20 gems and grants 500 and then 100 coins, so 30 gems become 10 and 10 coins
// become 610. Each reward has its own ConsumeReward, yet the purchase event and the profile change
// are expected once, not once per reward.
TEST_F(PurchaseTest, ASoftCurrencyPurchasePaysClaimsEachRewardAndShowsThePurchase) {
    ShopItem pack =
        Item("CoinPack", UXStoreGroupEnum::CoinGroup, ShopCurrency::Gem, 20, RewardType::Coin, 500);
    CxShared::RewardEntry second = (*pack.RewardEntry)[0];
    second.Amount = 100;
    pack.RewardEntry->push_back(second);
    // Added to the catalogue after the second reward, so the catalogue entry carries both.
    store_->ShopItem->push_back(pack);
    Balances(10, 30);
    auto made = engine_.Instantiate(kPack);
    auto* widget = made->GetComponent<ShopUIItem>();
    widget->Set(pack);
    view_->AddItem(widget);
    int shown = 0, updates = 0;
    // The handler below receives the package and not this widget, yet the widget's event is
    // expected to fire; the widget has been added to the view beforehand.
    widget->onPurchase.Subscribe([&] { ++shown; });
    // Subscribed after the balances are set, so updates counts what the purchase itself raises.
    KCache::OurProfile().OnChanged.Subscribe([&] { ++updates; });

    softCurrency_.Purchase(pack);
    EXPECT_EQ(commands_.sent, (std::vector<std::string>{"PurchaseByInGameCurrencyAndAddReward",
                                                        "ConsumeReward", "ConsumeReward"}));
    EXPECT_EQ(profile_->gem, 10);
    EXPECT_EQ(profile_->coin, 610);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(updates, 1);
}

// With 19 gems against a price of 20 the purchase command is still reported, but no ConsumeReward
// follows, the gems stay and the widget's event does not fire.
TEST_F(PurchaseTest, AShortBalanceStopsTheSoftCurrencyPurchaseSilently) {
    const ShopItem pack =
        Item("CoinPack", UXStoreGroupEnum::CoinGroup, ShopCurrency::Gem, 20, RewardType::Coin, 500);
    store_->ShopItem->push_back(pack);
    Balances(10, 19);
    int shown = 0;
    auto made = engine_.Instantiate(kPack);
    auto* widget = made->GetComponent<ShopUIItem>();
    widget->Set(pack);
    view_->AddItem(widget);
    widget->onPurchase.Subscribe([&] { ++shown; });
    softCurrency_.Purchase(pack);
    EXPECT_EQ(commands_.sent, (std::vector<std::string>{"PurchaseByInGameCurrencyAndAddReward"}));
    EXPECT_EQ(profile_->gem, 19);
    EXPECT_EQ(shown, 0);
}

TEST_F(PurchaseTest, ConfirmingHandsThePreviewToItsHandlerClosesAndCountsTheDailyTask) {
    const ShopItem pack =
        Item("CoinPack", UXStoreGroupEnum::CoinGroup, ShopCurrency::Gem, 20, RewardType::Coin, 500);
    store_->ShopItem->push_back(pack);
    Balances(0, 0);  // the purchase fails, the daily task counts all the same
    auto& panel = profile_->dailyTaskPanelData.emplace();
    panel.dailyTasks.emplace();
    CxShared::ProfileDailyTaskData task;
    // The task has to match the purchase type and be unfinished, so that confirming can produce
    // the SetTheTaskAsDone command.
    task.taskType = DailyTaskType::PurchaseShopItem;
    task.state = CxShared::DailyTaskState::TaskNotCompleted;
    panel.dailyTasks->push_back(task);
    profile_->currentTutorialStep = 1000;
    PurchaseDialogue& dialogue = Open(pack);
    // The handler can be set only now, because the preview exists once Open has initialised the
    // dialogue.
    dialogue.Preview()->purchaseHandler = &softCurrency_;
    // The Ref tests false once its object is destroyed. The plain reference cannot tell, and must
    // not be used after the step below.
    Engine::Ref<PurchaseDialogue> open(&dialogue);
    dialogue.Purchase();
    runner_.Step();
    EXPECT_FALSE(open);
    EXPECT_EQ(commands_.sent,
              (std::vector<std::string>{"PurchaseByInGameCurrencyAndAddReward", "SetTheTaskAsDone"}));
}

TEST_F(PurchaseTest, AShopChestOpensTheChestScreenOnlyWhenTheGemsCoverIt) {
    struct Case {
        ChestType type;
        int gem;
        bool screen;
    };
    // The chest costs 100 gems: 100 open the screen and 99 do not. A Bronze chest does not open it
    // even with 1000 gems, so the type matters as well as the balance. The request goes out in all
    // three cases.
    for (Case c : {Case{ChestType::ChestShop_2, 100, true}, Case{ChestType::ChestShop_2, 99, false},
                   Case{ChestType::Bronze, 1000, false}}) {
        // Both recorders would otherwise add up over the cases, and the checks for exactly one
        // entry would fail from the second case on.
        FakeChestOpen::inits.clear();
        requests_->chests.clear();
        Balances(0, c.gem);
        const ShopItem chest = ChestItem("Chest", c.type, 100);
        int shown = 0;
        auto made = engine_.Instantiate(kPlain);
        auto* widget = made->GetComponent<ShopUIItem>();
        widget->Set(chest);
        view_->AddItem(widget);
        widget->onPurchase.Subscribe([&] { ++shown; });

        chestHandler_.Purchase(chest);
        EXPECT_EQ(FakeChestOpen::inits.size(), c.screen ? 1u : 0u) << c.gem;
        if (c.screen) {
            EXPECT_EQ(FakeChestOpen::inits[0], c.type);
        }
        ASSERT_EQ(requests_->chests.size(), 1u);
        EXPECT_EQ(requests_->chests[0].Reason, CxShared::RewardReason::Chest);
        // The expected payload goes through the same serializer, so the comparison does not depend
        // on hand-written JSON. Only Type is set, which means the other fields must be at their
        // defaults in the request too.
        CxShared::GiveRewardChestData expected;
        expected.Type = c.type;
        EXPECT_EQ(requests_->chests[0].Data, CxShared::Serialization::Serializer::ToJson(expected));
        EXPECT_EQ(profile_->gem, c.gem);  // the server decides
        // A lower bound: the event may fire more than once here, unlike in the soft-currency test.
        EXPECT_GE(shown, 1);
        // shown lives for one pass and the widget's subscriber refers to it, so the widget goes
        // before the pass ends.
        engine_.DestroyImmediate(made.Get());
    }
}

// Ten gems cover the price of 1, so the empty reward list is the only reason to fail. The error
// must stay inside Purchase and end up in the client log with the package name.
TEST_F(PurchaseTest, ARuleErrorOfThePurchaseIsLoggedAndShowsNothing) {
    ShopItem empty = Item("Empty", UXStoreGroupEnum::CoinGroup, ShopCurrency::Gem, 1, RewardType::Coin, 1);
    empty.RewardEntry->clear();  // a package that grants nothing cannot be paid for
    store_->ShopItem->push_back(empty);
    Balances(0, 10);
    EXPECT_NO_THROW(softCurrency_.Purchase(empty));
    EXPECT_TRUE(Logged("[KLOG Error][Shop] The purchase of Empty failed: shop package Empty grants nothing"))
        << ::testing::PrintToString(clientLog_);
}

// Covers two gaps in turn. Without a chest entry the rarity line is hidden but the contents still
// move into the dialogue. With an entry whose guarantee list holds only index 0, the rare line is
// hidden as well, and the unset card total reads "X0".
TEST_F(PurchaseTest, AChestWithoutConfigurationOrGuaranteesShowsNoRarityLines) {
    auto& tree = *KCache::GameParam().Value();
    tree.chestConfigs.emplace().clear();
    PurchaseDialogue& missing = Open(ChestItem("Chest1", ChestType::ChestShop_1, 100), kChestPreview);
    auto* detail = missing.Preview()->GetGameObject().GetComponent<ShopUIItemDetail>();
    EXPECT_FALSE(detail->txtRareCount->GetGameObject().ActiveSelf());
    EXPECT_EQ(detail->targetObject->Parent(), missing.detailParent.Get());

    CxShared::ChestConfig chest;
    chest.chestType = ChestType::ChestShop_1;
    chest.guarantee.emplace(1);  // shorter than the rarities
    tree.chestConfigs->push_back(chest);
    PurchaseDialogue& shortList = Open(ChestItem("Chest1", ChestType::ChestShop_1, 100), kChestPreview);
    detail = shortList.Preview()->GetGameObject().GetComponent<ShopUIItemDetail>();
    EXPECT_FALSE(detail->txtRareCount->GetGameObject().ActiveSelf());
    EXPECT_EQ(detail->txtCardCount->Text(), "X0");
}

// Takes the widget's own route instead of Open: the widget carries the dialogue template and the
// preview path, and must pass its package on. The preview uses kPlain while the widget comes from
// kPack, so the package data is what links the two.
TEST_F(PurchaseTest, ATappedWidgetOpensTheDialogueWithItsPackage) {
    store_->ShopItem->push_back(
        Item("CoinPack", UXStoreGroupEnum::CoinGroup, ShopCurrency::Gem, 20, RewardType::Coin, 500));
    auto made = engine_.Instantiate(kPack);
    auto* widget = made->GetComponent<ShopUIItem>();
    widget->purchaseDialogue = dialogueTemplate_;
    widget->previewTemplate = {kPlain};
    // Index 0 is the pack added above, because the fixture starts with an empty catalogue.
    widget->Set(store_->ShopItem->at(0));
    widget->OpenPurchaseDialogue();
    runner_.Step();
    const std::vector<PurchaseDialogue*> open = engine_.FindObjectsOfType<PurchaseDialogue>();
    ASSERT_EQ(open.size(), 1u);
    ASSERT_NE(open[0]->Preview(), nullptr);
    EXPECT_EQ(open[0]->Preview()->Data.PackageType, "CoinPack");
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Shop::Testing
