#pragma once
// Weapon views: the battery and level badge of a weapon in a weapon socket, the muzzle
// animation and the projectile of each shot.

#include "client/battle_view/ItemComponent.h"

namespace Korvane::CxClient {

class WeaponComponent : public NonTowerComponent {
public:
    Engine::Ref<Engine::Animator> ShootAnim;
    Engine::Ref<Engine::GameObject> _levelObj;
    int shownLevel = 0;

    void Awake() override;
    void setOwner(Owner o) override;
    void Initialize() override;
    void aimAtTarget(float degree) override { rdegree = degree; }
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
    void setLevel(int l) override;
    void Update() override;
    void TurnOffLevelAndSetVisibleInsideMask();

protected:
    void MuzzleStep();

private:
    Engine::Routine UnmaskLater();
    Engine::Routine BadgeLater();
};

}  // namespace Korvane::CxClient
