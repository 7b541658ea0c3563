/*
 * Gives individual unit kinds their own animation steps, deaths and shots on top of the shared
 * unit view. A per-frame step runs the shared movement first, then turns the activeAnimation code
 * into an animator state; the same code means different things to different kinds. Direction
 * doubles as memory: moving it to an attack, idle or explode value is what keeps many of these
 * states from starting again on the next frame. Deaths check the destroyed flag so a repeat does
 * nothing, and shots go through one helper that creates and aims the bullet.
 */
#include "client/battle_view/UnitKindsView.h"

#include <algorithm>

#include <cmath>
#include <numbers>

#include "battle/units/UnitKinds.h"
#include "client/battle_view/effects/Bullet.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

namespace {

using Direction = UnitComponent::Direction;

// A missing animator or state is skipped silently, and callers update direction either way.
void Play(UnitComponent& u, const char* state) {
    if (u.animator && u.animator->HasState(0, Engine::Animator::StringToHash(state)))
        u.animator->Play(state, 0);
}

// A unit walking right or left turns to its attack on that side.
void TurnToAttack(UnitComponent& u, const char* right, const char* left) {
    // The attack directions match neither branch, so the state starts once even though callers
    // repeat this every frame. A unit facing Up or Down is left as it is.
    if (u.direction == Direction::Right) {
        Play(u, right);
        u.direction = Direction::AttackRight;
    } else if (u.direction == Direction::Left) {
        Play(u, left);
        u.direction = Direction::AttackLeft;
    }
}

// The layer count is tested before the state is looked up, so an animator without that layer is
// never asked about it.
void PlayLayer(UnitComponent& u, const char* state, int layer) {
    if (u.animator && layer < u.animator->LayerCount() &&
        u.animator->HasState(layer, Engine::Animator::StringToHash(state))) {
        u.animator->Play(state, layer, 0);
    }
}

// An effect at the unit, destroyed after `seconds`, with the explosion sound.
void Burst(UnitComponent& u, const std::string& effect, float seconds) {
    Engine::GameEngine& engine = u.GetEngine();
    if (!effect.empty() && engine.Templates().Contains(effect)) {
        if (Ref<GameObject> o = engine.Instantiate(effect, u.GetTransform().Position(), 0))
            engine.Destroy(o, seconds);
    }
    // The sound does not depend on the effect: it plays even when the template is missing.
    if (u.explosionSound)
        u.explosionSound->Play();
}

void HideAndDestroy(UnitComponent& u, float seconds) {
    if (auto* own = u.GetGameObject().GetComponent<Engine::SpriteRenderer>())
        own->SetEnabled(false);
    if (u.healthBarObject)
        u.healthBarObject->SetActive(false);
    u.GetEngine().Destroy(&u.GetGameObject(), seconds);
}

double Now() {
    return CxShared::TimeModule::GetTimestamp();
}

}  // namespace

void SawmanComponent::Update() {
    UnitComponent::Update();
    const CxShared::Pirate* p = LiveUnit();
    // Without a live record, or with health under 0.01, the unit no longer turns to attack.
    if (p == nullptr || p->health < 0.01f || activeAnimation != 1)
        return;
    TurnToAttack(*this, "AttackRight", "AttackLeft");
}

// Tests the flag itself, because the shared version would stop a repeat only after "Death" had
// been restarted.
void SawmanComponent::getDestroyed(bool explodeEnabled) {
    if (Destroyed())
        return;
    Restart("Death");
    UnitComponent::getDestroyed(explodeEnabled);
}

void RiderComponent::setPosition(const Point& p) {
    // Stored before the animation check, so the unit keeps moving under every code; only its
    // facing is held for codes other than 0 and 1.
    target = {p.x, p.y, 0};
    if (activeAnimation != 0 && activeAnimation != 1)
        return;
    const bool nitro = activeAnimation == 1;
    const Engine::Vec3 at = GetTransform().Position();
    const float dx = p.x - at.x;
    const float dy = p.y - at.y;
    // Walking and nitro count as different directions, so a change of code restarts the state even
    // on the same side: a unit at Right whose code becomes 1 plays "NitroRight" at the next
    // position.
    auto turn = [&](Direction walk, Direction fast, const char* walkState, const char* fastState) {
        const Direction d = nitro ? fast : walk;
        if (direction == d)
            return;
        Restart(nitro ? fastState : walkState);
        direction = d;
    };
    if (std::fabs(dy) > std::fabs(dx)) {
        if (dy > 0)
            turn(Direction::Up, Direction::NitroUp, "Up", "NitroUp");
        else if (dy < 0)
            turn(Direction::Down, Direction::NitroDown, "Down", "NitroDown");
    } else if (dx > 0) {
        turn(Direction::Right, Direction::NitroRight, "Right", "NitroRight");
    } else if (dx < 0) {
        turn(Direction::Left, Direction::NitroLeft, "Left", "NitroLeft");
    }
}

