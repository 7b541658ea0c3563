#include "client/battle_view/WeaponComponent.h"

#include "client/battle_view/GenericBar.h"
#include "client/battle_view/ViewAssets.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

void WeaponComponent::Awake() {
    Engine::GameEngine& engine = GetEngine();
    if (!engine.Templates().Contains(ViewAssets::Battery)) return;
    const Engine::Vec3 at = GetTransform().Position();
    _barInstance = engine.Instantiate(ViewAssets::Battery, {at.x, at.y + 0.25f, 0}, GetTransform().Rotation());
    if (_barInstance) _barInstance->GetTransform().SetParent(&GetTransform(), true);
}

void WeaponComponent::setOwner(Owner o) {
    NonTowerComponent::setOwner(o);
    if (o == Owner::theirs && _barInstance) _barInstance->SetActive(false);
}

void WeaponComponent::Update() {
    NonTowerComponent::Update();
    if (owner == Owner::theirs && _barInstance && _barInstance->ActiveSelf()) _barInstance->SetActive(false);
}

void WeaponComponent::Initialize() {
    NonTowerComponent::Initialize();
    StartRoutine(UnmaskLater());
}

Engine::Routine WeaponComponent::UnmaskLater() {
    co_await Engine::WaitForSeconds{1.0f};
    for (auto* r : GetGameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
        r->SetMaskInteraction(Engine::MaskInteraction::None);
    }
}

void WeaponComponent::MuzzleStep() {
    if (ShootAnim && ShootAnim->HasParameter("Shoot")) ShootAnim->SetTrigger("Shoot");
}

Ref<GameObject> WeaponComponent::fire(Vector2 target, bool explosionSoundEnabled) {
    MuzzleStep();
    return NonTowerComponent::fire(target, explosionSoundEnabled);
}

void WeaponComponent::setLevel(int l) {
    NonTowerComponent::setLevel(l);
    shownLevel = l;
    StartRoutine(BadgeLater());
}

Engine::Routine WeaponComponent::BadgeLater() {
    co_await Engine::WaitForSeconds{0.75f};
    Engine::GameEngine& engine = GetEngine();
    const char* address =
        owner == Owner::theirs ? ViewAssets::WeaponsAndSystemsLevelEnemy : ViewAssets::WeaponsAndSystemsLevel;
    if (!_levelObj && engine.Templates().Contains(address)) {
        _levelObj = engine.Instantiate(address, &GetGameObject());
        if (_levelObj) {
            _levelObj->GetTransform().SetLocalPosition(owner == Owner::theirs ? Engine::Vec3{0.035f, 0, 0}
                                                                              : Engine::Vec3{0, 0, 0});
        }
    }
    if (_levelObj) {
        if (auto* badge = _levelObj->GetComponent<WeaponsSystemsLevel>()) badge->SetLevelNumber(shownLevel);
    }
}

void WeaponComponent::TurnOffLevelAndSetVisibleInsideMask() {
    if (_levelObj) _levelObj->SetActive(false);
    for (auto* r : GetGameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true)) {
        r->SetMaskInteraction(Engine::MaskInteraction::VisibleInsideMask);
    }
}

}  // namespace Korvane::CxClient
