/*
 * Sets up the battle scene from the battle model and keeps its objects in step with the model.
 * Awake registers a single board, Start picks the arena, places both ships' items and deals the
 * cards, and the item callbacks spawn or close objects later. Spawned objects are held in
 * itemObjects_ per side under the model's item index, so both sides of that mapping must agree.
 * Positions pass through ToView because the model stores them in the battle's frame. Delayed work
 * runs in routines that outlast the call that started them. OnDestroy undoes the registration and
 * clears the view.
 */
#include "client/battle/Board.h"

#include <algorithm>
#include <chrono>

#include "battle/Battle.h"
#include "battle/BattleFrame.h"
#include "battle/EventHandler.h"
#include "battle/NetCtrlBattle.h"
#include "battle/OrderCard.h"
#include "engine/animation/Animator.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxClient {

namespace {

// Holds the one registered board. Awake fills it and OnDestroy empties it, so instance() has
// nothing to return between scenes.
Ref<Board>& Registered() {
    static Ref<Board> board;
    return board;
}

// Lives outside the object, so it would carry over to the next battle; Awake and OnDestroy both
// clear it. Other code reaches it through the reference that _battleStarted returns.
bool battleStarted = false;

// The index used for itemObjects_: ours is 0, theirs is 1.
int Side(Owner owner) {
    return owner == Owner::theirs ? 1 : 0;
}

}  // namespace

Board* Board::instance() {
    return Registered().Get();
}

bool& Board::_battleStarted() {
    return battleStarted;
}

CxShared::Random& Board::rng() {
    // Seeded from the clock on the first call only; later calls continue the same sequence.
    static CxShared::Random generator([] {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        // The mask keeps the low 31 bits, so the seed is never negative as a signed 32-bit value.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks) & 0x7fffffffu);
    }());
    return generator;
}

void Board::Configure(BoardScene scene, BoardLinks links) {
    scene_ = std::move(scene);
    // The other methods call through the link members without null checks, so it is the result of
    // Resolved that is stored, not the links as given.
    links_ = links.Resolved();
}

WeaponType Board::GetItemFromDeck(int indexInDeck) const {
    const auto& deck = CxShared::PlayerProfileEx::GetDeck(State().ownProfile);
    // A position outside the deck gives the same answer as an empty slot, None.
    if (indexInDeck < 0 || indexInDeck >= static_cast<int>(deck.size()))
        return WeaponType::None;
    return deck[static_cast<std::size_t>(indexInDeck)];
}

const ItemConfig& Board::GetItemConfig(WeaponType type) const {
    const auto& items = Param().items;
    const int k = static_cast<int>(type);
    // The weapon type doubles as the index into the configured items. A type without an entry, or
    // a missing list, yields the empty configuration, so callers need no null check.
    if (!items || k < 0 || k >= static_cast<int>(items->size()))
        return ItemController::EmptyConfig();
    return (*items)[static_cast<std::size_t>(k)];
}

GameObject* Board::ItemObject(Owner owner, int index) const {
    const auto& objects = itemObjects_[Side(owner)];
    if (index < 0 || index >= static_cast<int>(objects.size()))
        return nullptr;
    return objects[static_cast<std::size_t>(index)].Get();
}

Engine::Animator* Board::AnimatorOf(const Ref<GameObject>& object) const {
    return object ? object->GetComponent<Engine::Animator>() : nullptr;
}

Ref<GameObject> Board::Spawn(const std::string& address, GameObject* parent, Engine::Vec3 at, bool world) {
    // Callers pass an empty address for a weapon type that has no table entry; nothing is spawned
    // then and the returned reference is empty.
    if (address.empty())
        return {};
    // The position is used only with world set. Otherwise the object is created under its parent
    // and "at" is ignored.
    Ref<GameObject> made =
        world ? GetEngine().Instantiate(address, at, 0, parent) : GetEngine().Instantiate(address, parent);
    return made;
}

void Board::DestroyObject(Ref<GameObject>& object) {
    if (object)
        GetEngine().DestroyImmediate(object);
    // Emptying the reference marks the slot as free for later lookups.
    object = {};
}

