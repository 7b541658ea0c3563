#pragma once
// The card-craft tab of the factory: one tile per owned card with a recipe, most copies first,
// rebuilt when the tab is shown and after every craft. During a craft only its tile is shown.

#include <memory>
#include <vector>

#include "client/app/data/SpriteSource.h"
#include "client/factory/FactoryMaps.h"
#include "client/factory/FactoryScreenLinks.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient {

class FactoryCardsItem;

class FactoryCards : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> itemGrid;
    TemplateReference storageItemTemplate;
    const SOFactoryItemsMap* sOFactoryItemsMap = nullptr;
    std::vector<Engine::Ref<FactoryCardsItem>> cardObjects;
    int processedTutorialIndex = -1;

    void UpdateData();
    // Hides every tile but the crafted card's.
    void CraftStarted(CxShared::WeaponType cardType);
    // The tutorial's tile (the first one), null when the list is empty.
    FactoryCardsItem* FirstTile() const;

    ICardCraftLinks& Links() { return *links_; }
    void SetLinks(std::shared_ptr<ICardCraftLinks> links) { links_ = std::move(links); }
    // None given: the client's default source.
    UI::ISpriteSource* Sprites() const { return &UI::SpritesOr(sprites_); }
    void SetSpriteSource(UI::ISpriteSource* source) { sprites_ = source; }

protected:
    void OnEnable() override { UpdateData(); }

private:
    std::shared_ptr<ICardCraftLinks> links_ = std::make_shared<FactoryScreenLinks>();
    UI::ISpriteSource* sprites_ = nullptr;
};

}  // namespace Korvane::CxClient
