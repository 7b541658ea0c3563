/*
 * Fills one line of the report. The public setters all end in Set, which keeps the term and the
 * text in the object and passes them on to whatever label and text are bound, so Term and TimeText
 * answer even where a template lacks them.
 */
#include "client/factory/harbor/FactoryHarborReportLine.h"

namespace Korvane::CxClient {

void FactoryHarborReportLine::Set(const std::string& term, const std::string& tm) {
    if (!term.empty()) {
        term_ = term;
        if (line)
            line->SetTerm(term);
    }
    timeText_ = tm;
    if (time)
        time->SetText(tm);
}

void FactoryHarborReportLine::SetLine(const std::string& term, const std::string& tm,
                                      const std::string& paramName, const std::string& paramValue) {
    if (line && !paramName.empty())
        line->SetParam(paramName, paramValue, false);
    Set(term, tm);
}

void FactoryHarborReportLine::ShowImage(const Engine::SpritePtr& sprite) {
    if (!image || !sprite)
        return;
    image->SetSprite(sprite);
    image->GetGameObject().SetActive(true);
}

void FactoryHarborReportLine::SetLineValueResource(const std::string& term, const Engine::SpritePtr& sprite,
                                                   const std::string& amount) {
    ShowImage(sprite);
    Set(term, amount);
}

void FactoryHarborReportLine::SetLineValueHealth(const std::string& amount) {
    // The empty term makes Set skip the label, so the wording the template already has stays
    // beside the amount.
    Set({}, amount);
}

void FactoryHarborReportLine::SetLineValueTrapNTool(const std::string& amount, TrapNToolSprites spriteEnum) {
    // Indexes both arrays, whose entries must therefore follow the enum's order: Luck reads entry
    // 3 of each.
    const auto k = static_cast<std::size_t>(spriteEnum);
    kind_ = spriteEnum;
    ShowImage(trapNToolSprites[k]);
    Set(trapNToolLocalization[k], amount);
}

}  // namespace Korvane::CxClient
