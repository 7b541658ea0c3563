#pragma once
// The view of one battle unit: follows the unit's simulated position smoothly between ticks,
// picks the walking state of its direction, shows its bar, frozen look and destruction.

#include <string>

#include "battle/BattleServices.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/battle/Pirate.h"

namespace Korvane::CxClient {

class UnitComponent : public Engine::Component {
public:
    enum class Direction : int {
        None = 0,
        Up = 1,
        Right = 2,
        Down = 3,
        Left = 4,
        NitroUp = 5,
        NitroRight = 6,
        NitroLeft = 7,
        NitroDown = 8,
        AttackRight = 9,
        AttackLeft = 10,
        Explode = 11,
        AttackUp = 12,
        AttackDown = 13,
        IdleLeft = 14,
        IdleRight = 15,
    };

    // Editor data of the unit's template.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> ProjectileSocket, CenterPointSocket;
    Vector2 TargetRandomness{0.2f, 0.2f};
    static constexpr float speedConstant = 0.5f;
    std::string explosionEffect;  // template address (empty: none)
    Engine::Ref<Engine::AudioSource> explosionSound;
    std::string freezeEffectTemplate;  // the battle scene's unit freeze effect (empty: none)

    float speed = 0;
    Engine::Vec3 target{};
    Engine::Ref<Engine::GameObject> healthBarObject;
    int activeAnimation = 0;
    Direction direction = Direction::None;
    Engine::Ref<Engine::GameObject> freezeEffect;

    // The unit the view shows: its id, side, kind and level are copied; its live record is looked
    // up by id in the current battle each frame, so a unit the simulation has freed is never read.
    void setUnitController(const CxShared::Pirate& p);
    virtual void setPosition(const Point& p);
    void setSpeed(float s) {
        speed = s / 2;
        logicSpeed_ = s;
    }
    void setHealth(float h);
    void setActiveAnimation(int code) { activeAnimation = code; }
    virtual void getDestroyed(bool explodeEnabled);
    virtual void fire(const Point& /*target*/) {}
    void SetFreezed(bool isFreezed);
    Engine::Vec3 getCenterPosition() const;

    int UnitId() const { return id_; }
    Owner UnitOwner() const { return owner_; }
    CxShared::PirateType UnitType() const { return type_; }
    bool Destroyed() const { return destroyed_; }

    void Start() override { direction = Direction::None; }
    // Not virtual in spirit: a kind's per-frame step runs this first, then its own part.
    void Update() override;

    // The bar's x scale for a unit kind's configured health.
    static float BarWidthFactor(float configuredHealth);
    static std::string BarTemplate(Owner owner);

protected:
    // The live record, or null once the simulation has let the unit go.
    const CxShared::Pirate* LiveUnit() const;
    void Restart(const std::string& state);
    void MarkDestroyed() { destroyed_ = true; }
    // The unit's health as last seen in the model (it has left the tables by its removal).
    float KnownHealth() const { return knownHealth_; }
    void _initialize();

private:
    Engine::Routine FreezeAfterDelay();

    int id_ = -1;
    Owner owner_ = Owner::ours;
    CxShared::PirateType type_{};
    int level_ = 1;
    float logicSpeed_ = 0;
    float knownHealth_ = 1;
    bool bound_ = false;
    bool destroyed_ = false;
    Engine::RoutineHandle freezeRoutine_;
};

}  // namespace Korvane::CxClient
