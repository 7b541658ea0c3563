/*
 * Adapts engine services to what LoginPage asks for. Each call looks its service up afresh, and a
 * missing one gives a fallback instead of an error: no loader means no login yet, no presentation
 * means English and untranslated terms, and no analytics collection means the event is dropped.
 */
#include "client/net/login/LoginPageEnvironment.h"

#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/graphics/DisplaySettings.h"
#include "client/net/login/LoginPageGetConfig.h"
#include "engine/core/GameEngine.h"
#include "engine/localization/Localization.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient {

namespace {
Engine::Localization* Texts(Engine::GameEngine& engine) {
    Engine::Presentation* presentation = Engine::Presentation::Of(engine);
    return presentation != nullptr ? &presentation->Texts() : nullptr;
}
}  // namespace

bool EngineLoginPageEnvironment::CanLogin() {
    // LoginPage polls this while it waits, so a loader that appears later is picked up at the next
    // poll.
    const LoginScene::LoginPageGetConfig* loader = LoginScene::LoginPageGetConfig::_();
    return loader != nullptr && loader->CanLogin();
}

std::string EngineLoginPageEnvironment::LanguageCode() {
    Engine::Localization* texts = Texts(engine_);
    // An empty current language also falls back to "en".
    return texts != nullptr && !texts->CurrentLanguage().empty() ? texts->CurrentLanguage()
                                                                 : std::string("en");
}

std::string EngineLoginPageEnvironment::Translate(std::string_view term) {
    Engine::Localization* texts = Texts(engine_);
    return texts != nullptr ? texts->Get(std::string(term)) : std::string(term);
}

float EngineLoginPageEnvironment::ResolutionRatio() {
    const ScreenResolution size = EngineDisplaySettings(engine_).CurrentResolution();
    // The casts keep the fraction: 1920 by 1080 gives about 1.78. A height of zero or less gives 0
    // and avoids the division.
    return size.height > 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 0.0f;
}

void EngineLoginPageEnvironment::SendEvent(const IAnalyticEvent::ResolutionRatioEvent& e) {
    if (SOAnalyticCollection* analytics = SOAnalyticCollection::Instance())
        analytics->SendEvent(e);
}

void EngineLoginPageEnvironment::SendEvent(const IAnalyticEvent::SetArenaEvent& e) {
    if (SOAnalyticCollection* analytics = SOAnalyticCollection::Instance())
        analytics->SendEvent(e);
}

}  // namespace Korvane::CxClient
