/*
 * Moves a rocket through a one-way chain of states, one switch step per frame. Launching stamps
 * the battle clock, and both waits are measured from that stamp, while the climb and the fall
 * advance by the frame's delta time. The last active step sets off the effects and the sound and
 * schedules the object's destruction.
 */
#include "client/battle_view/effects/RocketComponent.h"

#include "battle/BattleState.h"

namespace Korvane::CxClient {

using Engine::Vec3;

namespace {

// The battle clock (ms); 0 outside a battle, where a rocket then waits at its spawn.
double BattleClock() {
    BattleState* state = BattleState::TryCurrent();
    return state != nullptr ? state->events.globalCurrentTimestamp : 0;
}

}  // namespace

void RocketComponent::setSourceAndTarget(Engine::Vec2 from, Engine::Vec2 to) {
    Bullet::setSourceAndTarget(from, to);
    state = State::Spawning;
    spawnTime = BattleClock();
}

void RocketComponent::Start() {
    if (bulletRegidbody)
        bulletRegidbody->velocity = {};
    GetTransform().SetRotation(0);  // upright
    _returnDelay = owner == Owner::ours ? _allyReturnDelay : _enemyReturnDelay;
}

void RocketComponent::Update() {
    Engine::Transform& t = GetTransform();
    const float dt = GetEngine().Time().DeltaTime();
    const Vec3 p = t.Position();
    switch (state) {
        case State::Spawning:
            // Outside a battle both readings are 0, so the difference never passes 200.
            if (BattleClock() - spawnTime > 200)
                state = State::GoingUp;
            break;
        case State::GoingUp:
            if (p.y < kTopY) {
                t.SetPosition({p.x, p.y + kClimbSpeed * dt, p.z});
            } else {
                state = State::WaitingUp;
                // The sideways move happens at the top, so the fall is purely vertical over the
                // target.
                t.SetPosition({target.x, kTopY, 0});
            }
            break;
        case State::WaitingUp:
            // Counted from the launch, not from reaching the top: a climb from y 2 takes 1 s, so
            // with 1500 ms about 300 ms of waiting remain.
            if (BattleClock() - spawnTime > _returnDelay) {
                state = State::ComingDown;
                if (auto* sprite = GetGameObject().GetComponent<Engine::SpriteRenderer>()) {
                    sprite->SetSprite(_rocketDownSprite);
                }
            }
            break;
        case State::ComingDown:
            if (p.y > target.y) {
                t.SetPosition({p.x, p.y - kClimbSpeed * dt, p.z});
            } else {
                state = State::Exploding;
            }
            break;
        case State::Exploding: {
            // Leaving this state first makes the explosion run once, although the object lives on
            // for 2 s, shrunk to nothing.
            state = State::Done;
            t.SetLocalScale({0, 0, 0});
            active = false;
            Engine::GameEngine& engine = GetEngine();
            for (const std::string* address : {&explosionEffect, &explosionEffect2}) {
                if (Engine::Ref<Engine::GameObject> effect = MakeEffect(*address, p))
                    engine.Destroy(effect, 2);
            }
            PlayExplosionSound();
            engine.Destroy(&GetGameObject(), 2);
            break;
        }
        case State::Done:
            break;
    }
}

}  // namespace Korvane::CxClient
