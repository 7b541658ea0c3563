#pragma once

#include "client/app/analytics/SOAnalytic.h"

namespace Korvane::CxClient {

// Connects the install-attribution client through the persistent attribution object.
class SOAnalyticAttribution final : public SOAnalytic {
public:
    static constexpr std::string_view kAssetType = "SOAnalyticAttribution";
    std::string_view TypeName() const override { return kAssetType; }

protected:
    Engine::Task<void> OnActivated(Engine::GameEngine& engine,
                                   const Analytics::AnalyticsClients& clients) override;
};

}  // namespace Korvane::CxClient
