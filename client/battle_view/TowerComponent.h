#pragma once
// Tower views: the tower turns toward its target, fires, shows its bar with a stack of 10
// indicator places, grows while boosted, shows the shock look while frozen, and plays its
// destruction and revival as the polled item's health says.

#include <array>

#include "client/battle_view/ItemComponent.h"

namespace Korvane::CxClient {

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
    void RemoveIndicator(int index);
    virtual void updateColor();

protected:
    void ShowDestructionEffects();

private:
    Engine::Routine ShowBarLater();
    Engine::Routine FlashOff();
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
