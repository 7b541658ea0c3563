#pragma once
// The battle model's IBoard: every call goes to the board of the current battle scene
// (Board::instance()), and does nothing while there is none, as the model's null board does.

#include "battle/BattleServices.h"

namespace Korvane::CxClient {

class BoardRelay final : public IBoard {
public:
    // The one relay a battle state takes as its board service.
    static BoardRelay& Shared();

    bool Exists() const override;
    bool BattleStarted() const override;
    bool FreezeTime() const override;
    void OnItemInstantiated(Owner owner, int index, const ItemController& item) override;
    void DestroyWeapon(Owner o, int posIndex, float delaySeconds, int itemIndex) override;
    void UpdateHighlights() override;
    void UpdateMana(int mana, int previousCardItemId) override;
    void ShipDamagePhase(Owner owner, int phase) override;
    void EndBattle(Owner loser, bool explosion) override;
    void EnqueueItem(int deckIndex) override;
    void PlayTowerTargetAnimation(Owner side, int slot) override;
    void SetObjectActive(ObjectTitle title, bool active) override;
    void TriggerLast10Second() override;
    void TriggerTimesUp() override;
    void updateTimer(double timeFromStartOfBattle, int timePaceIndex) override;
};

}  // namespace Korvane::CxClient
