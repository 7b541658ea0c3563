/*
 * Keeps an item view's picture in step with its item: the setters store kind, side, class, level
 * and health and pass some of it on to the bar if there is one. Aiming only sets the goal angle
 * `rdegree`; `Update` moves `currentRotation` toward it and turns that angle into a playback
 * position of the "Weapon" state. `Initialize` reads kind, side and class, so it has to follow
 * their setters. The camp part adds the hand card's grey look, cover and selection.
 */
#include "client/battle_view/ItemComponent.h"

#include <cmath>
#include <numbers>

#include "battle/BattleState.h"
#include "client/battle_view/BarFill.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/effects/Bullet.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

const int ItemComponent::WeaponActiveHash = Engine::Animator::StringToHash("WeaponActive");
const int ItemComponent::WeaponHash = Engine::Animator::StringToHash("Weapon");
const int ItemComponent::GunStateHash = Engine::Animator::StringToHash("gunState");
bool ItemComponent::isTestScene = false;

namespace {

// Takes y before x, like atan2, and gives -180 to 180: (1, 0) gives 90, (-1, 0) gives -90.
float Degrees(float y, float x) {
    return std::atan2(y, x) * 180.0f / std::numbers::pi_v<float>;
}

bool TurnsInBaseStep(WeaponType t) {
    return t == WeaponType::Cannon || t == WeaponType::FastFreeze || t == WeaponType::MiniCannon ||
           t == WeaponType::Gatling;
}

bool UsesHalfTurnFrames(WeaponType t) {
    return t == WeaponType::Cannon || t == WeaponType::FastFreeze || t == WeaponType::SniperTower ||
           t == WeaponType::MiniCannon || t == WeaponType::Gatling;
}

}  // namespace

// Also gives the empty configuration when no battle is current. Otherwise the reference points
// into the battle state's items, so a caller that may outlive the battle has to copy it, as
// `setType` does.
const ItemConfig& ItemConfigOf(WeaponType type) {
    BattleState* state = BattleState::TryCurrent();
    const int i = static_cast<int>(type);
    if (state == nullptr || !state->param.items || i < 0 ||
        i >= static_cast<int>(state->param.items->size())) {
        return ItemController::EmptyConfig();
    }
    return (*state->param.items)[static_cast<std::size_t>(i)];
}

void ItemComponent::BindSlot(Owner side, int slot, int placementId) {
    side_ = side;
    slot_ = slot;
    placementId_ = placementId;
}

// Gives null unless the slot still holds the same placement and kind, so both `BindSlot` and
// `setType` must have run first.
const ItemController* ItemComponent::LiveItem() const {
    BattleState* state = BattleState::TryCurrent();
    if (state == nullptr || !state->ships || slot_ < 0)
        return nullptr;
    const Ship& ship = side_ == Owner::ours ? state->ships->ourShip : state->ships->theirShip;
    if (!ship.HasItem(slot_))
        return nullptr;
    const ItemController& item = ship.item(slot_);
    return item.placementId == placementId_ && item.weaponType == weaponType ? &item : nullptr;
}

double ItemComponent::Now() {
    return CxShared::TimeModule::GetTimestamp();
}

GenericBar* ItemComponent::Bar() const {
    return _barInstance ? _barInstance->GetComponent<GenericBar>() : nullptr;
}

void ItemComponent::setType(WeaponType type) {
    gunType = static_cast<int>(type);
    weaponType = type;
    wConfig = ItemConfigOf(type);
}

void ItemComponent::setOwner(Owner o) {
    owner = o;
    if (o == Owner::theirs)
        rdegree = 0;  // Initialize sets the start angle again
    if (GenericBar* bar = Bar())
        bar->setOwner(o);
}

void ItemComponent::setItemController(const ItemController& item) {
    itemClass = item.getItemClass();
    bound = true;
    if (GenericBar* bar = Bar())
        bar->SetItemController(&item);
}

// The multiplier comes from the copied configuration and `levelNum`, so `setType` and `setLevel`
// go first; a later level change reaches it only with the next health call.
void ItemComponent::setHealth(float h, bool triggerGlow) {
    health = h;
    if (GenericBar* bar = Bar()) {
        bar->barValue = h;
        bar->barMultiplier = wConfig.getHealth(levelNum, 1.1f);
        bar->updateValue(triggerGlow);
    }
}

void ItemComponent::setLevel(int l) {
    levelNum = l;
    if (GenericBar* bar = Bar())
        bar->SetLevel(l);
}

void ItemComponent::RegisterHash(int hash) {
    bool has = false;
    if (Engine::Animator* a = animator.Get())
        has = a->HasState(0, hash) || a->HasParameter(hash);
    _weaponAnimatorExistence[hash] = has;
}

