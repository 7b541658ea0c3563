/*
 * Checks how the shop finds a player's offers and draws them with prize tiles, prices, timers and
 * bought marks. The fixture freezes the clock, puts one catalogue in the cache and gives the
 * profile an offers block without any offer; tests then edit both in place. A player has an offer
 * when a catalogue entry's Id equals the ID in the profile's state of the same kind. View tests
 * set the widget fields first and step the runner afterwards, because the views read catalogue,
 * profile and purchases during those steps.
 */
#include <gtest/gtest.h>

#include "client/app/utility/Utilities.h"
#include "client/collection/shop/OfferTools.h"
#include "client/collection/shop/OfferViews.h"
#include "shared/model/shop/OffersConfig.h"
#include "shared/time/TimeModule.h"
#include "tests/collection/ShopTestSupport.h"

namespace Korvane::CxClient::UI::Shop::Testing {
namespace {

using CxShared::OfferSpecialEventType;
using CxShared::Prize;
using CxShared::ProfileOfferData;
using CxShared::TimeModule;

constexpr double kNow = 1'800'000'000'000.0;  // ms

// The discount is stored as given, not worked out from the two prices: the tests pass 50 for 990
// against 1990 as well as for 1 against 2.
CxShared::PurchaseData Price(const std::string& package, int final, int full, int discount) {
    CxShared::PurchaseData p;
    p.PackageType = package;
    p.PriceFinal = final;
    p.PriceWithoutDiscount = full;
    p.Discount = discount;
    return p;
}
// For offers with a Duration the remaining time counts from GivenTime, so a value before kNow uses
// up part of the offer.
ProfileOfferData State(const std::string& id, double given = kNow) {
    ProfileOfferData s;
    s.ID = id;
    s.GivenTime = given;
    return s;
}

// Tiles built from the registered template keep a pointer to prizeSprites_, so that map must stay
// in place while tiles are in use.
class OffersTest : public ShopTest {
protected:
    static constexpr const char* kTile = "Test/Shop/PrizeTile";

    OffersTest() {
        // The source answers in ticks, hence the multiplication. Casting kNow first keeps the
        // arithmetic in integers.
        TimeModule::SetSource(
            [] { return static_cast<std::int64_t>(kNow) * TimeModule::TicksPerMillisecond; });
        offers_ = std::make_shared<CxShared::OffersConfig>();
        // An engaged but empty list means nothing is bought yet; tests that push_back onto it need
        // it engaged.
        offers_->PurchasedPackages.emplace();
        // The cache shares this object with offers_, which is why later edits through offers_
        // reach the lookups without another SetValue.
        KCache::OffersConfig().SetValue(offers_);
        profile_->offers.emplace();
        prizeSprites_._map = {{PrizeType::Coin, {"prize/coin"}},
                              {PrizeType::ChestShop1, {"prize/shop1"}},
                              {PrizeType::ChestShop2, {"prize/shop2"}}};
        Engine::GameEngine& engine = engine_;
        engine.Templates().Register(kTile, [this, &engine](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            auto& tile = root.AddComponent<PrizeUI>();
            tile.prizeImage = Image(engine, root, "Image");
            auto card = engine.CreateObject("Card", &root);
            tile.cardUI = &card->AddComponent<Card::CardUI>();
            tile.amountParent = engine.CreateObject("AmountParent", &root);
            tile.txtAmount = Text(engine, *tile.amountParent, "Amount");
            tile.mapSpritePrize = &prizeSprites_;
        });
    }
    // The clock source is static state, so without this reset later tests would still read the
    // frozen time.
    ~OffersTest() override { TimeModule::ResetSource(); }