void RiderComponent::getDestroyed(bool explodeEnabled) {
    if (Destroyed())
        return;
    MarkDestroyed();
    // The last health seen decides the look: a unit that left with health remaining bursts if the
    // flag allows it, and any other case gets the death effect, which has no sound here.
    if (explodeEnabled && KnownHealth() > 0) {
        Burst(*this, explosionEffect, 5);
    } else if (!deathEffect.empty() && GetEngine().Templates().Contains(deathEffect)) {
        if (Ref<GameObject> o = GetEngine().Instantiate(deathEffect, GetTransform().Position(), 0))
            GetEngine().Destroy(o, 3);
    }
    Play(*this, "Death");
    HideAndDestroy(*this, 2.5f);
}

void AmpulanceComponent::Update() {
    UnitComponent::Update();
    // Once exploding, the codes are ignored and layer 1 is put back to "Default" each frame.
    if (direction == Direction::Explode) {
        PlayLayer(*this, "Default", 1);
        return;
    }
    switch (activeAnimation) {
        case 2:
            if (animator)
                animator->SetTrigger("Heal");
            // Clearing the code makes the trigger fire once per heal.
            activeAnimation = 0;
            break;
        case 3:
            // Code 3 stays set, so the change to an idle direction is what prevents a restart. An
            // idle direction also differs from Right and Left, so the next sideways move brings
            // the walk back.
            if (direction == Direction::Right) {
                Play(*this, "I_Right");
                direction = Direction::IdleRight;
            } else if (direction == Direction::Left) {
                Play(*this, "I_Left");
                direction = Direction::IdleLeft;
            }
            break;
        case 1: {
            if (healthBarObject)
                healthBarObject->SetActive(false);
            const char* state = nullptr;
            if (direction == Direction::Up)
                state = "DUp";
            else if (direction == Direction::Right || direction == Direction::IdleRight)
                state = "DRight";
            else if (direction == Direction::Down)
                state = "DDown";
            else if (direction == Direction::Left || direction == Direction::IdleLeft)
                state = "DLeft";
            // With no facing yet there is no matching state; direction then stays as it is and the
            // next frame tries again.
            if (state != nullptr) {
                Play(*this, state);
                direction = Direction::Explode;
            }
            break;
        }
        default:
            break;
    }
}

void AmpulanceComponent::getDestroyed(bool) {
    if (Destroyed())
        return;
    MarkDestroyed();
    Burst(*this, explosionEffect, 1.5f);  // whatever the flag
    GetEngine().Destroy(&GetGameObject(), 1.5f);
}

void GiantComponent::Update() {
    UnitComponent::Update();
    if (direction == Direction::Explode) {
        // Fully opaque for the first 500 units of elapsed time, then fading over 2000: 1500
        // elapsed gives 1 - 1000 / 2000 = 0.5, and 2500 gives 0. The clamp holds both ends. The
        // fade continues after destruction, since only the shared step stops there.
        const float alpha = 1.0f - static_cast<float>((Now() - explodeTime - 500.0) / 2000.0);
        if (auto* own = GetGameObject().GetComponent<Engine::SpriteRenderer>()) {
            own->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
        }
        return;
    }
    if (activeAnimation != 1)
        return;
    if (healthBarObject)
        healthBarObject->SetActive(false);
    const char* state = nullptr;
    if (direction == Direction::Left)
        state = "DLeft";
    else if (direction == Direction::Right)
        state = "DRight";
    else if (direction == Direction::Down)
        state = "DDown";
    else if (direction == Direction::Up)
        state = "DUp";
    if (state != nullptr)
        Play(*this, state);
    // Set even when no state matched, so the start time is stamped once and the fade always
    // follows.
    direction = Direction::Explode;
    explodeTime = Now();
}

void GiantComponent::getDestroyed(bool) {
    if (Destroyed())
        return;
    MarkDestroyed();
    StartRoutine(SoundLater());
    // The object has to outlive the 0.5 s wait of SoundLater, which runs as its routine.
    GetEngine().Destroy(&GetGameObject(), 2.5f);
}

Engine::Routine GiantComponent::SoundLater() {
    co_await Engine::WaitForSeconds{0.5f};
    if (explosionSound)
        explosionSound->Play();
}

void GorillaComponent::Update() {
    UnitComponent::Update();
    if (activeAnimation == 2) {
        // Both branches leave an attack direction behind, so code 2 starts its state only once. Up
        // and Down are folded into the right and left attacks.
        if (direction == Direction::Down || direction == Direction::Left) {
            Play(*this, "FLeft");
            direction = Direction::AttackLeft;
        } else if (direction == Direction::Up || direction == Direction::Right) {
            Play(*this, "FRight");
            direction = Direction::AttackRight;
        }
    } else if (activeAnimation == 1) {
        // For code 1 the side the unit fights on picks the state, not the way it walks.
        const bool enemy = UnitOwner() != Owner::ours;
        Play(*this, enemy ? "FUp" : "FDown");
        direction = enemy ? Direction::AttackLeft : Direction::AttackRight;
    }
}

void BombHeadComponent::Update() {
    UnitComponent::Update();
    if (activeAnimation != 1)
        return;
    TurnToAttack(*this, "FRight", "FLeft");
}

