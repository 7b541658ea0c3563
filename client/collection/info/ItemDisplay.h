#pragma once
// Cards as the menu screens show them: the battle model's item of a card (its kind's display
// stats) over the cached configuration tree, outside any battle. The item classes read the
// configuration and the terms of the current battle state, so this holds a state of its own made
// current only around its calls. Stat texts are translated in the presentation's language.

#include <memory>

#include "battle/BattleState.h"
#include "battle/ItemController.h"
#include "shared/model/config/GameParam.h"

namespace Korvane::Engine {
class Localization;
}

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

// The battle model's terms service over the presentation's term tables (none: keys, English).
class LocalizationTerms final : public ITerms {
public:
    explicit LocalizationTerms(const Engine::Localization* texts) : texts_(texts) {}
    std::string Translate(std::string_view term) const override;
    std::string LanguageCode() const override;

private:
    const Engine::Localization* texts_;
};

class ItemDisplay {
public:
    // Keeps the tree alive for as long as the items made here live.
    ItemDisplay(std::shared_ptr<const CxShared::GameParam> param, const Engine::Localization* texts);
    ItemDisplay(const ItemDisplay&) = delete;
    ItemDisplay& operator=(const ItemDisplay&) = delete;

    // The kind's item of the card (its configuration bound from this tree).
    std::unique_ptr<ItemController> Make(const CxShared::Item& item);
    // The card's stats at its level + levelOffset.
    ItemInfoStatList Stats(const ItemController& item, int levelOffset);
    const CxShared::GameParam& Param() const { return *param_; }

private:
    std::shared_ptr<const CxShared::GameParam> param_;
    LocalizationTerms terms_;
    std::unique_ptr<BattleState> state_;
};

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
