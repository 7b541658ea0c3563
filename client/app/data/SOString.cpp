/*
 * Fills a string template with translated texts. Read takes in the template and its parameters,
 * then OnLoaded finds the current language's texts and has Refresh store the result of ToString in
 * Value.
 */
#include "client/app/data/SOString.h"

#include "client/app/data/DataValueJson.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::Engine {

void SOStringParameterized::Read(const nlohmann::json& fields) {
    // The base reads an authored Value first, but Refresh overwrites it when the asset loads.
    SOString::Read(fields);
    _parameterizedString = fields.value("_parameterizedString", std::string());
    _locParamMap = CxClient::DataJson::ReadList<Parameter>(fields, "_locParamMap");
}

std::string SOStringParameterized::ToString(const Localization* texts) const {
    std::string text = _parameterizedString;
    // Last entry first, as authored tools expect when names overlap.
    for (auto it = _locParamMap.rbegin(); it != _locParamMap.rend(); ++it) {
        const std::string marker = "%" + it->Item1 + "%";
        if (text.find(marker) == std::string::npos)
            continue;
        const std::string value = texts ? texts->Get(it->Item2.TermKey) : it->Item2.TermKey;
        std::string out;
        std::size_t from = 0;
        // Copies the text between markers and skips past each one, so an inserted value is not
        // searched again for its own marker. With marker "%a%" and value "X", "1%a%2" becomes
        // "1X2". Entries handled later do search the inserted text.
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, from)) {
            out.append(text, from, at - from);
            out += value;
            from = at + marker.size();
        }
        out.append(text, from);
        text = std::move(out);
    }
    return text;
}

void SOStringParameterized::OnLoaded() {
    const GameEngine* engine = GameEngine::Current();
    Presentation* presentation = engine ? Presentation::Of(*engine) : nullptr;
    Refresh(presentation ? &presentation->Texts() : nullptr);
}

}  // namespace Korvane::Engine
