/*
 * Resolves the model's calls to scene objects: Side and Slot check the indices, SlotView and
 * UnitAt fetch the component, and points and angles are converted to view space before they are
 * passed on. initView has to come first, because the ship views and the host for delayed calls
 * exist only after it; initObjects and addPirate then fill the slots and the unit map. Unit
 * removal and hull bar updates wait about 0.2 s on the host and look their target up again
 * afterwards, so they hold no pointer into the ship views while waiting.
 */
#include "client/battle_view/View.h"

#include "battle/BattleFrame.h"
#include "battle/BattleState.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/ItemComponent.h"
#include "client/battle_view/SystemComponent.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/UnitComponent.h"
#include "client/battle_view/WeaponComponent.h"
#include "shared/battle/Pirate.h"
#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

namespace {

// Hosts the facade's delayed calls; it has nothing of its own to do.
class ViewRoutineHost final : public Engine::Component {};

Vector2 V2(const Point& p) {
    return IView::pToV2(p);
}

}  // namespace

View::View(Engine::GameEngine& engine) : engine_(engine), depth_(std::random_device{}()) {}

// The delayed routines use this object's members after their wait, so the host that runs them has
// to go at once, not later. The engine is held by reference and must outlive the view.
View::~View() {
    if (host_)
        engine_.DestroyImmediate(host_);
}

// The path is built from the enum's serialized name, used for both folder and file, so renaming a
// kind also changes which asset is looked up.
std::string View::UnitTemplate(CxShared::PirateType type) {
    const std::string name(CxShared::Serialization::Detail::EnumName(type));
    return "Assets/Prefabs/Units/" + name + "/" + name + ".prefab";
}

// Replacing the ship views forgets the old references, hull bars included, without destroying the
// objects behind them. SetHullBar and initObjects therefore have to follow this call.
void View::initView() {
    shipView_.emplace();
    (*shipView_)[0].owner = Owner::ours;
    (*shipView_)[1].owner = Owner::theirs;
    // A repeated initView keeps the host it already has, so there is one host at a time.
    if (!host_) {
        host_ = engine_.CreateObject("BattleViewRoutines");
        host_->AddComponent<ViewRoutineHost>();
    }
}

void View::clearView() {
    shipView_.reset();
    if (host_)
        engine_.Destroy(host_);  // waiting delayed calls end with it
    // An empty reference makes the next initView create a new host and makes Host return null
    // until then.
    host_ = {};
}

Engine::Component* View::Host() {
    if (!host_)
        return nullptr;
    return host_->GetComponent<ViewRoutineHost>();
}

// Null before initView, after clearView and for an owner value other than 0 or 1. The callers rely
// on this one test instead of checking shipView_ themselves.
View::ShipView* View::Side(Owner side) {
    const int i = static_cast<int>(side);
    if (!shipView_ || i < 0 || i > 1)
        return nullptr;
    return &(*shipView_)[static_cast<std::size_t>(i)];
}

const View::ShipView* View::Side(Owner side) const {
    // The cast only shares the lookup: the other overload changes nothing, and the result goes
    // back out as const.
    return const_cast<View*>(this)->Side(side);
}
const View::ShipView* View::Ship(Owner side) const {
    return Side(side);
}

// Valid slots run from 0 to 39; slot 40 or -1 gives null just like a side without a ship view.
View::ItemView* View::Slot(Owner side, int slot) {
    ShipView* ship = Side(side);
    if (ship == nullptr || slot < 0 || slot >= kItemSlots)
        return nullptr;
    return &ship->itemView[static_cast<std::size_t>(slot)];
}

const View::ItemView* View::Slot(Owner side, int slot) const {
    return const_cast<View*>(this)->Slot(side, slot);
}

// Asking for a specific component type also serves as the kind check: shootShield on a slot whose
// object has no BubbleShieldComponent gets null here and does nothing, so callers need not know
// what stands in the slot.
template <class T>
T* View::SlotView(Owner side, int slot) const {
    const ItemView* v = Slot(side, slot);
    if (v == nullptr || !v->obj)
        return nullptr;
    return v->obj->GetComponent<T>();
}

