/*
 * Builds card items and reads their stats by making a private battle state current for the length
 * of each call.
 */
#include "client/collection/info/ItemDisplay.h"

#include <stdexcept>

#include "battle/ItemFactory.h"
#include "engine/localization/Localization.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

std::string LocalizationTerms::Translate(std::string_view term) const {
    return texts_ ? texts_->Get(std::string(term)) : std::string(term);
}

std::string LocalizationTerms::LanguageCode() const {
    // A missing table and an empty language name both fall back to "en".
    return texts_ && !texts_->CurrentLanguage().empty() ? texts_->CurrentLanguage() : "en";
}

ItemDisplay::ItemDisplay(std::shared_ptr<const CxShared::GameParam> param, const Engine::Localization* texts)
    : param_(std::move(param)), terms_(texts) {
    if (!param_)
        throw std::invalid_argument("no configuration tree for the card display");
    BattleServices services;
    // The state is given the address of terms_, which stays put because the class cannot be
    // copied. Being declared last, state_ is destroyed before the tree and the terms.
    services.terms = &terms_;
    state_ = std::make_unique<BattleState>(*param_, services);
}

std::unique_ptr<ItemController> ItemDisplay::Make(const CxShared::Item& item) {
    BattleScope scope(*state_);
    return ItemFactory::initializeItem(item);
}

ItemInfoStatList ItemDisplay::Stats(const ItemController& item, int levelOffset) {
    BattleScope scope(*state_);
    return item.GetItemDisplayStats(levelOffset);
}

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
