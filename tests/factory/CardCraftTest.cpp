#include <algorithm>

#include "client/factory/FactoryTemplates.h"
#include "client/factory/crafting/CardCraftList.h"
#include "client/factory/crafting/CardCraftTemplates.h"
#include "client/factory/crafting/FactoryCards.h"
#include "client/factory/crafting/FactoryCardsItem.h"
#include "shared/rules/FactoryRules.h"
#include "tests/factory/FactoryTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::PartType;
using CxShared::WeaponType;

// Keeps message keys and preview requests as strings. A preview is the template address, a space
// and the part's enum value, so Gear on the test tile reads "Screens/PartPreview 0".
class RecordingCardCraftLinks final : public ICardCraftLinks {
public:
    void ShowFloatingMessage(const Engine::LocalizedString& message) override {
        messages.push_back(message.TermKey);
    }
    void OpenPartPreview(FactoryCards&, const TemplateReference& preview, PartType part) override {
        previews.push_back(preview.address + " " + std::to_string(static_cast<int>(part)));
    }
    std::vector<std::string> messages, previews;
};

// Cards with recipes over the small factory configuration: Cannon 2 Gear + 2 Wire, Gatling 1 Gear +
// 1 Radar, Healer none, a one-part recipe on the Sniper, and recipes on the two base kinds. The tab
// on a hidden object with a tile template, on a presentation for the show's tweens.
class CardCraftTest : public FactoryTest {
protected:
    CardCraftTest() {
        // The table is indexed by the WeaponType value, so it needs room for the highest type used
        // below. Entries without a recipe keep their defaults.
        param_->items.emplace(40);
        auto recipe = [&](WeaponType type, const char* name, std::vector<CxShared::Part> parts) {
            CxShared::ItemConfig& config = (*param_->items)[static_cast<std::size_t>(type)];
            config.name = name;
            config.rarityType = CxShared::RarityType::Common;
            config.ingradientsAndPieces = std::move(parts);
        };
        // The third entry repeats Gear but does not raise the cost: a copy still takes 2 Gear and
        // 2 Wire, as the stock after crafting shows.
        recipe(WeaponType::Cannon, "Itm_Cannon",
               {{PartType::Gear, 2}, {PartType::Wire, 2}, {PartType::Gear, 2}});
        recipe(WeaponType::Gatling, "Itm_Gatling", {{PartType::Gear, 1}, {PartType::Radar, 1}});
        recipe(WeaponType::Healer, "Itm_Healer", {});
        recipe(WeaponType::SniperTower, "Itm_SniperTower", {{PartType::Gear, 1}});
        // Two parts, but one has amount 0, so the card must stay out of the list.
        recipe(WeaponType::FastFreeze, "Itm_FastFreeze", {{PartType::Gear, 0}, {PartType::Wire, 1}});
        recipe(WeaponType::Base, "Itm_Base", {{PartType::Gear, 1}, {PartType::Wire, 1}});
        recipe(WeaponType::BaseTower, "Itm_BaseTower", {{PartType::Gear, 1}, {PartType::Wire, 1}});
        CxShared::RequiredForUpgrade common;
        // The tiles show the entry at index 1 for these level 1 cards, which gives the "/2" in
        // "0/2".
        common.requiredCards = std::vector<int>{1, 2, 4, 10};
        common.requiredCoins = std::vector<int>{0, 10, 20, 50};
        param_->requiredForUpgrade = std::vector<CxShared::RequiredForUpgrade>{common};
        Profile().items.emplace();
        // Gatling is put before Cannon on purpose: a list that merely kept this order would fail
        // the check that the card with most copies comes first.
        for (WeaponType t : {WeaponType::Base, WeaponType::BaseTower, WeaponType::Gatling, WeaponType::Cannon,
                             WeaponType::Healer, WeaponType::SniperTower, WeaponType::FastFreeze}) {
            CxShared::Item item;
            item.weaponType = t;
            item.level = 1;
            Profile().items->push_back(item);
        }
        SetParts(PartType::Gear, 7);
        SetParts(PartType::Wire, 5);

        engine_.Templates().Register("Tiles/Card", &BuildTile);
        tabObject_ = engine_.CreateObject("FactoryCards");
        // Hidden before the tab component is added, so that grid, tile template and links are in
        // place when a test shows the tab and the tiles are built.
        tabObject_->SetActive(false);
        grid_ = engine_.CreateObject("Grid", tabObject_.Get());
        tab_ = &tabObject_->AddComponent<FactoryCards>();
        tab_->itemGrid = grid_;
        tab_->storageItemTemplate = {"Tiles/Card"};
        links_ = std::make_shared<RecordingCardCraftLinks>();
        tab_->SetLinks(links_);
    }