ItemComponent* View::ItemAt(Owner side, int slot) const {
    return SlotView<ItemComponent>(side, slot);
}

// Uses find rather than the index operator, which would insert an empty entry for each unknown id.
UnitComponent* View::UnitAt(Owner side, int id) const {
    const ShipView* ship = Side(side);
    if (ship == nullptr)
        return nullptr;
    auto it = ship->pirateObjects.find(id);
    if (it == ship->pirateObjects.end() || !it->second)
        return nullptr;
    return it->second->GetComponent<UnitComponent>();
}

bool View::HasItemObject(Owner side, int slot) const {
    const ItemView* v = Slot(side, slot);
    return v != nullptr && v->obj;
}

void View::SetHullBar(Owner side, GameObject* bar) {
    if (ShipView* ship = Side(side))
        ship->hullHealthBar = Ref<GameObject>(bar);
}

// The addresses are read when initObjects binds a tower, so they have to be set before that; a
// later change does not touch highlights already made.
void View::SetHighlightTemplates(std::string targetable, std::string selectable) {
    targetableHighlight_ = std::move(targetable);
    selectableHighlight_ = std::move(selectable);
}

// Both objects are checked before the slot is written, so a failed call leaves the earlier binding
// as it was.
void View::initObjects(Owner side, int slot, const ItemController& item, Owner owner, GameObject* object,
                       Vector2, bool) {
    ItemView* v = Slot(side, slot);
    if (v == nullptr || object == nullptr)
        return;
    ItemComponent* view = object->GetComponent<ItemComponent>();
    if (view == nullptr)
        return;
    v->obj = Ref<GameObject>(object);
    // The view gets its facade, slot and item first, then type and owner, and the level after the
    // owner, because a weapon's level badge and battery bar depend on whose it is. Initialize runs
    // once all these values are in place.
    view->facade = this;
    view->BindSlot(side, slot, item.placementId);
    view->setItemController(item);
    view->setType(item.weaponType);
    view->setOwner(owner);
    view->setHealth(item.health, true);
    view->setLevel(item.level);
    view->bulletSpeed = ItemConfigOf(item.weaponType).bulletSpeed;
    view->Initialize();
    view->RefreshAnimatorVariableDictionary();
    // Only towers other than BaseTower get a highlight. The owner argument, not the side, picks
    // the template: theirs gets the targetable one, any other owner the selectable one.
    if (item.getItemClass() == ItemClass::Tower && item.weaponType != WeaponType::BaseTower) {
        const std::string& address = owner == Owner::theirs ? targetableHighlight_ : selectableHighlight_;
        if (!address.empty() && engine_.Templates().Contains(address)) {
            v->selectableHighlight =
                engine_.Instantiate(address, object->GetTransform().Position(), 0, object);
            // Made as a child of the item's object and kept hidden until highlightWeapon switches
            // it on.
            if (v->selectableHighlight)
                v->selectableHighlight->SetActive(false);
        }
    }
}

void View::highlightWeapon(Owner side, int slot, bool active, float, Owner, bool) {
    ItemView* v = Slot(side, slot);
    if (v != nullptr && v->selectableHighlight)
        v->selectableHighlight->SetActive(active);
}

void View::TurnOffLevelAndSetVisibleInsideMask(Owner side, int slot) {
    if (auto* weapon = SlotView<WeaponComponent>(side, slot))
        weapon->TurnOffLevelAndSetVisibleInsideMask();
}

// --- units ---------------------------------------------------------------------------------------

