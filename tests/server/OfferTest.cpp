// Offers: the special events of the content cycle on the server's clock (one is always open),
// and each record's offers are given and withdrawn by the clock, seen in the record and in the
// login's catalogue.

#include <gtest/gtest.h>

#include "server/features/OfferBook.h"
#include "shared/time/TimeModule.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

constexpr double kDayMs = 86'400'000.0;

const OfferSpecialEventConfig* OpenEvent(const OffersConfig& catalogue, double now) {
    for (const auto& event : *catalogue.SpecialEvent) {
        if (event.Data->StartTime < now && now < event.Data->EndTime)
            return &event;
    }
    return nullptr;
}

TEST(OfferBookTest, TheContentAlwaysHasASpecialEventOpenAndAnotherOneLater) {
    const OffersConfig& content = SourceContent().offers;
    ASSERT_TRUE(content.SpecialEvent && content.SpecialEvent->size() >= 2u);
    for (double now = 1.7e12; now < 1.7e12 + 400 * kDayMs; now += 0.37 * kDayMs) {
        const OffersConfig resolved = OfferBook::WithWindowsAt(content, now);
        const OfferSpecialEventConfig* open = OpenEvent(resolved, now);
        ASSERT_TRUE(open) << "nothing open at " << now;
        int later = 0;
        for (const auto& event : *resolved.SpecialEvent)
            later += event.Data->StartTime >= now;
        EXPECT_GE(later, 1) << now;
        // Windows keep their lengths.
        for (std::size_t i = 0; i < resolved.SpecialEvent->size(); ++i) {
            const auto& a = *(*resolved.SpecialEvent)[i].Data;
            const auto& b = *(*content.SpecialEvent)[i].Data;
            EXPECT_DOUBLE_EQ(a.EndTime - a.StartTime, b.EndTime - b.StartTime);
        }
    }
}

TEST(OfferBookTest, OffersComeAndGoByTheClock) {
    const OffersConfig& content = SourceContent().offers;
    const GameParam& param = SourceContent().param;
    PlayerProfile profile = SourceContent().newPlayer;
    profile.registerTime = 1.8e12;
    const double starter = content.StarterPack->front().Data->Duration;

    double now = profile.registerTime + 1000;
    EXPECT_TRUE(OfferBook::Grant(profile, OfferBook::WithWindowsAt(content, now), param, now));
    ASSERT_TRUE(profile.offers);
    ASSERT_TRUE(profile.offers->StarterPack);
    EXPECT_EQ(profile.offers->StarterPack->ID, content.StarterPack->front().Id);
    EXPECT_EQ(profile.offers->StarterPack->GivenTime, profile.registerTime);
    EXPECT_FALSE(profile.offers->Personal) << "not while the starter pack runs";
    ASSERT_TRUE(profile.offers->SpecialEvent);
    EXPECT_FALSE(OfferBook::Grant(profile, OfferBook::WithWindowsAt(content, now + 1), param, now + 1))
        << "nothing changes within the same windows";

    // Past the starter pack: withdrawn; the arena pack and the personal offer each hold for half
    // of every period of twice their durations.
    int withPersonal = 0;
    int withArena = 0;
    const int samples = 200;
    for (int i = 0; i < samples; ++i) {
        now = profile.registerTime + starter + 1 + i * 0.29 * kDayMs;
        OfferBook::Grant(profile, OfferBook::WithWindowsAt(content, now), param, now);
        EXPECT_FALSE(profile.offers->StarterPack);
        withPersonal += profile.offers->Personal.has_value();
        withArena += profile.offers->ArenaPack.has_value();
        if (profile.offers->ArenaPack) {
            EXPECT_EQ(profile.offers->ArenaPack->ID, content.ArenaPack->front().Id)
                << "the first arena's pack";
            EXPECT_LE(profile.offers->ArenaPack->GivenTime, now);
        }
    }
    EXPECT_GT(withPersonal, samples / 4);
    EXPECT_LT(withPersonal, samples * 3 / 4);
    EXPECT_GT(withArena, samples / 4);
    EXPECT_LT(withArena, samples * 3 / 4);
}

class OfferTest : public ::testing::Test {
protected:
    TempFolder folder;
    ServerHarness server{FastOptions(folder.Path())};
    TestClient client{server.Port()};
};

TEST_F(OfferTest, ANewPlayerHoldsTheOpenEventAndTheStarterPackAndTheLoginCarriesTheirWindows) {
    const Identity identity = client.RegisterAndLogin();
    const PlayerProfile profile = client.Profile();
    ASSERT_TRUE(profile.offers && profile.offers->SpecialEvent && profile.offers->StarterPack);

    TestClient again(server.Port());
    again.ReadWelcome();
    const auto login = again.Login(identity).GetContent<LoginResponse>();
    ASSERT_TRUE(login.gameConfig && login.gameConfig->Offers);
    const OffersConfig& sent = *login.gameConfig->Offers;
    const double now = TimeModule::GetTimestamp();
    const OfferSpecialEventConfig* open = OpenEvent(sent, now);
    ASSERT_TRUE(open) << "the catalogue the client gets has the event open now";
    EXPECT_EQ(open->Id, profile.offers->SpecialEvent->ID);
    EXPECT_TRUE(open->Available());
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
