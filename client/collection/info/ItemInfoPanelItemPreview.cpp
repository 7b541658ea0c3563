/*
 * Paints the preview from two keys, the kind for the picture and the rarity for the colours,
 * skipping a part whose widget or map is unset.
 */
#include "client/collection/info/ItemInfoPanelItemPreview.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

void ItemInfoPanelItemPreview::Init(const CxShared::Item& item, const CxShared::ItemConfig& config) {
    const CxShared::RarityType rarity = config.rarityType;
    if (Engine::UiImage* image = previewImage.Get()) {
        if (previewsMap)
            image->SetSprite(UI::SpritesOr(sprites_).GetSprite(previewsMap->GetValue(item.weaponType)));
        // The picture keeps its own alpha: a map colour with alpha 1 on an image at 0.5 ends up at
        // 0.5. The glows below take the map's alpha too.
        if (previewColorMap)
            image->SetColor(ReplaceAlpha(previewColorMap->GetValue(rarity), image->GetColor()));
    }
    if (Engine::ParticleSystem* effect = particle.Get(); effect && particleColorMap)
        effect->Main().startColor = particleColorMap->GetValue(rarity);
    if (Engine::UiImage* glow = glow1Image.Get(); glow && glowColor1Map)
        glow->SetColor(glowColor1Map->GetValue(rarity));
    if (Engine::UiImage* glow = glow2Image.Get(); glow && glowColor2Map)
        glow->SetColor(glowColor2Map->GetValue(rarity));
}

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
