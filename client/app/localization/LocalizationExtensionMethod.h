#pragma once

#include <string>

#include "client/app/localization/LocalizedString.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::CxClient::Localization {

// Label parameters. The engine's label holds its own parameters, so every label can take them.
class LocalizationExtensionMethod {
public:
    // Sets the parameter; with `localize` the label's text is refreshed at once, otherwise the
    // value shows at the label's next refresh.
    static void SetParam(Engine::LocalizedLabel& label, const std::string& paramName,
                         const std::string& paramValue, bool localize) {
        label.SetParam(paramName, paramValue, localize);
    }
    // The localized string's term key as the value; always refreshed.
    static void SetParam(Engine::LocalizedLabel& label, const std::string& paramName,
                         const Engine::LocalizedString& paramValue, bool /*localize*/) {
        label.SetParam(paramName, paramValue.TermKey, true);
    }
};

}  // namespace Korvane::CxClient::Localization
