#pragma once
// A client engine with the main-thread hand-over and a connection object wired to test doubles:
// the session (settings and screen state), analytics, and timers the test fires by hand.

#include <atomic>
#include <mutex>
#include <thread>

#include "NetTestSupport.h"
#include "client/app/Logging.h"
#include "client/net/NetCtrl.h"
#include "client/net/ThreadManager.h"
#include "engine/core/HeadlessRunner.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient::Testing {

struct TestSession : INetSession {
    NetClientSettings settings;
    bool loginPage = false;

    NetClientSettings ClientConfig() const override { return settings; }
    bool LoginPageExists() const override { return loginPage; }
};

struct TestBattle : INetBattle {
    bool inBattle = false;
    bool InBattle() const override { return inBattle; }
};

struct TestAnalytics : INetAnalytics {
    std::vector<float> mean, critical;
    void MeanPingEvent(float t) override { mean.push_back(t); }
    void CriticalPingEvent(float t) override { critical.push_back(t); }
};

// Timers that expire only when the test fires them, each on a thread of its own like a real timer.
class ManualTimers : public ITimerFactory {
public:
    struct Armed : OneShotTimer {
        double milliseconds;
        std::function<void()> onElapsed;
        std::atomic<bool> stopped{false};
        void Stop() override { stopped = true; }
    };
    std::shared_ptr<OneShotTimer> Start(double milliseconds, std::function<void()> onElapsed) override {
        auto t = std::make_shared<Armed>();
        t->milliseconds = milliseconds;
        t->onElapsed = std::move(onElapsed);
        std::lock_guard lock(mutex_);
        armed_.push_back(t);
        return t;
    }
    std::shared_ptr<Armed> Last() {
        std::lock_guard lock(mutex_);
        return armed_.empty() ? nullptr : armed_.back();
    }
    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return armed_.size();
    }
    // Expires the timer as its thread would, whether or not it was stopped meanwhile (a stop
    // racing the expiry).
    static void Fire(const std::shared_ptr<Armed>& t) {
        std::thread([t] { t->onElapsed(); }).join();
    }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<Armed>> armed_;
};

class NetCtrlFixture {
public:
    explicit NetCtrlFixture(const TestCertificate* certificate = nullptr) : server(certificate) {
        CxShared::TimeModule::SetSource([this] { return wallTicks.load(); });
        NetCtrl::_pingSentTimestamp = 0;
        NetCtrl::_meanPing = 100;
        NetCtrl::_pingCounter = 1;
        NetCtrl::NetworkRecovery = false;
        NetCtrl::SetResponseHandlers(nullptr);
        NetCtrl::RemoveAllListeners();
        NetCtrl::EventPublisherNetworkState().RemoveAllSubsriptions();
        NetCtrl::EventPublisherServerResponse().RemoveAllSubsriptions();

        session->settings.ServerIP = "127.0.0.1";
        session->settings.ServerPort = server.Port();
        auto& engine = runner.Engine();
        root = engine.CreateObject("GameController");
        root->AddComponent<ThreadManager>();
        auto connection = engine.CreateObject("NetCtrl");
        net = &connection->AddComponent<NetCtrl>();
        net->SetServices({session, battle, analytics, timers});
        Utility::Log::OnLogReceived.Subscribe([this](const std::string& line, const std::string&,
                                                     Utility::LogLevel) { lines.push_back(line); });
        engine.Log().MessageReceived.Subscribe(
            [this](std::string_view m, std::string_view, Engine::LogType) { engineLines.emplace_back(m); });
    }
    ~NetCtrlFixture() {
        Utility::Log::OnLogReceived.Clear();
        NetCtrl::RemoveAllListeners();
        CxShared::TimeModule::ResetSource();
    }

    // Starts the service and returns the server's side of the connection.
    std::shared_ptr<ServerConnection> Start() {
        (void)net->StartTask(net->Run());
        return ConnectionReady();
    }
    // The next connection the client makes, once its stream is ready.
    std::shared_ptr<ServerConnection> ConnectionReady() {
        auto connection = server.Accept();
        EXPECT_TRUE(connection != nullptr);
        EXPECT_TRUE(Pump([&] { return NetCtrl::instance && NetCtrl::instance->tcp->IsStreamReady(); }));
        return connection;
    }
    bool Pump(const std::function<bool()>& condition) { return PumpUntil(runner.Engine(), condition); }
    bool Logged(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    bool EngineLogged(std::string_view text) const {
        for (const auto& l : engineLines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
    void AdvanceWallMilliseconds(double ms) { wallTicks += static_cast<std::int64_t>(ms * 10000.0); }

    LoopbackServer server;
    // Declared after the server, so the engine (and the connection's thread) goes first.
    Engine::HeadlessRunner runner;
    std::shared_ptr<TestSession> session = std::make_shared<TestSession>();
    std::shared_ptr<TestBattle> battle = std::make_shared<TestBattle>();
    std::shared_ptr<TestAnalytics> analytics = std::make_shared<TestAnalytics>();
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    Engine::Ref<Engine::GameObject> root;
    NetCtrl* net = nullptr;
    std::vector<std::string> lines;        // the client log's lines
    std::vector<std::string> engineLines;  // the engine log's messages
    std::atomic<std::int64_t> wallTicks{17'000'000'000'000'000};
};

}  // namespace Korvane::CxClient::Testing
