#pragma once
// One stat row of the card information panel: icon, name, the value now and, when the next level
// changes a number, the increase.

#include <string>

#include "battle/display/ItemInfoStat.h"
#include "client/app/data/SOMaps.h"
#include "client/app/data/SpriteSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

class ItemInfoPanelStat : public Engine::Component {
public:
    Engine::Ref<Engine::UiImage> icon;
    Engine::Ref<Engine::LocalizedLabel> title;
    Engine::Ref<Engine::UiText> amount, increasingAmount;
    const SOMapLocalizeItemStat* statNameMap = nullptr;
    const SOMapSpriteItemStat* statImageMap = nullptr;

    void SetSpriteSource(UI::ISpriteSource* source) { sprites_ = source; }

    // A numeric row must be followed by a numeric next-level row (std::bad_cast otherwise); a text
    // row never shows an increase.
    void Init(const ItemInfoStatPair& data, const ItemInfoStatPair& dataAfterUpgrade);
    void Hide() { GetGameObject().SetActive(false); }

    // "+" and the whole change, or empty when the values differ by 0.01 or less.
    static std::string IncreaseText(const ItemInfoStatPair& data, const ItemInfoStatPair& dataAfterUpgrade);

private:
    UI::ISpriteSource* sprites_ = nullptr;  // none: the client's default
};

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
