/*
 * Keeps the picked language code apart from the application's active language. Picking changes
 * only the stored code and the label; the confirm step then hands the code to the presentation's
 * texts and to the saved setting.
 */
#include "client/app/localization/SettingMenuLanguageSelect.h"

#include <stdexcept>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::CxClient::General {

using namespace Engine;

void SettingMenuLanguageSelect::Start() {
    if (Presentation* presentation = Presentation::Of(GetEngine()))
        _selectedLanguageCode = presentation->Texts().CurrentLanguage();
    SetText();
}

void SettingMenuLanguageSelect::SetText() {
    for (const auto& entry : languageLocalization) {
        // The first entry with the code wins, so a later duplicate is never shown. A missing label
        // is tolerated, a missing entry is not.
        if (entry.Item1 == _selectedLanguageCode) {
            if (currentLanguageLabel)
                currentLanguageLabel->SetTerm(entry.Item2.TermKey);
            return;
        }
    }
    throw std::out_of_range("No language entry has the code \"" + _selectedLanguageCode + "\"");
}

void SettingMenuLanguageSelect::LanguageSelected(const std::string& languageCode) {
    _selectedLanguageCode = languageCode;
    SetText();
}

void SettingMenuLanguageSelect::Confirm() {
    if (Presentation* presentation = Presentation::Of(GetEngine())) {
        if (!presentation->Texts().SetLanguage(_selectedLanguageCode))
            GetEngine().Log().Error("The language \"" + _selectedLanguageCode + "\" has no term table");
    }
    if (currentLanguageData)
        currentLanguageData->SetValue(_selectedLanguageCode);
}

}  // namespace Korvane::CxClient::General
