#pragma once
// System views: the battery and level badge of a system, the indicator it hangs on the tower it
// serves while it works, and the activation clips of the bubble shield and the anti-missile.

#include <string>

#include "client/battle_view/ItemComponent.h"

namespace Korvane::CxClient {

class InGameIndicator;
class TowerComponent;

class SystemComponent : public NonTowerComponent {
public:
    enum class State : int { NotActive = 0, Active = 1, SomethingInBetween = 2 };

    State state = State::NotActive;
    Engine::Ref<InGameIndicator> indicator;
    Engine::Ref<Engine::GameObject> EffectObject;  // the effect child of the booster, shield, healer
    std::string EffectTemplate;                    // the effect made by the repair and tesla views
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
    // The simulated position of the item the system works on.
    bool TargetPosition(Point& at) const;
    void MoveEffectOverTarget(float enemyLift);
    void PlayState(const char* state, float time);
    void FreeIndicator();
};

class BoosterComponent final : public SystemComponent {
public:
    bool isAnimating = false;

    void Update() override;
    void getDecharged() override;
};

class HealerComponent final : public SystemComponent {
public:
    bool isAnimating = false;

    void Update() override;
};

// The small bot the repair system sends to the tower.
class RepairBotComponent final : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> _animator;

    void RepairNFlyAway();
    void FlyAway();
};

class RepairComponent final : public SystemComponent {
public:
    Engine::Ref<Engine::GameObject> _effectInstance;

    void startActivatingSystem() override;
    void getDecharged() override;
    void aimAtTarget(float degree) override;
};

class TeslaComponent final : public SystemComponent {
public:
    void startActivatingSystem() override;
    void getDecharged() override;

private:
    Engine::Routine MakeEffectNextFrame();
};

class BubbleShieldComponent final : public SystemComponent {
public:
    Engine::Ref<Engine::Animator> EffectAnimator;

    void startActivatingSystem() override;
    void getDecharged() override;
    void shoot();
};

class WeaponComponentAntiMissile final : public SystemComponent {
public:
    void setShieldActive();
};

}  // namespace Korvane::CxClient
