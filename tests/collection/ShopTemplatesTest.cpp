/*
 * Exercises the built-in shop templates from opening to purchase: it compares the section rows
 * with the cached catalogue, scrolls the list with simulated touches and buys a coin pack through
 * the dialogue. The fixture registers the templates and places the shop view in the screen
 * references before a test opens the shop. A test then opens it through opener_ and steps the
 * runner before it uses Items, which looks inside the open view. Expected counts and amounts come
 * from the cached records, while the tile heights are fixed numbers in the test.
 */
#include <gtest/gtest.h>

#include <utility>

#include "client/app/Command.h"
#include "client/app/CommandReportSink.h"
#include "client/collection/shop/PurchaseDialogue.h"
#include "client/collection/shop/ShopItems.h"
#include "client/collection/shop/ShopOpener.h"
#include "client/collection/shop/ShopSections.h"
#include "client/collection/shop/ShopTemplates.h"
#include "client/collection/shop/ShopView.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "engine/presentation/UiTree.h"
#include "engine/ui/Selectable.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/StoreConfig.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::UI::Shop {
namespace {

using CxShared::UXStoreGroupEnum;
using Utility::Cache::KCache;

// Records command names in arrival order, with "?" for a nameless one, so a test can check which
// command came first. Batches are ignored.
class RecordedReports final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& r) override {
        sent.push_back(r.Name.value_or("?"));
    }
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch&) override {}
    std::vector<std::string> sent;
};

// The built-in shop over the default cached catalogue and player record.
class ShopTemplatesTest : public UI::Testing::UITest {
protected:
    ShopTemplatesTest() {
        // A fresh cache for each test; otherwise a purchase in one test would change the balances
        // the next one starts from.
        KCache::Rebuild();
        Command::SetReportSink(&reports_);
        engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                     &UIComponentContainer::BuildTemplate);
        // Has to come before LoadTemplate below, which asks for kShopView by its registered name.
        ShopTemplates::Register(engine_);
        auto refs = engine_.CreateObject("UIComponentReferences");
        auto& references = refs->AddComponent<UIComponentReferences>();
        references.shopView = UIComponent::LoadTemplate(engine_, ShopTemplates::kShopView);
        auto button = engine_.CreateObject("ShopButton");
        opener_ = &button->AddComponent<ShopOpener>();
    }
    // Withdraws the raw pointer to reports_ before that member is destroyed.
    ~ShopTemplatesTest() override { Command::SetReportSink(nullptr); }

    // The widgets of a section row of the open shop.
    static Engine::GameObject& Items(const char* section) {
        // The path follows the object names in the shop's tree. The shop must be open and section
        // must be one of its row names, because the result is used without a check.
        Engine::Transform* items = ShopView::_()->GetGameObject().GetTransform().Find(
            std::string("Scroll/Content/") + section + "/Items");
        return items->GetGameObject();
    }

    RecordedReports reports_;
    ShopOpener* opener_ = nullptr;
};

TEST_F(ShopTemplatesTest, TheOpenedShopShowsTheDefaultCatalogueInItsSections) {
    opener_->OpenShop();
    runner_.Step(3);
    ASSERT_NE(ShopView::_(), nullptr);
    const auto& store = *KCache::ShopConfig().Value();
    // Counts the catalogue entries of one group, so the expected number of widgets follows the
    // default catalogue when that changes.
    auto count = [&](UXStoreGroupEnum group) {
        std::size_t n = 0;
        for (const auto& item : *store.ShopItem)
            n += item.UXStoreGroup == group ? 1 : 0;
        return n;
    };
    EXPECT_EQ(Items("Coins").ChildCount(), count(UXStoreGroupEnum::CoinGroup));
    EXPECT_EQ(Items("Gems").ChildCount(), count(UXStoreGroupEnum::GemGroup));
    EXPECT_EQ(Items("Chests").ChildCount(), count(UXStoreGroupEnum::ChestGroup));
    // The daily deals row has at least six cells even when there are fewer deals: 4 deals still
    // give 6 cells, while 8 deals give 8.
    EXPECT_EQ(Items("DailyDeals").ChildCount(),
              std::max<std::size_t>(6, KCache::OurProfile().Value()->dailyDeals->size()));
}

