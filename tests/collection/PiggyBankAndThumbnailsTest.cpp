/*
 * Checks the piggy bank's view, buy button and menu button, then the thumbnails that advertise the
 * bank and the offers. The first fixture sets the clock, limits and an empty bank; the second
 * builds on it and adds an offer catalogue and thumbnail templates. Objects are wired while
 * inactive and then switched on, because activation is what makes a view fill itself and an
 * initiator create its thumbnails. Amounts, purchases and time must therefore be set before the
 * SetActive(true) that should notice them.
 */
#include <gtest/gtest.h>

#include "client/app/utility/Utilities.h"
#include "client/collection/shop/PiggyBank.h"
#include "client/collection/shop/ShopThumbnails.h"
#include "shared/model/shop/OffersConfig.h"
#include "shared/rules/ProfilePiggyBankRules.h"
#include "shared/time/TimeModule.h"
#include "tests/collection/ShopTestSupport.h"

namespace Korvane::CxClient::UI::Shop::Testing {
namespace {

using CxShared::OfferSpecialEventType;
using CxShared::ProfilePiggyBankRules;
using CxShared::TimeModule;

class PiggyBankTest : public ShopTest {
protected:
    PiggyBankTest() {
        // This instant lies inside the bank's active window, while 1'000'000'500, used by other
        // tests, lies outside it. Changing Interval, ActiveDuration or StartDrift can move both,
        // so those tests assert IsActive before relying on it.
        SetNow(1'000'001'500.0);
        auto& config = KCache::GameParam().Value()->piggyBank.emplace();
        config.CapacityCoin = 5000;
        config.ThresholdCoin = 1000;
        config.MultiplierCoin = 1;
        config.CapacityGem = 500;
        config.ThresholdGem = 200;
        config.MultiplierGem = 1;
        config.Interval = 1000;
        config.ActiveDuration = 1000;
        config.StartDrift = 0;
        profile_->piggyBank.emplace();
        store_->PiggyBank.emplace().PriceFinal = 49000;
    }
    ~PiggyBankTest() override { TimeModule::ResetSource(); }

    // Replaces the whole clock source; the value is captured by copy, so time stands still until
    // the next call.
    static void SetNow(double ms) {
        TimeModule::SetSource(
            [ms] { return static_cast<std::int64_t>(ms) * TimeModule::TicksPerMillisecond; });
    }
    CxShared::PiggyBankConfig& Config() { return *KCache::GameParam().Value()->piggyBank; }
    // Valid only while the profile has a bank. After profile_->piggyBank.reset() this would
    // dereference an empty optional.
    CxShared::ProfilePiggyBank& Bank() { return *profile_->piggyBank; }

    // Returns a wired but inactive view, so the test can still change the bank before showing it.
    // Each call builds its own canvas, which lets one test compare two views.
    PiggyBankView& View() {
        auto canvas = engine_.CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        auto object = engine_.CreateObject("PiggyBank", canvas.Get());
        object->SetActive(false);
        object->AddComponent<Engine::RectTransform>();
        auto& view = object->AddComponent<PiggyBankView>();
        auto bar = engine_.CreateObject("Bar", object.Get());
        // The width of 300 is what the threshold marker's position is scaled by.
        bar->AddComponent<Engine::RectTransform>().SetSizeDelta({300, 40});
        view.imageAmountFill = &bar->AddComponent<Engine::UiImage>();
        auto marker = engine_.CreateObject("Threshold", object.Get());
        // The y of 25 is there to be kept: placing the marker may change only its x.
        marker->AddComponent<Engine::RectTransform>().SetAnchoredPosition({0, 25});
        view.textThreshold = &marker->AddComponent<Engine::UiText>();
        view.textCapacity = Text(engine_, *object, "Capacity");
        view.textCurrentAmount = Text(engine_, *object, "Amount");
        view.textTimer = Text(engine_, *object, "Timer");
        view.textPrice = Text(engine_, *object, "Price");
        runner_.Step();  // the layout gives the bar its width
        return view;
    }
    static Engine::Vec2 Marker(const PiggyBankView& view) {
        return view.textThreshold->GetComponent<Engine::RectTransform>()->AnchoredPosition();
    }
};

// The marker sits at threshold / capacity of the bar's width, 200 / 500 * 300 = 120, and the bar
// is filled to 100 / 500 = 0.2. Only the gem figures are used, not the coin ones.
TEST_F(PiggyBankTest, TheViewShowsTheStoredGemsAgainstThresholdAndCapacity) {
    Bank().Gem = 100;
    PiggyBankView& view = View();
    view.GetGameObject().SetActive(true);
    runner_.Step();
    EXPECT_FLOAT_EQ(Marker(view).x, 120.0f);
    EXPECT_FLOAT_EQ(Marker(view).y, 25.0f);
    EXPECT_EQ(view.textThreshold->Text(), "200");
    EXPECT_EQ(view.textCapacity->Text(), "500");
    EXPECT_EQ(view.textCurrentAmount->Text(), "100");
    EXPECT_FLOAT_EQ(view.imageAmountFill->FillAmount(), 0.2f);
    EXPECT_EQ(view.textPrice->Text(),
              Utility::Utilities::GetTextWithCurrencyImage(49000, ShopCurrency::RealMoney));
    EXPECT_EQ(view.textTimer->Text(),
              Utility::Utilities::GetHumanizadTime(ProfilePiggyBankRules::TimeToEnd(Bank(), Config()), true));
}

TEST_F(PiggyBankTest, AnEmptyBankOrOneWithoutCapacityShowsAnEmptyBar) {
    PiggyBankView& view = View();
    view.GetGameObject().SetActive(true);
    EXPECT_EQ(view.textCurrentAmount->Text(), "0");
    EXPECT_FLOAT_EQ(view.imageAmountFill->FillAmount(), 0.0f);

    // A zero capacity would make both ratios a division by zero. The view must give 0 for the fill
    // and for the marker's x instead, even with 100 gems stored.
    Config().CapacityGem = 0;
    Bank().Gem = 100;
    PiggyBankView& broken = View();
    broken.GetGameObject().SetActive(true);
    runner_.Step();
    EXPECT_FLOAT_EQ(broken.imageAmountFill->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(Marker(broken).x, 0.0f);
}

// The threshold is inclusive: 199 gems bring up the message, 200 do not. Coins are not set here,
// so the coin threshold plays no part in this button.
TEST_F(PiggyBankTest, BelowTheGemThresholdTheBuyButtonOnlyShowsTheMessage) {
    PiggyBankView& view = View();
    auto messageObject = engine_.CreateObject("FloatingMessage");
    messageObject->SetActive(false);
    auto& message = messageObject->AddComponent<Tools::SimpleFloatingMessage>();
    message.messageText = Label(engine_, *messageObject, "Text");
    auto& caller = view.GetGameObject().AddComponent<Tools::SimpleFloatingMessageCaller>();
    caller.message.TermKey = "Shop/PiggyBankNotFull";
    caller.floatingMessage = &message;
    view.errorBankIsNotFull = &caller;

    Bank().Gem = 199;
    view.PurchaseButton();
    EXPECT_TRUE(messageObject->ActiveSelf());
    EXPECT_EQ(message.messageText->Term(), "Shop/PiggyBankNotFull");

    // Hidden by hand, since the message from the first press would otherwise still be showing and
    // the last check could not tell the two presses apart.
    messageObject->SetActive(false);
    Bank().Gem = 200;
    view.PurchaseButton();
    EXPECT_FALSE(messageObject->ActiveSelf());
}

TEST_F(PiggyBankTest, TheMenuButtonShowsOnlyInTheActiveWindow) {
    // Builds a new button for each case, as the button's visibility is read after its first step.
    auto make = [&] {
        auto object = engine_.CreateObject("PiggyButton");
        object->AddComponent<MainMenuPiggyBank>();
        runner_.Step();
        return object->ActiveSelf();
    };
    ASSERT_TRUE(ProfilePiggyBankRules::IsActive(Bank(), Config()));
    EXPECT_TRUE(make());
    SetNow(1'000'000'500.0);
    ASSERT_FALSE(ProfilePiggyBankRules::IsActive(Bank(), Config()));
    EXPECT_FALSE(make());
    profile_->piggyBank.reset();
    // The clock goes back into the active window, so the missing bank is the only thing left that
    // can hide the button.
    SetNow(1'000'001'500.0);
    EXPECT_FALSE(make());
}

// Inherits the bank setup because the bank's advert is one of the thumbnails; the base destructor
// also resets the clock.
class ThumbnailTest : public PiggyBankTest {
protected:
    static constexpr const char* kPiggy = "Test/Shop/Thumb/Piggy";
    static constexpr const char* kSpecial = "Test/Shop/Thumb/Special";
    static constexpr const char* kArena = "Test/Shop/Thumb/Arena";

    ThumbnailTest() {
        offers_ = std::make_shared<CxShared::OffersConfig>();
        offers_->PurchasedPackages.emplace();
        KCache::OffersConfig().SetValue(offers_);
        profile_->offers.emplace();
        // The lambdas capture this reference and not the fixture, as they need only the engine to
        // create child objects.
        Engine::GameEngine& engine = engine_;
        engine.Templates().Register(kPiggy, [&engine](Engine::GameObject& root) {
            root.AddComponent<ShopThumbnailUIPiggyBank>().textTimer = Text(engine, root, "Timer");
        });
        engine.Templates().Register(kSpecial, [&engine](Engine::GameObject& root) {
            auto& thumb = root.AddComponent<ShopThumbnailUIOfferSpecialEvent>();
            thumb.parentObject = engine.CreateObject("Body", &root);
            auto picture = engine.CreateObject("Picture", &root);
            thumb.image = &picture->AddComponent<Tools::DownloadableImage>();
            thumb.textTimer = Text(engine, root, "Timer");
        });
        engine.Templates().Register(
            kArena, [](Engine::GameObject& root) { root.AddComponent<ShopThumbnailUIOfferArena>(); });
    }

    // Kept inactive until the list is set, since the initiator goes through its thumbnails when it
    // is switched on.
    Engine::GameObject& Initiator(std::vector<TemplateReference> thumbnails) {
        auto object = engine_.CreateObject("Thumbnails");
        object->SetActive(false);
        object->AddComponent<ShopThumbnailInitiator>().thumbnails = std::move(thumbnails);
        return *object;
    }
    // Sets up catalogue entry and player state together, both with the ID S, because one without
    // the other gives no offer. An empty package list leaves an event without entries.
    void SpecialEvent(std::vector<std::string> packages) {
        CxShared::OfferSpecialEventConfig c;
        c.Id = "S";
        auto& data = c.Data.emplace();
        data.ThumbnailSpriteUrl = "offers/special.png";
        data.EndTime = 1'000'100'000.0;
        data.Entries.emplace();
        for (const std::string& p : packages) {
            CxShared::OfferSpecialEventEntry e;
            e.Type = OfferSpecialEventType::Normal;
            e.PurchaseData.emplace().PackageType = p;
            data.Entries->push_back(e);
        }
        offers_->SpecialEvent = std::vector{c};
        profile_->offers->SpecialEvent.emplace().ID = "S";
    }
    template <class T>
    std::vector<T*> Thumbs(Engine::GameObject& initiator) const {
        return Under<T>(initiator);
    }

    std::shared_ptr<CxShared::OffersConfig> offers_;
};

// The clock is inside the active window, but the bank is still empty and the player has no offer
// state, so none of the three templates qualifies.
TEST_F(ThumbnailTest, WithNoAvailableThumbnailNothingIsCreated) {
    Engine::GameObject& initiator = Initiator({{kPiggy}, {kSpecial}, {kArena}});
    initiator.SetActive(true);
    EXPECT_EQ(initiator.ChildCount(), 0u);
}

// Coins reach their threshold of 1000 exactly while gems are one short at 199, so nothing is made;
// the 200th gem is enough even outside the window.
TEST_F(ThumbnailTest, ThePiggyBankAdvertNeedsBothThresholdsButNotTheActiveWindow) {
    SetNow(1'000'000'500.0);
    ASSERT_FALSE(ProfilePiggyBankRules::IsActive(Bank(), Config()));
    Bank().Coin = 1000;
    Bank().Gem = 199;
    Engine::GameObject& initiator = Initiator({{kPiggy}, {kSpecial}});
    initiator.SetActive(true);
    EXPECT_EQ(initiator.ChildCount(), 0u);

    Bank().Gem = 200;
    // Switching off and on again is what counts as a new showing. Copies from earlier showings
    // stay, hence two after two rounds.
    initiator.SetActive(false);
    initiator.SetActive(true);
    initiator.SetActive(false);
    initiator.SetActive(true);
    EXPECT_EQ(Thumbs<ShopThumbnailUIPiggyBank>(initiator).size(), 2u);  // one more copy per showing
}

// One unbought pack is enough to keep the advert: with A and B both bought there is none, with
// only A bought it returns.
TEST_F(ThumbnailTest, ASpecialEventWithEveryPackBoughtHasNoThumbnail) {
    SpecialEvent({"A", "B"});
    offers_->PurchasedPackages = std::vector<std::string>{"A", "B"};
    Engine::GameObject& initiator = Initiator({{kSpecial}});
    initiator.SetActive(true);
    EXPECT_EQ(initiator.ChildCount(), 0u);

    offers_->PurchasedPackages = std::vector<std::string>{"A"};
    initiator.SetActive(false);
    initiator.SetActive(true);
    EXPECT_EQ(Thumbs<ShopThumbnailUIOfferSpecialEvent>(initiator).size(), 1u);
}

TEST_F(ThumbnailTest, AnOfferThumbnailShowsItsBodyOnlyOnceThePictureHasLoaded) {
    SpecialEvent({"A"});
    Engine::GameObject& initiator = Initiator({{kSpecial}});
    initiator.SetActive(true);
    auto thumbs = Thumbs<ShopThumbnailUIOfferSpecialEvent>(initiator);
    ASSERT_EQ(thumbs.size(), 1u);
    ShopThumbnailUIOfferSpecialEvent& thumb = *thumbs[0];
    EXPECT_FALSE(thumb.parentObject->ActiveSelf());
    thumb.image->OnSuccess.Invoke();
    EXPECT_TRUE(thumb.parentObject->ActiveSelf());
    // The listeners went with the first answer: a later failure changes nothing.
    thumb.image->OnFail.Invoke();
    EXPECT_TRUE(thumb.parentObject->ActiveSelf());
    // The timer is read after a step. EndTime 1'000'100'000 minus the clock's 1'000'001'500 leaves
    // 98'500 ms.
    runner_.Step();
    EXPECT_EQ(thumb.textTimer->Text(), Utility::Utilities::GetHumanizadTime(98'500.0, true));

    // Shown again: hidden until the picture loads; a failed picture keeps it hidden.
    thumb.GetGameObject().SetActive(false);
    thumb.GetGameObject().SetActive(true);
    EXPECT_FALSE(thumb.parentObject->ActiveSelf());
    thumb.image->OnFail.Invoke();
    // The failure before this has already removed the listeners, so a late success must not bring
    // the body back.
    thumb.image->OnSuccess.Invoke();
    EXPECT_FALSE(thumb.parentObject->ActiveSelf());
}

// Available is called on the inactive object directly, without an initiator. It needs a matching
// state and an unbought package. The image field is left unset, and activation has to cope with
// that and still write the discount.
TEST_F(ThumbnailTest, APersonalThumbnailIsAvailableUntilBoughtAndShowsItsDiscount) {
    CxShared::OfferPersonalConfig personal;
    personal.Id = "P";
    auto& data = personal.Data.emplace();
    data.ThumbnailSpriteUrl = "offers/personal.png";
    auto& price = data.PurchaseData.emplace();
    price.PackageType = "Personal1";
    price.Discount = 30;
    offers_->Personal = std::vector{personal};
    auto object = engine_.CreateObject("Personal");
    object->SetActive(false);
    auto& thumb = object->AddComponent<ShopThumbnailUIOfferPersonal>();
    thumb.textDiscount = Text(engine_, *object, "Discount");
    thumb.parentObject = engine_.CreateObject("Body", object.Get());
    EXPECT_FALSE(thumb.Available());  // no state of that kind
    profile_->offers->Personal.emplace().ID = "P";
    EXPECT_TRUE(thumb.Available());
    object->SetActive(true);
    EXPECT_EQ(thumb.textDiscount->Text(), "30%");
    EXPECT_FALSE(thumb.parentObject->ActiveSelf());  // no picture yet
    offers_->PurchasedPackages = std::vector<std::string>{"Personal1"};
    EXPECT_FALSE(thumb.Available());
}

// Here the purchase does not make the thumbnail unavailable: the initiator creates it, and the
// thumbnail then hides itself. A test of the child count alone would miss this difference from the
// personal offer.
TEST_F(ThumbnailTest, AnArenaThumbnailIsAvailableWithAnOfferStateAndHidesWhenBought) {
    CxShared::OfferArenaPackConfig arena;
    arena.Id = "A";
    arena.Data.emplace().PurchaseData.emplace().PackageType = "ArenaPack";
    offers_->ArenaPack = std::vector{arena};
    offers_->PurchasedPackages = std::vector<std::string>{"ArenaPack"};
    profile_->offers->ArenaPack.emplace().ID = "A";
    Engine::GameObject& initiator = Initiator({{kArena}});
    initiator.SetActive(true);
    auto thumbs = Thumbs<ShopThumbnailUIOfferArena>(initiator);
    ASSERT_EQ(thumbs.size(), 1u);
    EXPECT_FALSE(thumbs[0]->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Shop::Testing