void Board::Awake() {
    battleStarted = false;
    // A second board removes itself and returns without setting registered_. Start,
    // OnItemInstantiated, DestroyWeapon and OnDestroy test that flag, so the duplicate does
    // nothing in the time before it is gone.
    if (Registered() && Registered().Get() != this) {
        GetEngine().Destroy(&GetGameObject());
        return;
    }
    Registered() = Ref<Board>(this);
    registered_ = true;
    if (BattleModelState::TryCurrent() != nullptr && State().services.tutorial->IsInTutorial()) {
        SetEnemySkin();
    }
}

void Board::SetEnemySkin() {
    const std::string current = State().services.tutorial->CurrentStepKey();
    const std::string next = links_.tutorial->NextStepKey();
    // A step matches whether it is the current or the next one, so the skin is the same just
    // before and during that step.
    auto either = [&](const char* key) { return current == key || next == key; };
    std::string skin;
    if (either("D_Welcome_01")) {
        skin = scene_.tutorialEnemySkins[0];
    } else if (either("D_Battle2_Intro")) {
        skin = scene_.tutorialEnemySkins[1];
    } else if (either("D_Battle3_Intro")) {
        skin = scene_.tutorialEnemySkins[2];
    }
    Ref<GameObject>& socket = scene_.skinSockets[1];
    if (!socket)
        return;
    // With no matching step the skin is empty and the address is the bare prefix. If no template
    // has that address, the error is logged and the present skin stays, since the socket is
    // emptied only after this check.
    const std::string address = scene_.enemySkinAddressPrefix + skin;
    if (!GetEngine().Templates().Contains(address)) {
        GetEngine().Log().Error("Board: no enemy skin at " + address);
        return;
    }
    // Immediate destruction is needed here: with a deferred one the child count would not drop and
    // the loop would not end.
    while (socket->ChildCount() > 0)
        GetEngine().DestroyImmediate(&socket->ChildAt(0));
    GetEngine().Instantiate(address, socket.Get());
}

void Board::Start() {
    if (!registered_)
        return;
    if (BattleModelState::TryCurrent() == nullptr || !State().ships) {
        GetEngine().Log().Error("Board: no battle to set up");
        return;
    }
    // Must precede the usage reports below, which send the arenaIndex set here.
    SetArena();
    BattleState = BattleResult::InGame;
    for (WeaponType kind : CxShared::PlayerProfileEx::GetDeck(State().ownProfile)) {
        if (kind == WeaponType::None)
            continue;
        links_.host->ItemUsage(arenaIndex, GetItemConfig(kind).name.value_or(""), BattleResult::InGame);
    }
    _inVersusPanel = true;
    // A recovered battle drops the versus panel flag at once instead of after VersusDelay. The
    // VersusWait started below then merely clears it again.
    if (Battle::InRecoveryMode()) {
        if (Engine::Animator* a = AnimatorOf(scene_.battleground))
            a->Play("Base Layer.Entrance", 1);
        _inVersusPanel = false;
    }
    StartRoutine(VersusWait());
    setUp();
    StartRoutine(InputUnlock());
}

void Board::SetArena() {
    const bool tutorial = State().services.tutorial->IsInTutorial();
    const GameParam& param = Param();
    // The tutorial is held in arena 0 whatever the player's trophies.
    arenaIndex = tutorial ? 0 : CxShared::GameParamEx::CalculateArena(param, State().ownProfile.trophy);
    Ref<GameObject>& socket = scene_.arenaEnvSocket;
    if (!socket)
        return;
    if (socket->ChildCount() > 0)
        GetEngine().DestroyImmediate(&socket->ChildAt(0));
    // By now arenaIndex is stored and the old scenery is gone. An index outside the list, or an id
    // without a map entry, therefore leaves the socket without new scenery.
    if (!param.arenaConfig || arenaIndex < 0 || arenaIndex >= static_cast<int>(param.arenaConfig->size())) {
        return;
    }
    const auto& id = (*param.arenaConfig)[static_cast<std::size_t>(arenaIndex)].id;
    const auto found = scene_.mapArenaEnv.find(id.value_or(""));
    if (found != scene_.mapArenaEnv.end())
        GetEngine().Instantiate(found->second, socket.Get());
}

