// The badges of the menu: the last-seen stores in the preferences, the menu buttons' badges and
// the badges on a deck card.

#include <string>
#include <vector>

#include "client/app/cache/KCache.h"
#include "client/menu/badges/InGameNotificationDeckCard.h"
#include "client/menu/badges/InGameNotificationViews.h"
#include "client/menu/badges/SOInGameNotificationStores.h"
#include "engine/platform/Preferences.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/menu/MenuTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using namespace InGameNotification;
using namespace InGameNotification::Deck;
using CxShared::Item;
using CxShared::ItemClass;
using CxShared::WeaponType;
using Utility::Cache::KCache;

// Sets up a small card catalogue and an owned profile, then checks how the two last-seen stores
// compare that profile with what the preferences remember. A card is new when its kind is not in
// the item store, and counts as upgradable again when its amount differs from the stored one.
// Badges read the stores and switch their indicator objects; taps write the current state back.
// The tests change the live profile directly, so a badge that is already shown follows only after
// an event such as OurProfile().Updated() or PanelClosed.
constexpr WeaponType kCannon = WeaponType::Cannon, kFreeze = WeaponType::FastFreeze,
                     kTower = WeaponType::DefenceTower;

// The helpers build badges inactive, and the tests connect their fields before switching them on,
// so that the first refresh already has its store and indicator.
class BadgesTest : public MenuSceneTest {
protected:
    BadgesTest() {
        // The catalogue is indexed by the numeric value of the weapon type, so its 40 entries must
        // cover each type used here. Base is owned below but gets no class in this setup.
        auto& param = *KCache::GameParam().Value();
        param.items.emplace(40);
        (*param.items)[static_cast<int>(kCannon)].itemClass = ItemClass::Weapon;
        (*param.items)[static_cast<int>(kFreeze)].itemClass = ItemClass::Weapon;
        (*param.items)[static_cast<int>(kTower)].itemClass = ItemClass::Tower;
        for (auto& config : *param.items)
            config.rarityType = CxShared::RarityType::Common;
        // There is one row of upgrade costs, and all items were given the same rarity above, so
        // each card follows the same costs.
        param.requiredForUpgrade.emplace(1);
        (*param.requiredForUpgrade)[0].requiredCards =
            std::vector<int>{0, 2, 4};  // by level; level 3 is the last
        Own({{kCannon, 1, 0}, {kFreeze, 1, 0}, {kTower, 1, 0}, {WeaponType::Base, 1, 0}});
        // The asset names double as the preference keys under which the stores save, which is why
        // the tests read those keys directly.
        items_ = &engine_.DataAssets().Add<SOInGameNotificationItemList>("ItemBadgeStore");
        counter_ = &engine_.DataAssets().Add<SOInGameNotificationBadgeCounter>("AchievementBadgeStore");
    }

    struct Owned {
        WeaponType type;
        int level, cards;
    };
    // Replaces the whole owned list, so a reference obtained from Card before this call is no
    // longer valid afterwards.
    static void Own(const std::vector<Owned>& cards) {
        Profile().items.emplace();
        for (const Owned& o : cards) {
            Item i;
            i.weaponType = o.type;
            i.level = o.level;
            i.cardAmount = o.cards;
            Profile().items->push_back(i);
        }
    }
    // Returns the profile's own entry and not a copy, so an assignment through it changes what the
    // stores compare against. A type that is not owned throws, which ends the test at the mistake.
    static Item& Card(WeaponType type) {
        for (Item& i : *Profile().items)
            if (i.weaponType == type)
                return i;
        throw std::logic_error("not owned");
    }
    // Reduces the items to their types but keeps the order, so comparisons also check the order of
    // the lists.
    static std::vector<WeaponType> Types(const std::vector<Item>& items) {
        std::vector<WeaponType> out;
        for (const Item& i : items)
            out.push_back(i.weaponType);
        return out;
    }

