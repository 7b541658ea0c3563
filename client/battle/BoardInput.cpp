// The board's per-frame work: finished touches become a selection or one order; the card hand
// with its queue, the target highlights and the anticipated mana. Nothing here changes the
// battle model: an order takes effect when the battle rules execute it.
#include <algorithm>
#include <exception>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "client/battle/Board.h"
#include "engine/PresentationLayer.h"
#include "engine/tween/Ease.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient {

namespace {

// Turns finished touches into card selections and orders, and keeps the visible hand in step with
// CardsInHand and CardsInQueue. Update passes each touch to itemClicked, which picks the nearest
// candidate and then either selects a card or plays the selected one. highlightTargets fills
// selectedTargets and selectedTargetOwner, and a play is accepted only if it matches both. Playing
// a card rotates the queue and lets InitCardsView redraw that hand position. Ids share one number
// range: below 100 is a card, 100 the unit target, and 200, 300 and 400 the tower slots.
float DistanceTo(float i, float j, const GameObject& object) {
    const Engine::Vec3 p = object.GetTransform().Position();
    return BoardModel::pointDistance(Point(i, j), Point(p.x, p.y));
}

// BaseTower is left out, so base towers are not offered as targets and don't count as filling a
// tower slot.
bool IsTargetTower(const ItemController& item) {
    return item.getItemClass() == ItemClass::Tower && item.weaponType != WeaponType::BaseTower;
}

}  // namespace

void Board::Update() {
    // The methods called below read both ships and the current model, so nothing runs until all of
    // them exist.
    if (!registered_ || BattleModelState::TryCurrent() == nullptr || !State().ships)
        return;
    if (Battle::InRecoveryMode()) {
        if (Engine::Animator* a = AnimatorOf(scene_.battleground))
            a->Play("Base Layer.Entrance", 0, 1);
        // Recovery skips the versus panel. Otherwise the panel holds back both the bot and the
        // touches.
        _inVersusPanel = false;
    } else if (_inVersusPanel) {
        return;
    }
    bot.UpdateBot();
    for (const Engine::Touch& touch : EndedTouches()) {
        Engine::Presentation* view = Engine::Presentation::Of(GetEngine());
        Engine::Camera* camera = view != nullptr ? view->MainCamera() : nullptr;
        if (camera == nullptr)
            return;
        const Engine::Vec3 world = camera->ScreenToWorldPoint(touch.position);
        // A touch that ends while input is frozen is dropped, not kept for later.
        if (!FreezeInput())
            itemClicked(world.x, world.y);
    }
}

std::vector<Engine::Touch> Board::EndedTouches() const {
    std::vector<Engine::Touch> ended;
    Engine::Presentation* view = Engine::Presentation::Of(GetEngine());
    if (view == nullptr)
        return ended;
    for (const Engine::Touch& t : view->GetInput().Touches()) {
        // Only the release counts, so a drag acts at the point where the finger is lifted.
        if (t.phase == Engine::TouchPhase::Ended)
            ended.push_back(t);
    }
    return ended;
}

bool Board::FreezeInput() const {
    // FreezeTime blocks input by itself. In a tutorial, a Waiting step blocks it too, but only if
    // the step has a position.
    if (FreezeTime)
        return true;
    const ITutorial& tutorial = *State().services.tutorial;
    return tutorial.IsInTutorial() && tutorial.CurrentStepType() == CxShared::StepType::Waiting &&
           links_.tutorial->CurrentStepHasPos();
}

