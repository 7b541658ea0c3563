#pragma once
// The shop's sections, each built once when first shown, in catalogue order: every widget is a
// fresh copy of its template under the section's parent, filled, given a click button and
// registered with the shop screen.

#include <array>
#include <string>

#include "client/app/data/AssetReferences.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "shared/model/shop/ShopItem.h"

namespace Korvane::CxClient::UI::Shop {

class ShopUIItem;

// The packages of one store group; those priced in coins or gems open the purchase dialogue.
class ShopUISectionGeneral : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> itemParent;
    TemplateReference itemTemplate;
    CxShared::UXStoreGroupEnum targetType = CxShared::UXStoreGroupEnum::None;

protected:
    void Start() override;
};

// The shop chests: the first template for ChestShop_1, the third for ChestShop_3, the second for
// any other chest.
class ShopUISectionChest : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> itemParent;
    std::array<TemplateReference, 3> chestTemplates;

    static std::size_t TemplateIndex(CxShared::ChestType type);

protected:
    void Start() override;
};

// The player's daily deals, padded with locked slots up to six.
class ShopUISectionDailyDeal : public Engine::Component {
public:
    static constexpr int kMinimumSlots = 6;

    Engine::Ref<Engine::GameObject> cardsParent;
    TemplateReference cardDealTemplate, currencyDealTemplate, lockedSlotTemplate;

    // Throws std::logic_error for a deal whose first reward is neither coins, gems nor a card; the
    // deals before it stay and no locked slots follow.
    void Build();

protected:
    void Start() override;
};

// A fresh widget of the template under the parent, filled with the item and registered; only when
// `opensDialogue` does it get a click button, which opens the purchase dialogue. Null (logged) when the
// template is missing or holds no widget.
ShopUIItem* CreateShopItem(Engine::GameEngine& engine, const TemplateReference& itemTemplate,
                           Engine::GameObject* parent, const CxShared::ShopItem& item, bool opensDialogue);

}  // namespace Korvane::CxClient::UI::Shop