    // An inactive object with a badge of type T and an indicator child; shown when `show`.
    template <class T>
    T& Badge(Engine::Ref<Engine::GameObject>& indicator) {
        auto object = engine_.CreateObject(std::string("Badge") + std::to_string(++made_));
        // The object stays inactive until the test has set the badge's fields. Switching it on is
        // the step that runs the first refresh.
        object->SetActive(false);
        indicator = engine_.CreateObject("Indicator", object.Get());
        T& badge = object->AddComponent<T>();
        return badge;
    }
    template <class T>
    T& CountBadge() {
        auto object = engine_.CreateObject(std::string("Count") + std::to_string(++made_));
        // Inactive for the same reason: the caller still has to set the item store, and for a deck
        // tab its target classes, before showing it.
        object->SetActive(false);
        T& badge = object->AddComponent<T>();
        badge.countObject = engine_.CreateObject("Count", object.Get());
        badge.upgradeObject = engine_.CreateObject("Upgrade", object.Get());
        auto text = engine_.CreateObject("Text", object.Get());
        text->AddComponent<Engine::RectTransform>();
        badge.countText = &text->AddComponent<Engine::UiText>();
        return badge;
    }

    SOInGameNotificationItemList* items_ = nullptr;
    SOInGameNotificationBadgeCounter* counter_ = nullptr;
    int made_ = 0;
};

TEST_F(BadgesTest, NothingStoredMakesEveryOwnedCardNewAndNoAchievementSeen) {
    EXPECT_FALSE(engine_.Prefs().HasKey("ItemBadgeStore"));
    EXPECT_TRUE(items_->GetCache().empty());
    // The full list keeps the order of the profile and includes the base, unlike the lists by
    // class.
    EXPECT_EQ(Types(items_->GetNewCards()),
              (std::vector<WeaponType>{kCannon, kFreeze, kTower, WeaponType::Base}));
    // The class lists never hold the base.
    EXPECT_EQ(Types(items_->GetNewCards(ItemClass::All)),
              (std::vector<WeaponType>{kCannon, kFreeze, kTower}));
    EXPECT_EQ(Types(items_->GetNewCards(ItemClass::Weapon)), (std::vector<WeaponType>{kCannon, kFreeze}));

    Profile().achievements = std::vector<std::string>{"a", "b"};
    EXPECT_EQ(counter_->GetCache(), 0);
    // New achievements are the profile's number less the stored one, here 2 - 0. A profile without
    // an achievement list counts as zero.
    EXPECT_EQ(counter_->GetNewBadges(), 2);
    Profile().achievements.reset();
    EXPECT_EQ(counter_->GetNewBadges(), 0);
}

TEST_F(BadgesTest, UpdatesAreStoredAsJsonUnderTheStoreNameAndSavedAtOnce) {
    auto& backend = static_cast<Engine::MemoryPreferenceBackend&>(engine_.Prefs().Backend());
    // The save count is compared with its value before the update, since the setup may already
    // have saved.
    const int saves = backend.SaveCount();
    counter_->UpdateCache(3);
    // The counter is stored as a bare JSON number, while the item store below holds an array of
    // cards.
    EXPECT_EQ(engine_.Prefs().GetString("AchievementBadgeStore"), "3");
    EXPECT_EQ(backend.SaveCount(), saves + 1);

    items_->UpdateCache(Card(kFreeze));
    const std::string stored = engine_.Prefs().GetString("ItemBadgeStore");
    EXPECT_EQ(stored.front(), '[');
    EXPECT_NE(stored.find("\"weaponType\":2"), std::string::npos) << stored;
    EXPECT_EQ(Types(items_->GetCache()), (std::vector<WeaponType>{kFreeze}));

    // Recording a kind again replaces its entry and moves it to the end.
    items_->UpdateCache(Card(kCannon));
    // The store holds Freeze then Cannon at this point. Recording Freeze again must leave two
    // entries and not three, with the new amount of 9 in the last one.
    Card(kFreeze).cardAmount = 9;
    items_->UpdateCache(Card(kFreeze));
    const auto cache = items_->GetCache();
    ASSERT_EQ(Types(cache), (std::vector<WeaponType>{kCannon, kFreeze}));
    EXPECT_EQ(cache[1].cardAmount, 9);
}