void Board::itemClicked(float i, float j) {
    try {
        const Owner side = coordinateToLoc(Point(i, j)).owner;
        // Every candidate group below competes for the smallest distance. The comparison is
        // strict, so on a tie the earlier group wins: cards, then the unit target, then tower
        // slots, then enemy towers.
        float best = 999999;
        bool isCard = false;
        int id = -1;
        bool onTower = false;
        for (std::size_t k = 0; k < CardsInHandObjs.size(); ++k) {
            if (!CardsInHandObjs[k])
                continue;
            const float d = DistanceTo(i, j, *CardsInHandObjs[k]);
            if (best > d) {
                best = d;
                id = static_cast<int>(k);
                isCard = true;
            }
        }
        // Distance is measured even to a highlight that is switched off. Such a hit does no harm
        // to the selection, since its id has to be in selectedTargets before it can be played.
        if (scene_.unitTargetHighlight) {
            const float d = DistanceTo(i, j, *scene_.unitTargetHighlight);
            if (best > d) {
                best = d;
                id = UnitTargetFakeId;
                isCard = false;
            }
        }
        for (std::size_t k = 0; k < 3; ++k) {
            if (!scene_.towerTargetHighlights[k])
                continue;
            const float d = DistanceTo(i, j, *scene_.towerTargetHighlights[k]);
            if (best > d) {
                best = d;
                id = TowerTargetFakeIds[k];
                isCard = false;
            }
        }
        // Enemy towers have no highlight object to measure against, so their model positions are
        // used, and only while a Weapon card is selected and the touch is on the enemy side.
        if (selectedWeapon >= 0 && side == Owner::theirs &&
            GetItemConfig(selectedWeapon).itemClass == ItemClass::Weapon) {
            const Ship& enemy = Battle::ship(Owner::theirs);
            for (int k = 0; k < enemy.itemCount(); ++k) {
                const ItemController& item = enemy.item(k);
                if (!IsTargetTower(item))
                    continue;
                const float d = pointDistance(Point(i, j), ToView(item.realPosition));
                if (best > d) {
                    best = d;
                    // Same formula as in highlightTargets: slot 2 gives 400. It matches
                    // TowerTargetFakeIds, so a System card's target on the own ship can be hit
                    // through the slot highlights.
                    id = item.posIndex * 100 + 200;
                    isCard = false;
                    onTower = true;
                }
            }
        }
        // The nearest candidate must be closer than 3 units; exactly 3 is a miss.
        if (id < 0 || !(best < 3.0f))
            return;
        int c = -1;
        if (isCard) {
            // id is still a hand position here. With a hand of {4, 2, 7, 0}, position 2 becomes
            // deck index 7; a position without a card gives -1 and ends the touch below.
            c = id < static_cast<int>(CardsInHand.size()) ? CardsInHand[static_cast<std::size_t>(id)] : -1;
        } else if (onTower) {
            c = id;
        }
        // Past this block an id below 100 is a deck index, no longer a hand position.
        if (id < 100) {
            if (c < 0)
                return;
            id = c;
        }
        // With nothing selected, a touch on the enemy side just clears highlights, and on the own
        // side only a card has any effect.
        if (selectedWeapon < 0) {
            if (side == Owner::theirs) {
                removeCardHighlights();
                removeHighlights();
                return;
            }
            if (id < 100 && isSelectable(id, Owner::ours)) {
                highlightTargets(id);
                // Stored after highlightTargets, so if that throws, no card is left selected.
                selectedWeapon = id;
                links_.view->enlarge(Owner::ours, id);
            }
            return;
        }
        const ItemClass cls = GetItemConfig(selectedWeapon).itemClass;
        const bool playable = cls == ItemClass::Tower || cls == ItemClass::Weapon ||
                              cls == ItemClass::System || cls == ItemClass::TrainingCamp;
        // For a TrainingCamp card the targets include its own deck index, so touching the selected
        // card a second time plays it.
        if (side == selectedTargetOwner && playable &&
            std::find(selectedTargets.begin(), selectedTargets.end(), id) != selectedTargets.end()) {
            // Pushing before popping means front() has an element even if the queue was empty, in
            // which case the same card returns to the hand. With a queue of {5, 6}, playing 2 puts
            // 5 in the hand and leaves {6, 2}.
            CardsInQueue.push_back(selectedWeapon);
            const int next = CardsInQueue.front();
            CardsInQueue.pop_front();
            const auto at = std::find(CardsInHand.begin(), CardsInHand.end(), selectedWeapon);
            if (at != CardsInHand.end()) {
                *at = next;
                // Passing the played card makes InitCardsView subtract its cost from the
                // anticipated mana straight away.
                StartRoutine(InitCardsView(static_cast<int>(at - CardsInHand.begin()), selectedWeapon));
            }
            removeCardHighlights();
            removeHighlights();
            BattleEvent order;
            order.eid = 0;
            order.t = EventType::OrderAction;
            order.o = Owner::ours;
            // gid carries the deck index of the card and tid the target id in the shared
            // numbering. Neither ship is changed here.
            order.gid = selectedWeapon;
            order.tm = 0;
            order.v = 0;
            order.tid = id;
            links_.network->sendEventRequestToServer(order);
            links_.view->resetEnlarge(Owner::ours, selectedWeapon);
            selectedWeapon = -1;
            selectedTargets.clear();
            selectedTargetOwner = Owner::ours;
            return;
        }
        // The touch was not a valid target, so it may switch to another card. The side is passed
        // on because cards are selectable only on the own side.
        if (id < 100 && isSelectable(id, side)) {
            links_.view->resetEnlarge(Owner::ours, selectedWeapon);
            selectedWeapon = -1;
            selectedTargets.clear();
            // Forces highlightTargets to clear the old highlights and play the select effect, even
            // if the same card was touched again.
            lastHighlightedCardIndexInDeck = -1;
            selectedTargetOwner = Owner::ours;
            highlightTargets(id);
            links_.view->enlarge(Owner::ours, id);
            selectedWeapon = id;
        }
    } catch (const std::exception& error) {
        // An exception abandons this touch only, and Update goes on with the next one. Changes
        // made before the throw are kept.
        GetEngine().Log().Error(error.what());
    }
}