// For use after the animator changed, since the stored answers belong to the old one.
// `RegisterHash` only rewrites keys already in the map here, so the loop stays valid.
void ItemComponent::RefreshAnimatorVariableDictionary() {
    for (auto& [hash, has] : _weaponAnimatorExistence)
        RegisterHash(hash);
}

bool ItemComponent::AnimatorHas(int hash) const {
    auto it = _weaponAnimatorExistence.find(hash);
    return it != _weaponAnimatorExistence.end() && it->second && animator;
}

void ItemComponent::Initialize() {
    _weaponAnimatorExistence.clear();
    // The animator must be found before the hashes are registered; without one they are recorded
    // as absent and the animation calls are skipped.
    if (!animator && ActivePart)
        animator = Ref<Engine::Animator>(ActivePart->GetComponent<Engine::Animator>());
    RegisterHash(WeaponActiveHash);
    RegisterHash(WeaponHash);
    RegisterHash(GunStateHash);
    // Only the goal angle is set. Towers other than the base tower start at 40 for theirs and 220
    // for ours; other items of theirs start at -90, and ours keep their `rdegree`, 90 by default.
    if (itemClass == ItemClass::Tower && weaponType != WeaponType::BaseTower) {
        rdegree = owner == Owner::theirs ? 40.0f : 220.0f;
    } else if (owner == Owner::theirs) {
        rdegree = -90;
    }
}

void ItemComponent::aimAtTarget(float degree) {
    rdegree = degree;
    if (AnimatorHas(GunStateHash))
        animator->SetInteger(GunStateHash, 1);
}

void ItemComponent::getDecharged() {
    if (AnimatorHas(GunStateHash))
        animator->SetInteger(GunStateHash, 0);
}

void ItemComponent::fireEffect() {
    if (weaponType != WeaponType::FastFreeze)
        return;
    // The time stamp makes `updateRotationFrame` leave the animator alone for 300 ms, or the next
    // `Update` would replace this state at once. The start position uses the turning strip's
    // formula, so the heading is kept.
    fireTime = Now();
    if (AnimatorHas(WeaponActiveHash))
        animator->Play(WeaponActiveHash, 0, (180.0f - currentRotation) / 360.0f);
}

void ItemComponent::playActivationSound() {
    if (activationSound)
        activationSound->Play();
}

void ItemComponent::playShotSound() {
    // A fast tower fires faster than its sound lasts: the sound runs out before it starts again.
    if (shotSound && !shotSound->IsPlaying())
        shotSound->Play();
}

void ItemComponent::Update() {
    if (bound)
        _updateRotation();
}

void ItemComponent::_updateRotation() {
    if (!isTestScene && !TurnsInBaseStep(weaponType))
        return;
    // Each call covers 1/1.2 of the gap, about 83%: from 0 to 90 the angle goes 75, 87.5, 89.58
    // and then rests, as the gap is within 1 degree.
    const float d = rdegree - currentRotation;
    if (std::fabs(d) > 1)
        currentRotation += d / 1.2f;
    updateRotationFrame();
}

void ItemComponent::updateRotationFrame() {
    if (Now() - fireTime <= 300)
        return;  // the "WeaponActive" frame holds
    // Both formulas put 180 degrees at 0 and 90 at 0.25. They part above 180: at 270 the first
    // gives -0.25, while the second wraps to 0.75.
    const float t = UsesHalfTurnFrames(weaponType) ? (180.0f - currentRotation) / 360.0f
                                                   : std::fmod(540.0f - currentRotation, 360.0f) / 360.0f;
    if (AnimatorHas(WeaponHash))
        animator->Play(WeaponHash, 0, t);
}

void ItemComponent::setRotationFrame(const Point& target, bool forced, int) {
    const Engine::Vec3 pivot =
        RotationReference ? RotationReference->GetTransform().Position() : GetTransform().Position();
    float a = Degrees(target.y - pivot.y, target.x - pivot.x);
    // Our side's angles run from 0 to 360, so a target crossing the left goes from 179 to 181 and
    // not to -179, which would turn the strip the long way round. Their side keeps -180 to 180.
    if (owner == Owner::ours && a < 0)
        a += 360;
    rdegree = a;
    if (forced) {
        currentRotation = a;
        updateRotationFrame();
    }
}