    // Builds a pack under the shop view with its widget references set but no content. A test
    // either calls Init itself or hands the pack to an offer view that fills it.
    OfferEntityGeneralUI& Pack(const char* name) {
        auto object = engine_.CreateObject(name, &view_->GetGameObject());
        auto& pack = object->AddComponent<OfferEntityGeneralUI>();
        auto prizes = engine_.CreateObject("Prizes", object.Get());
        pack.parentPrizes = &prizes->AddComponent<PrizeContainer>();
        // Half the distance between neighbouring tiles: the four-tile test expects columns 200
        // apart and rows 100 apart.
        pack.parentPrizes->space = {100, 50};
        pack.prizeTemplate = {kTile};
        pack.objectPurchaseData = engine_.CreateObject("PriceBlock", object.Get());
        pack.objectPurchasedIndicator = engine_.CreateObject("Bought", object.Get());
        pack.txtPrice = Text(engine_, *object, "Price");
        pack.txtPriceWithoutDiscount = Text(engine_, *object, "FullPrice");
        pack.txtDiscount = Text(engine_, *object, "Discount");
        return pack;
    }
    // Both halves must hold. A pack that shows its bought mark next to the price block does not
    // count.
    static bool Bought(const OfferEntityGeneralUI& pack) {
        return pack.objectPurchasedIndicator->ActiveSelf() && !pack.objectPurchaseData->ActiveSelf();
    }
    std::vector<PrizeUI*> Tiles(const OfferEntityGeneralUI& pack) const {
        return Under<PrizeUI>(pack.parentPrizes->GetGameObject());
    }

    CxShared::OfferArenaPackConfig Arena(const std::string& id, const std::string& package) {
        CxShared::OfferArenaPackConfig c;
        c.Id = id;
        auto& data = c.Data.emplace();
        data.Arena = 0;
        data.PurchaseData = Price(package, 990, 1990, 50);
        data.Prizes = std::vector<Prize>{{RewardType::Coin, "100"}};
        data.Duration = 3'600'000;
        return c;
    }
    // The order of entries matters, since widgets of one type are filled from first to last.
    // EndTime is absolute, so the time left does not depend on the state's GivenTime, unlike for
    // arena and personal offers.
    CxShared::OfferSpecialEventConfig Special(
        const std::string& id, std::vector<std::pair<OfferSpecialEventType, std::string>> entries) {
        CxShared::OfferSpecialEventConfig c;
        c.Id = id;
        auto& data = c.Data.emplace();
        data.TitleLocalizationKey = "Offers/Special";
        data.EndTime = kNow + 90'000;
        data.Entries.emplace();
        for (const auto& [type, package] : entries) {
            CxShared::OfferSpecialEventEntry e;
            e.Type = type;
            e.PurchaseData = Price(package, 1, 2, 50);
            e.Prizes = std::vector<Prize>{{RewardType::Gem, "5"}};
            data.Entries->push_back(e);
        }
        return c;
    }

