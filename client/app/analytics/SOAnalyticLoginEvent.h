#pragma once

#include "client/app/analytics/SOAnalytic.h"

namespace Korvane::CxClient {

// Logs the event-log client's predefined login event once per activation.
class SOAnalyticLoginEvent final : public SOAnalytic {
public:
    static constexpr std::string_view kAssetType = "SOAnalyticLoginEvent";
    std::string_view TypeName() const override { return kAssetType; }

protected:
    Engine::Task<void> OnActivated(Engine::GameEngine& engine,
                                   const Analytics::AnalyticsClients& clients) override;
};

}  // namespace Korvane::CxClient
