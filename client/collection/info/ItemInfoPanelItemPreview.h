#pragma once
// The coloured preview of the card information panel: the kind's picture tinted by rarity, two
// glows and a particle effect in the rarity's colours.

#include "client/app/data/SOMaps.h"
#include "client/app/data/SpriteSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "shared/model/config/ItemConfig.h"
#include "shared/model/profile/Item.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

class ItemInfoPanelItemPreview : public Engine::Component {
public:
    Engine::Ref<Engine::UiImage> previewImage, glow1Image, glow2Image;
    Engine::Ref<Engine::ParticleSystem> particle;
    const SOMapSpriteWeaponType* previewsMap = nullptr;
    const SOMapColorRarity *particleColorMap = nullptr, *glowColor1Map = nullptr, *glowColor2Map = nullptr,
                           *previewColorMap = nullptr;

    void SetSpriteSource(UI::ISpriteSource* source) { sprites_ = source; }
    void Init(const CxShared::Item& item, const CxShared::ItemConfig& config);
    // r, g, b of color with the alpha of alpha.
    static Engine::Color ReplaceAlpha(Engine::Color color, Engine::Color alpha) {
        return {color.r, color.g, color.b, alpha.a};
    }

private:
    UI::ISpriteSource* sprites_ = nullptr;  // none: the client's default
};

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
