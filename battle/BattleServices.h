#pragma once
// What the battle model calls outside itself: the presentation facade, the battle scene
// controller, the cached battle record, the scene switch, analytics, the tutorial, daily tasks,
// the log, the clocks and the translation of terms. Each is a narrow interface with a null
// implementation, so the model runs headless; the real facade and board implement these later. Nothing the
// model calls here returns a value the simulation depends on, except the clocks and the board's three gate
// flags.

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/model/Owner.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/Point.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxShared {
class Pirate;
}

namespace Korvane::CxClient {

using Korvane::CxShared::Owner;
using Korvane::CxShared::Point;

class ItemController;

// The presentation's 2-D vector.
struct Vector2 {
    float x = 0;
    float y = 0;
};

// The presentation facade: two ship views (ours 0, theirs 1) with 40 item-view slots each and the
// unit views by unit id. Item-view calls name the side and the slot.
class IView {
public:
    virtual ~IView() = default;

    // A plain copy of the point; the distance rule computes with it, so it is not virtual.
    static Vector2 pToV2(const Point& p) { return Vector2{p.x, p.y}; }

    // Ship views.
    virtual void addPirate(Owner, int /*id*/, const CxShared::Pirate&, float /*scale*/) {}
    virtual void movePirate(Owner, int /*id*/, const Point&) {}
    virtual void removePirate(Owner, int /*id*/, bool /*explodeEnabled*/) {}
    virtual void setPirateActiveAnimation(Owner, int /*id*/, int /*animationIndex*/) {}
    virtual void setPirateHealth(Owner, int /*id*/, float /*health*/) {}
    virtual void pirateFires(Owner, int /*id*/, const Point&) {}
    virtual void setPirateFreezed(Owner, int /*id*/, bool) {}
    virtual void updateHealthBar(Owner, float /*hullHealth*/, float /*multiplier*/) {}

    // Item views.
    virtual void resetItemView(Owner, int /*slot*/) {}  // a fresh empty view record in the slot
    virtual void DestroyMe(Owner, int /*slot*/) {}
    virtual void updateHealth(Owner, int /*slot*/, float /*health*/, bool /*triggerGlow*/) {}
    virtual void explodeNUpdateHealthWithDelay(Owner, int /*slot*/, float, float) {}
    virtual void aimAtTarget(Owner, int /*slot*/, float /*rotationDegree*/) {}
    virtual void setRotationSpeed(Owner, int /*slot*/, float /*chargeTime*/) {}
    virtual void setRotationFrame(Owner, int /*slot*/, const Point&, bool /*forced*/, int) {}
    virtual void fire(Owner, int /*slot*/, const Point&, bool /*explosionSoundEnabled*/) {}
    virtual void shootEffect(Owner, int /*slot*/) {}
    virtual void getDecharged(Owner, int /*slot*/) {}
    virtual void startActivatingSystem(Owner, int /*slot*/) {}
    virtual void setSystemActive(Owner, int /*slot*/) {}
    virtual void setAntiMissileActive(Owner, int /*slot*/) {}
    virtual void playSpawnSFX(Owner, int /*slot*/) {}
    virtual void getFreezed(Owner, int /*slot*/) {}
    virtual void unFreeze(Owner, int /*slot*/) {}
    virtual void shootShield(Owner, int /*slot*/) {}
    virtual void SwitchShellTowerShell(Owner, int /*slot*/, bool, bool) {}
    virtual void SetTemprature(Owner, int /*slot*/, float /*temp*/, bool /*takeDmg*/) {}
    virtual void setQNumber(Owner, int /*slot*/, int /*qNumber*/) {}
};

// Badges the tick driver switches on the board.
enum class ObjectTitle : int { TimePace2X = 0, TieBraker = 1 };

// The battle scene controller as the model sees it. The deterministic half of item placement
// (slot choice and the values written) is the model's own (ItemPlacement.h); the board only
// makes the scene objects.
class IBoard {
public:
    virtual ~IBoard() = default;

    // Gates of the tick driver: a board exists, its input is unlocked, the offline clock runs.
    virtual bool Exists() const { return true; }
    virtual bool BattleStarted() const { return true; }
    virtual bool FreezeTime() const { return false; }

