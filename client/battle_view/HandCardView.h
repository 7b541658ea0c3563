#pragma once
// The look of a card of the battle hand (and of the next card): a face coloured by the item's
// class with the card's portrait, the kind's name and its mana cost. The card's camp view
// (`CampComponent` on the same object) greys it and covers it while the mana is short of the
// cost, and grows it with its highlights while it is selected.

#include "client/app/data/SOMaps.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/ItemConfig.h"

namespace Korvane::CxClient {

class CampComponent;

class HandCardView : public Engine::Component {
public:
    // The hand card template's address, the board scene's card template.
    static constexpr const char* kTemplate = "Assets/Prefabs/Battle/Card.prefab";
    // The id of the card's selection tween (grows the card).
    static constexpr const char* kSelectTween = "Select";
    static constexpr float kSelectedScale = 1.15f;
    // The cards' sorting layer, in front of the board and drawn at the output's full resolution
    // like the screen's UI, whatever the world's render scale.
    static constexpr const char* kLayer = "BattleHand";
    static void AddSortingLayer(Engine::SortingLayers& layers);

    Engine::Ref<Engine::SpriteRenderer> face;
    Engine::Ref<Engine::LocalizedLabel> title;
    Engine::Ref<Engine::UiText> cost;
    Engine::Ref<CampComponent> camp;
    const SOMapSpriteWeaponType* portraits = nullptr;  // card pictures by kind

    // The kind's name term ("Item/Item_Name_<kind>"), the class colour and the kind's portrait.
    void Dress(CxShared::WeaponType kind, CxShared::ItemClass itemClass);
    // The cost shown and the camp view's cover and grey look.
    void SetMana(int mana, int required);
    bool Affordable() const { return affordable_; }

    // The template of a hand card: face, portrait, recharge cover and selection highlights as
    // sprites, a world-space canvas with the two texts, the camp view and its "Select" tween.
    static void BuildTemplate(Engine::GameObject& root);

private:
    bool affordable_ = true;
};

// The view on a card object; null for an object without one.
HandCardView* HandCardOf(Engine::GameObject& card);

}  // namespace Korvane::CxClient