    // Builds a tile by hand with the fields FactoryCardsItem reads. Its buttons are plain objects
    // without handlers, so tests using this template call the tile's methods directly.
    static void BuildTile(Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>();
        auto& tile = root.AddComponent<FactoryCardsItem>();
        auto child = [&root](const char* name) { return root.GetEngine().CreateObject(name, &root); };
        auto text = [&](const char* name) {
            return Engine::Ref<Engine::UiText>(&child(name)->AddComponent<Engine::UiText>());
        };
        auto image = [&](const char* name) {
            return Engine::Ref<Engine::UiImage>(&child(name)->AddComponent<Engine::UiImage>());
        };
        Engine::Ref<Engine::GameObject> card = child("Card");
        auto& widget = card->AddComponent<UI::Card::CardUI>();
        widget.hasCardAmount = true;
        widget.textCardAmount = &child("CardCount")->AddComponent<Engine::UiText>();
        tile.cardUI = &widget;
        tile.cardAmount = text("Copies");
        tile.ingredient1Amount = text("Ingredient1");
        tile.ingredient2Amount = text("Ingredient2");
        tile.ingredient1Image = image("Ingredient1Image");
        tile.ingredient2Image = image("Ingredient2Image");
        // The order matters to the tests: index 0 is the first fill and index 2 is the glow.
        tile.activeStateObjects = {image("Fill1"), image("Fill2"), image("Glow")};
        tile.activeStateButton = child("Produce");
        tile.deactiveStateButton = child("NotEnough");
        tile.animator = &root.AddComponent<Engine::Animator>();
        tile.partPreview = {"Screens/PartPreview"};
        tile.resourceNotEnoughMessage = {"Factory/NotEnoughParts"};
    }

    // Collects the tiles in grid order, passing over children without the component. The result
    // holds raw pointers and goes stale once the list is rebuilt.
    std::vector<FactoryCardsItem*> Tiles() const {
        std::vector<FactoryCardsItem*> tiles;
        for (std::size_t i = 0; i < grid_->ChildCount(); ++i) {
            if (auto* tile = grid_->ChildAt(i).GetComponent<FactoryCardsItem>())
                tiles.push_back(tile);
        }
        return tiles;
    }
    // Finds the tile by card type in the present grid. It throws when there is none, so a missing
    // tile ends the test instead of giving a null reference.
    FactoryCardsItem& Tile(WeaponType type) {
        for (FactoryCardsItem* tile : Tiles())
            if (tile->Item().cardType == type)
                return *tile;
        throw std::runtime_error("no tile");
    }
    // Counts 60 frames to the second and adds one, so that a boundary is passed and not just
    // reached: 3.5 s gives 210 + 1 = 211 frames.
    void Step(double seconds) { runner_.Step(static_cast<int>(seconds * 60) + 1); }
    CxShared::Item& Owned(WeaponType type) {
        for (auto& item : *Profile().items)
            if (item.weaponType == type)
                return item;
        throw std::runtime_error("not owned");
    }
    // Reads through the cached profile, so the amount is the one a reader of the cache would see
    // after a craft.
    int Stock(PartType type) const {
        return CxShared::FactoryRules::PartAmount(*Utility::Cache::KCache::OurProfile().Value(), type);
    }

    // Members are initialised before the constructor body and destroyed before the base fixture,
    // so the presentation exists when the tab is made and goes before the engine it refers to.
    Engine::Presentation presentation_{engine_, std::make_unique<Engine::OffscreenRenderer>(320, 240)};
    Engine::Ref<Engine::GameObject> tabObject_, grid_;
    FactoryCards* tab_ = nullptr;
    std::shared_ptr<RecordingCardCraftLinks> links_;
};

