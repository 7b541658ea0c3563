// Offer availability and expiry at their boundaries, on a fixed wall clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shared/model/shop/OffersConfig.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/model/ModelTestSupport.h"

namespace Korvane::CxShared {
namespace {

using ModelTest::FixedClock;
using ModelTest::kMarch2024Ticks;
using Serialization::Serializer;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Holds the wall clock still for each test, so the code under test and the bounds computed in the
// test refer to the same instant.
class OffersOnFixedClock : public ::testing::Test {
protected:
    FixedClock clock{kMarch2024Ticks};
    // Must stay below clock, because members are initialised in declaration order and this one
    // reads it. It keeps the starting instant even after a test moves the clock.
    double now = clock.Now();
};

OfferSpecialEventConfig EventBetween(double start, double end) {
    OfferSpecialEventConfig offer;
    // Data is unset in a new offer, so it has to be created before its members can be written.
    offer.Data.emplace();
    offer.Data->StartTime = start;
    offer.Data->EndTime = end;
    return offer;
}

TEST_F(OffersOnFixedClock, SpecialEventIsAvailableOnlyStrictlyInsideItsWindow) {
    // These are the doubles closest to now, so "just inside" is the narrowest window that contains
    // it and "over" ends at the last value before it.
    const double before = std::nextafter(now, -kInfinity);
    const double after = std::nextafter(now, kInfinity);
    struct Case {
        const char* name;
        double start;
        double end;
        bool available;
    } const cases[] = {
        {"just inside", before, after, true}, {"starts now", now, now + 1000, false},
        {"ends now", now - 1000, now, false}, {"not started", after, now + 1000, false},
        {"over", now - 1000, before, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EventBetween(c.start, c.end).Available(), c.available);
    }
}

TEST_F(OffersOnFixedClock, SpecialEventWithoutContentIsNotAvailable) {
    // Without Data there are no bounds to compare, and the answer is false.
    EXPECT_FALSE(OfferSpecialEventConfig{}.Available());
}

// The three offer kinds with a duration share one expiry rule.
template <typename Offer>
class DurationOfferExpiry : public OffersOnFixedClock {
protected:
    // In milliseconds, the unit of the clock readings it is added to: 60 * 60 * 1000.
    static constexpr double kDuration = 3'600'000;  // one hour

