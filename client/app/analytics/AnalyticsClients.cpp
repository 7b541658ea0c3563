/*
 * Holds the format checks for the analytics account settings, reads those settings from the
 * environment without checking them, and implements the recording backend. Each client method of
 * the backend only builds an AnalyticsCall and passes it to Record, which logs first and then
 * appends to calls_, so calls of all four clients share one sequence. Local hands out plain
 * pointers to one backend, which must outlive every use of the returned struct.
 */
#include "client/app/analytics/AnalyticsClients.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Korvane::CxClient::Analytics {

// all_of is true for an empty range, so the length test is what turns away an unset id.
// "abcdefghijklmno" passes; the same text with one capital or digit fails.
bool AnalyticsSettings::IsValidApplicationId(std::string_view id) {
    return id.size() == 15 && std::all_of(id.begin(), id.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool AnalyticsSettings::IsValidApiKey(std::string_view key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

AnalyticsSettings AnalyticsSettings::FromEnvironment() {
    AnalyticsSettings settings;
    // getenv returns null for an unset variable, and a std::string must not be assigned from null.
    // The setting then stays empty and fails its format check.
    if (const char* id = std::getenv("CX_INSTALL_STATS_APP_ID"))
        settings.installStatsApplicationId = id;
    if (const char* key = std::getenv("CX_ATTRIBUTION_API_KEY"))
        settings.attributionApiKey = key;
    return settings;
}

void LocalAnalyticsBackend::Initialize() {
    Record({"DesignEvents", "Initialize", "", std::nullopt});
}

void LocalAnalyticsBackend::NewDesignEvent(std::string_view eventName) {
    Record({"DesignEvents", "NewDesignEvent", std::string(eventName), std::nullopt});
}

void LocalAnalyticsBackend::NewDesignEvent(std::string_view eventName, float value) {
    Record({"DesignEvents", "NewDesignEvent", std::string(eventName), value});
}

void LocalAnalyticsBackend::SetCustomDimension02(std::string_view value) {
    Record({"DesignEvents", "SetCustomDimension02", std::string(value), std::nullopt});
}

void LocalAnalyticsBackend::SetCustomDimension03(std::string_view value) {
    Record({"DesignEvents", "SetCustomDimension03", std::string(value), std::nullopt});
}

void LocalAnalyticsBackend::LogLoginEvent() {
    Record({"EventLog", "LogLoginEvent", "", std::nullopt});
}

void LocalAnalyticsBackend::Initialize(std::string_view applicationId) {
    Record({"InstallStats", "Initialize", std::string(applicationId), std::nullopt});
}

// The unnamed key parameter keeps the key out of both the record and the log line; the text is the
// name of the enum's sole store.
void LocalAnalyticsBackend::Connect(std::string_view /*apiKey*/, AttributionStore /*store*/) {
    Record({"Attribution", "Connect", "Other", std::nullopt});
}

std::vector<AnalyticsCall> LocalAnalyticsBackend::CallsOf(std::string_view client) const {
    std::vector<AnalyticsCall> found;
    for (const AnalyticsCall& call : calls_) {
        if (call.client == client)
            found.push_back(call);
    }
    return found;
}

bool LocalAnalyticsBackend::IsFrameRateSample(const AnalyticsCall& call) {
    return call.operation == "NewDesignEvent" && call.text.starts_with(kFrameRateEventPrefix);
}

void LocalAnalyticsBackend::Record(AnalyticsCall call) {
    // With a log, the event "Pick:3:Knight" and value 0.5 give "Analytics DesignEvents
    // NewDesignEvent Pick:3:Knight 0.5". An empty text or absent value adds nothing, not even a
    // space.
    if (log_ && !IsFrameRateSample(call)) {
        std::string line = fmt::format("Analytics {} {}", call.client, call.operation);
        if (!call.text.empty())
            line += fmt::format(" {}", call.text);
        if (call.value)
            line += fmt::format(" {}", *call.value);
        log_->Log(line);
    }
    // The move comes last because the log line above still reads the call; frame-rate samples are
    // stored here too.
    calls_.push_back(std::move(call));
}

AnalyticsClients AnalyticsClients::Local(LocalAnalyticsBackend& backend, AnalyticsSettings settings) {
    AnalyticsClients clients;
    clients.designEvents = &backend;
    clients.eventLog = &backend;
    clients.installStats = &backend;
    clients.attribution = &backend;
    clients.settings = std::move(settings);
    return clients;
}

}  // namespace Korvane::CxClient::Analytics