void View::addPirate(Owner side, int id, const CxShared::Pirate& p, float scale) {
    ShipView* ship = Side(side);
    if (ship == nullptr)
        return;
    // A kind without a registered template gets no entry in the map, so later calls for its id
    // find no unit and end quietly.
    const std::string address = UnitTemplate(p.pirateType);
    if (!engine_.Templates().Contains(address))
        return;
    const Point at0 = ToView(p.position);
    Ref<GameObject> unit = engine_.Instantiate(address, {at0.x, at0.y, 0}, 0);
    if (!unit)
        return;
    Engine::Transform& t = unit->GetTransform();
    const Engine::Vec3 s = t.LocalScale();
    // The given scale multiplies the template's own scale rather than replacing it: a template at
    // 0.5 with scale 2 ends at 1.
    t.SetLocalScale({s.x * scale, s.y * scale, s.z * scale});
    const Engine::Vec3 at = t.Position();
    // Units get a random z between 0 and 1, so overlapping ones do not all share the same depth.
    t.SetPosition({at.x, at.y, std::uniform_real_distribution<float>(0.0f, 1.0f)(depth_)});
    ship->pirateObjects[id] = unit;
    if (auto* view = unit->GetComponent<UnitComponent>()) {
        view->setUnitController(p);
        view->setPosition(at0);
        BattleState* state = BattleState::TryCurrent();
        // Speed depends on the running battle's parameters; with no current battle state the unit
        // gets 0.
        view->setSpeed(state != nullptr ? p.getSpeed(state->param) : 0.0f);
    }
}

void View::movePirate(Owner side, int id, const Point& p) {
    if (auto* unit = UnitAt(side, id))
        unit->setPosition(ToView(p));
}

void View::setPirateActiveAnimation(Owner side, int id, int animationIndex) {
    if (auto* unit = UnitAt(side, id))
        unit->setActiveAnimation(animationIndex);
}

void View::setPirateHealth(Owner side, int id, float health) {
    if (auto* unit = UnitAt(side, id))
        unit->setHealth(health);
}

// The target is converted here, so the fire overrides of the unit kinds work in view coordinates
// throughout.
void View::pirateFires(Owner side, int id, const Point& p) {
    if (auto* unit = UnitAt(side, id))
        unit->fire(ToView(p));
}

void View::setPirateFreezed(Owner side, int id, bool frozen) {
    if (auto* unit = UnitAt(side, id))
        unit->SetFreezed(frozen);
}

// The unit stays in the map during the wait, so moves and health changes that arrive in the
// meantime still reach it.
void View::removePirate(Owner side, int id, bool explodeEnabled) {
    Engine::Component* host = Host();
    if (host == nullptr || Side(side) == nullptr)
        return;
    host->StartRoutine(RemovePirateLater(side, id, explodeEnabled));
}

Engine::Routine View::RemovePirateLater(Owner side, int id, bool explodeEnabled) {
    co_await Engine::WaitForSeconds{0.21f};
    // The side and the unit are looked up only now, since clearView, initView or another removal
    // of the same id may have changed the map during the wait.
    ShipView* ship = Side(side);
    if (ship == nullptr)
        co_return;
    auto it = ship->pirateObjects.find(id);
    if (it == ship->pirateObjects.end())
        co_return;
    // The reference is copied before the erase, which invalidates the iterator. Erasing first also
    // means that no further call by this id reaches the unit while its death plays.
    Ref<GameObject> unit = it->second;
    ship->pirateObjects.erase(it);
    if (unit) {
        if (auto* view = unit->GetComponent<UnitComponent>()) {
            // A unit view takes over the end of its object, including any death effect; only an
            // object without such a view is destroyed directly.
            view->getDestroyed(explodeEnabled);
        } else {
            engine_.Destroy(unit);
        }
    }
}

void View::updateHealthBar(Owner side, float hullHealth, float multiplier) {
    Engine::Component* host = Host();
    if (host == nullptr || Side(side) == nullptr)
        return;
    host->StartRoutine(UpdateHealthBarLater(side, hullHealth, multiplier));
}

// The values travel by value in the routine, so two updates 0.05 s apart each show their own
// health, the later one last.
Engine::Routine View::UpdateHealthBarLater(Owner side, float hullHealth, float multiplier) {
    co_await Engine::WaitForSeconds{0.2f};
    ShipView* ship = Side(side);
    if (ship == nullptr || !ship->hullHealthBar)
        co_return;
    if (auto* bar = ship->hullHealthBar->GetComponent<GenericBar>()) {
        bar->activateText();
        bar->setValue(hullHealth, multiplier, true);
    }
}