Engine::Routine Board::VersusWait() {
    co_await Engine::WaitForSeconds{VersusDelay};
    _inVersusPanel = false;
}

void Board::PlaceBaseItems(Owner owner) {
    Ship& ship = Battle::ship(owner);
    BoardSide& side = SideOf(owner);
    auto& objects = itemObjects_[Side(owner)];
    // On the own side only the first three items at most are placed; the enemy side places all it
    // has.
    const int count = owner == Owner::ours ? std::min(3, ship.itemCount()) : ship.itemCount();
    for (int i = 0; i < count; ++i) {
        ItemController& item = ship.item(i);
        // The model placed the item in the battle's frame; this player sees it from their side.
        const Vector2 v = IView::pToV2(ToView(item.realPosition));
        const int type = static_cast<int>(item.weaponType);
        const std::string address = type >= 0 && type < static_cast<int>(side.weaponTypes.size())
                                        ? side.weaponTypes[static_cast<std::size_t>(type)]
                                        : std::string();
        Ref<GameObject> object;
        // Base towers go into sockets, item 1 into the bottom one and any other index into the top
        // one. The base itself and the remaining enemy items stand at their view position under
        // the ship. Other own items get no object.
        if (item.weaponType == WeaponType::BaseTower) {
            object = Spawn(address, (i == 1 ? side.bottomSocket : side.topSocket).Get(), {}, false);
        } else if (item.weaponType == WeaponType::Base || owner == Owner::theirs) {
            object = Spawn(address, side.ship.Get(), {v.x, v.y, 0}, true);
        }
        // The list grows to fit so that its index equals the model's item index. Items without an
        // object leave an empty reference there.
        if (static_cast<int>(objects.size()) <= i)
            objects.resize(static_cast<std::size_t>(i) + 1);
        objects[static_cast<std::size_t>(i)] = object;
        // Own items are announced to the view even without an object, which is then passed as
        // null; enemy items without one are left out.
        if (owner == Owner::ours || object) {
            links_.view->initObjects(owner, i, item, owner, object.Get(), v, owner == Owner::theirs);
        }
    }
}

// Resets the view, then fills in the own side, the hand and queue, and the enemy side. initView
// comes before the bars and items because they are set on the view it initialises. The model and
// both ships must exist, which Start has checked.
void Board::setUp() {
    BattleModelState& s = State();
    if (s.services.tutorial->IsInTutorial() && s.ownProfile.items) {
        for (const auto& item : *s.ownProfile.items)
            links_.host->CardSeen(item);
    }
    s.driver.crewSpawnCnt = 0;
    links_.view->initView();
    links_.view->SetHullBar(Owner::ours, scene_.ally.healthBar.Get());
    Battle::ship(Owner::ours).updateEnergyView();
    Battle::ship(Owner::ours).updateHealthBarView();
    PlaceBaseItems(Owner::ours);

    CardsInHand.clear();
    CardsInQueue.clear();
    const auto& deck = CxShared::PlayerProfileEx::GetDeck(s.ownProfile);
    for (int i = 0; i < static_cast<int>(deck.size()); ++i) {
        const WeaponType kind = deck[static_cast<std::size_t>(i)];
        // The hand holds deck positions, not weapon types; GetItemFromDeck turns one back into its
        // type. Empty slots and the ship's own base and towers are not playable cards.
        if (kind != WeaponType::None && kind != WeaponType::Base && kind != WeaponType::BaseTower) {
            CardsInHand.push_back(i);
        }
    }
    if (s.services.tutorial->IsInTutorial()) {
        const std::string next = links_.tutorial->NextStepKey();
        // Tutorial hands are predictable: deck order, or exactly reversed for these two steps.
        // Outside the tutorial the order is shuffled.
        if (next == "D_Battle2_Intro" || next == "D_Battle3_Intro") {
            std::reverse(CardsInHand.begin(), CardsInHand.end());
        }
    } else {
        Shuffle(CardsInHand);
    }
    const int handCount = s.param.deckConfig ? s.param.deckConfig->cardsInHandCount : 0;
    // With 8 cards and a hand of 4 the surplus is 4: the last four go to the queue in their order
    // and the first four stay. Without a deck configuration the hand size is 0 and all cards are
    // queued.
    const int surplus = static_cast<int>(CardsInHand.size()) - handCount;
    if (surplus > 0) {
        // The tail is copied before the resize below cuts it off.
        CardsInQueue.assign(CardsInHand.end() - surplus, CardsInHand.end());
        CardsInHand.resize(CardsInHand.size() - static_cast<std::size_t>(surplus));
    }
    StartRoutine(InitCardsAfterIntro());

    links_.view->SetHullBar(Owner::theirs, scene_.enemy.healthBar.Get());
    Battle::ship(Owner::theirs).updateEnergyView();
    Battle::ship(Owner::theirs).updateHealthBarView();
    PlaceBaseItems(Owner::theirs);
}

