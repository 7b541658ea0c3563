#pragma once

#include <string>
#include <string_view>

#include "client/app/IGameService.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class Localization;
}

namespace Korvane::CxClient::LoginScene {

// The language selector of the login scene and the first application service. The player picks a
// language (shown at once) and confirms it; the confirmed language is stored and applied again at
// every later start, before anything else is shown.
class LoginPageLanguageSelector : public Engine::Component, public IGameService {
public:
    // The flag that a language was confirmed once (the integer 1).
    static constexpr std::string_view kLanguageSetKey = "LanguageSet";
    // The confirmed language code.
    static constexpr std::string_view kLanguageKey = "SelectedLanguage";

    // The term tables to switch; unset, the presentation's own are used when there is one.
    void SetLocalization(Engine::Localization* localization) { localization_ = localization; }

    // Applies the stored language when it is one the tables know, hides the selector and completes.
    Engine::Task<void> Run() override;
    void Shutdown() override {}

    // Bound to the language buttons: shows the language; false (nothing changes) for one the
    // tables do not have.
    bool LanguageSelected(const std::string& languageCode);
    // Bound to the confirm button: stores the shown language and the flag, and closes.
    void Confirm();

    bool Closed() const { return _closed; }
    // A language was confirmed on this device.
    bool LanguageSet() const;

private:
    Engine::Localization* Texts();

    Engine::Localization* localization_ = nullptr;
    bool _closed = false;
};

}  // namespace Korvane::CxClient::LoginScene
