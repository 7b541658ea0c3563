#pragma once

#include <string>

#include "client/app/analytics/SOAnalytic.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Korvane::CxClient {

namespace Analytics {
class ActivationClient;
}

// Makes sure the activation client's scene object exists and writes its activations to the log.
class SOAnalyticActivation final : public SOAnalytic {
public:
    static constexpr std::string_view kAssetType = "SOAnalyticActivation";
    std::string_view TypeName() const override { return kAssetType; }

    // "_clientTemplate": the template address of the client's scene object.
    void Read(const nlohmann::json& fields) override;
    const std::string& ClientTemplate() const { return clientTemplate_; }
    void SetClientTemplate(std::string address) { clientTemplate_ = std::move(address); }

protected:
    Engine::Task<void> OnActivated(Engine::GameEngine& engine,
                                   const Analytics::AnalyticsClients& clients) override;
    Engine::Task<void> OnDeactivated(Engine::GameEngine& engine) override;

private:
    std::string clientTemplate_;
    Engine::Ref<Analytics::ActivationClient> client_;
    Engine::SubscriptionId subscription_ = 0;
};

}  // namespace Korvane::CxClient