    Offer MakeOffer() const {
        Offer offer;
        offer.Data.emplace();
        offer.Data->Duration = kDuration;
        return offer;
    }
    // Builds the player's side of an offer. The seen flag decides whether givenTime matters at
    // all.
    static ProfileOfferData Given(double givenTime, bool seen) {
        ProfileOfferData data;
        data.ID = "offer";
        data.GivenTime = givenTime;
        data.Seen = seen;
        return data;
    }
};

using DurationOffers = ::testing::Types<OfferPersonalConfig, OfferStarterPackConfig, OfferArenaPackConfig>;
// Each TYPED_TEST below runs once per listed type, so a further offer kind with a Duration is
// covered by adding it to the list.
TYPED_TEST_SUITE(DurationOfferExpiry, DurationOffers);

TYPED_TEST(DurationOfferExpiry, NeverExpiresWhileUnseen) {
    // The base class depends on a template parameter, so its members are found only through
    // this->.
    const auto offer = this->MakeOffer();
    EXPECT_FALSE(offer.Expired(this->Given(0, false)));
    // A hundred hours against a duration of one hour: age alone does not expire an offer that was
    // not seen.
    EXPECT_FALSE(offer.Expired(this->Given(this->now - 100 * this->kDuration, false)));
}

TYPED_TEST(DurationOfferExpiry, ExpiresOnceTheDurationHasFullyPassed) {
    const auto offer = this->MakeOffer();
    const double givenTime = this->now - this->kDuration;
    // Stops the test if the subtraction rounded, because the next check would then miss the
    // boundary and prove nothing.
    ASSERT_EQ(givenTime + this->kDuration, this->now);  // the boundary is exact on this clock

    EXPECT_FALSE(offer.Expired(this->Given(givenTime, true))) << "at exactly GivenTime + Duration";
    EXPECT_FALSE(offer.Expired(this->Given(givenTime + 1, true)));

    this->clock.Set(kMarch2024Ticks + 10);  // a microsecond later: the next readings apart
    // Confirms that the reading grew by the 0.001 ms. Had it rounded back to now, the checks below
    // would repeat the boundary case.
    ASSERT_GT(this->clock.Now(), this->now);
    EXPECT_TRUE(offer.Expired(this->Given(givenTime, true)));
    EXPECT_TRUE(offer.Expired(this->Given(0, true)));
}

TYPED_TEST(DurationOfferExpiry, SeenOfferWithoutContentCountsAsExpired) {
    TypeParam offer;
    // Being unseen wins over having no content. Once seen, there is no duration left to wait for,
    // so the offer is expired at the very instant it was given.
    EXPECT_FALSE(offer.Expired(this->Given(this->now, false)));
    EXPECT_TRUE(offer.Expired(this->Given(this->now, true)));
}

TEST(OffersConfig, ReadsEveryOfferKindWithItsContent) {
    // The text mixes two spellings of an enum, the number 1 and the name ArenaPack, and three
    // states of a list: filled, empty and null.
    const auto config = Serializer::FromJson<OffersConfig>(
        R"({"SpecialEvent":[{"Id":"spring","Type":1,"Data":{"TitleLocalizationKey":"OFFER/Spring",)"
        R"("StartTime":1.5,"EndTime":2.5,"Entries":[{"Type":2,"PurchaseData":{"PackageType":"spring_1",)"
        R"("PriceFinal":10},"Prizes":[{"Type":1,"Value":"30"}]}]}}],)"
        R"("ArenaPack":[{"Id":"arena3","Type":"ArenaPack","Data":{"Arena":3,"Duration":60000.0}}],)"
        R"("Personal":[],"StarterPack":null,"PurchasedPackages":["spring_1"]})");
    // ASSERT ends the test here, since front() on a missing or empty list would be undefined.
    ASSERT_TRUE(config.SpecialEvent && config.SpecialEvent->size() == 1);
    const auto& event = config.SpecialEvent->front();
    EXPECT_EQ(event.Type, OfferType::SpecialEvent);
    ASSERT_TRUE(event.Data && event.Data->Entries && event.Data->Entries->size() == 1);
    EXPECT_EQ(event.Data->Entries->front().Type, OfferSpecialEventType::Popup);
    EXPECT_EQ(event.Data->Entries->front().PurchaseData->PriceFinal, 10);
    ASSERT_TRUE(config.ArenaPack && config.ArenaPack->size() == 1);
    EXPECT_EQ(config.ArenaPack->front().Type, OfferType::ArenaPack);
    EXPECT_EQ(config.ArenaPack->front().Data->Arena, 3);
    // An empty array gives a list that is present but empty, while null leaves the member unset.
    EXPECT_TRUE(config.Personal && config.Personal->empty());
    EXPECT_FALSE(config.StarterPack);
    EXPECT_EQ(config.PurchasedPackages, std::vector<std::string>{"spring_1"});
}

TEST(OffersConfig, WritesBaseMembersBeforeTheContent) {
    OfferPersonalConfig offer;
    offer.Id = "p1";
    offer.Type = OfferType::Personal;
    offer.Data.emplace();
    // One day in milliseconds. As a double it is written with a trailing .0, even though it is
    // whole.
    offer.Data->Duration = 86400000;
    EXPECT_EQ(Serializer::ToJson(offer),
              R"({"Id":"p1","Type":2,"Data":{"TitleLocalizationKey":null,"ShopSpriteUrl":null,)"
              R"("ThumbnailSpriteUrl":null,"PurchaseData":null,"Prizes":null,"Duration":86400000.0}})");
}

}  // namespace
}  // namespace Korvane::CxShared