void BombHeadComponent::getDestroyed(bool explodeEnabled) {
    if (Destroyed())
        return;
    MarkDestroyed();
    // The burst is a separate object and runs its 5 s although the unit is removed after 2.5 s.
    if (explodeEnabled)
        Burst(*this, explosionEffect, 5);
    Play(*this, "Death");
    HideAndDestroy(*this, 2.5f);
}

namespace {

constexpr float kUnitShotSpeed = 10;

// Degrees counter-clockwise from the positive x axis: from (0, 0) to (0, 2) gives 90, to (-1, 0)
// gives 180. Depth is ignored.
float DegreesFrom(Engine::Vec3 from, Vector2 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0f / std::numbers::pi_v<float>;
}

Engine::Vec3 SocketOr(const Engine::Ref<GameObject>& socket, const UnitComponent& unit) {
    return socket ? socket->GetTransform().Position() : unit.GetTransform().Position();
}

// A unit's shot, typed as the defence tower's and without an explosion sound; a speed of 0 keeps
// the template's.
Ref<GameObject> UnitShot(UnitComponent& unit, const std::string& bullet, Engine::Vec3 at, float angle,
                         Vector2 source, Vector2 target, float speed) {
    if (bullet.empty() || !unit.GetEngine().Templates().Contains(bullet))
        return {};
    Ref<GameObject> shot = unit.GetEngine().Instantiate(bullet, {at.x, at.y, 0}, angle);
    // The speed is overridden only when aiming yields a bullet; the created object is returned in
    // either case.
    if (Bullet* b = Bullet::Aim(shot.Get(), source, target, CxShared::WeaponType::DefenceTower, false);
        b && speed > 0)
        b->speed = speed;
    return shot;
}

}  // namespace

void GiantComponent::fire(const Point& target) {
    const Vector2 to{target.x, target.y};
    const Engine::Vec3 first = SocketOr(ProjectileSocket, *this);
    // Worked out once from the first socket and used for both shots, so the two start with the
    // same turn. Both also carry the unit's own position as their source.
    const float angle = DegreesFrom(first, to);
    const Engine::Vec3 own = GetTransform().Position();
    UnitShot(*this, bullet, first, angle, {own.x, own.y}, to, kUnitShotSpeed);
    UnitShot(*this, bullet, SocketOr(ProjectileSocket_2, *this), angle, {own.x, own.y}, to, kUnitShotSpeed);
    if (animator)
        animator->Play(target.x > first.x ? "FRight" : "FLeft", 0, 0);
}

void RoboDrillComponent::Update() {
    UnitComponent::Update();
    // The cast gives null for a missing record as well as for another kind, and then neither the
    // shield nor the animation codes are handled.
    const auto* drill = dynamic_cast<const RoboDrill*>(LiveUnit());
    if (drill == nullptr)
        return;
    if (!drill->HasShield && Shield && Shield->ActiveSelf())
        Shield->SetActive(false);
    // Code 2 is cleared so "Shield_OFF" starts once; code 3 stays set and relies on the direction
    // change in TurnToAttack instead.
    if (activeAnimation == 2) {
        activeAnimation = 0;
        Play(*this, "Shield_OFF");
    } else if (activeAnimation == 3) {
        TurnToAttack(*this, "FRight", "FLeft");
    }
}

void FlyComponent::fire(const Point& target) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Each axis is scattered separately by up to its TargetRandomness: with 0.2, a target x of 3
    // becomes something between 2.8 and 3.2. The angle is then taken from the unit's position,
    // while the shot starts at the socket.
    const Vector2 aim{target.x + unit(noise_) * TargetRandomness.x,
                      target.y + unit(noise_) * TargetRandomness.y};
    const Engine::Vec3 own = GetTransform().Position();
    const Engine::Vec3 socket = SocketOr(ProjectileSocket, *this);
    UnitShot(*this, bullet, socket, DegreesFrom(own, aim), {socket.x, socket.y}, aim, kUnitShotSpeed);
}

void DragonFlyComponent::fire(const Point& target) {
    // The trigger is optional; the shot itself is fired with or without it.
    if (animator && animator->HasParameter("Shoot"))
        animator->SetTrigger("Shoot");
    FlyComponent::fire(target);
}

void FlyGirlComponent::fire(const Point& target) {
    if (animator)
        animator->Play(UnitOwner() == Owner::ours ? "FLeft" : "FRight", 0, 0);
    const Vector2 to{target.x, target.y};
    // The angle is fixed now, at the moment of firing, and handed to the delayed shot.
    StartRoutine(ShootLater(to, DegreesFrom(GetTransform().Position(), to)));
}

Engine::Routine FlyGirlComponent::ShootLater(Vector2 target, float angle) {
    co_await Engine::WaitForSeconds{0.5f};
    // Read after the wait, so the shot leaves from wherever the unit has moved in that half
    // second.
    const Engine::Vec3 own = GetTransform().Position();
    UnitShot(*this, bullet, own, angle, {own.x, own.y}, target, 0);
}

}  // namespace Korvane::CxClient
