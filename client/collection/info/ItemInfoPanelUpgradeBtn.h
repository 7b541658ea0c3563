#pragma once
// The upgrade button of the card information panel: the coin price of the next level and its
// look ("Available", "NotEnoughCoin", "NotEnoughCard"), re-evaluated on every change of the cached
// player record while it shows an item.

#include <optional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "shared/model/profile/Item.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

class ItemInfoPanel;

class ItemInfoPanelUpgradeBtn : public Engine::Component {
public:
    // The price text: the coins, then this.
    static constexpr const char* kPriceSuffix = " <sprite name=Coin>";

    Engine::Ref<Engine::Animator> animator;
    std::vector<Engine::Ref<Engine::UiText>> prices;

    void Init(const CxShared::Item& item, ItemInfoPanel& panel);
    void SetData();
    void Clicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const int _availableTrigger = Engine::Animator::StringToHash("Available");
    const int _notEnoughCoinTrigger = Engine::Animator::StringToHash("NotEnoughCoin");
    const int _notEnoughCardTrigger = Engine::Animator::StringToHash("NotEnoughCard");
    Engine::Ref<ItemInfoPanel> _panel;
    std::optional<CxShared::Item> _item;
    Engine::SubscriptionId profileChanged_ = 0;
};

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