// A finger pulls the list up, pull after pull: every section comes into view in turn, the last one
// (the battle pass) included, and no section's items reach into the next section.
TEST_F(ShopTemplatesTest, DraggingTheListBringsEverySectionIntoView) {
    opener_->OpenShop();
    runner_.Step(4);
    ASSERT_NE(ShopView::_(), nullptr);
    Engine::Transform& root = ShopView::_()->GetGameObject().GetTransform();
    // Maps two opposite corners of the object's rectangle to the screen and rebuilds an upright
    // rectangle from them. Taking minimum and absolute difference keeps the size positive if the
    // mapping flips an axis; two corners are not enough for a rotated object.
    auto onScreen = [&](const char* path) {
        const Engine::GameObject& o = root.Find(path)->GetGameObject();
        const Engine::RectF r = o.GetComponent<Engine::RectTransform>()->Rect();
        const Engine::Affine2 m = Engine::UiLocalToScreen(presentation_, o);
        const Engine::Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
        return Engine::RectF{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                             std::abs(b.y - a.y)};
    };
    const Engine::RectF view = onScreen("Scroll");
    // Each section's items lie inside the section.
    const char* sections[] = {"DailyDeals", "Chests", "Gems", "Coins"};
    for (const char* section : sections) {
        const Engine::RectF row = onScreen((std::string("Scroll/Content/") + section).c_str());
        Engine::GameObject& items = Items(section);
        for (std::size_t i = 0; i < items.ChildCount(); ++i) {
            const Engine::RectF item = onScreen(
                (std::string("Scroll/Content/") + section + "/Items/" + items.ChildAt(i).Name()).c_str());
            // y grows downwards, so this compares bottom edges. The half unit absorbs float
            // rounding in the mapping.
            EXPECT_LE(item.y + item.h, row.y + row.h + 0.5f) << section << " item " << i;
        }
    }
    // A cell is as tall as its section's tiles: taller cells stretched each tile into a box with
    // its face lost in the middle and empty room around it.
    const std::pair<const char*, float> tiles[] = {
        {"DailyDeals", 240}, {"Chests", 260}, {"Gems", 280}, {"Coins", 280}};
    for (const auto& [section, height] : tiles) {
        Engine::GameObject& items = Items(section);
        for (std::size_t i = 0; i < items.ChildCount(); ++i)
            EXPECT_FLOAT_EQ(items.ChildAt(i).GetComponent<Engine::RectTransform>()->Rect().h, height)
                << section << " item " << i;
    }
    // The finger starts in the middle, 30 units above the list's lower edge, which leaves room for
    // the pull upwards.
    const Engine::Vec2 from{view.x + view.w / 2, view.y + view.h - 30};
    bool seen = false;
    // Stops as soon as the last section is in view; the limit of 20 pulls makes a list that does
    // not move fail instead of looping forever.
    for (int pull = 0; pull < 20 && !seen; ++pull) {
        presentation_.GetInput().PointerDown(1, from);
        runner_.Step();
        // Eight moves of 50 units with a frame after each make a drag of 400. The release uses the
        // position of the last move, so it adds no jump.
        for (int k = 1; k <= 8; ++k) {
            presentation_.GetInput().PointerMove(1, {from.x, from.y - 50.0f * static_cast<float>(k)});
            runner_.Step();
        }
        presentation_.GetInput().PointerUp(1, {from.x, from.y - 400});
        // Gives the list half a second to move on after the release before its position is read.
        runner_.RunFor(0.5);
        const Engine::RectF pass = onScreen("Scroll/Content/BattlePass");
        // The whole section has to fit between the upper and lower edge of the list, with one unit
        // of tolerance; a part of it showing is not enough.
        seen = pass.y >= view.y - 1 && pass.y + pass.h <= view.y + view.h + 1;
    }
    EXPECT_TRUE(seen) << "the battle pass section never came into view";
}

TEST_F(ShopTemplatesTest, BuyingACoinPackThroughTheDialogueCreditsTheCoins) {
    auto& profile = *KCache::OurProfile().Value();
    // Set before the shop is opened, so the opener has the coin group when OpenShop runs.
    opener_->currency = UXStoreGroupEnum::CoinGroup;
    opener_->OpenShop();
    runner_.Step(3);
    auto* pack = Items("Coins").ChildAt(0).GetComponent<ShopUIItemCurrency>();
    ASSERT_NE(pack, nullptr);
    // Copied by value, because profile refers to the live record that the purchase changes.
    const int coins = profile.coin, gems = profile.gem;
    // The default player must be able to pay, otherwise the checks on the balances below would
    // mean nothing.
    ASSERT_GE(gems, pack->Data.Price);
    // Clicks the widget's button instead of calling the widget, so the link from button to
    // dialogue is tested too.
    pack->GetGameObject().GetComponent<Engine::Button>()->OnClick.Invoke();
    runner_.Step();
    auto dialogues = engine_.FindObjectsOfType<PurchaseDialogue>();
    ASSERT_EQ(dialogues.size(), 1u);
    ASSERT_NE(dialogues[0]->Preview(), nullptr);
    EXPECT_EQ(dialogues[0]->Preview()->PackageType, pack->PackageType);
    EXPECT_FALSE(dialogues[0]->txtNotEnoughResources->ActiveSelf());

    dialogues[0]->Purchase();
    runner_.Step();
    EXPECT_TRUE(engine_.FindObjectsOfType<PurchaseDialogue>().empty());
    EXPECT_EQ(profile.gem, gems - pack->Data.Price);
    EXPECT_EQ(profile.coin, coins + (*pack->Data.RewardEntry)[0].Amount);
    // More commands may follow the purchase, so only the first two are fixed: payment first, then
    // the reward.
    ASSERT_GE(reports_.sent.size(), 2u);
    EXPECT_EQ(reports_.sent[0], "PurchaseByInGameCurrencyAndAddReward");
    EXPECT_EQ(reports_.sent[1], "ConsumeReward");
    // Any purchase ends the gem packs' first-purchase ribbons.
    for (std::size_t i = 0; i < Items("Gems").ChildCount(); ++i)
        EXPECT_FALSE(
            Items("Gems").ChildAt(i).GetComponent<ShopUIGemFirstPurchaseOffer>()->ribbon->ActiveSelf());
    // "rror" matches both "Error" and "error", so the spelling in the engine log does not matter.
    for (const std::string& line : engineLog_)
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    for (const std::string& line : clientLog_)
        EXPECT_EQ(line.find("[KLOG Error]"), std::string::npos) << line;
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Shop
