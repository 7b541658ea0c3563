#pragma once
// The stacked screen of the current tournament: title and rules by its type, the hero picture,
// losses and win records, the countdown to the start or the end, the tournament leaderboard with
// each rank's prize, the battle button (through the main menu's match-making) and, after three
// losses, the restart through the command "RestartTournament". The tournament state is the own
// record's tournamentStatus. Rebuilt at every opening; main thread only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMaps.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/Selectable.h"
#include "shared/net/PacketRes.h"

namespace Korvane::CxShared {
struct Tournament;
struct TournamentStatus;
}  // namespace Korvane::CxShared

namespace Korvane::CxClient {

class TournamentPanel : public Engine::Component {
public:
    static constexpr int kMaxLosses = 3;
    static constexpr int kRequiredLevel = 5;
    static constexpr int kDefaultArtCount = 3;
    static constexpr const char* kTitlePrefix = "UI/ATournament/Title/";
    static constexpr const char* kDescPrefix = "UI/ATournament/TypeDesc/";

    Engine::Ref<Engine::LocalizedLabel> title, desc, selectedHero;
    Engine::Ref<Engine::UiImage> selectedHeroImage;
    std::vector<Engine::Ref<Engine::GameObject>> loses;
    Engine::Ref<Engine::UiText> currentRecord, bestRecord, remainingTime, resetGem;
    Engine::Ref<Engine::GameObject> timeToNextTitle, timeToEndTime;
    Engine::Ref<Engine::GameObject> leaderBoardRoot;
    TemplateReference rowTemplate;  // carries a PanelLeaderboardRow
    Engine::Ref<Engine::GameObject> battleButton, restartBattle, requiredLevel;
    std::vector<Engine::SpritePtr> defaultArts;
    const SOMapSpriteWeaponType* soMapHeroSprite = nullptr;
    bool isHeroBased = false;
    // The buttons' controls (the rows above are what is shown and hidden).
    Engine::Ref<Engine::Button> startButton, restartButton, closeButton;

    void OnStartBattle();
    void OnRestartTournament();
    void OnClose();
    void InitView();
    void UpdateView();
    void DataReceived();
    void ProfileReceived(const CxShared::PacketRes& res);

    bool Requested() const { return _requested; }
    // The hero picture of a hero tournament, as its authored reference.
    const SpriteReference& HeroSprite() const { return heroSprite_; }
    // The text hash that seeds the default picture's draw: FNV-1a over the UTF-8 bytes.
    static std::int32_t StableHash(std::string_view text);
    // The default picture of a tournament without a hero: the first draw from 0 to 2 of the
    // shared generator seeded with the id's hash.
    static int DefaultArtIndex(std::string_view tournamentId);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static const CxShared::TournamentStatus* Status();
    static const CxShared::Tournament* Active();
    void StopListening();

    bool _requested = false;
    bool listening_ = false;
    SpriteReference heroSprite_;
    Engine::SubscriptionId changed_ = 0;
};

}  // namespace Korvane::CxClient