TEST_F(CardCraftTest, TheListHoldsTheOwnedCardsWithARecipeMostCopiesFirst) {
    const auto list = CardCraftList(Profile(), *param_);
    ASSERT_EQ(list.size(), 2u) << "no base kinds, no card without a two-part recipe of positive amounts";
    EXPECT_EQ(list[0].cardType, WeaponType::Cannon);
    EXPECT_EQ(list[0].name, "Cannon");
    EXPECT_EQ(list[0].ingredient1, PartType::Gear);
    EXPECT_EQ(list[0].ingredient2, PartType::Wire);
    EXPECT_EQ(list[0].numCard, 2) << "min(7 div 2, 5 div 2)";
    EXPECT_EQ(list[1].cardType, WeaponType::Gatling);
    EXPECT_EQ(list[1].availableIngredient2, 0) << "no Radar in stock";
    // min(7 div 1, 0 div 1) = 0. The card stays in the list although no copy can be made.
    EXPECT_EQ(list[1].numCard, 0);

    tabObject_->SetActive(true);  // shown: built
    ASSERT_EQ(Tiles().size(), 2u);
    FactoryCardsItem& cannon = *Tiles()[0];
    EXPECT_EQ(cannon.Item().cardType, WeaponType::Cannon);
    EXPECT_EQ(cannon.cardAmount->Text(), "2X");
    // The counters show stock over the need for one copy, not for the two copies possible.
    EXPECT_EQ(cannon.ingredient1Amount->Text(), "7/2");
    EXPECT_EQ(cannon.ingredient2Amount->Text(), "5/2");
    EXPECT_TRUE(cannon.activeStateButton->ActiveSelf());
    EXPECT_FALSE(cannon.deactiveStateButton->ActiveSelf());
    for (const auto& image : cannon.activeStateObjects)
        EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    EXPECT_EQ(cannon.cardUI->textCardAmount->Text(), "0/2");
    FactoryCardsItem& gatling = *Tiles()[1];
    EXPECT_FALSE(gatling.activeStateButton->ActiveSelf());
    EXPECT_TRUE(gatling.deactiveStateButton->ActiveSelf());
    EXPECT_FLOAT_EQ(gatling.activeStateObjects[2]->FillAmount(), 0.0f);
    EXPECT_EQ(gatling.ingredient2Amount->Text(), "0/1");
}

