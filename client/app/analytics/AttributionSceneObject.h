#pragma once

#include <string>

#include "client/app/Singletons.h"
#include "client/app/analytics/AnalyticsClients.h"

namespace Korvane::CxClient::Analytics {

// Owns the install-attribution client's connection for the whole run; it connects again whenever
// the application resumes from a pause.
class AttributionSceneObject final
    : public Utility::Singleton::SingletonPersistantNewComponent<AttributionSceneObject> {
public:
    // Connects the client with the API key of the build's settings (kept for the reconnects). A
    // missing or malformed key leaves the client unconnected.
    void Connect(IAttributionClient* client, std::string apiKey);
    void Connect();
    int ConnectCount() const { return connects_; }

protected:
    void OnApplicationPause(bool paused) override {
        if (!paused)
            Connect();
    }

private:
    IAttributionClient* client_ = nullptr;
    std::string apiKey_;
    int connects_ = 0;
};

}  // namespace Korvane::CxClient::Analytics
