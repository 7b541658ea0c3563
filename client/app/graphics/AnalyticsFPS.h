#pragma once

#include "client/app/Singletons.h"
#include "client/app/graphics/FPSCounter.h"
#include "engine/core/Ref.h"

namespace Korvane::CxClient {
class SOAnalyticCollection;
}

namespace Korvane::CxClient::Tools {

// Reports the measured frame rate with the active scene's name once per measuring interval.
class AnalyticsFPS final : public Utility::Singleton::SingletonPersistantExistingComponent<AnalyticsFPS> {
public:
    Engine::Ref<FPSCounter> counter;
    SOAnalyticCollection* analytics = nullptr;

protected:
    void OnSingletonAwake() override;
    void Update() override;

private:
    float timer_ = 0;
};

}  // namespace Korvane::CxClient::Tools
