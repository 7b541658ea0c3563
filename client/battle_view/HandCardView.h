#pragma once
// The look of a card of the battle hand (and of the next card): a face coloured by the item's
// class with the kind's name and its mana cost, dimmed while the mana does not cover the cost.

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/ItemConfig.h"

namespace Korvane::CxClient {

class HandCardView : public Engine::Component {
public:
    // The hand card template's address, the board scene's card template.
    static constexpr const char* kTemplate = "Assets/Prefabs/Battle/Card.prefab";

    Engine::Ref<Engine::SpriteRenderer> face;
    Engine::Ref<Engine::LocalizedLabel> title;
    Engine::Ref<Engine::UiText> cost;

    // The kind's name term ("Item/Item_Name_<kind>") and the class colour.
    void Dress(CxShared::WeaponType kind, CxShared::ItemClass itemClass);
    void SetMana(int mana, int required);
    bool Affordable() const { return affordable_; }

    // The template of a hand card: face sprite, and a world-space canvas with the two texts.
    static void BuildTemplate(Engine::GameObject& root);

private:
    bool affordable_ = true;
};

// The view on a card object; null for an object without one.
HandCardView* HandCardOf(Engine::GameObject& card);

}  // namespace Korvane::CxClient