bool Board::isSelectable(int itemIndexInDeck, Owner owner) const {
    if (owner != Owner::ours || !_battleStarted())
        return false;
    const ITutorial& tutorial = *State().services.tutorial;
    if (tutorial.IsInTutorial()) {
        const CxShared::StepType type = tutorial.CurrentStepType();
        // During a tutorial action step whose key is mapped, the mapped index alone decides and
        // mana is not checked. An unmapped key falls through to the mana rule.
        if (type == CxShared::StepType::ActionClick || type == CxShared::StepType::ActionSwipe) {
            const SubscriptionName key = CastToSubsName(tutorial.CurrentStepKey());
            int index = itemIndexInDeck;
            if (static_cast<int>(key) > 6) {
                const int count =
                    static_cast<int>(CxShared::PlayerProfileEx::GetDeck(State().ownProfile).size());
                // Keys above 6 count from the end of the deck: with 8 cards, index 3 becomes 4
                // before it is compared.
                index = count - 1 - index;
            }
            const auto mapped = _stepKey2ItemIdMapper.find(key);
            if (mapped != _stepKey2ItemIdMapper.end())
                return index == mapped->second;
        } else if (type == CxShared::StepType::Dialog) {
            return false;
        }
    }
    // Uses the anticipated mana, so cards already ordered but not yet executed are paid for.
    // Having exactly the cost is enough.
    return anticipatedMana >= GetItemConfig(itemIndexInDeck).mana;
}

void Board::highlightTargets(int itemIndexInDeck) {
    links_.presentation->PlayCardSelectSound();
    const auto at = std::find(CardsInHand.begin(), CardsInHand.end(), itemIndexInDeck);
    // Skipped when the same card is highlighted again, as UpdateHighlights does, so the select
    // effect isn't replayed.
    if (at != CardsInHand.end() && itemIndexInDeck != lastHighlightedCardIndexInDeck) {
        removeHighlights();
        removeCardHighlights();
        const auto p = static_cast<std::size_t>(at - CardsInHand.begin());
        if (p < CardsInHandObjs.size() && CardsInHandObjs[p]) {
            links_.presentation->PlaySelectEffect(*CardsInHandObjs[p]);
        }
        lastHighlightedCardIndexInDeck = itemIndexInDeck;
    }
    const ItemConfig& config = GetItemConfig(itemIndexInDeck);
    // Has to follow removeCardHighlights, which sets this highlight to 0.
    links_.presentation->SetManaUsageHighlight(config.mana);
    // The target list is rebuilt from the ships' present state on each call, so a refresh drops
    // towers that are no longer healthy.
    selectedTargets.clear();
    selectedTargetOwner = Owner::ours;
    const Ship& ours = Battle::ship(Owner::ours);
    auto highlightTowersOf = [&](const Ship& ship, Owner owner) {
        for (int k = 0; k < ship.itemCount(); ++k) {
            const ItemController& item = ship.item(k);
            if (!IsTargetTower(item))
                continue;
            const bool healthy = item.isHealthy();
            // Called for unhealthy towers too, with false, which switches off a highlight left
            // from an earlier call. The view takes the item index k, while the target id is built
            // from posIndex.
            links_.view->highlightWeapon(owner, k, healthy, 3.5f, owner, false);
            if (healthy)
                selectedTargets.push_back(item.posIndex * 100 + 200);
        }
    };
    switch (config.itemClass) {
        case ItemClass::Tower:
            for (int s = 0; s < 3; ++s) {
                bool taken = false;
                // A slot counts as taken if a tower other than a base tower has its posIndex. A
                // free slot becomes a target even when its highlight object is missing.
                for (int k = 0; k < ours.itemCount() && !taken; ++k) {
                    taken = IsTargetTower(ours.item(k)) && ours.item(k).posIndex == s;
                }
                if (taken)
                    continue;
                if (auto& h = scene_.towerTargetHighlights[static_cast<std::size_t>(s)])
                    h->SetActive(true);
                selectedTargets.push_back(TowerTargetFakeIds[static_cast<std::size_t>(s)]);
            }
            break;
        case ItemClass::Weapon:
            selectedTargetOwner = Owner::theirs;
            highlightTowersOf(Battle::ship(Owner::theirs), Owner::theirs);
            break;
        case ItemClass::System:
            highlightTowersOf(ours, Owner::ours);
            break;
        case ItemClass::TrainingCamp:
            if (scene_.unitTargetHighlight)
                scene_.unitTargetHighlight->SetActive(true);
            // Both the card itself and the unit target are accepted as the place to touch.
            selectedTargets.push_back(itemIndexInDeck);
            selectedTargets.push_back(UnitTargetFakeId);
            break;
        default:
            break;
    }
    // An empty list brings up a message but doesn't cancel the selection: itemClicked still stores
    // the card, and no touch can then match a target.
    if (selectedTargets.empty()) {
        links_.presentation->ShowFloatingMessage(
            config.itemClass == ItemClass::Tower ? "UI/UIE_Feedback_NoSlot" : "UI/UIE_Feedback_NoTarget");
    }
}