TEST_F(BadgesTest, ADamagedStoreReadsAsItsDefaultInsteadOfStoppingTheMenu) {
    // The two values fail differently: the first is not valid JSON, the second is valid JSON of
    // the wrong type for a counter. Each must give the default, an empty list or zero, which makes
    // the four owned cards new again.
    engine_.Prefs().SetString("ItemBadgeStore", "{not json");
    engine_.Prefs().SetString("AchievementBadgeStore", "\"many\"");
    EXPECT_TRUE(items_->GetCache().empty());
    EXPECT_EQ(items_->GetNewCards().size(), 4u);
    EXPECT_EQ(counter_->GetCache(), 0);
    bool logged = false;
    // A result of 0 from find means that the line begins with this message, so a mention further
    // inside another line does not count.
    for (const std::string& line : engineLog_)
        logged = logged || line.find("The badge store \"ItemBadgeStore\" cannot be read") == 0;
    EXPECT_TRUE(logged) << ::testing::PrintToString(engineLog_);
}

TEST_F(BadgesTest, ANewCardStaysNewUntilItsDeckCardBadgeIsTapped) {
    Engine::Ref<Engine::GameObject> indicator;
    auto& badge = Badge<InGameNotificationNewCard>(indicator);
    badge.indicator = indicator;
    badge.itemsListCache = items_;
    badge.GetGameObject().SetActive(true);
    EXPECT_FALSE(indicator->ActiveSelf()) << "hidden until Init";

    int updates = 0;
    auto token = KCache::InGameNotificationCacheUpdated.Subscribe([&] { ++updates; });
    badge.Init(kFreeze);
    EXPECT_TRUE(indicator->ActiveSelf());
    EXPECT_TRUE(badge.Initialized());
    // The tap does three things the checks below separate: it hides the indicator, announces one
    // cache update, and records the card so that Cannon is the only new weapon left.
    badge.ClickedRemoveNotification();
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Types(items_->GetNewCards(ItemClass::Weapon)), (std::vector<WeaponType>{kCannon}));

    // A level change does not make it new again.
    Card(kFreeze).level = 2;
    badge.Init(kFreeze);
    EXPECT_FALSE(indicator->ActiveSelf());

    // A card not owned: the tap changes nothing.
    Engine::Ref<Engine::GameObject> other;
    auto& unowned = Badge<InGameNotificationNewCard>(other);
    unowned.indicator = other;
    unowned.itemsListCache = items_;
    unowned.GetGameObject().SetActive(true);
    // Gatling is not in the profile, so there is no card to record: the store keeps its one entry
    // and no further update is announced.
    unowned.Init(WeaponType::Gatling);
    unowned.ClickedRemoveNotification();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(items_->GetCache().size(), 1u);
    // The handler refers to a local counter while the event lives on after the test, so it must be
    // removed before the function returns.
    KCache::InGameNotificationCacheUpdated.Unsubscribe(token);
}

// Level 1 needs 2 cards, level 2 needs 4, level 3 has no next level.
TEST_F(BadgesTest, TabsCountMoreThanTheNeededCardsWhileTheCardBadgeShowsAtExactlyThem) {
    struct Case {
        int level, cards;
        bool tabCounts, cardShows;
    } cases[] = {
        {1, 1, false, false}, {1, 2, false, true}, {1, 3, true, true},
        {2, 4, false, true},  {2, 5, true, true},  {3, 99, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " cards " << c.cards);
        Card(kCannon).level = c.level;
        Card(kCannon).cardAmount = c.cards;
        EXPECT_EQ(items_->GetUpgradeCount(ItemClass::Weapon).size(), c.tabCounts ? 1u : 0u);
        EXPECT_EQ(items_->GetUpgradeCount(ItemClass::All).size(), c.tabCounts ? 1u : 0u);
        // The tower has no cards, so its list stays empty whatever the cannon has.
        EXPECT_TRUE(items_->GetUpgradeCount(ItemClass::Tower).empty());

        Engine::Ref<Engine::GameObject> indicator;
        auto& badge = Badge<InGameNotificationUpgrade>(indicator);
        badge.indicator = indicator;
        badge.itemsListCache = items_;
        badge.GetGameObject().SetActive(true);
        badge.Init(kCannon);
        EXPECT_EQ(indicator->ActiveSelf(), c.cardShows);
    }
}

