#pragma once
// What the board calls outside the battle model and the engine: the presentation of subsystems
// not built here (item and unit views, card views, mana bar, camera, effects, emotes, result
// panel), the request senders and network state, the tutorial step machine, analytics, the scene
// switch, music and commands. Each is a narrow interface with a null implementation; the real
// screens and services implement them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "battle/BattleEvent.h"
#include "battle/BattleServices.h"
#include "client/app/EventController.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "shared/model/config/ItemConfig.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/Item.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxClient {

class ItemController;

// The presentation facade with the calls only the board makes. The same object serves the model
// as its view (BattleServices::view).
class IBoardView : public IView {
public:
    // Two ship views with 40 empty item-view slots each.
    virtual void initView() {}
    // The ship views are gone (the battle scene ended).
    virtual void clearView() {}
    virtual void SetHullBar(Owner, Engine::GameObject* /*bar*/) {}
    // Binds a slot's view to the item and its scene object (no object: nothing is bound).
    virtual void initObjects(Owner /*side*/, int /*slot*/, const ItemController&, Owner /*owner*/,
                             Engine::GameObject* /*object*/, Vector2 /*position*/, bool /*enemyTable*/) {}
    virtual bool HasItemObject(Owner, int /*slot*/) const { return false; }
    virtual void highlightWeapon(Owner /*view*/, int /*slot*/, bool /*active*/, float /*scale*/,
                                 Owner /*owner*/, bool /*isWeaponOrSystem*/) {}
    virtual void enlarge(Owner, int /*slot*/) {}
    virtual void resetEnlarge(Owner, int /*slot*/) {}
    // The weapon view hides its level badge and draws inside the socket mask.
    virtual void TurnOffLevelAndSetVisibleInsideMask(Owner, int /*slot*/) {}
};

// The hand's card views, the mana bar and the other battle-scene presentation.
class IBoardPresentation {
public:
    virtual ~IBoardPresentation() = default;
    // Card views (one per hand card object).
    virtual void DressCard(Engine::GameObject&, CxShared::WeaponType, const std::string& /*portrait*/,
                           CxShared::ItemClass) {}
    virtual void SetCardMana(Engine::GameObject&, int /*mana*/, int /*required*/) {}
    virtual void PlaySelectEffect(Engine::GameObject&) {}
    virtual void PlayDeselectEffectIfNeeded(Engine::GameObject&) {}
    // The mana bar.
    virtual void SetMana(int) {}
    virtual void SetManaUsageHighlight(int) {}
    virtual void SetManaText(const std::string&) {}
    virtual void SetClockText(const std::string&) {}
    virtual void ShowFloatingMessage(const std::string& /*term*/) {}
    virtual void PlayCardSpawnSound() {}
    virtual void PlayCardSelectSound() {}
    // Camera, effects, ship and panels. Shake: Tiny 0, Normal 1, Intense 2.
    virtual void ShakeCamera(int /*intensity*/) {}
    virtual void PlaySmokeEffect(Owner, int /*which*/, Engine::GameObject* /*socket*/) {}
    virtual void PlayBaseExplosion(Owner, Engine::GameObject* /*socket*/) {}
    virtual void DesctructShip(Owner) {}
    virtual void EndBattlePhase() {}
    // BattleStart 0, BattleWin 1, BattleLose 2.
    virtual void SendEmoteOnCondition(int /*condition*/) {}
    virtual void ShowBattleResultPanel(bool /*victory*/) {}
    virtual void PlayOutroTrack() {}
};

// Request senders and the network request state.
class IBoardNetwork {
public:
    virtual ~IBoardNetwork() = default;
    // An order: online to the server; offline into the local event list at the battle time.
    virtual void sendEventRequestToServer(BattleEvent e);
    virtual void SendBattleEnd(const CxShared::BattleEndRequest&) {}
    virtual void SendBattleValidation(const CxShared::BattleValidationResponse&) {}
    // A blocking request is in flight (WaitingForResponse).
    virtual bool WaitingForResponse() const { return false; }
    virtual void SetWaitingForResponse(const std::string& /*actor*/) {}
};

