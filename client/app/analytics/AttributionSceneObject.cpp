#include "client/app/analytics/AttributionSceneObject.h"

#include "engine/core/GameEngine.h"

namespace Korvane::CxClient::Analytics {

void AttributionSceneObject::Connect(IAttributionClient* client, std::string apiKey) {
    client_ = client;
    apiKey_ = std::move(apiKey);
    Connect();
}

void AttributionSceneObject::Connect() {
    if (!client_)
        return;
    if (!AnalyticsSettings::IsValidApiKey(apiKey_)) {
        // The key is a credential: it is never written to the log, not even when malformed.
        GetEngine().Log().Error(
            "Attribution client not connected: the API key setting is missing or malformed");
        return;
    }
    client_->Connect(apiKey_, AttributionStore::Other);
    ++connects_;
}

}  // namespace Korvane::CxClient::Analytics
