#pragma once
// An arena item of the trophy road: its start trophy, picture, information block and the cards it
// unlocks, each of which opens the item information screen.

#include <optional>
#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapArenaBase.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/widgets/PoolScrollRect.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/ArenaConfig.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::UI::TrophyRoad {

class TrophyRoadUIArenaCard : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> cardUI;  // carries the card widget (IPrizeCardView)
    Engine::Ref<Engine::Button> button;
    Engine::Ref<UIComponent> itemInfoPanel;  // the item information screen's template

    void Set(CxShared::WeaponType type);
    void OpenItemInfoPanel();
    CxShared::WeaponType Type() const { return _type; }

protected:
    void OnDestroy() override;

private:
    CxShared::WeaponType _type = CxShared::WeaponType::None;
    Engine::SubscriptionId click_ = 0;
};

class TrophyRoadUIArena : public Engine::Component {
public:
    Engine::Ref<PoolScrollRectItem> scrollItem;
    Engine::Ref<Engine::UiText> positionText;
    Engine::Ref<Engine::UiImage> arenaPreview;
    Engine::Ref<Engine::GameObject> cardsParent;
    Engine::Ref<Engine::GameObject> arenaInfo;  // carries the information block (IArenaInfoView)
    const SOMapArenaSprite* arenaPreviewMap = nullptr;

    void SetData();
    const std::vector<Engine::Ref<TrophyRoadUIArenaCard>>& Cards() const { return _cards; }
    const SpriteReference& PreviewSprite() const { return previewSprite_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<TrophyRoadUIArenaCard>> _cards;
    std::optional<CxShared::ArenaConfig> _config;
    SpriteReference previewSprite_;
    Engine::SubscriptionId setData_ = 0;
};

}  // namespace Korvane::CxClient::UI::TrophyRoad
