// Offers: the special events of the content cycle on the server's clock (one is always open),
// and each record's offers are given and withdrawn by the clock, seen in the record and in the
// login's catalogue; a pack of a current offer taken from the stand-in store, once per window.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/features/OfferBook.h"
#include "shared/net/records/OfferPurchaseRecords.h"
#include "shared/time/TimeModule.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

// Times and durations in these tests are in milliseconds: 24 * 3600 * 1000 gives 86,400,000 to the
// day.
constexpr double kDayMs = 86'400'000.0;

// Walks the events in order and returns the first whose window holds now, both ends excluded, or
// null if none does. The result points into the catalogue passed in, so pass a named object that
// outlives it, not a temporary. SpecialEvent must be set, and so must the Data of the events
// walked.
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
    // A step of 0.37 days drifts through the hours instead of hitting the same ones daily: 0,
    // 0.37, 0.74, then 1.11, which is 0.11 into the second day. The 400 days give roughly 1,080
    // samples.
    for (double now = 1.7e12; now < 1.7e12 + 400 * kDayMs; now += 0.37 * kDayMs) {
        const OffersConfig resolved = OfferBook::WithWindowsAt(content, now);
        const OfferSpecialEventConfig* open = OpenEvent(resolved, now);
        ASSERT_TRUE(open) << "nothing open at " << now;
        // Each comparison adds 0 or 1. An event starting exactly at now counts as later here and
        // as not open in OpenEvent, so no event is taken for both.
        int later = 0;
        for (const auto& event : *resolved.SpecialEvent)
            later += event.Data->StartTime >= now;
        EXPECT_GE(later, 1) << now;
        // Windows keep their lengths.
        for (std::size_t i = 0; i < resolved.SpecialEvent->size(); ++i) {
            // Events are paired by index, which holds only while WithWindowsAt keeps the content's
            // order and count. Lengths are compared because the start and end themselves may move
            // with the clock.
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
    // A fixed registration time keeps the real clock out of this test: every later now is counted
    // from it.
    profile.registerTime = 1.8e12;
    const double starter = content.StarterPack->front().Data->Duration;

    double now = profile.registerTime + 1000;
    // Grant reports whether it changed the record: true here, one second after registration, and
    // false for the repeated call one millisecond later.
    EXPECT_TRUE(OfferBook::Grant(profile, OfferBook::WithWindowsAt(content, now), param, now));
    ASSERT_TRUE(profile.offers);
    ASSERT_TRUE(profile.offers->StarterPack);
    EXPECT_EQ(profile.offers->StarterPack->ID, content.StarterPack->front().Id);
    // The starter pack counts from registration, not from the moment it was granted, so a late
    // first grant does not lengthen it.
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
    // The same record goes through all the samples, so an offer given at one step has to be
    // withdrawn at a later one. 200 steps of 0.29 days span almost 58 days.
    for (int i = 0; i < samples; ++i) {
        // The extra millisecond puts even the first sample past the starter pack's end, at
        // registration plus its duration.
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
    // About half of the 200 samples, 100, should hold each offer. The span need not be a whole
    // number of periods, so anything from 51 to 149 passes, while an offer that is never given or
    // never withdrawn fails.
    EXPECT_GT(withPersonal, samples / 4);
    EXPECT_LT(withPersonal, samples * 3 / 4);
    EXPECT_GT(withArena, samples / 4);
    EXPECT_LT(withArena, samples * 3 / 4);
}

// Member order matters: the server needs the folder's path and the client the server's port.
// Destruction runs backwards, so the client goes first, then the server, and the folder last.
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

    // A second connection logs in with the identity from the registration, because the catalogue
    // under test travels in the login's answer.
    TestClient again(server.Port());
    again.ReadWelcome();
    const auto login = again.Login(identity).GetContent<LoginResponse>();
    ASSERT_TRUE(login.gameConfig && login.gameConfig->Offers);
    const OffersConfig& sent = *login.gameConfig->Offers;
    const double now = TimeModule::GetTimestamp();
    const OfferSpecialEventConfig* open = OpenEvent(sent, now);
    ASSERT_TRUE(open) << "the catalogue the client gets has the event open now";
    // Ties the two views together: the event open in the sent catalogue must be the very one the
    // record holds.
    EXPECT_EQ(open->Id, profile.offers->SpecialEvent->ID);
    EXPECT_TRUE(open->Available());
}

// Builds a purchase as the client sends it: the reason says real money, and AddData puts the
// pack's type into the request's Data.
GiveRewardsRequest PurchaseOf(const std::string& packageType) {
    GiveRewardsRequest request;
    request.Reason = RewardReason::PurchaseByRealMoney;
    GiveRewardPurchaseData pack;
    pack.PackageType = packageType;
    request.AddData(pack);
    return request;
}

// Counts the record's waiting rewards given for one reason, so rewards from other sources do not
// disturb the totals. A record without a list counts as zero.
std::size_t Unconsumed(const PlayerProfile& profile, RewardReason reason) {
    std::size_t count = 0;
    for (const RewardEntry& entry : profile.unconsumedRewards.value_or(std::vector<RewardEntry>{}))
        count += entry.Reason == reason;
    return count;
}

TEST_F(OfferTest, APackOfACurrentOfferIsHandedOverOnceItsPrizesQueuedAndClaimedAcrossAReconnect) {
    const Identity identity = client.RegisterAndLogin();
    const PlayerProfile start = client.Profile();
    // The expected packs are worked out with the server's own functions from the same content, so
    // no pack name or prize count is written into the test.
    const OffersConfig catalogue =
        OfferBook::WithWindowsAt(SourceContent().offers, TimeModule::GetTimestamp());
    const std::vector<OfferBook::OfferedPack> packs = OfferBook::OfferedPacks(start, catalogue);
    ASSERT_FALSE(packs.empty()) << "a new player holds the starter pack and the open event";
    const OfferBook::OfferedPack& pack = packs.front();
    ASSERT_FALSE(pack.prizes.empty());

    // Refused, and nothing given: a pack no current offer holds, a request without its pack.
    struct Refused {
        const char* why;
        GiveRewardsRequest request;
    } refused[] = {
        {"not offered", PurchaseOf("offer_nobody_holds")},
        {"no payload", GiveRewardsRequest{RewardReason::PurchaseByRealMoney, std::nullopt}},
        {"a bad payload", GiveRewardsRequest{RewardReason::PurchaseByRealMoney, std::string("[1,")}}};
    // Each request fails for its own reason: a pack type that is not held, no Data at all, and
    // JSON cut off after a comma. All three must still be answered, with a rewards list that is
    // present but empty.
    for (const Refused& c : refused) {
        // The routes cross over: a purchase goes out on OpenChest and its answer comes back on
        // ConsumeReward.
        client.SendRecord(ServerRoutes::OpenChest, c.request);
        const auto answer = client.ExpectRecord<GiveRewardsResponse>(ServerRoutes::ConsumeReward);
        EXPECT_EQ(answer.status, ResponseCode::Failed) << c.why;
        EXPECT_TRUE(answer.rewards && answer.rewards->empty()) << c.why;
        EXPECT_EQ(answer.request.Reason, RewardReason::PurchaseByRealMoney) << c.why;
    }
    EXPECT_EQ(Unconsumed(client.Profile(), RewardReason::PurchaseByRealMoney), 0u);

    client.SendRecord(ServerRoutes::OpenChest, PurchaseOf(pack.packageType));
    const auto bought = client.ExpectRecord<GiveRewardsResponse>(ServerRoutes::ConsumeReward);
    ASSERT_EQ(bought.status, ResponseCode::Successfull);
    ASSERT_TRUE(bought.rewards && bought.profile);
    EXPECT_EQ(bought.rewards->size(), pack.prizes.size()) << "one reward per prize";
    // Buying only queues the prizes in the record; the balances are checked later, after each one
    // is claimed.
    EXPECT_EQ(Unconsumed(*bought.profile, RewardReason::PurchaseByRealMoney), pack.prizes.size());
    ASSERT_TRUE(bought.request.Data);
    EXPECT_NE(bought.request.Data->find(pack.packageType), std::string::npos) << "the answer names its pack";

    // A second purchase in the same window is refused.
    client.SendRecord(ServerRoutes::OpenChest, PurchaseOf(pack.packageType));
    EXPECT_EQ(client.ExpectRecord<GiveRewardsResponse>(ServerRoutes::ConsumeReward).status,
              ResponseCode::Failed);
    // The count stays at one set of prizes: with three in the pack it would be 3, not 6, after the
    // refused purchase.
    EXPECT_EQ(Unconsumed(client.Profile(), RewardReason::PurchaseByRealMoney), pack.prizes.size());

    // After a reconnect the login's catalogue says it is bought and the prizes wait to be claimed.
    TestClient again(server.Port());
    again.ReadWelcome();
    const auto login = again.Login(identity).GetContent<LoginResponse>();
    ASSERT_TRUE(login.gameConfig && login.gameConfig->Offers && login.gameConfig->Offers->PurchasedPackages);
    const std::vector<std::string>& sold = *login.gameConfig->Offers->PurchasedPackages;
    EXPECT_NE(std::find(sold.begin(), sold.end(), pack.packageType), sold.end());
    again.SendRecord(ServerRoutes::UnconsumedRewards, EmptyRequest{});
    const auto waiting = again.ExpectRecord<UnconsumedRewards>(ServerRoutes::UnconsumedRewards);
    ASSERT_TRUE(waiting.rewards);
    std::vector<UnconsumedReward> mine;
    for (const UnconsumedReward& reward : *waiting.rewards)
        if (reward.Reason == RewardReason::PurchaseByRealMoney)
            mine.push_back(reward);
    ASSERT_EQ(mine.size(), pack.prizes.size());

    // Claimed one by one: coins and gems are credited, a chest is opened.
    const PlayerProfile before = again.Profile();
    long long coins = 0, gems = 0;
    for (const UnconsumedReward& reward : mine) {
        // Each waiting reward is sent back as it was received, and its answer is awaited before
        // the next claim. A chest is answered on OpenChest with the older response type and adds
        // nothing to the expected totals.
        again.SendRecord(ServerRoutes::ConsumeReward, reward);
        if (reward.Prize->Type == RewardType::Chest) {
            EXPECT_EQ(again.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest).status,
                      ResponseCode::Successfull);
            continue;
        }
        EXPECT_EQ(again.ExpectRecord<GiveRewardsResponse>(ServerRoutes::ConsumeReward).status,
                  ResponseCode::Successfull);
        if (reward.Prize->Type == RewardType::Coin)
            coins += std::stoll(reward.Prize->Value.value_or("0"));
        if (reward.Prize->Type == RewardType::Gem)
            gems += std::stoll(reward.Prize->Value.value_or("0"));
    }
    const PlayerProfile after = again.Profile();
    EXPECT_EQ(after.coin - before.coin, coins);
    EXPECT_EQ(after.gem - before.gem, gems);
    // Without this, a pack with no coins or gems would pass the two checks above as 0 == 0.
    EXPECT_GT(coins + gems, 0) << "the pack holds currency";
    EXPECT_EQ(Unconsumed(after, RewardReason::PurchaseByRealMoney), 0u);
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
