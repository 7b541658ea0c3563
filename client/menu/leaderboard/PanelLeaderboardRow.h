#pragma once
// One ranked player of a leaderboard: rank (the picture of ranks 1 to 3), name, trophies and
// level; in the tournament panel also the rank's prize. A tap chooses the player for the
// other-player profile screen.

#include <array>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/Prize.h"
#include "shared/net/records/ProfileRecords.h"

namespace Korvane::CxClient {

class PanelLeaderboardRow : public Engine::Component {
public:
    Engine::Ref<Engine::UiText> _index, _trophy, _level, _playerName;
    Engine::Ref<Engine::UiImage> _rankSprite;
    Engine::Ref<Engine::GameObject> _greenBack;
    std::array<Engine::SpritePtr, 3> _rankSprites;
    Engine::Ref<Engine::UiImage> prizeImage;
    const SOMapSpritePrize* mapSpritePrize = nullptr;
    Engine::Ref<Engine::Button> button;
    // The other-player profile screen the tap opens (none: the tap only chooses the player).
    Engine::Ref<UIComponent> profilePanel;

    void SetRow(const CxShared::LeaderboardItem& item, int rank);
    void SetRowTournament(const CxShared::LeaderboardItem& item, int rank, const CxShared::Prize& prize);
    void setBackGreen();
    void Clicked();

    const CxShared::LeaderboardItem& Target() const { return _target; }
    // The prize picture shown, as its authored reference.
    const SpriteReference& PrizeSprite() const { return prizeSprite_; }

protected:
    void Awake() override;

private:
    CxShared::LeaderboardItem _target;
    SpriteReference prizeSprite_;
};

}  // namespace Korvane::CxClient
