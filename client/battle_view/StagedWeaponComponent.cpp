/*
 * Carries a staged weapon from an aim into loading: StageFrame catches the aim, starts the loading
 * through Enter, and lets the weapon's own stage run from the next frame on.
 */
#include "client/battle_view/StagedWeaponComponent.h"

namespace Korvane::CxClient {

bool StagedWeaponComponent::StageFrame(const std::string* activation) {
    WeaponComponent::Update();
    if (!bound)
        return false;
    if (gunState != GunState::AimRecieved)
        return true;
    Enter(GunState::Loading);
    if (activation != nullptr)
        PlayPartState(*activation, 1);
    return false;
}

void StagedWeaponComponent::Enter(GunState stage) {
    gunState = stage;
    refTime = Now();
}

void StagedWeaponComponent::UnloadAfter(double ms) {
    // The stage is set here without Enter, so refTime still marks the wait's start; with 300 ms,
    // exactly 300 elapsed keeps waiting.
    if (gunState == GunState::Waiting && Now() - refTime > ms)
        gunState = GunState::Unloading;
    else if (gunState == GunState::Unloading)
        gunState = GunState::Deactive;
}

void StagedWeaponComponent::PlayPartState(const std::string& name, float speed) {
    Engine::Animator* a = PartAnimator();
    if (a == nullptr)
        return;
    a->SetSpeed(speed);
    a->Play(name, 0, 0);
}

Engine::Animator* StagedWeaponComponent::PartAnimator() const {
    return ActivePart ? ActivePart->GetComponent<Engine::Animator>() : nullptr;
}

}  // namespace Korvane::CxClient
