#pragma once
// One card tile of the card-craft tab: the card, the copies the stock allows, both ingredients
// with "stock/per copy", and the produce button (or the not-enough one). Producing crafts every
// copy at once with "CraftCard" and plays the show: the tile comes forward, the counters run
// down, the card's count rises, the tile drops away and the list is rebuilt.

#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/localization/LocalizedString.h"
#include "client/collection/card/CardUI.h"
#include "engine/animation/Animator.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "shared/model/factory/CardCraftItem.h"

namespace Korvane::CxClient {

class FactoryCards;

class FactoryCardsItem : public Engine::Component {
public:
    static constexpr float kProducedScale = 1.6f;

    Engine::Ref<UI::Card::CardUI> cardUI;
    Engine::Ref<Engine::UiText> cardAmount, ingredient1Amount, ingredient2Amount;
    Engine::Ref<Engine::UiImage> ingredient1Image, ingredient2Image;
    std::vector<Engine::Ref<Engine::UiImage>> activeStateObjects;
    Engine::Ref<Engine::GameObject> activeStateButton, deactiveStateButton;
    Engine::Ref<Engine::Animator> animator;
    TemplateReference partPreview;
    Engine::LocalizedString resourceNotEnoughMessage;

    void SetData(const CxShared::CardCraftItem& p, const Engine::SpritePtr& cardSprite,
                 const Engine::SpritePtr& in1, const Engine::SpritePtr& in2, FactoryCards& parent);
    void OnProduceClicked();
    void OnMaterialClicked(int index);
    void OnResourceNotEnough();

    const CxShared::CardCraftItem& Item() const { return c; }

private:
    Engine::Routine Craft();
    void CountDown(const Engine::Ref<Engine::UiText>& text, int from, int to, int perCopy);

    Engine::Ref<FactoryCards> handler;
    CxShared::CardCraftItem c;
};

}  // namespace Korvane::CxClient
