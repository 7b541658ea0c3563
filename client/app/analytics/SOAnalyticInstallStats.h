#pragma once

#include "client/app/analytics/SOAnalytic.h"

namespace Korvane::CxClient {

// Starts the install-statistics client with the application id of the build's settings.
class SOAnalyticInstallStats final : public SOAnalytic {
public:
    static constexpr std::string_view kAssetType = "SOAnalyticInstallStats";
    std::string_view TypeName() const override { return kAssetType; }

protected:
    Engine::Task<void> OnActivated(Engine::GameEngine& engine,
                                   const Analytics::AnalyticsClients& clients) override;
};

}  // namespace Korvane::CxClient
