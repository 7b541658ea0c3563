#pragma once
// The small card face shown wherever a card appears outside the deck editor: portrait and, as the
// widget's flags allow, rarity frame, class icon, name, mana cost, level and the owned/required
// card count with its bar. Keeps no state between calls; during the count roll the running value
// lives in the tween.

#include <string>

#include "client/app/data/SOMaps.h"
#include "client/app/data/SpriteSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxShared {
struct PlayerProfile;
}

namespace Korvane::CxClient::UI::Card {

class CardUI : public Engine::Component {
public:
    using WeaponType = CxShared::WeaponType;
    static constexpr float kCountRollSeconds = 1.0f;

    // Elements (editor data).
    Engine::Ref<Engine::UiImage> imagePortrait, imageFrame, imageItemClass, imageLevelBack,
        imageCardAmountFill;
    Engine::Ref<Engine::LocalizedLabel> textItemName;
    Engine::Ref<Engine::LocalizedLabel> textLevel;  // parameter "LEVEL"
    Engine::Ref<Engine::UiText> textMana, textCardAmount;

    // Which elements this widget uses; the portrait is always set.
    bool hasFrame = false, hasItemClass = false, hasName = false, hasMana = false, hasLevel = false,
         hasCardAmount = false;

    // Maps (data assets, owned by the engine's data asset store).
    const SOMapSpriteWeaponType* mapPortrait = nullptr;
    const SOMapSpriteRarity* mapFrame = nullptr;
    const SOMapSpriteItemClass* mapItemClass = nullptr;
    const SOMapLocalizeWeaponType* mapItemNames = nullptr;
    const SOMapSpriteRarity* mapLevelBackImage = nullptr;

    // Where the maps' sprite references get their pictures; must outlive the widget. A widget
    // given none uses the client's default source.
    void SetSpriteSource(ISpriteSource* source) { sprites_ = source; }

    // The face without player data, from the type's configuration in the cached tree.
    void Set(WeaponType type);
    // The face, then the level and the card count when the profile owns the type; for a type it
    // does not own those elements keep what they showed.
    void Set(WeaponType type, const CxShared::PlayerProfile& profile);
    std::string GetNameLocalizationKey(WeaponType type) const;
    // Rolls the count from the number shown now to the profile's card count within a second.
    void SetCardAmountWithAnimation(WeaponType type, const CxShared::PlayerProfile& profile);

private:
    void SetImage(const Engine::Ref<Engine::UiImage>& image, const SpriteReference& reference);
    void ShowCount(int value, int needed);

    ISpriteSource& Sprites() const;

    ISpriteSource* sprites_ = nullptr;
};

}  // namespace Korvane::CxClient::UI::Card