// Swaps the table when towerClass is set: our tower uses the enemy table and their tower the ally
// one, while other items use their own side's.
const std::vector<std::string>& Board::TableFor(Owner owner, bool towerClass) const {
    // A tower is drawn from the other side's table: the sockets face the other way.
    const bool enemyTable = (owner == Owner::theirs) != towerClass;
    return enemyTable ? scene_.enemy.weaponTypes : scene_.ally.weaponTypes;
}

// Called for an item the model has added during battle. It spawns the object at once, but leaves
// the view's setup to InstantiateItemView at the end of the frame.
void Board::OnItemInstantiated(Owner owner, int index, const ItemController& item) {
    if (!registered_)
        return;
    const ItemClass cls = item.getItemClass();
    const auto& table = TableFor(owner, cls == ItemClass::Tower);
    BoardSide& side = SideOf(owner);
    const Vector2 v = IView::pToV2(ToView(item.realPosition));
    const int type = static_cast<int>(item.weaponType);
    const std::string address = type >= 0 && type < static_cast<int>(table.size())
                                    ? table[static_cast<std::size_t>(type)]
                                    : std::string();
    // A position without a socket gives an empty reference, so no object is spawned for it.
    auto socketAt = [](std::vector<Ref<GameObject>>& sockets, int i) -> Ref<GameObject> {
        return i >= 0 && i < static_cast<int>(sockets.size()) ? sockets[static_cast<std::size_t>(i)]
                                                              : Ref<GameObject>();
    };
    std::vector<Ref<GameObject>> towers(side.towerSockets.begin(), side.towerSockets.end());
    Ref<GameObject> object;
    Ref<GameObject> animated;
    // Weapons and ordinary towers sit in the socket at posIndex and take their place from it. Base
    // towers and items of the remaining classes are put at their view position under the ship.
    if (cls == ItemClass::Weapon) {
        animated = socketAt(side.weaponSockets, item.posIndex);
        if (animated)
            object = Spawn(address, animated.Get(), {}, false);
    } else if (item.weaponType == WeaponType::BaseTower || cls != ItemClass::Tower) {
        object = Spawn(address, side.ship.Get(), {v.x, v.y, 0}, true);
    } else {
        animated = socketAt(towers, item.posIndex);
        if (animated)
            object = Spawn(address, animated.Get(), {}, false);
    }
    if (animated && object) {
        // A socketed item rises out of its socket: drawn only inside the socket's mask.
        for (auto* sprite : object->GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
            sprite->SetMaskInteraction(Engine::MaskInteraction::VisibleInsideMask);
        }
    }
    // Depends on the socket alone, so it opens even when no object could be spawned.
    if (Engine::Animator* a = AnimatorOf(animated))
        a->SetTrigger("Open");
    auto& objects = itemObjects_[Side(owner)];
    if (static_cast<int>(objects.size()) <= index)
        objects.resize(static_cast<std::size_t>(index) + 1);
    objects[static_cast<std::size_t>(index)] = object;
    StartRoutine(InstantiateItemView(owner, index, object, v));
}