TEST_F(BadgesTest, AnUpgradableCardCountsAgainAfterEveryChangeOfItsCountUntilSeen) {
    Card(kCannon).cardAmount = 3;
    // Three cards are above the cost of 2, yet the card does not count, because the store now
    // holds the same amount. The fourth card makes the amounts differ and it counts again.
    items_->UpdateCache(Card(kCannon));
    EXPECT_TRUE(items_->GetUpgradeCount(ItemClass::Weapon).empty());
    Card(kCannon).cardAmount = 4;
    EXPECT_EQ(Types(items_->GetUpgradeCount(ItemClass::Weapon)), (std::vector<WeaponType>{kCannon}));

    // The per-card upgrade badge's tap records the card but leaves its indicator alone.
    Engine::Ref<Engine::GameObject> indicator;
    auto& badge = Badge<InGameNotificationUpgrade>(indicator);
    badge.indicator = indicator;
    badge.itemsListCache = items_;
    badge.GetGameObject().SetActive(true);
    badge.Init(kCannon);
    badge.ClickedRemoveNotification();
    // The per-card indicator depends on having enough cards and not on the store, so it stays on
    // after the tap, while the tab's list becomes empty.
    EXPECT_TRUE(indicator->ActiveSelf());
    EXPECT_TRUE(items_->GetUpgradeCount(ItemClass::Weapon).empty());
}

TEST_F(BadgesTest, TappingADeckTabMarksItsClassesCountsAsSeenAndRecountsEveryTab) {
    items_->UpdateCache();  // every card seen with its count
    Card(kCannon).cardAmount = 5;
    Card(kTower).cardAmount = 5;
    // Compared with the stored amounts of 0, Cannon and Tower now have 5 each, above the cost of
    // 2. Gatling was not owned when the store was filled, so it is the one new card.
    Own({{kCannon, 1, 5}, {kFreeze, 1, 0}, {kTower, 1, 5}, {WeaponType::Gatling, 1, 0}});
    auto& param = *KCache::GameParam().Value();
    (*param.items)[static_cast<int>(WeaponType::Gatling)].itemClass = ItemClass::Weapon;

    auto& weapons = CountBadge<InGameNotificationDeckPart>();
    // One tab can cover several classes and adds up their counts. None of the cards here is given
    // the System class.
    weapons.targetClasses = {ItemClass::Weapon, ItemClass::System};
    weapons.itemsListCache = items_;
    auto& towers = CountBadge<InGameNotificationDeckPart>();
    towers.targetClasses = {ItemClass::Tower};
    towers.itemsListCache = items_;
    weapons.GetGameObject().SetActive(true);
    towers.GetGameObject().SetActive(true);
    EXPECT_TRUE(weapons.upgradeObject->ActiveSelf());
    EXPECT_TRUE(weapons.countObject->ActiveSelf());
    EXPECT_EQ(weapons.countText->Text(), "1");  // the Gatling
    EXPECT_TRUE(towers.upgradeObject->ActiveSelf());
    EXPECT_FALSE(towers.countObject->ActiveSelf());
    EXPECT_EQ(towers.countText->Text(), "0");

    // The tap records card amounts for the tab's own classes only. It adds no new kinds to the
    // store, so Gatling remains new and the tower's upgrade mark remains on.
    weapons.ClickedUpdateCache();
    EXPECT_FALSE(weapons.upgradeObject->ActiveSelf());
    EXPECT_TRUE(weapons.countObject->ActiveSelf()) << "a new card is not seen by the tab";
    EXPECT_TRUE(towers.upgradeObject->ActiveSelf()) << "another class's counts stay unseen";

    // A change of the card count, announced by the record, counts the card again.
    Card(kCannon).cardAmount = 6;
    KCache::OurProfile().Updated();
    EXPECT_TRUE(weapons.upgradeObject->ActiveSelf());

    // Hidden, the tab no longer follows the record.
    weapons.GetGameObject().SetActive(false);
    // Recording the amounts would switch the upgrade mark off in a tab that still listened. The
    // mark staying on shows that the hidden tab ignored the event; ActiveSelf reads the object's
    // own flag, so hiding the parent does not affect it.
    items_->UpdateCacheCardAmount(ItemClass::Weapon);
    KCache::InGameNotificationCacheUpdated.Invoke();
    EXPECT_TRUE(weapons.upgradeObject->ActiveSelf());
}