using TutorialStepBus = KSystem::Events::EventController<std::string, CxShared::TutorialStep>;

// The tutorial step machine beyond what the model reads.
class IBoardTutorial {
public:
    virtual ~IBoardTutorial() = default;
    virtual std::optional<CxShared::TutorialStep> CurrentStep() const { return std::nullopt; }
    virtual std::optional<CxShared::TutorialStep> NextStep() const { return std::nullopt; }
    std::string NextStepKey() const {
        const auto next = NextStep();
        return next ? next->stepKey.value_or("") : std::string();
    }
    virtual int CurrentStepIndex() const { return 0; }
    // The current step has a stepPos other than None.
    bool CurrentStepHasPos() const {
        const auto step = CurrentStep();
        return step && step->stepPos != CxShared::DialogCrewPos::None;
    }
    virtual void MoveNext(const void* /*sender*/) {}
    // Back to the step the running tutorial battle was entered from, so it is played again.
    virtual void RestartBattle() {}
    // The bus on which finished steps are announced; none without a step machine.
    virtual TutorialStepBus* StepBus() { return nullptr; }
};

// The tutorial's elements: the crew dialog, the toast, the drag hint and the tap pointer.
class IBoardTutorialUi {
public:
    virtual ~IBoardTutorialUi() = default;
    // The crew's speech (a localization term) in a pose; a tap on its overlay runs onClick.
    virtual void ShowCrewDialog(const std::string& /*term*/, CxShared::DialogCrewPos,
                                std::function<void()> /*onClick*/) {}
    virtual void CloseCrewDialog() {}
    virtual void ShowToast(const std::string& /*term*/, float /*seconds*/, std::function<void()> onFaded) {
        if (onFaded)
            onFaded();
    }
    virtual void ShowDragHint(Vector2 /*from*/, Vector2 /*to*/, std::function<void()> /*onBeginDrag*/) {}
    virtual void CloseDragHint() {}
    virtual bool DragHintShowing() const { return false; }
    // The tap hand over target with a mask hole of size; a tap on it runs onTap.
    virtual void PointTo(Engine::GameObject& /*target*/, float /*size*/, bool /*maskTheRest*/,
                         std::function<void()> /*onTap*/) {}
    virtual void ClosePointer() {}
    virtual bool PointerShowing() const { return false; }
    // Sorting layers of the enemy base picture and of a ship view slot's sprites.
    virtual void SetEnemyBaseLayer(const std::string&) {}
    virtual void SetSlotSpritesLayer(Owner, int /*slot*/, const std::string&) {}
};

// Analytics, scene switch, commands and badge caches.
class IBoardHost {
public:
    virtual ~IBoardHost() = default;
    virtual void ItemUsage(int /*arena*/, const std::string& /*itemName*/, CxShared::BattleResult) {}
    virtual void FirstBattlesStart(int /*nthBattle*/) {}
    virtual void FirstBattlesEnd(int /*nthBattle*/, CxShared::BattleResult) {}
    virtual void GameDuration(double /*milliseconds*/) {}
    virtual void SwitchToLoginScene() {}
    virtual void UpdateTutorialStepCommand(int /*stepIndex*/) {}
    virtual void CardSeen(const CxShared::Item&) {}
};

struct BoardLinks {
    IBoardView* view = nullptr;
    IBoardPresentation* presentation = nullptr;
    IBoardNetwork* network = nullptr;
    IBoardTutorial* tutorial = nullptr;
    IBoardTutorialUi* tutorialUi = nullptr;
    IBoardHost* host = nullptr;

    // The same set with every null member replaced by a shared null implementation.
    BoardLinks Resolved() const;
};

}  // namespace Korvane::CxClient