    std::shared_ptr<CxShared::OffersConfig> offers_;
    SOMapSpritePrize prizeSprites_;
};

// The lookup returns whether it succeeded and writes the entry to its argument, so found is read
// only after a true result.
TEST_F(OffersTest, TheOfferOfAKindIsTheFirstCatalogueEntryWithThePlayersId) {
    CxShared::OfferArenaPackConfig found;
    // Two entries share the Id B. The lookup must stop at PackB1 and not let PackB2 replace it.
    offers_->ArenaPack = std::vector{Arena("A", "PackA"), Arena("B", "PackB1"), Arena("B", "PackB2")};
    EXPECT_FALSE(OfferTools::GetMyArenaOffer(found));  // no state of that kind
    profile_->offers->ArenaPack = State("C");
    EXPECT_FALSE(OfferTools::GetMyArenaOffer(found));  // no entry carries the ID
    profile_->offers->ArenaPack = State("B");
    ASSERT_TRUE(OfferTools::GetMyArenaOffer(found));
    EXPECT_EQ(found.Data->PurchaseData->PackageType, "PackB1");
    profile_->offers.reset();
    EXPECT_FALSE(OfferTools::GetMyArenaOffer(found));

    CxShared::OfferSpecialEventConfig special;
    // The offers block was reset above, so it has to be created again before a state can be
    // assigned.
    profile_->offers.emplace().SpecialEvent = State("S");
    EXPECT_FALSE(OfferTools::GetMySpecialEventOffer(special));  // no catalogue list
    offers_->SpecialEvent = std::vector{Special("S", {})};
    EXPECT_TRUE(OfferTools::GetMySpecialEventOffer(special));
    CxShared::OfferPersonalConfig personal;
    CxShared::OfferStarterPackConfig starter;
    EXPECT_FALSE(OfferTools::GetMyPersonalOffer(personal));
    EXPECT_FALSE(OfferTools::GetMyStarterPackOffer(starter));
}

// The match includes case: Starter_1 is listed, starter_1 is not. With no list at all, nothing
// counts as bought.
TEST_F(OffersTest, APackageIsBoughtWhenListedWithTheSameSpelling) {
    offers_->PurchasedPackages = std::vector<std::string>{"Starter_1", "arena_2"};
    EXPECT_TRUE(OfferTools::IsPurchased("Starter_1"));
    EXPECT_FALSE(OfferTools::IsPurchased("starter_1"));
    EXPECT_FALSE(OfferTools::IsPurchased("Arena_2"));
    offers_->PurchasedPackages.reset();
    EXPECT_FALSE(OfferTools::IsPurchased("Starter_1"));
}

// Four prizes make three tiles. The two chests of value 3 merge at the place of the first and show
// x2, while the single chest of value 4 hides its number. A chest's value therefore selects its
// type and the tile counts occurrences, whereas a coin's value is itself the amount shown.
TEST_F(OffersTest, ChestsOfOneTypeMakeOneTileWithTheirCount) {
    OfferEntityGeneralUI& pack = Pack("Pack");
    pack.Init({{RewardType::Chest, "3"},
               {RewardType::Coin, "500"},
               {RewardType::Chest, "3"},
               {RewardType::Chest, "4"}},
              Price("Pack1", 990, 1990, 50));
    auto tiles = Tiles(pack);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(SpriteName(tiles[0]->prizeImage), "prize/shop1");
    EXPECT_EQ(tiles[0]->txtAmount->Text(), "<size=70%>x<size=100%>2");
    EXPECT_TRUE(tiles[0]->amountParent->ActiveSelf());
    EXPECT_EQ(SpriteName(tiles[1]->prizeImage), "prize/coin");
    EXPECT_EQ(tiles[1]->txtAmount->Text(), "<size=70%>x<size=100%>500");
    EXPECT_EQ(SpriteName(tiles[2]->prizeImage), "prize/shop2");
    EXPECT_FALSE(tiles[2]->amountParent->ActiveSelf());
    EXPECT_FALSE(tiles[1]->cardUI->GetGameObject().ActiveSelf());

    EXPECT_EQ(pack.PackageType, "Pack1");
    EXPECT_EQ(pack.txtDiscount->Text(), "50%");
    EXPECT_EQ(pack.txtPrice->Text(),
              Utility::Utilities::GetTextWithCurrencyImage(990, ShopCurrency::RealMoney));
    EXPECT_EQ(pack.txtPriceWithoutDiscount->Text(),
              Utility::Utilities::GetTextWithCurrencyImage(1990, ShopCurrency::RealMoney));
    EXPECT_FALSE(Bought(pack));
    // Init also enters the pack in the shop view's item list.
    ASSERT_EQ(view_->Items().size(), 1u);
    EXPECT_EQ(view_->Items()[0].Get(), &pack);
}

// The text "many" cannot be read as a chest number. That prize is dropped without ending Init, so
// the coin after it still gets its tile.
TEST_F(OffersTest, AnUnreadableChestPrizeIsLeftOutAndTheRestShown) {
    OfferEntityGeneralUI& pack = Pack("Pack");
    pack.Init({{RewardType::Chest, "many"}, {RewardType::Coin, "500"}}, Price("Pack1", 1, 1, 0));
    EXPECT_EQ(Tiles(pack).size(), 1u);
}

// With space {100, 50} the first row is centred on x = 0, while the second starts at -200 and is
// centred on -100, which staggers the rows by one half step.
TEST_F(OffersTest, FourTilesSitInTwoRows) {
    OfferEntityGeneralUI& pack = Pack("Pack");
    pack.Init(
        {{RewardType::Coin, "1"}, {RewardType::Coin, "2"}, {RewardType::Coin, "3"}, {RewardType::Coin, "4"}},
        Price("Pack1", 1, 1, 0));
    const std::vector<Engine::Vec3> expected{{-100, 50, 0}, {100, 50, 0}, {-200, -50, 0}, {0, -50, 0}};
    auto tiles = Tiles(pack);
    ASSERT_EQ(tiles.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Engine::Vec3 at = tiles[i]->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(at.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(at.y, expected[i].y) << i;
    }
}

// Catalogue entry and state are the same in both halves; only the purchased list changes, so the
// purchase alone must hide the second view.
TEST_F(OffersTest, ABoughtArenaOfferHidesItsView) {
    offers_->ArenaPack = std::vector{Arena("A", "PackA")};
    profile_->offers->ArenaPack = State("A", kNow - 600'000);
    auto make = [&] {
        auto object = engine_.CreateObject("Arena", &view_->GetGameObject());
        auto& arena = object->AddComponent<OfferArenaUI>();
        arena.prizeEntity = &Pack("ArenaPack");
        arena.textTimer = Text(engine_, *object, "Timer");
        return object;
    };
    auto shown = make();
    runner_.Step(2);
    EXPECT_TRUE(shown->ActiveSelf());
    // 60 minutes given, 10 gone.
    EXPECT_EQ(shown->GetComponent<OfferArenaUI>()->textTimer->Text(),
              Utility::Utilities::GetHumanizadTime(3'000'000, true));
    EXPECT_EQ(shown->GetComponent<OfferArenaUI>()->prizeEntity->PackageType, "PackA");

    offers_->PurchasedPackages->push_back("PackA");
    // A new object is needed because the check concerns a view that starts after the purchase, not
    // one already on screen.
    auto hidden = make();
    runner_.Step(2);
    EXPECT_FALSE(hidden->ActiveSelf());
}

// Entries are dealt out by type: N1 and N2 fill the two normal packs, N3 finds none left, S1 takes
// the special pack and P has no widget here. That leaves three registered items out of five
// entries. Even with every package bought, the event stays visible and its packs show their bought
// marks.
TEST_F(OffersTest, ASpecialEventStaysWithBoughtPacksAndFillsOnlyTheWidgetsItHas) {
    offers_->SpecialEvent = std::vector{Special("S", {{OfferSpecialEventType::Normal, "N1"},
                                                      {OfferSpecialEventType::Popup, "P"},
                                                      {OfferSpecialEventType::Normal, "N2"},
                                                      {OfferSpecialEventType::Special, "S1"},
                                                      {OfferSpecialEventType::Normal, "N3"}})};
    offers_->PurchasedPackages = std::vector<std::string>{"N1", "N2", "N3", "S1", "P"};
    profile_->offers->SpecialEvent = State("S");
    auto object = engine_.CreateObject("Special", &view_->GetGameObject());
    auto& special = object->AddComponent<OfferSpecialUI>();
    special.normalPacks = {&Pack("Normal1"), &Pack("Normal2")};
    special.specialPack = &Pack("Special");
    special.textTimer = Text(engine_, *object, "Timer");
    special.textTitle = Label(engine_, *object, "Title");
    runner_.Step(2);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(special.normalPacks[0]->PackageType, "N1");
    EXPECT_EQ(special.normalPacks[1]->PackageType, "N2");
    EXPECT_EQ(special.specialPack->PackageType, "S1");
    EXPECT_TRUE(Bought(*special.normalPacks[0]) && Bought(*special.normalPacks[1]) &&
                Bought(*special.specialPack));
    EXPECT_EQ(special.textTitle->Term(), "Offers/Special");
    EXPECT_EQ(special.textTimer->Text(), Utility::Utilities::GetHumanizadTime(90'000, true));
    EXPECT_EQ(view_->Items().size(), 3u);
}

// Given 200'000 ms ago with a Duration of 7'200'000 ms, the offer has 7'000'000 ms left. Buying
// its one package hides a view created afterwards.
TEST_F(OffersTest, APersonalOfferShowsItsTitleAndTimeAndHidesOnceBought) {
    CxShared::OfferPersonalConfig personal;
    personal.Id = "P";
    auto& data = personal.Data.emplace();
    data.TitleLocalizationKey = "Offers/Personal_1";
    data.PurchaseData = Price("Personal1", 299, 599, 50);
    data.Prizes = std::vector<Prize>{{RewardType::Gem, "300"}};
    data.Duration = 7'200'000;
    offers_->Personal = std::vector{personal};
    profile_->offers->Personal = State("P", kNow - 200'000);
    auto make = [&] {
        auto object = engine_.CreateObject("Personal", &view_->GetGameObject());
        auto& view = object->AddComponent<OfferPersonalUI>();
        view.prizeEntity = &Pack("PersonalPack");
        view.textTimer = Text(engine_, *object, "Timer");
        view.textTitle = Label(engine_, *object, "Title");
        return object;
    };
    auto shown = make();
    runner_.Step(2);
    auto* view = shown->GetComponent<OfferPersonalUI>();
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_EQ(view->textTitle->Term(), "Offers/Personal_1");
    EXPECT_EQ(view->textTimer->Text(), Utility::Utilities::GetHumanizadTime(7'000'000, true));
    EXPECT_EQ(Tiles(*view->prizeEntity).size(), 1u);

    offers_->PurchasedPackages->push_back("Personal1");
    auto hidden = make();
    runner_.Step(2);
    EXPECT_FALSE(hidden->ActiveSelf());
}

// Arena 99 has no configuration, so the title gets no parameters and an error is logged, yet the
// pack is still filled. textTimer stays unset too, and the steps must get through without it.
TEST_F(OffersTest, AnArenaOfferForAnUnknownArenaShowsItsPackWithoutATitle) {
    auto arena = Arena("A", "PackA");
    arena.Data->Arena = 99;
    offers_->ArenaPack = std::vector{arena};
    profile_->offers->ArenaPack = State("A");
    auto object = engine_.CreateObject("Arena", &view_->GetGameObject());
    auto& view = object->AddComponent<OfferArenaUI>();
    view.prizeEntity = &Pack("ArenaPack");
    view.textTitle = Label(engine_, *object, "Title");
    EXPECT_NO_THROW(runner_.Step(2));
    EXPECT_EQ(view.prizeEntity->PackageType, "PackA");
    EXPECT_TRUE(view.textTitle->Params().empty());
    EXPECT_TRUE(Logged("[KLOG Error][Offers] The arena offer names arena 99, which is not configured"));
}

// Without offer states each view turns its object off in the first step. Their widget fields are
// unset, so hiding must not depend on them.
TEST_F(OffersTest, AMissingOfferHidesEveryView) {
    auto arena = engine_.CreateObject("Arena");
    arena->AddComponent<OfferArenaUI>();
    auto personal = engine_.CreateObject("Personal");
    personal->AddComponent<OfferPersonalUI>();
    auto special = engine_.CreateObject("Special");
    special->AddComponent<OfferSpecialUI>();
    runner_.Step();
    EXPECT_FALSE(arena->ActiveSelf());
    EXPECT_FALSE(personal->ActiveSelf());
    EXPECT_FALSE(special->ActiveSelf());
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Shop::Testing
