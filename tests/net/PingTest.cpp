// The ping on the engine's virtual clock and hand-fired time-outs: cadence, time-out lengths,
// recovery with the connection-lost overlay, the login page's connect-error path, stale expiries,
// switched-off time-outs, and the round-trip statistics.

#include <gtest/gtest.h>

#include "NetCtrlTestSupport.h"

namespace Korvane::CxClient {
namespace {

using namespace Testing;
using CxShared::ServerRoutes;

class PingTest : public ::testing::Test, public NetCtrlFixture {
protected:
    PingTest() {
        auto holder = runner.Engine().CreateObject("ConnectionLostHolder");
        holder->SetTag("ConnectionLost");
        overlay = runner.Engine().CreateObject("Overlay", holder.Get());
        overlay->SetActive(false);
    }
    // Runs virtual time until the client has sent its ping, and reads it.
    void ExpectPing(ServerConnection& server, double seconds) {
        const std::size_t before = timers->Count();
        runner.RunFor(seconds - 0.1);
        EXPECT_EQ(timers->Count(), before) << "pinged early";
        runner.RunFor(0.2);
        ASSERT_EQ(timers->Count(), before + 1);
        auto ping = server.ReadRequest();
        ASSERT_TRUE(ping.has_value());
        EXPECT_EQ(ping->PacketType, ServerRoutes::Ping);
        EXPECT_EQ(ping->ContentRaw(), "p");
    }
    void Answer(ServerConnection& server) {
        const std::size_t count =
            analytics->critical.size() + static_cast<std::size_t>(NetCtrl::_pingCounter);
        server.Send(ResponseFrame(ServerRoutes::Ping, "", 0));
        ASSERT_TRUE(Pump([&] {
            return analytics->critical.size() + static_cast<std::size_t>(NetCtrl::_pingCounter) > count;
        }));
    }
    bool Published(std::vector<std::string>& into) {
        int owner = 0;
        for (auto m : {NetworkMessage::Disconnected, NetworkMessage::RetryLogin}) {
            NetCtrl::EventPublisherNetworkState().Subscribe(
                m,
                NetCtrl::NetworkStateBus::Action(
                    &owner,
                    [&into, m](KSystem::Events::EventSender s, const EmptyEventArgs&) {
                        into.push_back(
                            std::string(m == NetworkMessage::RetryLogin ? "RetryLogin:" : "Disconnected:") +
                            static_cast<const TypeSender*>(s)->name);
                    }),
                5);
        }
        return true;
    }
    Engine::Ref<Engine::GameObject> overlay;
};

TEST_F(PingTest, FirstPingAfterSixSecondsThenOneSecondAfterEachAnswer) {
    auto server = Start();
    ExpectPing(*server, 6.0);
    EXPECT_EQ(timers->Last()->milliseconds, 6000);  // menus
    Answer(*server);
    EXPECT_TRUE(timers->Last()->stopped);
    EXPECT_EQ(NetCtrl::_timeoutTimer_Ping, nullptr);
    ExpectPing(*server, 1.0);
    Answer(*server);
    ExpectPing(*server, 1.0);
}

TEST_F(PingTest, TimeoutLengthFollowsWhereThePlayerIs) {
    struct Case {
        bool inBattle, loginPage;
        double expected;
    };
    auto server = Start();
    for (const Case c : {Case{true, true, 5000}, Case{true, false, 5000}, Case{false, true, 15000},
                         Case{false, false, 6000}}) {
        battle->inBattle = c.inBattle;
        session->loginPage = c.loginPage;
        NetCtrl::StartTimeoutTimer_Ping();
        EXPECT_EQ(timers->Last()->milliseconds, c.expected);
    }
}

// In a battle (or the menus) a lost answer leads to a reconnect with the overlay shown; the first
// answered ping of the new connection hides it.
TEST_F(PingTest, LostAnswerInBattleRecoversWithTheOverlay) {
    battle->inBattle = true;
    auto server = Start();
    ExpectPing(*server, 6.0);
    auto first = net->tcp;
    EXPECT_EQ(timers->Last()->milliseconds, 5000);
    AdvanceWallMilliseconds(5000);
    ManualTimers::Fire(timers->Last());
    runner.Step();
    EXPECT_TRUE(EngineLogged("Timer Elapsed Ping!"));
    EXPECT_TRUE(NetCtrl::NetworkRecovery);
    EXPECT_TRUE(first->IsClosed());
    EXPECT_TRUE(overlay->ActiveSelf());
    ASSERT_EQ(analytics->critical.size(), 1u);  // the timed-out ping is a sample too
    EXPECT_EQ(analytics->critical[0], 5000.0f);

    auto second = ConnectionReady();
    EXPECT_TRUE(server->ReadsEndOfStream());
    ExpectPing(*second, 6.0);
    EXPECT_TRUE(overlay->ActiveSelf());
    Answer(*second);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_TRUE(NetCtrl::NetworkRecovery);  // stays set: the Welcome handler sends a recovery login
}

// A failed send recovers at once; the time-out armed for the old connection's ping, expiring
// later, leaves the new connection alone, and the new connection's own ping is timed afresh.
TEST_F(PingTest, AFailedSendsRecoveryIsNotUndoneByTheOldPingsTimeOut) {
    battle->inBattle = true;
    auto server = Start();
    ExpectPing(*server, 6.0);
    auto stale = timers->Last();
    NetCtrl::TryNetworkRecovery();  // what a failed write does
    EXPECT_TRUE(stale->stopped);
    EXPECT_EQ(NetCtrl::_timeoutTimer_Ping, nullptr);
    auto second = ConnectionReady();
    auto fresh = net->tcp;
    ManualTimers::Fire(stale);
    runner.Step();
    EXPECT_FALSE(fresh->IsClosed());
    EXPECT_EQ(net->tcp, fresh);
    ExpectPing(*second, 6.0);
    EXPECT_NE(timers->Last(), stale);
    Answer(*second);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_FALSE(fresh->IsClosed());
}

TEST_F(PingTest, LostAnswerOnTheLoginPagePublishesDisconnectedThenRetryLogin) {
    session->loginPage = true;
    NetCtrl::NetworkRecovery = true;
    std::vector<std::string> published;
    Published(published);
    auto server = Start();
    ExpectPing(*server, 6.0);
    auto client = net->tcp;
    ManualTimers::Fire(timers->Last());
    runner.Step();
    EXPECT_EQ(published,
              (std::vector<std::string>{"Disconnected:NetCtrlBattle", "RetryLogin:NetCtrlBattle"}));
    EXPECT_FALSE(NetCtrl::NetworkRecovery);
    EXPECT_TRUE(client->IsClosed());  // Disconnected closed it
    EXPECT_EQ(net->tcp, client);      // and no new connection was made
    EXPECT_FALSE(overlay->ActiveSelf());
}

// An expiry racing the answer (the timer thread fires as the answer is handled) does nothing.
TEST_F(PingTest, ExpiryAfterTheAnswerDoesNothing) {
    auto server = Start();
    ExpectPing(*server, 6.0);
    auto expired = timers->Last();
    Answer(*server);
    ManualTimers::Fire(expired);
    runner.Step();
    EXPECT_FALSE(NetCtrl::NetworkRecovery);
    EXPECT_FALSE(net->tcp->IsClosed());
    ExpectPing(*server, 1.0);  // the cadence goes on
}

// A stream the server closes is not reported by the connection itself: nothing is published and no
// recovery starts until the ping finds the link dead.
TEST_F(PingTest, ClosedStreamIsFoundByThePing) {
    std::vector<std::string> published;
    Published(published);
    auto server = Start();
    server->Close();
    runner.Step(10);
    EXPECT_TRUE(published.empty());
    EXPECT_FALSE(NetCtrl::NetworkRecovery);
    runner.RunFor(6.1);  // the ping goes out (its write may fail, which starts recovery at once)
    if (!NetCtrl::NetworkRecovery) {
        ManualTimers::Fire(timers->Last());
        runner.Step();
    }
    EXPECT_TRUE(NetCtrl::NetworkRecovery);
    EXPECT_TRUE(published.empty());
    EXPECT_NE(ConnectionReady(), nullptr);
}

TEST_F(PingTest, SwitchedOffTimeoutOnlyLogs) {
    session->settings.ServerResTimeoutEnabled = false;
    std::vector<std::string> published;
    Published(published);
    auto server = Start();
    ExpectPing(*server, 6.0);
    ManualTimers::Fire(timers->Last());
    runner.RunFor(3.0);
    EXPECT_TRUE(EngineLogged("Timer Elapsed Ping!"));
    EXPECT_TRUE(published.empty());
    EXPECT_FALSE(NetCtrl::NetworkRecovery);
    EXPECT_FALSE(net->tcp->IsClosed());
    EXPECT_EQ(timers->Count(), 1u);  // no further ping
}

TEST_F(PingTest, RoundTripStatistics) {
    auto server = Start();
    // A 2500 ms round trip: one critical event with 2500.
    NetCtrl::StartTimeoutTimer_Ping();
    AdvanceWallMilliseconds(2500);
    NetCtrl::StopTimeoutTimer_Ping(false);
    ASSERT_EQ(analytics->critical, (std::vector<float>{2500.0f}));
    EXPECT_EQ(NetCtrl::_meanPing, 2500.0f * 0.01f + 100.0f * 0.99f);

    // Steady 50 ms: each sample moves the mean by 1 % of the gap, in single precision; the mean is
    // reported at samples 99, 199 and 299.
    NetCtrl::_meanPing = 100;
    NetCtrl::_pingCounter = 1;
    float expected = 100;
    std::vector<float> reported;
    for (int sample = 1; sample <= 300; ++sample) {
        NetCtrl::StartTimeoutTimer_Ping();
        AdvanceWallMilliseconds(50);
        NetCtrl::StopTimeoutTimer_Ping(false);
        expected = 50.0f * 0.01f + expected * 0.99f;
        if (sample == 1) {
            EXPECT_EQ(NetCtrl::_meanPing, 99.5f);
        }
        if (sample % 100 == 99)
            reported.push_back(expected);
    }
    EXPECT_EQ(NetCtrl::_meanPing, expected);
    EXPECT_EQ(analytics->mean, reported);
    EXPECT_EQ(analytics->critical.size(), 1u);
}

// Re-arming over an armed time-out takes a sample and retires the old timer: its late expiry does
// nothing.
TEST_F(PingTest, RearmingRetiresTheOldTimer) {
    auto server = Start();
    NetCtrl::StartTimeoutTimer_Ping();
    auto old = timers->Last();
    NetCtrl::StartTimeoutTimer_Ping();
    EXPECT_TRUE(old->stopped);
    EXPECT_EQ(NetCtrl::_pingCounter, 2);
    ManualTimers::Fire(old);
    runner.Step();
    EXPECT_FALSE(NetCtrl::NetworkRecovery);
    EXPECT_NE(NetCtrl::_timeoutTimer_Ping, nullptr);
}

}  // namespace
}  // namespace Korvane::CxClient
