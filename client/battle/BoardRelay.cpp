/*
 * Passes the battle model's board calls on to whichever board is current at the moment of the
 * call. No board pointer is kept between calls, so boards can come and go with their scenes while
 * the relay stays in place.
 */
#include "client/battle/BoardRelay.h"

#include "client/battle/Board.h"

namespace Korvane::CxClient {

BoardRelay& BoardRelay::Shared() {
    // The relay has no data members, so one object can serve successive battles without carrying
    // anything over.
    static BoardRelay relay;
    return relay;
}

bool BoardRelay::Exists() const {
    return Board::instance() != nullptr;
}
bool BoardRelay::BattleStarted() const {
    // Asked of the class, not of an instance, so no null check is needed here.
    return Board::_battleStarted();
}
bool BoardRelay::FreezeTime() const {
    Board* b = Board::instance();
    // The null test has to come first: without a board the answer is false, meaning time is not
    // frozen.
    return b != nullptr && b->FreezeTime;
}
void BoardRelay::OnItemInstantiated(Owner owner, int index, const ItemController& item) {
    // One lookup serves both the test and the call, so the pointer tested is the pointer used.
    if (Board* b = Board::instance())
        b->OnItemInstantiated(owner, index, item);
}
void BoardRelay::DestroyWeapon(Owner o, int posIndex, float delaySeconds, int itemIndex) {
    if (Board* b = Board::instance())
        b->DestroyWeapon(o, posIndex, delaySeconds, itemIndex);
}
void BoardRelay::UpdateHighlights() {
    if (Board* b = Board::instance())
        b->UpdateHighlights();
}
void BoardRelay::UpdateMana(int mana, int previousCardItemId) {
    if (Board* b = Board::instance())
        b->UpdateMana(mana, previousCardItemId);
}
// Reaches the board under another name, ShowDamagePhase. No phase is filtered out here, so phase 3
// arrives there too.
void BoardRelay::ShipDamagePhase(Owner owner, int phase) {
    // The model reports phase 3's end of battle through EndBattle, once.
    if (Board* b = Board::instance())
        b->ShowDamagePhase(owner, phase);
}
void BoardRelay::EndBattle(Owner loser, bool explosion) {
    if (Board* b = Board::instance())
        b->EndBattle(loser, explosion);
}
void BoardRelay::EnqueueItem(int deckIndex) {
    if (Board* b = Board::instance())
        b->EnqueueItem(deckIndex);
}
void BoardRelay::PlayTowerTargetAnimation(Owner side, int slot) {
    if (Board* b = Board::instance())
        b->PlayTowerTargetAnimation(side, slot);
}
void BoardRelay::SetObjectActive(ObjectTitle title, bool active) {
    if (Board* b = Board::instance())
        b->SetObjectActive(title, active);
}
void BoardRelay::TriggerLast10Second() {
    if (Board* b = Board::instance())
        b->TriggerLast10Second();
}
void BoardRelay::TriggerTimesUp() {
    if (Board* b = Board::instance())
        b->TriggerTimesUp();
}
void BoardRelay::updateTimer(double timeFromStartOfBattle, int timePaceIndex) {
    if (Board* b = Board::instance())
        b->updateTimer(timeFromStartOfBattle, timePaceIndex);
}

}  // namespace Korvane::CxClient