// Changes what is shown and leaves selectedTargets alone; highlightTargets and itemClicked reset
// that list themselves.
void Board::removeHighlights() {
    if (scene_.unitTargetHighlight)
        scene_.unitTargetHighlight->SetActive(false);
    for (auto& h : scene_.towerTargetHighlights) {
        if (h)
            h->SetActive(false);
    }
    for (Owner owner : {Owner::ours, Owner::theirs}) {
        const Ship& ship = Battle::ship(owner);
        for (int k = 0; k < ship.itemCount(); ++k)
            links_.view->highlightWeapon(owner, k, false, 3.5f, owner, false);
    }
}

void Board::removeCardHighlights() {
    links_.presentation->SetManaUsageHighlight(0);
    for (auto& card : CardsInHandObjs) {
        if (card)
            links_.presentation->PlayDeselectEffectIfNeeded(*card);
    }
}

// Recomputes the targets of the selected card from the current ships; without a selection it does
// nothing.
void Board::UpdateHighlights() {
    if (registered_ && selectedWeapon >= 0)
        highlightTargets(selectedWeapon);
}

bool Board::isTargatable(Owner targetOwner, int targetWId) const {
    // targetWId uses the same numbering as selectedTargets, such as 300 for tower slot 1.
    return targetOwner == selectedTargetOwner &&
           std::find(selectedTargets.begin(), selectedTargets.end(), targetWId) != selectedTargets.end();
}

void Board::UpdateMana(int mana, int previousCardItemId) {
    // -1 means no card has to be paid for. With 7 mana and a card costing 3, the anticipated mana
    // becomes 4.
    if (previousCardItemId != -1)
        mana -= GetItemConfig(previousCardItemId).mana;
    anticipatedMana = mana;
    links_.presentation->SetManaText(std::to_string(anticipatedMana));
    links_.presentation->SetMana(anticipatedMana);
    // Both sizes are checked because CardsInHandObjs is filled one card at a time during the deal
    // and can be shorter than CardsInHand.
    for (std::size_t p = 0; p < CardsInHandObjs.size() && p < CardsInHand.size(); ++p) {
        if (CardsInHandObjs[p]) {
            links_.presentation->SetCardMana(*CardsInHandObjs[p], anticipatedMana,
                                             GetItemConfig(CardsInHand[p]).mana);
        }
    }
}

Engine::Routine Board::InitCardsAfterIntro() {
    if (scene_.nextCard)
        scene_.nextCard->SetActive(false);
    UpdateMana(Battle::ship(Owner::ours).mana, -1);
    co_await Engine::WaitForSeconds{9.5f};
    // Two -1 arguments ask for a full deal of the hand with no cost to subtract.
    StartRoutine(InitCardsView(-1, -1));
}

