/*
 * Gives ship weapons their battery bar, level badge, mask handling and shots, with variants that
 * fire in pairs, run an animated base or spin up. A shot goes from fire through MuzzleStep for the
 * animation to a projectile; the cannon and gatling variants build theirs with MuzzleOf, Degrees
 * and Shot. Badge and unmasking run as routines after a wait and read the component's state at
 * that later moment. The owner should be set before the badge's wait ends, since it picks the
 * badge template.
 */
#include "client/battle_view/WeaponComponent.h"

#include <cmath>
#include <numbers>

#include "client/battle_view/BatteryBar.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/ViewAssets.h"
#include "client/battle_view/effects/Bullet.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

void WeaponComponent::Awake() {
    HangBatteryBar(*this);
}

void WeaponComponent::setOwner(Owner o) {
    NonTowerComponent::setOwner(o);
    if (o == Owner::theirs && _barInstance)
        _barInstance->SetActive(false);
}

// Checked again on each update, so a bar of theirs that gets switched on after setOwner is hidden
// again.
void WeaponComponent::Update() {
    NonTowerComponent::Update();
    if (owner == Owner::theirs && _barInstance && _barInstance->ActiveSelf())
        _barInstance->SetActive(false);
}

void WeaponComponent::Initialize() {
    NonTowerComponent::Initialize();
    StartRoutine(UnmaskLater());
}

// One second after Initialize the sprites stop reacting to masks; the search includes inactive
// children, so parts hidden at that time are covered too.
Engine::Routine WeaponComponent::UnmaskLater() {
    co_await Engine::WaitForSeconds{1.0f};
    for (auto* r : GetGameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
        r->SetMaskInteraction(Engine::MaskInteraction::None);
    }
}

// The parameter test lets weapons whose animator has no "Shoot" trigger share this step.
void WeaponComponent::MuzzleStep() {
    if (ShootAnim && ShootAnim->HasParameter("Shoot"))
        ShootAnim->SetTrigger("Shoot");
}

Ref<GameObject> WeaponComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    MuzzleStep();
    return NonTowerComponent::fire(target, explosionSoundEnabled);
}

void WeaponComponent::setLevel(int l) {
    NonTowerComponent::setLevel(l);
    // The routine reads this field after its wait, so with levels 2 and 3 set in quick succession
    // both routines write 3.
    shownLevel = l;
    StartRoutine(BadgeLater());
}

Engine::Routine WeaponComponent::BadgeLater() {
    co_await Engine::WaitForSeconds{0.75f};
    Engine::GameEngine& engine = GetEngine();
    const char* address =
        owner == Owner::theirs ? ViewAssets::WeaponsAndSystemsLevelEnemy : ViewAssets::WeaponsAndSystemsLevel;
    // The badge is made once and reused; later level changes only rewrite its number.
    if (!_levelObj && engine.Templates().Contains(address)) {
        _levelObj = engine.Instantiate(address, &GetGameObject());
        if (_levelObj) {
            _levelObj->GetTransform().SetLocalPosition(owner == Owner::theirs ? Engine::Vec3{0.035f, 0, 0}
                                                                              : Engine::Vec3{0, 0, 0});
        }
    }
    if (_levelObj) {
        if (auto* badge = _levelObj->GetComponent<WeaponsSystemsLevel>())
            badge->SetLevelNumber(shownLevel);
    }
}

void WeaponComponent::TurnOffLevelAndSetVisibleInsideMask() {
    if (_levelObj)
        _levelObj->SetActive(false);
    for (auto* r : GetGameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
        r->SetMaskInteraction(Engine::MaskInteraction::VisibleInsideMask);
    }
}