TEST_F(CardCraftTest, ProducingCraftsEveryCopyAndPlaysTheShowBeforeTheListIsRebuilt) {
    tabObject_->SetActive(true);
    FactoryCardsItem& cannon = Tile(WeaponType::Cannon);
    FactoryCardsItem& gatling = Tile(WeaponType::Gatling);
    // Both possible copies are made in one click: 2 x 2 = 4 of each part leave 7 - 4 = 3 Gear and
    // 5 - 4 = 1 Wire. The data changes at once, the texts later.
    cannon.OnProduceClicked();
    ASSERT_EQ(reports_.Lines(), std::vector<std::string>{"CraftCard 4"});
    EXPECT_EQ(Stock(PartType::Gear), 3);
    EXPECT_EQ(Stock(PartType::Wire), 1);
    EXPECT_EQ(Owned(WeaponType::Cannon).cardAmount, 2);
    EXPECT_FALSE(gatling.GetGameObject().ActiveSelf()) << "only the crafted tile stays";
    EXPECT_TRUE(cannon.GetGameObject().ActiveSelf());
    EXPECT_FALSE(cannon.activeStateButton->ActiveSelf());
    EXPECT_FALSE(cannon.deactiveStateButton->ActiveSelf());
    EXPECT_EQ(cannon.ingredient1Amount->Text(), "7/2") << "the counters wait for the tile to come forward";

    // After 0.9 s the tile is forward and the counter runs from 7 to 3. Half way it stands at 5,
    // and the extra frame may already show 4, so both are accepted.
    Step(0.9 + 0.5);
    const std::string midway = cannon.ingredient1Amount->Text();
    EXPECT_TRUE(midway == "5/2" || midway == "4/2") << midway;
    // About 2 s in, the counters have reached their end and the first fill is empty, while the
    // glow is still draining.
    Step(0.6);
    EXPECT_EQ(cannon.ingredient1Amount->Text(), "3/2");
    EXPECT_EQ(cannon.ingredient2Amount->Text(), "1/2");
    EXPECT_FLOAT_EQ(cannon.activeStateObjects[0]->FillAmount(), 0.0f);
    EXPECT_GT(cannon.activeStateObjects[2]->FillAmount(), 0.0f) << "the others empty over two seconds";
    EXPECT_EQ(cannon.Item().numCard, 0);

    Step(1.1);
    EXPECT_EQ(cannon.cardUI->textCardAmount->Text(), "2/2") << "the card widget shows the two new copies";
    ASSERT_EQ(Tiles().size(), 2u);
    // Steps past the end of the show. The old tiles are replaced by then, so the references taken
    // above must not be used for anything but their address.
    Step(2.5 + 1.0);
    const std::vector<FactoryCardsItem*> rebuilt = Tiles();
    ASSERT_EQ(rebuilt.size(), 2u);
    for (FactoryCardsItem* tile : rebuilt) {
        EXPECT_NE(tile, &cannon);
        EXPECT_TRUE(tile->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(Tile(WeaponType::Cannon).Item().numCard, 0);
    EXPECT_EQ(Tile(WeaponType::Cannon).ingredient1Amount->Text(), "3/2");
}

TEST_F(CardCraftTest, ACardThatCannotBeMadeStillPlaysTheShowAndChangesNothing) {
    tabObject_->SetActive(true);
    FactoryCardsItem& gatling = Tile(WeaponType::Gatling);
    // No Radar means zero copies, yet the report is still sent; stock and card amount are what
    // must not move.
    gatling.OnProduceClicked();
    ASSERT_EQ(reports_.reports.size(), 1u);
    EXPECT_EQ(reports_.reports[0].Name, "CraftCard");
    EXPECT_EQ(Stock(PartType::Gear), 7);
    EXPECT_EQ(Owned(WeaponType::Gatling).cardAmount, 0);
    // Adds up the stages of the show, 5.4 s, with 0.2 s to spare for the rebuild.
    Step(0.9 + 1 + 2.5 + 1 + 0.2);
    EXPECT_EQ(Tiles().size(), 2u);
    EXPECT_EQ(Tiles()[0]->Item().cardType, WeaponType::Cannon) << "rebuilt";
}

TEST_F(CardCraftTest, TheTilesOtherButtonsOpenThePartPreviewOrTheNotEnoughMessage) {
    tabObject_->SetActive(true);
    FactoryCardsItem& gatling = Tile(WeaponType::Gatling);
    gatling.OnMaterialClicked(0);
    gatling.OnMaterialClicked(1);
    // An index beyond the two parts opens the second part, the same result as index 1.
    gatling.OnMaterialClicked(7);
    EXPECT_EQ(links_->previews, (std::vector<std::string>{"Screens/PartPreview 0", "Screens/PartPreview 2",
                                                          "Screens/PartPreview 2"}));
    gatling.OnResourceNotEnough();
    EXPECT_EQ(links_->messages, std::vector<std::string>{"Factory/NotEnoughParts"});
    EXPECT_EQ(tab_->FirstTile(), &Tile(WeaponType::Cannon));
    EXPECT_TRUE(reports_.reports.empty());
}

TEST_F(CardCraftTest, TheRegisteredTileWiresItsButtonsToTheTile) {
    RegisterCardCraftTemplates(engine_);
    // Must be set before the tab is shown, since activation is what builds the tiles from this
    // template.
    tab_->storageItemTemplate = {kCardCraftTileTemplate};
    tabObject_->SetActive(true);
    FactoryCardsItem& gatling = Tile(WeaponType::Gatling);
    EXPECT_EQ(gatling.cardUI->textCardAmount->Text(), "0/2");
    Engine::GameObject& notEnough = *gatling.deactiveStateButton;
    ASSERT_TRUE(notEnough.ActiveSelf());
    ASSERT_FALSE(gatling.activeStateButton->ActiveSelf());
    // Goes through the real Button rather than the tile's method, so it fails if the registered
    // template leaves the handler unconnected. The button sits on child 0 of the state object.
    notEnough.ChildAt(0).GetComponent<Engine::Button>()->OnClick.Invoke();
    EXPECT_EQ(links_->messages, std::vector<std::string>{"UI/Factory/NotEnoughParts"});
    gatling.ingredient2Image->GetGameObject().GetComponent<Engine::Button>()->OnClick.Invoke();
    ASSERT_EQ(links_->previews.size(), 1u);
    // The part preview screen, for the tile's second part.
    EXPECT_EQ(links_->previews[0], std::string(FactoryTemplates::kPartAmount) + " 2");

    FactoryCardsItem& cannon = Tile(WeaponType::Cannon);
    // The same check for the produce button: the click must reach the craft and give the report
    // that a direct call gives.
    cannon.activeStateButton->ChildAt(0).GetComponent<Engine::Button>()->OnClick.Invoke();
    EXPECT_EQ(reports_.Lines(), std::vector<std::string>{"CraftCard 4"});
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