// --- items ---------------------------------------------------------------------------------------

void View::resetItemView(Owner side, int slot) {
    if (ItemView* v = Slot(side, slot))
        *v = ItemView{};
}

// The slot keeps its references after this; resetItemView is what empties them.
void View::DestroyMe(Owner side, int slot) {
    ItemView* v = Slot(side, slot);
    if (v == nullptr)
        return;
    if (v->selectableHighlight)
        engine_.Destroy(v->selectableHighlight);
    if (v->obj)
        engine_.Destroy(v->obj);
}

void View::updateHealth(Owner side, int slot, float health, bool triggerGlow) {
    if (auto* item = ItemAt(side, slot))
        item->setHealth(health, triggerGlow);
}

// The delay is handed to the tower component, so this wait does not run on the facade's host as
// the hull bar's does.
void View::explodeNUpdateHealthWithDelay(Owner side, int slot, float health, float delay) {
    if (auto* tower = SlotView<TowerComponent>(side, slot))
        tower->ExplodeNUpdateHealthWithDelay(health, delay);
}

// The model's angle is converted to view degrees here, so item components never see model angles
// from this call.
void View::aimAtTarget(Owner side, int slot, float rotationDegree) {
    if (auto* item = ItemAt(side, slot)) {
        item->aimAtTarget(ToViewDegrees(rotationDegree));
        item->playActivationSound();
    }
}

void View::setRotationFrame(Owner side, int slot, const Point& target, bool forced, int pirateIndex) {
    if (auto* item = ItemAt(side, slot))
        item->setRotationFrame(ToView(target), forced, pirateIndex);
}

// The point goes through ToView first and only then becomes a vector; the shot sound follows the
// shot whether or not the explosion sound is wanted.
void View::fire(Owner side, int slot, const Point& target, bool explosionSoundEnabled) {
    if (auto* item = ItemAt(side, slot)) {
        item->fire(V2(ToView(target)), explosionSoundEnabled);
        item->playShotSound();
    }
}

void View::shootEffect(Owner side, int slot) {
    if (auto* item = ItemAt(side, slot))
        item->fireEffect();
}

void View::getDecharged(Owner side, int slot) {
    if (auto* item = ItemAt(side, slot))
        item->getDecharged();
}

void View::startActivatingSystem(Owner side, int slot) {
    if (auto* system = SlotView<SystemComponent>(side, slot)) {
        system->startActivatingSystem();
        system->playActivationSound();
    }
}

void View::setSystemActive(Owner side, int slot) {
    if (auto* system = SlotView<SystemComponent>(side, slot))
        system->setActive();
}

void View::setAntiMissileActive(Owner side, int slot) {
    if (auto* shield = SlotView<WeaponComponentAntiMissile>(side, slot))
        shield->setShieldActive();
}

void View::playSpawnSFX(Owner side, int slot) {
    if (auto* camp = SlotView<CampComponent>(side, slot))
        camp->playSpawnSFX();
}

void View::getFreezed(Owner side, int slot) {
    if (auto* item = ItemAt(side, slot))
        item->getFreezed();
}

void View::unFreeze(Owner side, int slot) {
    if (auto* item = ItemAt(side, slot))
        item->unFreeze();
}

void View::shootShield(Owner side, int slot) {
    if (auto* shield = SlotView<BubbleShieldComponent>(side, slot))
        shield->shoot();
}

void View::SwitchShellTowerShell(Owner side, int slot, bool close, bool isDamage) {
    if (auto* shell = SlotView<ShellTowerComponent>(side, slot))
        shell->SwitchShell(close, isDamage);
}

void View::SetTemprature(Owner side, int slot, float temp, bool takeDmg) {
    if (auto* flame = SlotView<FlameTowerComponent>(side, slot))
        flame->SetTemprature(temp, takeDmg);
}

}  // namespace Korvane::CxClient