Engine::Routine Board::InitCardsView(int updateCard, int previousCard) {
    // After a play the cost comes off the anticipated value, since the model may not have executed
    // the order yet. From 8 mana, playing cards of 3 and 4 in quick succession gives 5 and then 1.
    // Without a played card the model's own mana is the base.
    UpdateMana(previousCard == -1 ? Battle::ship(Owner::ours).mana : anticipatedMana, previousCard);
    if (updateCard >= 0) {
        if (updateCard < static_cast<int>(CardsInHandObjs.size())) {
            Ref<GameObject> card = CardsInHandObjs[static_cast<std::size_t>(updateCard)];
            if (card) {
                card->SetActive(false);
                co_await Engine::WaitForSeconds{0.4f};
                // The card may have been destroyed during the wait, so it is tested again. Its
                // index is also read from CardsInHand afterwards, so the face shows what the
                // position holds now.
                if (card) {
                    card->SetActive(true);
                    DressCard(*card, CardsInHand[static_cast<std::size_t>(updateCard)]);
                    StartRoutine(MoveCardIn(card, updateCard));
                }
            }
        }
    } else {
        CardsInHandObjs.clear();
        for (int i = 0; i < static_cast<int>(CardsInHand.size()); ++i) {
            GameObject* socket = i < static_cast<int>(scene_.cardsSocket.size())
                                     ? scene_.cardsSocket[static_cast<std::size_t>(i)].Get()
                                     : nullptr;
            Ref<GameObject> card = Spawn(scene_.cardTemplate, socket, {}, false);
            // A failed spawn is stored as well, so that positions here keep matching those in
            // CardsInHand.
            CardsInHandObjs.push_back(card);
            if (!card)
                continue;
            links_.presentation->PlayCardSpawnSound();
            DressCard(*card, CardsInHand[static_cast<std::size_t>(i)]);
            StartRoutine(MoveCardIn(card, i));
            // Deals the cards 0.2 s apart instead of all at once.
            co_await Engine::WaitForSeconds{0.2f};
        }
        // Keeps the mana as it is but repaints it on the cards, which did not exist when
        // UpdateMana ran at the top.
        UpdateMana(anticipatedMana, -1);
    }
    ShowNextCard();
}

Engine::Routine Board::MoveCardIn(Ref<GameObject> card, int position) {
    // The empty test also protects the back() call below.
    if (scene_.cardsSocket.empty() || position >= static_cast<int>(scene_.cardsSocket.size()))
        co_return;
    Ref<GameObject> target = scene_.cardsSocket[static_cast<std::size_t>(position)];
    if (!card || !target)
        co_return;
    // The card sets out from the next-card preview, or from its own socket if there is no preview.
    const Engine::Vec3 from =
        scene_.nextCard ? scene_.nextCard->GetTransform().Position() : target->GetTransform().Position();
    card->GetTransform().SetParent(&scene_.cardsSocket.back()->GetTransform(), true);
    card->GetTransform().SetPosition(from);
    const Engine::Vec3 normal{1, 1, 1};
    // Positions further left in the index order travel longer: position 0 takes 0.45 s and
    // position 3 takes 0.30 s.
    const float duration = 0.2f + static_cast<float>(5 - position) * 0.05f;
    const float scaleDelay = 0.15f;
    float elapsed = 0;
    // Either object can be destroyed between frames, so both are tested on each pass.
    while (card && target) {
        const Engine::Vec3 to = target->GetTransform().Position();
        const float move = std::min(1.0f, elapsed / duration);
        const float m = Engine::Evaluate(Engine::Ease::InOutBack, move);
        card->GetTransform().SetPosition(
            {from.x + (to.x - from.x) * m, from.y + (to.y - from.y) * m, from.z});
        // Growth starts 0.15 s after the movement and lasts as long, so it finishes last and ends
        // the loop: about 0.60 s in all for position 0. The movement is clamped and rests at the
        // socket meanwhile.
        const float grow = std::clamp((elapsed - scaleDelay) / duration, 0.0f, 1.0f);
        const float s = 0.75f + (normal.x - 0.75f) * Engine::Evaluate(Engine::Ease::OutBack, grow);
        card->GetTransform().SetLocalScale({s, s, 1});
        if (grow >= 1.0f)
            break;
        co_await Engine::NextFrame{};
        elapsed += GetEngine().Time().DeltaTime();
    }
    if (card && target) {
        // Attaching to the socket with a zero offset removes what the flight left over, including
        // the starting depth kept in from.z.
        card->GetTransform().SetParent(&target->GetTransform(), false);
        card->GetTransform().SetLocalPosition({});
        card->GetTransform().SetLocalScale(normal);
    }
}

void Board::DressCard(GameObject& card, int indexInDeck) {
    const ItemConfig& config = GetItemConfig(indexInDeck);
    const std::string name = config.name.value_or("");
    // Drops the first four characters of the name: "ABCDEF" gives "SP_Portrait_Cards_EF". A name
    // of four characters or fewer leaves just the prefix.
    const std::string portrait = "SP_Portrait_Cards_" + (name.size() > 4 ? name.substr(4) : std::string());
    links_.presentation->DressCard(card, GetItemFromDeck(indexInDeck), portrait, config.itemClass);
}

void Board::ShowNextCard() {
    if (CardsInQueue.empty() || !scene_.nextCard)
        return;
    // Looks at the front of the queue without removing it; the card leaves the queue when
    // itemClicked plays another one.
    DressCard(*scene_.nextCard, CardsInQueue.front());
    scene_.nextCard->SetActive(true);
}

}  // namespace Korvane::CxClient