namespace {

// The argument order is y, then x, as in atan2: (1, 0) gives 90, (0, 1) gives 0 and (0, -1) gives
// 180.
float Degrees(float y, float x) {
    return std::atan2(y, x) * 180.0f / std::numbers::pi_v<float>;
}

// Falls back from the given fire point to the first child and then to the weapon's own position,
// so a weapon without sockets can still shoot.
Engine::Vec3 MuzzleOf(const ItemComponent& item, const Ref<GameObject>& point) {
    GameObject& self = item.GetGameObject();
    if (point)
        return point->GetTransform().Position();
    return self.ChildCount() > 0 ? self.ChildAt(0).GetTransform().Position() : self.GetTransform().Position();
}

// A projectile at the muzzle turned by `degrees`, flying from the weapon's own point to the target
// with the weapon's kind, the sound wish and the weapon's projectile speed.
Ref<GameObject> Shot(ItemComponent& item, const Engine::Vec3& from, float degrees, Vector2 target,
                     bool sound) {
    Engine::GameEngine& engine = item.GetEngine();
    if (item.bulletTemplate.empty() || !engine.Templates().Contains(item.bulletTemplate))
        return {};
    Ref<GameObject> shot = engine.Instantiate(item.bulletTemplate, from, degrees);
    const Engine::Vec3 own = item.GetTransform().Position();
    if (Bullet* bullet = Bullet::Aim(shot.Get(), {own.x, own.y}, target, item.weaponType, sound)) {
        bullet->speed = item.bulletSpeed;
    }
    return shot;
}

}  // namespace

// Both barrels use the angle measured from the first muzzle, so the pair leaves parallel. Without
// a usable projectile template the first shot fails and the second is not tried.
Ref<GameObject> CanonComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    MuzzleStep();
    const Engine::Vec3 from = MuzzleOf(*this, FirePoint);
    const float a = Degrees(target.y - from.y, target.x - from.x);
    if (!Shot(*this, from, a, target, explosionSoundEnabled))
        return {};
    if (!FirePoint2)
        return {};
    return Shot(*this, FirePoint2->GetTransform().Position(), a, target, false);  // one hit sound per pair
}

// Plays "Base" from its beginning at the given speed: 0 holds it still, 1 lets it run. Start and
// fire hold it, aiming runs it.
void FastFreezeComponent::Base(float speed) {
    if (!ItemBase)
        return;
    if (auto* base = ItemBase->GetComponent<Engine::Animator>()) {
        base->SetSpeed(speed);
        base->Play("Base", 0, 0);
    }
}

void FastFreezeComponent::Start() {
    Base(0);
}

void FastFreezeComponent::aimAtTarget(float degree) {
    Base(1);
    rdegree = degree;
}

Ref<GameObject> FastFreezeComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    Base(0);
    return WeaponComponent::fire(target, explosionSoundEnabled);
}

Ref<GameObject> GatlingComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    MuzzleStep();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float r1 = unit(noise_), r2 = unit(noise_);
    const Engine::Vec3 from = MuzzleOf(*this, FirePoint);
    // Each axis shifts by up to about 0.25: a roll of 0.9 gives (0.9 - 0.5) * 0.5 = 0.2.
    const float ax = target.x + (r2 - 0.5f) * 0.5f;
    const float ay = target.y + (r1 - 0.5f) * 0.5f;
    Shot(*this, from, Degrees(ay - from.y, ax - from.x), target,
         explosionSoundEnabled);  // turned by the jitter, aimed true
    StartRoutine(Spin());
    return {};
}

// Each shot starts its own routine, and the counter tells how many are still running. The first
// one in starts sound, particles and animation; the last one out stops them. Shots at 0 and 0.2 s
// take the counter to 1 and 2, then back to 1 at about 0.3 and 0 at about 0.5, so the effects run
// through without a break.
Engine::Routine GatlingComponent::Spin() {
    co_await Engine::NextFrame{};
    if (_stackCounter == 0) {
        if (audioSource)
            audioSource->Play();
        for (auto& p : _shootParticles) {
            if (p)
                p->Play();
        }
        if (ShootAnim)
            ShootAnim->SetTrigger("Shoot_Start");
    }
    ++_stackCounter;
    co_await Engine::WaitForSeconds{0.3f};
    if (--_stackCounter <= 0) {
        _stackCounter = 0;
        if (audioSource)
            audioSource->Stop();
        for (auto& p : _shootParticles) {
            if (p)
                p->Stop();
        }
        if (ShootAnim)
            ShootAnim->SetTrigger("Shoot_End");
    }
}

}  // namespace Korvane::CxClient