    virtual void OnItemInstantiated(Owner, int /*index*/, const ItemController&) {}
    virtual void DestroyWeapon(Owner, int /*posIndex*/, float /*delaySeconds*/, int /*itemIndex*/) {}
    virtual void UpdateHighlights() {}
    virtual void UpdateMana(int /*mana*/, int /*previousCardItemId*/) {}
    // Hull damage phases 1 to 3: the cached phase, shakes and effects. Phase 3 ends the battle,
    // which the model reports separately through EndBattle, once.
    virtual void ShipDamagePhase(Owner, int /*phase*/) {}
    virtual void EndBattle(Owner /*loser*/, bool /*explosion*/) {}
    virtual void EnqueueItem(int /*deckIndex*/) {}
    // The "Target" animation of a tower socket: ours on our side, else on the enemy's.
    virtual void PlayTowerTargetAnimation(Owner /*side*/, int /*slot*/) {}
    virtual void SetObjectActive(ObjectTitle, bool) {}
    virtual void TriggerLast10Second() {}
    virtual void TriggerTimesUp() {}
    virtual void updateTimer(double /*timeFromStartOfBattle*/, int /*timePaceIndex*/) {}
    // The unit pain and death looks, shown by the board after its short wait.
    virtual void OnPiratePain(int /*id*/, Owner, float /*health*/) {}
    virtual void OnPirateDeath(int /*id*/, Owner, float /*health*/) {}
};

// The cached battle record and profiles of the client data cache.
class IBattleCache {
public:
    virtual ~IBattleCache() = default;
    virtual void SetMatchFound(bool) {}
    virtual void SetLastGameMode(CxShared::GameMode) {}
    virtual double MatchMakeStartTime() const { return 0; }
    virtual void SetShipHealthPhase(Owner, int /*phase*/) {}
    // The start-battle answer's profiles were cached (enemy first, then own).
    virtual void ProfilesCached() {}
};

// The guided tutorial as the battle reads it.
class ITutorial {
public:
    virtual ~ITutorial() = default;
    virtual bool IsInTutorial() const { return false; }
    virtual std::string CurrentStepKey() const { return {}; }
    virtual CxShared::StepType CurrentStepType() const { return CxShared::StepType::None; }
};

// Scene switch, analytics and daily-task reports of the battle start.
class IBattleHost {
public:
    virtual ~IBattleHost() = default;
    virtual void SwitchToBattleScene() {}
    virtual void MatchmakeBotVsMan(CxShared::GameMode) {}
    virtual void MatchmakeTime(double /*milliseconds*/) {}
    virtual void DailyTaskStartBattle() {}
};

enum class LogLevel : int { Log = 0, Warning = 1, Error = 2 };

class IBattleLog {
public:
    virtual ~IBattleLog() = default;
    virtual void Write(LogLevel, std::string_view /*section*/, std::string_view /*message*/) {}
};

// Translation of localization terms and the current language, for the texts the model builds
// (card stats). The null implementation answers the term itself and English.
class ITerms {
public:
    virtual ~ITerms() = default;
    virtual std::string Translate(std::string_view term) const { return std::string(term); }
    virtual std::string LanguageCode() const { return "en"; }
};

// The shared null translation, for texts made outside any battle state.
const ITerms& NullTerms();

// The wall clock (ms since 1970) and the seeds of the clock-seeded generators (offline bot,
// offline activation). Injected so a headless run is repeatable.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual double Now() const = 0;
    virtual std::int32_t ClockSeed() = 0;
};

// The wall clock of the shared rules and a seed from its ticks.
class SystemWallClock final : public IWallClock {
public:
    double Now() const override;
    std::int32_t ClockSeed() override;
};

// Everything above; members left null use the null implementations.
struct BattleServices {
    IView* view = nullptr;
    IBoard* board = nullptr;
    IBattleCache* cache = nullptr;
    ITutorial* tutorial = nullptr;
    IBattleHost* host = nullptr;
    IBattleLog* log = nullptr;
    IWallClock* clock = nullptr;
    const ITerms* terms = nullptr;

    // The same set with every null member replaced by the shared null implementation.
    BattleServices Resolved() const;
};

}  // namespace Korvane::CxClient
