#pragma once
// Tower views: the tower turns toward its target, fires, shows its bar with a stack of 10
// indicator places, grows while boosted, shows the shock look while frozen, and plays its
// destruction and revival as the polled item's health says.

#include <array>

#include "client/battle_view/ItemComponent.h"

namespace Korvane::CxClient {

class InGameIndicator;

class TowerComponent : public ItemComponent {
public:
    static constexpr int kIndicatorPlaces = 10;

    std::vector<Engine::Ref<Engine::ParticleSystem>> FireParticleSystems;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> SpriteRenderers;

    std::array<bool, kIndicatorPlaces> indicators{};
    float lastB = 1;
    bool _isFireParticleOn = false;
    int _fireCount = 0;
    Engine::Ref<Engine::GameObject> _fireAndSmokeInstance, _explosionInstance;
    bool _exploded = false;
    bool _hasBeenHealthy = true;
    Engine::MaterialPtr _previousMaterial;
    int shockIndicatorIndex = -1;
    bool shockShown = false;

    static const int ShootHash;

    void Start() override;
    void Initialize() override;
    void Update() override;
    void _updateRotation() override;
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;

    void ExplodeNUpdateHealthWithDelay(float health, float delay);
    // The lowest free place of the stack, or -1 when all 10 are taken (the object is left alone).
    int AddIndicator(Engine::GameObject& indicatorObject);
    // An indicator made from `address` placed in a free place of this tower's stack, knowing its
    // place; null when the address has no template or every place is taken.
    InGameIndicator* HangIndicator(const std::string& address);
    void RemoveIndicator(int index);
    virtual void updateColor();

protected:
    // How far the turn to `rdegree` still has to go, from the fire point's angle around the
    // rotation reference (0 without them).
    float AimOffset() const;
    void ShowDestructionEffects();
    // A projectile of the tower's template from `muzzle`, turned by `degrees` (none without a
    // template); its speed grows with the distance across the board.
    Engine::Ref<Engine::GameObject> Shoot(const Engine::Vec3& muzzle, float degrees, Vector2 target,
                                          bool explosionSoundEnabled);
    void FlashOn();

private:
    Engine::Routine ShowBarLater();
    Engine::Routine FlashOff();
};

// The machine-gun tower's rattle runs from its first shot until 0.2 s after its last.
class MachinegunComponent final : public TowerComponent {
public:
    Engine::Ref<Engine::AudioSource> _audioSource;

    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
    int SoundingShots() const { return soundCount_; }

private:
    Engine::Routine SoundOff();
    int soundCount_ = 0;  // shots whose rattle still sounds
};

// The rage gun swells and glows as it loses health, and fires a second shot 0.02 s after each.
class RagegunTowerComponent final : public TowerComponent {
public:
    Engine::Ref<Engine::GameObject> WeaponTransform, FirePoint2;
    float _lastHealth = -1;

    void Start() override;
    void Update() override;
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
    void updateColor() override;

private:
    Engine::Routine SecondShot(Vector2 target, bool explosionSoundEnabled);
    Engine::Animator* AnimatorWith(const std::string& state) const;
};

// The sniper's pointer on the unit it aims at; its animator plays "Focus", "Hide" and "Shoot".
class SniperComponentTargetIndicator final : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> _animator;

    void Trigger(const std::string& name) {
        if (_animator)
            _animator->SetTrigger(name);
    }
};

// The sniper turns in two steps and marks the unit it aims at with its pointer while the battle
// keeps aiming it (at least every 0.3 s).
class SniperComponent final : public TowerComponent {
public:
    int currentPirateIndex = -1;
    Engine::Ref<Engine::GameObject> _targetPointer;
    Engine::Ref<Engine::SpriteRenderer> _targetPointerWithMaterial;
    Engine::MaterialPtr _targetPointerMaterial;
    bool _targetIndicatorOn = false;
    int _indicatorCnt = 0;

    void Start() override;
    void Update() override;
    void setRotationFrame(const Point& target, bool forced, int pirateIndex) override;
    void _updateRotation() override;
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
    void updateColor() override;

private:
    Engine::Routine ShowPointerLater();
    Engine::Routine CountDownLater();
    void TriggerPointer(const std::string& name);
};

// The anti-air tower fires from both its muzzles.
class AntiAirTowerComponent final : public TowerComponent {
public:
    Engine::Ref<Engine::GameObject> FirePoint_2;

    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
};

class BaseTowerComponent final : public TowerComponent {
public:
    void setRotationFrame(const Point&, bool, int) override {}
};

// The shell tower closes its shell under fire and opens it again.
class ShellTowerComponent final : public TowerComponent {
public:
    Engine::Ref<Engine::Animator> _shellAnimator;
    Engine::Ref<Engine::SpriteRenderer> _weaponSprite;
    float _shieldOpenTime = 0.5f;
    float _shieldCloseTime = 0.7f;

    void Start() override;
    void SwitchShell(bool close, bool isDamage);

private:
    Engine::Routine CloseLater();
    Engine::Routine OpenLater();
};

// The flame tower's heat look and damage flash.
class FlameTowerComponent final : public TowerComponent {
public:
    Engine::Ref<Engine::Animator> _heatAnimator;
    int flameStack = 0;
    double _lastDmg = 0;
    int damageFlashes = 0;  // how often "DamageBlend" was triggered

    void Start() override;
    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;
    void SetTemprature(float temp, bool takeDmg);

private:
    Engine::Routine FlameOff();
};

// The laser tower holds a beam on its target instead of firing a projectile, until 0.2 s after
// its last shot.
class LaserTowerComponent final : public TowerComponent {
public:
    Engine::Ref<Engine::GameObject> beam;  // a child object moved and shown, never instantiated
    Engine::Ref<Engine::AudioSource> audioSource;

    Engine::Ref<Engine::GameObject> fire(Vector2 target, bool explosionSoundEnabled) override;

private:
    Engine::Routine HoldBeam();
    int beamCount_ = 0;  // shots whose beam still shows
};

}  // namespace Korvane::CxClient