Ref<GameObject> ItemComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    if (weaponType == WeaponType::FastFreeze && ItemBase) {
        if (auto* base = ItemBase->GetComponent<Engine::Animator>()) {
            base->SetSpeed(0);
            base->Play("Base", 0, 0);
        }
    }
    GameObject* muzzle = FirePoint
                             ? FirePoint.Get()
                             : (GetGameObject().ChildCount() > 0 ? &GetGameObject().ChildAt(0) : nullptr);
    const Engine::Vec3 from =
        muzzle != nullptr ? muzzle->GetTransform().Position() : GetTransform().Position();
    const float a = Degrees(target.y - from.y, target.x - from.x);
    if (bulletTemplate.empty() || !GetEngine().Templates().Contains(bulletTemplate))
        return {};
    Ref<GameObject> shot = GetEngine().Instantiate(bulletTemplate, from, a);
    const Engine::Vec3 own = GetTransform().Position();
    // The shot is created at the muzzle, but `Aim` gets the view's own position. If it gives null,
    // speed and owner stay as the template has them and the shot is still returned.
    if (Bullet* bullet = Bullet::Aim(shot.Get(), {own.x, own.y}, target, weaponType, explosionSoundEnabled)) {
        bullet->speed = bulletSpeed;
        bullet->owner = owner;
    }
    return shot;
}

void CampComponent::Awake() {
    if (!_grayscaleMat)
        _grayscaleMat = Engine::Material::Make(Engine::MaterialKind::GreyScale, "SuperGrayScaleCamp");
    // Read before `SetMana` can put grey on the icon; both sprites get this material back later.
    if (CampIcon)
        _defaultMaterial = CampIcon->GetMaterial();
}

void CampComponent::SetSprite(Engine::SpritePtr sprite) {
    if (portraitImage)
        portraitImage->SetSprite(std::move(sprite));
}

void CampComponent::setItemClass(ItemClass cls) {
    const int i = static_cast<int>(cls);
    if (ItemClassImage && i >= 0 && i < static_cast<int>(ItemClassSprites.size())) {
        ItemClassImage->SetSprite(ItemClassSprites[static_cast<std::size_t>(i)]);
    }
}

void CampComponent::SetMana(int mana, int requiredMana) {
    BarFill* cover = RechargingImage ? RechargingImage->GetComponent<BarFill>() : nullptr;
    // A cost of 0 or less takes the ready look, which also keeps the divisor below above zero.
    if (mana < requiredMana && requiredMana > 0) {
        if (RechargingImage)
            RechargingImage->SetActive(true);
        for (auto* r : {CampIcon.Get(), CampBG.Get()}) {
            if (r != nullptr)
                r->SetMaterial(_grayscaleMat);
        }
        const float required = static_cast<float>(requiredMana);
        const float x = 1.0f - static_cast<float>(mana) / required;
        if (cover == nullptr)
            return;
        // With 3 mana of 5 the cover starts at 0.4 and shrinks toward 0.2, the share for 4 mana. A
        // fill still above 0.4 runs on without a jump; a lower one, as after mana was spent, is
        // raised to 0.4.
        if (cover->Fill() <= 0 || cover->Fill() < x) {
            cover->StopTween();
            cover->SetFill(x);
        }
        cover->TweenTo(1.0f - static_cast<float>(mana + 1) / required, 1.0f);
        return;
    }
    for (auto* r : {CampIcon.Get(), CampBG.Get()}) {
        if (r != nullptr)
            r->SetMaterial(_defaultMaterial);
    }
    if (RechargingImage)
        RechargingImage->SetActive(false);
    // Emptied so that the next shortage starts from its exact share.
    if (cover != nullptr) {
        cover->StopTween();
        cover->SetFill(0);
    }
}

void CampComponent::PlaySelectEffect() {
    if (auto* set = GetGameObject().GetComponent<Engine::TweenSet>())
        set->Restart("Select");
    for (auto* h : {SelectionHighlightBG.Get(), SelectionHighlightFG.Get()}) {
        if (h != nullptr)
            h->SetActive(true);
    }
}

void CampComponent::PlayDeselectEffectIfNeeded() {
    // Only a card that has grown plays the tween back; the highlights go off either way.
    if (GetTransform().LocalScale().x > 1) {
        if (auto* set = GetGameObject().GetComponent<Engine::TweenSet>()) {
            for (const auto& tween : set->Tweens()) {
                if (tween && tween->Id() == "Select")
                    tween->PlayBackwards();
            }
        }
    }
    for (auto* h : {SelectionHighlightBG.Get(), SelectionHighlightFG.Get()}) {
        if (h != nullptr)
            h->SetActive(false);
    }
}

void CampComponent::setType(WeaponType type) {
    shownMana = ItemConfigOf(type).mana;
    NonTowerComponent::setType(type);
}

void CampComponent::setHealth(float h, bool) {
    NonTowerComponent::setHealth(h, true);
}

void CampComponent::playSpawnSFX() {
    if (spawnSFX)
        spawnSFX->Play();
}

}  // namespace Korvane::CxClient
