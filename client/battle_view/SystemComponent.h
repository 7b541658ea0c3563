#pragma once
// System views: the battery and level badge of a system, the indicator it hangs on the tower it
// serves while it works, and the activation clips of the bubble shield and the anti-missile.

#include "client/battle_view/ItemComponent.h"

namespace Korvane::CxClient {

class InGameIndicator;
class TowerComponent;

class SystemComponent : public NonTowerComponent {
public:
    enum class State : int { NotActive = 0, Active = 1, SomethingInBetween = 2 };

    State state = State::NotActive;
    Engine::Ref<InGameIndicator> indicator;
    Engine::Ref<Engine::GameObject> _levelObj;

    void Awake() override;
    void setOwner(Owner o) override;
    void setLevel(int l) override;
    void getDecharged() override { NonTowerComponent::getDecharged(); }
    virtual void startActivatingSystem();
    void setActive() { state = State::Active; }
    void Update() override;

protected:
    // The tower in the slot the system works on (its item's selectedTargetWId), or null.
    TowerComponent* TargetTower() const;
    void FreeIndicator();
};

class BubbleShieldComponent final : public SystemComponent {
public:
    Engine::Ref<Engine::Animator> EffectAnimator;
    Engine::Ref<Engine::GameObject> EffectObject;

    void startActivatingSystem() override;
    void getDecharged() override;
    void shoot();
};

class WeaponComponentAntiMissile final : public SystemComponent {
public:
    void setShieldActive();
};

}  // namespace Korvane::CxClient
