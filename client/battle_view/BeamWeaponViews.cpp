/*
 * Runs the beam weapons' firing sequence as a state machine advanced by Update: load, turn onto
 * the target, turn back, unload. aimAtTarget stores the wanted angle, while fire places the beam
 * and records the wish to show it; SwitchBeam and the ApplyBeam routine carry that wish out a
 * frame later. The parasite hooks in through OnBeamSwitched, which hangs a charge indicator on the
 * targeted tower and takes it down again. Angles are in degrees, with currentRotation chasing
 * rdegree.
 */
#include "client/battle_view/BeamWeaponViews.h"

#include <cmath>
#include <numbers>

#include "client/battle_view/GenericBar.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/View.h"
#include "client/battle_view/ViewAssets.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

namespace {

constexpr double kLoadingMs = 800;

float AngleOf(const GameObject& from, const GameObject& to) {
    const Engine::Vec3 a = from.GetTransform().Position(), b = to.GetTransform().Position();
    return std::atan2(b.y - a.y, b.x - a.x) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace

void LazerGunComponent::Start() {
    StartRoutine(Setup());
}

// One frame after creation, once the owner is known.
Engine::Routine LazerGunComponent::Setup() {
    co_await Engine::NextFrame{};
    const bool enemy = owner == Owner::theirs;
    activationAnimationName = enemy ? "WeaponActivationEnemy" : "WeaponActivation";
    deactivationAnimationName = enemy ? "WeaponDeactivationEnemy" : "WeaponDeactivation";
    deactiveDegree = enemy ? -90.0f : 90.0f;
    // Only an enemy laser gun plays a strip of its own; a parasite uses "Weapon" on both sides.
    rotationAnimationName = enemy && weaponType == WeaponType::LazerGun ? "WeaponEnemy" : "Weapon";
    rdegree = currentRotation = deactiveDegree;
    gunState = GunState::Deactive;
    PlayPartState(activationAnimationName, 0);
}

void LazerGunComponent::aimAtTarget(float degree) {
    rdegree = degree;
    gunState = GunState::AimRecieved;
}

Ref<GameObject> LazerGunComponent::fire(Vector2 target, bool) {
    // Without a beam object the shot does nothing and records no wish. Otherwise each shot moves
    // the beam, even one already showing; the result is empty because no new object is made.
    if (!beam)
        return {};
    beam->GetTransform().SetPosition({target.x, target.y, 0});
    SwitchBeam(true);
    return {};
}

void LazerGunComponent::SwitchBeam(bool on) {
    if (beamWanted_ == on)
        return;
    beamWanted_ = on;
    StartRoutine(ApplyBeam());
}

// The beam follows the wish one frame later; the sound starts and stops with it.
Engine::Routine LazerGunComponent::ApplyBeam() {
    co_await Engine::NextFrame{};
    if (!beam)
        co_return;
    // The wish is read after the wait, so on and off within one frame cancel out: the beam is
    // already in the wanted state, and sound and hook are left alone.
    const bool on = beamWanted_;
    if (on == beam->ActiveSelf())
        co_return;
    if (audioSource) {
        if (on)
            audioSource->Play();
        else
            audioSource->Stop();
    }
    beam->SetActive(on);
    OnBeamSwitched(on);
}

void LazerGunComponent::TurnWhileAiming() {
    // How far the barrel, measured from RotationReference to FirePoint, is off the wanted angle;
    // it stays 0 when either node is absent.
    float b = 0;
    if (FirePoint && RotationReference)
        b = rdegree - AngleOf(*RotationReference, *FirePoint);
    if (std::fabs(rdegree - currentRotation) < 5) {
        // Near the target the measured error counts too. With rdegree 40, currentRotation 38 and
        // the barrel at 36, b is 4 and d is 6; if both thresholds are passed the steps add 1.2 and
        // 0.6, giving 39.8.
        const float d = b + rdegree - currentRotation;
        if (std::fabs(d) > static_cast<float>(FrameDiffDegree))
            currentRotation += d / 5;
        if (std::fabs(d) > 2)
            currentRotation += d / 10;
    } else {
        // Farther away, each call closes a tenth of the gap: from 90 toward 40 the first step
        // reaches 85.
        currentRotation += 0.1f * (rdegree - currentRotation);
    }
}

void LazerGunComponent::Update() {
    if (!StageFrame(&activationAnimationName))
        return;
    switch (gunState) {
        case GunState::Loading:
            if (Now() - refTime > kLoadingMs) {
                gunState = GunState::RotateAiming;
                if (weaponType == WeaponType::LazerGun)
                    currentRotation = deactiveDegree;
            }
            break;
        case GunState::RotateAiming:
            TurnWhileAiming();
            updateRotationFrame();
            if (health == 0) {
                SwitchBeam(false);
                rdegree = deactiveDegree;
                gunState = GunState::RotateReturning;
            }
            break;
        case GunState::RotateReturning: {
            const float d = rdegree - currentRotation;
            if (std::fabs(d) <= 5) {
                // The snap makes currentRotation exactly equal to rdegree, which the equality test
                // below needs before the weapon can unload.
                currentRotation = rdegree;
            } else {
                const float step = ReturnSpeed() * GetEngine().Time().DeltaTime();
                // At 100 degrees a second a 0.02 s frame turns 2 degrees; limiting the step to d
                // keeps a long frame from overshooting.
                currentRotation += d > 0 ? std::min(step, d) : std::max(-step, d);
            }
            updateRotationFrame();
            if (currentRotation == deactiveDegree)
                gunState = GunState::Unloading;
            break;
        }
        case GunState::Unloading:
            gunState = GunState::Deactive;
            PlayPartState(deactivationAnimationName, 1);
            if (weaponType == WeaponType::Parasite)
                rdegree = currentRotation = deactiveDegree;
            break;
        case GunState::Deactive:
        case GunState::AimRecieved:
        case GunState::Firing:
        case GunState::Waiting:
            break;
    }
}

void LazerGunComponent::updateRotationFrame() {
    Engine::Animator* a = PartAnimator();
    if (a == nullptr)
        return;
    // The half turn lets both sides share one formula: ours at rest (90) and theirs at rest (-90 +
    // 180 = 90) both give strip position 0, and ours at 0 degrees gives 0.25.
    const float c = owner == Owner::ours ? currentRotation : currentRotation + 180;
    a->Play(rotationAnimationName, 0, (90 - c) / 360);
}

void ParasiteComponent::Update() {
    if (InGameIndicator* i = indicator.Get())
        i->SetFill(health);
    LazerGunComponent::Update();
}

void ParasiteComponent::updateRotationFrame() {
    Engine::Animator* a = PartAnimator();
    // No half turn for the enemy here: rest at 90 gives 0.25 and rest at -90 gives 0.75.
    if (a != nullptr)
        a->Play("Weapon", 0, (180 - currentRotation) / 360);
}

void ParasiteComponent::OnBeamSwitched(bool on) {
    if (on)
        HangIndicator();
    else
        FreeIndicator();
    if (EffectObject)
        EffectObject->SetActive(on);
}

// The enemy tower in the slot the parasite targets.
TowerComponent* ParasiteComponent::TargetTower() const {
    const ItemController* item = LiveItem();
    if (item == nullptr || facade == nullptr)
        return nullptr;
    const Owner other = owner == Owner::ours ? Owner::theirs : Owner::ours;
    // The cast yields null when the slot holds something other than a tower, and then no indicator
    // is hung.
    return dynamic_cast<TowerComponent*>(facade->ItemAt(other, item->selectedTargetWId));
}

void ParasiteComponent::HangIndicator() {
    FreeIndicator();
    TowerComponent* tower = TargetTower();
    InGameIndicator* ind = tower ? tower->HangIndicator(ViewAssets::TowerIndicator(weaponType)) : nullptr;
    if (ind == nullptr)
        return;
    ind->SetFill(health);
    indicator = Ref<InGameIndicator>(ind);
    // Remembered because the item's selected target may have changed by the time the indicator is
    // freed.
    indicatorTower_ = Ref<TowerComponent>(tower);
}

void ParasiteComponent::FreeIndicator() {
    if (!indicator)
        return;
    // The index is stored on the indicator, so the tower's entry is removed before the indicator
    // is destroyed.
    if (TowerComponent* tower = indicatorTower_.Get())
        tower->RemoveIndicator(indicator->indicatorIndexInTowerStack);
    GetEngine().Destroy(&indicator->GetGameObject());
    indicator = {};
    indicatorTower_ = {};
}

// A parasite removed while its beam shows takes its indicator with it.
void ParasiteComponent::OnDestroy() {
    FreeIndicator();
}

}  // namespace Korvane::CxClient