TEST_F(BadgesTest, TheMainMenuDeckButtonCountsEveryClassAndRecountsWhenAScreenCloses) {
    auto& deck = CountBadge<InGameNotificationMainMenuDeck>();
    deck.itemListCache = items_;
    deck.GetGameObject().SetActive(true);
    // Four cards are owned but the button shows 3, because the base belongs to no counted class.
    EXPECT_EQ(deck.countText->Text(), "3");
    EXPECT_FALSE(deck.upgradeObject->ActiveSelf());

    items_->UpdateCache();  // marked seen elsewhere: no record change
    // The store has changed but no event has reached the button, so it still shows the old number
    // until a panel closes.
    EXPECT_EQ(deck.countText->Text(), "3");
    KCache::PanelClosed.Invoke();
    EXPECT_EQ(deck.countText->Text(), "0");
    EXPECT_FALSE(deck.countObject->ActiveSelf());
}

TEST_F(BadgesTest, ASuccessfulAccountLinkMarksEverythingCurrentAsSeen) {
    Profile().achievements = std::vector<std::string>{"a", "b", "c"};
    Card(kCannon).cardAmount = 7;
    // A failed link must leave the stores alone, so the four cards and three achievements are
    // still new.
    KCache::LinkAccountResult().SetValue({CxShared::LinkedAccountType::Google, false});
    EXPECT_EQ(items_->GetNewCards().size(), 4u);
    EXPECT_EQ(counter_->GetNewBadges(), 3);

    // The test builds no badge, so the recording does not depend on one being shown. Cannon's 7
    // cards exceed its cost of 2 and would count as upgradable if its amount had not been recorded
    // too.
    KCache::LinkAccountResult().SetValue({CxShared::LinkedAccountType::Google, true});
    EXPECT_TRUE(items_->GetNewCards().empty());
    EXPECT_TRUE(items_->GetUpgradeCount(ItemClass::All).empty());
    EXPECT_EQ(counter_->GetNewBadges(), 0);
    EXPECT_EQ(engine_.Prefs().GetString("AchievementBadgeStore"), "3");
}

TEST_F(BadgesTest, TheProfileBadgeShowsNewAchievementsUntilTheProfileIsOpened) {
    Engine::Ref<Engine::GameObject> indicator;
    auto& badge = Badge<InGameNotificationProfile>(indicator);
    badge.indicator = indicator;
    badge.counter = counter_;
    badge.GetGameObject().SetActive(true);
    EXPECT_FALSE(indicator->ActiveSelf());

    Profile().achievements = std::vector<std::string>{"first"};
    // The badge follows the record's announcement, so a changed achievement list shows once this
    // is raised.
    KCache::OurProfile().Updated();
    EXPECT_TRUE(indicator->ActiveSelf());
    badge.ProfileOpened();
    EXPECT_FALSE(indicator->ActiveSelf());
    EXPECT_EQ(counter_->GetCache(), 1);
    // A further announcement recounts 1 - 1 = 0, so the indicator stays off because the number was
    // stored and not just because it was hidden.
    KCache::OurProfile().Updated();
    EXPECT_FALSE(indicator->ActiveSelf());
}

TEST_F(BadgesTest, TheShopBadgeShowsOnlyForAFreeDailyDeal) {
    Engine::Ref<Engine::GameObject> indicator;
    auto& badge = Badge<InGameNotificationShop>(indicator);
    badge.indicator = indicator;
    // The indicator is switched on first, so finding it off afterwards proves that showing the
    // badge hides it.
    indicator->SetActive(true);
    badge.GetGameObject().SetActive(true);
    EXPECT_FALSE(indicator->ActiveSelf()) << "no daily-deal list";

    struct Case {
        std::vector<int> prices;
        bool shown;
    } cases[] = {{{}, false}, {{10, -1}, false}, {{10, 0}, true}, {{-1}, false}, {{0}, true}};
    // A single price of exactly 0 is enough to show the badge, whatever the other deals cost. A
    // price of -1 does not count as free, so the test is for zero and not for "at most zero".
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.prices));
        // Each case starts with a fresh list. The case without prices therefore tests an empty
        // list, which differs from the absent list checked above.
        Profile().dailyDeals.emplace();
        for (int price : c.prices) {
            CxShared::ShopItem deal;
            deal.Price = price;
            Profile().dailyDeals->push_back(deal);
        }
        KCache::OurProfile().Updated();
        EXPECT_EQ(indicator->ActiveSelf(), c.shown);
    }
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