// The item is passed by index rather than by reference, because the model may change before the
// routine resumes. The object travels as a Ref held by value for the same reason.
Engine::Routine Board::InstantiateItemView(Owner owner, int index, Ref<GameObject> object, Vector2 position) {
    co_await Engine::EndOfFrame{};
    // The battle or the item may have ended during the wait, so both are checked again before the
    // ship is used.
    if (BattleModelState::TryCurrent() == nullptr || !State().ships)
        co_return;
    Ship& ship = Battle::ship(owner);
    if (!ship.HasItem(index))
        co_return;
    // Any view left at this index is reset before the new item takes it over.
    links_.view->resetItemView(owner, index);
    links_.view->initObjects(owner, index, ship.item(index), ship.owner, object.Get(), position, true);
}

void Board::DestroyWeapon(Owner o, int posIndex, float delay, int itemIndex) {
    if (registered_)
        StartRoutine(DestroyWeaponWithDelay(o, posIndex, delay, itemIndex));
}

Engine::Routine Board::DestroyWeaponWithDelay(Owner o, int posIndex, float delay, int itemIndex) {
    co_await Engine::WaitForSeconds{delay};
    // Either the view or the board may still hold the item after the delay; with neither there is
    // nothing left to mask. The socket below closes in both cases.
    if (links_.view->HasItemObject(o, itemIndex) || ItemObject(o, itemIndex) != nullptr) {
        links_.view->TurnOffLevelAndSetVisibleInsideMask(o, itemIndex);
    }
    auto& sockets = SideOf(o).weaponSockets;
    if (posIndex >= 0 && posIndex < static_cast<int>(sockets.size())) {
        if (Engine::Animator* a = AnimatorOf(sockets[static_cast<std::size_t>(posIndex)])) {
            a->SetTrigger("Close");
        }
    }
}

// Clears the field at the end: pirates, weapons and systems go on both ships, towers only on the
// loser's. Base and BaseTower items are left alone on both sides.
void Board::KillAllPiratesNTowers(Owner loser) {
    ShipConfigs& ships = Battle::ships();
    for (Ship* ship : {&ships.ourShip, &ships.theirShip}) {
        // The view calls in this loop must not add or erase entries of ship->pirates, since it is
        // being iterated.
        for (const auto& [id, unit] : ship->pirates) {
            links_.view->removePirate(ship->owner, id, true);
            links_.view->setPirateActiveAnimation(ship->owner, id, 1);
        }
    }
    for (Ship* ship : {&ships.ourShip, &ships.theirShip}) {
        const bool keepTowers = ship->owner != loser;
        for (int i = 0; i < ship->itemCount(); ++i) {
            ItemController& item = ship->item(i);
            const ItemClass cls = item.getItemClass();
            if (item.weaponType == WeaponType::Base || item.weaponType == WeaponType::BaseTower)
                continue;
            if (keepTowers && cls == ItemClass::Tower)
                continue;
            // Only these classes lose their view and object here. The loser's towers merely take
            // the damage below.
            if (cls == ItemClass::Weapon || cls == ItemClass::System) {
                links_.view->DestroyMe(ship->owner, i);
                auto& objects = itemObjects_[Side(ship->owner)];
                if (i < static_cast<int>(objects.size()))
                    DestroyObject(objects[static_cast<std::size_t>(i)]);
            }
            item.takeDamage(100000000.0f);
            // Set explicitly so that the item ends at exactly zero, whatever takeDamage left.
            item.health = 0;
        }
    }
}

void Board::OnDisable() {
    if (subscribedTo_ != nullptr) {
        // The action is bound to the same method and object again so that the bus can match it to
        // the subscription. Clearing the pointer afterwards makes a repeated disable harmless.
        subscribedTo_->UnsubscribeFromAll(
            TutorialStepBus::ActionToAll::Bind<&Board::CheckTutorialSteps>(this));
        subscribedTo_ = nullptr;
    }
}

void Board::OnDestroy() {
    // A rejected duplicate stops here, so its destruction does not reset the flag or clear the
    // view of the registered board.
    if (!registered_)
        return;
    if (Registered().Get() == this)
        Registered() = {};
    registered_ = false;
    battleStarted = false;
    // If the battle state is already gone, the view and the event list are left untouched.
    if (BattleModelState::TryCurrent() != nullptr) {
        links_.view->clearView();  // the ship views go with the scene
        EventHandler::emptyEventList();
    }
}

}  // namespace Korvane::CxClient
