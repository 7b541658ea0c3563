#pragma once

#include <string>
#include <vector>

#include "client/app/data/SOPrimitiveType.h"
#include "client/app/data/SerializedTuple.h"
#include "client/app/localization/LocalizedString.h"
#include "engine/core/Ref.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::CxClient::General {

// The language picker of the settings screen: shows the picked language's name and, on confirm,
// switches the application's language and keeps the code across runs.
class SettingMenuLanguageSelect : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> currentLanguageLabel;
    Engine::SOPrimitiveString* currentLanguageData = nullptr;
    // Language code and the term of that language's name.
    std::vector<Engine::DataStructure::SerializedTuple<std::string, Engine::LocalizedString>>
        languageLocalization;

    // Shows the name of the picked language; throws std::out_of_range when no entry has its code.
    void SetText();
    void LanguageSelected(const std::string& languageCode);
    void Confirm();
    const std::string& SelectedLanguageCode() const { return _selectedLanguageCode; }

protected:
    void Start() override;

private:
    std::string _selectedLanguageCode;
};

}  // namespace Korvane::CxClient::General
