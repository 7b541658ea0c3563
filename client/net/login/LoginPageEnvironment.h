#pragma once
// The login page's environment in the running client: the configuration loader's verdict, the
// presentation's localization and display, and the analytics collection. The tutorial step
// machine, the card badge cache and the offer images belong to screens not built yet: their
// operations keep the null behaviour of ILoginPageEnvironment (not in the tutorial, nothing to
// refresh or download).

#include "client/net/login/LoginPage.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {

class EngineLoginPageEnvironment final : public ILoginPageEnvironment {
public:
    explicit EngineLoginPageEnvironment(Engine::GameEngine& engine) : engine_(engine) {}

    // False until the configuration loader has run; without a loader the page keeps waiting.
    bool CanLogin() override;
    // The presentation's current language; "en" without a presentation.
    std::string LanguageCode() override;
    // The term's translation; the term itself without a presentation.
    std::string Translate(std::string_view term) override;
    // 0 when the output has no size.
    float ResolutionRatio() override;
    void SendEvent(const IAnalyticEvent::ResolutionRatioEvent& e) override;
    void SendEvent(const IAnalyticEvent::SetArenaEvent& e) override;

private:
    Engine::GameEngine& engine_;
};

}  // namespace Korvane::CxClient
