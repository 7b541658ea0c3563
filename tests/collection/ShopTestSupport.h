/*
 * Makes package records and a ready shop fixture for the tests that include it. The free functions
 * fill a ShopItem with one reward, and ShopTest rebuilds the cache, installs its own sprite
 * source, registers templates under "Test/Shop/" paths and swaps the default catalogue for an
 * empty one. A test usually adds packages through store_, adjusts profile_, instantiates a
 * template by its path and sets a package on the widget. The constructor's order matters: the
 * cache is rebuilt before the player record is taken from it.
 */
#pragma once
// A shop scene on the UI test engine: the shop screen, widget templates registered as object
// trees, and catalogue and player records set per test.

#include <memory>
#include <string>
#include <vector>

#include "client/app/cache/KCache.h"
#include "client/collection/shop/ShopItems.h"
#include "client/collection/shop/ShopSprites.h"
#include "client/collection/shop/ShopView.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/rules/PlayerProfileEx.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::UI::Shop::Testing {

using CxShared::ChestType;
using CxShared::RewardType;
using CxShared::ShopCurrency;
using CxShared::ShopItem;
using CxShared::UXStoreGroupEnum;
using CxShared::WeaponType;
using Utility::Cache::KCache;

// Every address becomes a picture named after it.
class NamedSprites final : public ISpriteSource {
public:
    // An empty address gives null, which SpriteName turns into "(none)". Each other call makes a
    // new sprite, so tests have to compare names and not pointers.
    Engine::SpritePtr GetSprite(const SpriteReference& reference) override {
        if (reference.address.empty())
            return nullptr;
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name = reference.address;
        return sprite;
    }
};

// Returns a readable word for a missing sprite, so a failed comparison prints something useful
// instead of reading through null. The image reference itself must be set.
inline std::string SpriteName(const Engine::Ref<Engine::UiImage>& image) {
    const auto& sprite = image.Get()->GetSprite();
    return sprite ? sprite->name : "(none)";
}

// Derives the text key and the icon name from the package: "CoinPack" gives "Shop/CoinPack" and
// "CoinPackIcon". Tests rely on this pattern when they load texts, and icons_ uses the same icon
// names as its keys.
inline ShopItem Item(const std::string& package, UXStoreGroupEnum group, ShopCurrency currency, int price,
                     RewardType type, int amount) {
    ShopItem item;
    item.PackageType = package;
    item.LocalizationKey = "Shop/" + package;
    item.Icon = package + "Icon";
    item.Currency = currency;
    item.Price = price;
    item.UXStoreGroup = group;
    CxShared::RewardEntry entry;
    entry.RewardType = type;
    entry.Amount = amount;
    // The reward list is optional, so an empty array has to be put in before the entry can be
    // added.
    item.RewardEntry = CxShared::Array<CxShared::RewardEntry>{};
    item.RewardEntry->push_back(entry);
    return item;
}
// Priced in gems. The chest type goes into entry 0, which exists because Item has just added it;
// the reward amount is one chest.
inline ShopItem ChestItem(const std::string& package, ChestType chest, int price) {
    ShopItem item =
        Item(package, UXStoreGroupEnum::ChestGroup, ShopCurrency::Gem, price, RewardType::Chest, 1);
    (*item.RewardEntry)[0].ChestType = chest;
    return item;
}
// Priced in coins, unlike ChestItem. amount is the number of cards in the single reward and price
// is what the deal costs, so the two must not be swapped.
inline ShopItem CardDeal(const std::string& package, WeaponType card, int amount, int price) {
    ShopItem item =
        Item(package, UXStoreGroupEnum::DailyDealGroup, ShopCurrency::Coin, price, RewardType::Card, amount);
    (*item.RewardEntry)[0].CardType = card;
    return item;
}

// The base for shop tests. It owns the sprite source, the maps and the animator controller that
// the built widgets point to, so widgets must not be used after the fixture is gone.
class ShopTest : public UI::Testing::UITest {
protected:
    static constexpr const char* kPack = "Test/Shop/Pack";
    static constexpr const char* kPlain = "Test/Shop/Plain";
    static constexpr const char* kDealCard = "Test/Shop/DealCard";
    static constexpr const char* kDealCurrency = "Test/Shop/DealCurrency";
    static constexpr const char* kLocked = "Test/Shop/Locked";

