#pragma once
// The login page's environment of the running client: the engine's (configuration verdict,
// localization, display, analytics) with the guided tutorial's position, so that a new player
// goes straight into the first tutorial battle.

#include <memory>
#include <string>

#include "client/main/BattleLinks.h"
#include "client/net/login/LoginPageEnvironment.h"

namespace Korvane::CxClient::Main {

class ClientLoginEnvironment final : public ILoginPageEnvironment {
public:
    ClientLoginEnvironment(Engine::GameEngine& engine, ClientTutorial& tutorial)
        : gameEngine_(engine), engine_(engine), tutorial_(tutorial) {}

    bool CanLogin() override { return engine_.CanLogin(); }
    std::string LanguageCode() override { return engine_.LanguageCode(); }
    std::string Translate(std::string_view term) override { return engine_.Translate(term); }
    float ResolutionRatio() override { return engine_.ResolutionRatio(); }
    void SendEvent(const IAnalyticEvent::ResolutionRatioEvent& e) override { engine_.SendEvent(e); }
    void SendEvent(const IAnalyticEvent::SetArenaEvent& e) override { engine_.SendEvent(e); }
    bool IsInTutorial() override { return tutorial_.IsInTutorial(); }
    std::string CurrentTutorialStepKey() override { return tutorial_.CurrentStepKey(); }
    // A new player's cards are all seen: no new-card badge for the cards every player starts with.
    void UpdateCardBadgeCache() override;
    void DownloadOfferImages() override;

private:
    Engine::GameEngine& gameEngine_;
    EngineLoginPageEnvironment engine_;
    ClientTutorial& tutorial_;
};

}  // namespace Korvane::CxClient::Main
