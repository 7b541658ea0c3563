/*
 * Applies the confirmed language at start and stores a new one on confirmation. The tables hold
 * the choice in between: LanguageSelected switches them, and Confirm reads the current language
 * back from them, so the selector itself remembers no code.
 */
#include "client/net/login/LoginPageLanguageSelector.h"

#include "engine/core/GameEngine.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Preferences.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient::LoginScene {

// Looked up at each call and null when there is neither a set table nor a presentation, so callers
// test the result.
Engine::Localization* LoginPageLanguageSelector::Texts() {
    if (localization_)
        return localization_;
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    return presentation ? &presentation->Texts() : nullptr;
}

bool LoginPageLanguageSelector::LanguageSet() const {
    return GetEngine().Prefs().GetInt(kLanguageSetKey, 0) == 1;
}

Engine::Task<void> LoginPageLanguageSelector::Run() {
    Engine::Preferences& prefs = GetEngine().Prefs();
    // Both keys are tested because Confirm sets the flag even when it had no language to store.
    if (LanguageSet() && prefs.HasKey(kLanguageKey)) {
        const std::string stored = prefs.GetString(kLanguageKey);
        Engine::Localization* texts = Texts();
        // A language whose table is gone stays unapplied: the current one is kept.
        if (texts && texts->HasLanguage(stored))
            texts->SetLanguage(stored);
    }
    GetGameObject().SetActive(false);
    return Engine::CompletedTask();
}

bool LoginPageLanguageSelector::LanguageSelected(const std::string& languageCode) {
    Engine::Localization* texts = Texts();
    return texts && texts->SetLanguage(languageCode);
}

void LoginPageLanguageSelector::Confirm() {
    _closed = true;
    Engine::Preferences& prefs = GetEngine().Prefs();
    // Without tables or a current language, a code stored earlier is left as it is.
    if (Engine::Localization* texts = Texts(); texts && !texts->CurrentLanguage().empty())
        prefs.SetString(kLanguageKey, texts->CurrentLanguage());
    prefs.SetInt(kLanguageSetKey, 1);
    prefs.Save();
}

}  // namespace Korvane::CxClient::LoginScene
