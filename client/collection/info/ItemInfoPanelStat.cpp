/*
 * Fills one stat row from two readings of a stat, now and after the upgrade, and switches the row
 * on at the end. IncreaseText decides whether there is a change to show, and its empty result
 * hides the increase label.
 */
#include "client/collection/info/ItemInfoPanelStat.h"

#include <cmath>
#include <typeinfo>

#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

std::string ItemInfoPanelStat::IncreaseText(const ItemInfoStatPair& data,
                                            const ItemInfoStatPair& dataAfterUpgrade) {
    // The pointer cast gives null for a text row, which leaves here before the type of the
    // next-level row matters.
    const auto* now = dynamic_cast<const ItemInfoStatFloat*>(&data);
    if (now == nullptr)
        return {};
    const auto& next = dynamic_cast<const ItemInfoStatFloat&>(dataAfterUpgrade);
    if (std::fabs(now->Value - next.Value) <= 0.01f)
        return {};
    // Formatted without decimals: 100 going to 112 reads "+12".
    std::string text = FormatFixed(next.Value - now->Value, 0);
    text.insert(text.begin(), '+');
    return text;
}

void ItemInfoPanelStat::Init(const ItemInfoStatPair& data, const ItemInfoStatPair& dataAfterUpgrade) {
    if (Engine::UiImage* image = icon.Get())
        image->SetSprite(statImageMap ? UI::SpritesOr(sprites_).GetSprite(statImageMap->GetValue(data.Type))
                                      : nullptr);
    if (Engine::LocalizedLabel* label = title.Get())
        label->SetTerm(statNameMap ? statNameMap->GetValue(data.Type).TermKey : std::string());
    // A caller with no upgrade to show passes the same row twice; the difference is then 0 and the
    // label is hidden.
    const std::string increase = IncreaseText(data, dataAfterUpgrade);
    if (Engine::UiText* text = increasingAmount.Get()) {
        text->GetGameObject().SetActive(!increase.empty());
        text->SetText(increase);
    }
    if (Engine::UiText* text = amount.Get())
        text->SetText(data.GetValue());
    GetGameObject().SetActive(true);
}

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
