#pragma once
// The profile screen's favourite cards (the owner's most used card kinds) and achievements.

#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMaps.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "shared/model/Owner.h"
#include "shared/model/profile/WeaponStat.h"

namespace Korvane::CxClient::UI::PlayerProfile {

// Child j of `favoriteCardsParent` shows the j-th most used card kind through its card widget
// (IPrizeCardView); children beyond the kinds are hidden.
class PlayerProfileUIFavoriteCards : public Engine::Component {
public:
    CxShared::Owner owner = CxShared::Owner::ours;
    Engine::Ref<Engine::GameObject> favoriteCardsParent;

    void HideRemainingCards(int startIndex);

    // Most used first; equal counts keep the record's order.
    static std::vector<CxShared::WeaponStat> Ordered(const std::vector<CxShared::WeaponStat>& stats);

protected:
    void OnEnable() override;
};

// One image per achievement of the own record, whatever screen shows it.
class Achievements : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> parent;
    TemplateReference imageTemplate;
    const SOMapSpriteID* map = nullptr;

    // The pictures of the images made, in order.
    const std::vector<SpriteReference>& Shown() const { return shown_; }

protected:
    void OnEnable() override;

private:
    std::vector<SpriteReference> shown_;
};

}  // namespace Korvane::CxClient::UI::PlayerProfile
