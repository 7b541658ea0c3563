#pragma once
// The stat rows of the card information panel: one row per display stat of the card, made from
// the row template of the current language under the row parent, with the next level's change
// when the panel offers the upgrade.

#include <map>
#include <string>

#include "battle/display/ItemInfoStat.h"
#include "client/app/data/SpriteSource.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient {
class ItemController;
}

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

class ItemDisplay;

class ItemInfoPanelStatInitializer : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> statParent;
    // The row template's address per language code, and the one for every other language.
    std::map<std::string, std::string> rowTemplates;
    std::string defaultRowTemplate;

    // Replaces the rows with the card's stats now (and one level higher when withUpgrade).
    void Init(ItemDisplay& display, const ItemController& item, bool withUpgrade);
    // The language's row template is chosen (on enable and on every language change).
    void LocalizationInitialized();
    bool IsLocalizationInitialized() const { return _localizationInitialized; }
    // Where the rows' icons come from (none: no icons).
    void SetSpriteSource(UI::ISpriteSource* source) { sprites_ = source; }
    const std::string& RowTemplate() const { return rowTemplate_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine InitStats(ItemInfoStatList stats, ItemInfoStatList after, bool withUpgrade);

    bool _localizationInitialized = false;
    std::string rowTemplate_;
    int languageToken_ = 0;
    UI::ISpriteSource* sprites_ = nullptr;
};

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