    ShopTest() {
        // Must come before profile_ is read below, so that profile_ is the record of the new cache
        // and not one left from an earlier test.
        KCache::Rebuild();
        SetShopSprites(&sprites_);
        presentation_.Texts().LoadTable(R"({"code": "en", "name": "English", "terms": {
            "Shop/Shop_Free": "Free", "Shop/Locked": "Level {LEVEL}", "Shop/Coins": "Coins"}})");
        // The keys match the Icon that Item() gives "GemPack" and "CoinPack". Other packages have
        // no entry in this map.
        icons_._map = {{"GemPackIcon", {"icon/gems"}}, {"CoinPackIcon", {"icon/coins"}}};
        // Both daily deal templates use this controller when they are built, so it is stored
        // before the templates are registered.
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->parameters = {{"Purchased", Engine::AnimatorParameterType::Bool, 0},
                                  {"Purchase_Entrance", Engine::AnimatorParameterType::Trigger, 0}};
        controller->layers.push_back({"Base", 1, {{"Idle", nullptr, 1}}, "", {}});
        controller_ = controller;
        RegisterTemplates();
        auto shop = engine_.CreateObject("ShopView");
        shop->AddComponent<Engine::RectTransform>();
        view_ = &shop->AddComponent<ShopView>();
        profile_ = KCache::OurProfile().Value();
        // Starts with an empty catalogue in place of the default one, so a test sees just the
        // packages it adds. store_ keeps a handle on it for adding them later.
        store_ = std::make_shared<CxShared::StoreConfig>();
        store_->ShopItem = CxShared::Array<ShopItem>{};
        KCache::ShopConfig().SetValue(store_);
    }
    // Withdraws the raw pointer to sprites_ before that member is destroyed.
    ~ShopTest() override { SetShopSprites(nullptr); }

    // Puts the text component on the same object as the label, and before it, so a test can read
    // the translated result through the label's GetComponent<Engine::UiText>().
    static Engine::Ref<Engine::LocalizedLabel> Label(Engine::GameEngine& engine, Engine::GameObject& root,
                                                     const char* name) {
        auto child = engine.CreateObject(name, &root);
        child->AddComponent<Engine::UiText>();
        return Engine::Ref<Engine::LocalizedLabel>(&child->AddComponent<Engine::LocalizedLabel>());
    }
    static Engine::Ref<Engine::UiText> Text(Engine::GameEngine& engine, Engine::GameObject& root,
                                            const char* name) {
        auto child = engine.CreateObject(name, &root);
        return Engine::Ref<Engine::UiText>(&child->AddComponent<Engine::UiText>());
    }
    static Engine::Ref<Engine::UiImage> Image(Engine::GameEngine& engine, Engine::GameObject& root,
                                              const char* name) {
        auto child = engine.CreateObject(name, &root);
        return Engine::Ref<Engine::UiImage>(&child->AddComponent<Engine::UiImage>());
    }
    // Takes the base type, so templates with a derived widget such as ShopUIItemCurrency can share
    // it.
    static void NameAndPrice(Engine::GameEngine& engine, Engine::GameObject& root, ShopUIItem& item) {
        item.txtName = Label(engine, root, "Name");
        item.txtPrice = Text(engine, root, "Price");
    }

    void RegisterTemplates() {
        Engine::GameEngine& engine = engine_;
        // Captures the fixture for icons_, whose address goes into the widget, and the engine for
        // creating children. The offer sits on the same root as the pack and is pointed at it, so
        // both work from one package.
        engine.Templates().Register(kPack, [this, &engine](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            auto& pack = root.AddComponent<ShopUIItemCurrency>();
            NameAndPrice(engine, root, pack);
            pack.imgIcon = Image(engine, root, "Icon");
            pack.txtAmount = Text(engine, root, "Amount");
            pack.mapIconImages = &icons_;
            auto& offer = root.AddComponent<ShopUIGemFirstPurchaseOffer>();
            offer.ribbon = engine.CreateObject("Ribbon", &root);
            offer.textAmount = Text(engine, root, "RibbonAmount");
            offer.shopItem = &pack;
        });
        engine.Templates().Register(kPlain, [&engine](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            NameAndPrice(engine, root, root.AddComponent<ShopUIItem>());
        });
        // i is captured by value, because the loop is over by the time a builder runs and each
        // template needs its own number. The paths end in 1 to 3, and the root gets the matching
        // name, "Chest1" for the first, so tests can tell which template was used.
        for (int i = 1; i <= 3; ++i)
            engine.Templates().Register("Test/Shop/Chest" + std::to_string(i),
                                        [&engine, i](Engine::GameObject& root) {
                                            root.SetName("Chest" + std::to_string(i));
                                            root.AddComponent<Engine::RectTransform>();
                                            NameAndPrice(engine, root, root.AddComponent<ShopUIItem>());
                                        });
        // controller_ is read through the fixture when the template is built, not when it is
        // registered.
        engine.Templates().Register(kDealCard, [this, &engine](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            auto& deal = root.AddComponent<ShopUIItemDailyDealCard>();
            NameAndPrice(engine, root, deal);
            deal._animator = &root.AddComponent<Engine::Animator>();
            deal._animator->SetController(controller_);
            auto card = engine.CreateObject("Card", &root);
            card->AddComponent<Engine::RectTransform>();
            deal.cardUi = &card->AddComponent<Card::CardUI>();
            // This fixture adds no entries to cardNames_; a test that needs a card's name has to
            // fill it.
            deal.cardUi->mapItemNames = &cardNames_;
            deal.txtAddingCount = Text(engine, root, "Adding");
        });
        engine.Templates().Register(kDealCurrency, [this, &engine](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            auto& deal = root.AddComponent<ShopUIItemDailyDealCurrency>();
            NameAndPrice(engine, root, deal);
            deal._animator = &root.AddComponent<Engine::Animator>();
            deal._animator->SetController(controller_);
            deal.image = Image(engine, root, "Image");
            deal.amount = Text(engine, root, "Amount");
            deal.freeItemGlow = engine.CreateObject("Glow", &root);
            // With NamedSprites the address becomes the sprite's name, so a test can tell from
            // "deal/coin" or "deal/gem" which picture the widget chose.
            deal.imgCoin = {"deal/coin"};
            deal.imgGem = {"deal/gem"};
            deal.localizationKeyCoin = "Shop/Coins";
            deal.localizationKeyGem = "Shop/Gems";
        });
        // Has no name or price, so NameAndPrice is not used; its one label takes the level as the
        // parameter of "Level {LEVEL}".
        engine.Templates().Register(kLocked, [&engine](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            auto& locked = root.AddComponent<ShopUIItemDailyDealLocked>();
            locked.paramManager = Label(engine, root, "Text");
            locked.paramManager->SetTerm("Shop/Locked");
        });
    }

    // A child of the shop screen holding a section component.
    template <class T>
    T& Section(const char* name) {
        // Builds the section object with an "Items" child and adds the component last. The child
        // is not handed to the component here, so the caller connects it through parents_, where
        // the entries stand in the order of the Section calls: the first section's is parents_[0].
        auto object = engine_.CreateObject(name, &view_->GetGameObject());
        object->AddComponent<Engine::RectTransform>();
        auto parent = engine_.CreateObject("Items", object.Get());
        parent->AddComponent<Engine::RectTransform>();
        parents_.push_back(parent);
        return object->AddComponent<T>();
    }

    // Worked out from the player record and the cached rules on each call, so it follows changes a
    // test makes to profile_.
    int Level() const { return CxShared::PlayerProfileEx::CalLevel(*profile_, *KCache::GameParam().Value()); }

    // Looks at direct children only and keeps their order. Children without a T are skipped, so an
    // index in the result can differ from the child index.
    template <class T>
    std::vector<T*> Under(Engine::GameObject& parent) const {
        std::vector<T*> found;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            if (T* t = parent.ChildAt(i).GetComponent<T>())
                found.push_back(t);
        return found;
    }

    NamedSprites sprites_;
    SOMapSpriteString icons_;
    SOMapLocalizeWeaponType cardNames_;
    Engine::AnimatorControllerPtr controller_;
    ShopView* view_ = nullptr;
    std::vector<Engine::Ref<Engine::GameObject>> parents_;
    // The record the cache itself holds, not a copy, so a test changes the player simply by
    // writing to its fields. Such a write does not raise the cache's change event.
    std::shared_ptr<CxShared::PlayerProfile> profile_;
    std::shared_ptr<CxShared::StoreConfig> store_;
};

}  // namespace Korvane::CxClient::UI::Shop::Testing
