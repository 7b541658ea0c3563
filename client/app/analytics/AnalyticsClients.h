#pragma once
// The analytics clients that the adapters and the manager feed. No analytics service is reachable
// from this build, so LocalAnalyticsBackend stands in for all of them: it records every call and
// writes one line for it to the engine's log. A real client implements the same interface.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Engine {
class EngineLog;
}

namespace Korvane::CxClient::Analytics {

// Design events with or without a value, and the custom dimensions 2 and 3.
class IDesignEventClient {
public:
    virtual ~IDesignEventClient() = default;
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(std::string_view eventName) = 0;
    virtual void NewDesignEvent(std::string_view eventName, float value) = 0;
    virtual void SetCustomDimension02(std::string_view value) = 0;
    virtual void SetCustomDimension03(std::string_view value) = 0;
};

// The event-log client with its predefined login event.
class IEventLogClient {
public:
    virtual ~IEventLogClient() = default;
    virtual void LogLoginEvent() = 0;
};

// The install-statistics client, started with the application id.
class IInstallStatsClient {
public:
    virtual ~IInstallStatsClient() = default;
    virtual void Initialize(std::string_view applicationId) = 0;
};

enum class AttributionStore { Other };

// The install-attribution client, reached through its API key.
class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    virtual void Connect(std::string_view apiKey, AttributionStore store) = 0;
};

// The identities of the build's analytics accounts. They are settings, never part of the code;
// an empty or malformed value leaves its client unstarted.
struct AnalyticsSettings {
    std::string installStatsApplicationId;  // 15 lower-case letters
    std::string attributionApiKey;          // 32 upper-case letters and digits

    static bool IsValidApplicationId(std::string_view id);
    static bool IsValidApiKey(std::string_view key);
    // From the environment: CX_INSTALL_STATS_APP_ID and CX_ATTRIBUTION_API_KEY.
    static AnalyticsSettings FromEnvironment();
};

// One call that reached the local backend.
struct AnalyticsCall {
    std::string client;     // "DesignEvents", "EventLog", "InstallStats", "Attribution"
    std::string operation;  // "Initialize", "NewDesignEvent", "SetCustomDimension02", ...
    std::string text;       // the event name, dimension value or application id
    std::optional<float> value;

    bool operator==(const AnalyticsCall&) const = default;
};

// Records every call in order and writes it to the engine's log (the attribution key excepted:
// it is a credential, so only the fact of the connect is recorded).
class LocalAnalyticsBackend final : public IDesignEventClient,
                                    public IEventLogClient,
                                    public IInstallStatsClient,
                                    public IAttributionClient {
public:
    // The design events of the frame-rate samples, sent every few seconds: recorded, never logged,
    // since they would make up most of the stored client log.
    static constexpr std::string_view kFrameRateEventPrefix = "Quality:FPS:";

    // Without a log the calls are only recorded.
    explicit LocalAnalyticsBackend(Engine::EngineLog* log = nullptr) : log_(log) {}

    void Initialize() override;
    void NewDesignEvent(std::string_view eventName) override;
    void NewDesignEvent(std::string_view eventName, float value) override;
    void SetCustomDimension02(std::string_view value) override;
    void SetCustomDimension03(std::string_view value) override;
    void LogLoginEvent() override;
    void Initialize(std::string_view applicationId) override;
    void Connect(std::string_view apiKey, AttributionStore store) override;

    const std::vector<AnalyticsCall>& Calls() const { return calls_; }
    // The calls made to one client, in order.
    std::vector<AnalyticsCall> CallsOf(std::string_view client) const;
    void Clear() { calls_.clear(); }

private:
    static bool IsFrameRateSample(const AnalyticsCall& call);
    void Record(AnalyticsCall call);

    Engine::EngineLog* log_;
    std::vector<AnalyticsCall> calls_;
};

// Everything the adapters talk to; the composition root fills it. Missing clients are skipped.
struct AnalyticsClients {
    IDesignEventClient* designEvents = nullptr;
    IEventLogClient* eventLog = nullptr;
    IInstallStatsClient* installStats = nullptr;
    IAttributionClient* attribution = nullptr;
    AnalyticsSettings settings;

    // Every client served by the one backend.
    static AnalyticsClients Local(LocalAnalyticsBackend& backend, AnalyticsSettings settings);
};

}  // namespace Korvane::CxClient::Analytics
