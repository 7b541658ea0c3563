#pragma once
// A rocket fired up out of the screen and dropped on its target. Its timing runs on the battle
// clock, so a paused or catching-up battle delays or hurries it together with the simulation.

#include "client/battle_view/effects/Bullet.h"

namespace Korvane::CxClient {

class RocketComponent final : public Bullet {
public:
    enum class State : int {
        Spawning = 0,
        GoingUp = 1,
        WaitingUp = 2,
        ComingDown = 3,
        Exploding = 4,
        Done = 5
    };

    // Editor data.
    std::string explosionEffect2;  // the second hit effect (template address)
    Engine::SpritePtr _rocketDownSprite;
    int _allyReturnDelay = 1500, _enemyReturnDelay = 1500;  // battle ms after the launch

    int _returnDelay = 0;
    State state = State::Spawning;
    double spawnTime = 0;  // battle clock, ms

    static constexpr float kTopY = 12;
    static constexpr float kClimbSpeed = 10;  // units/s, up and down

    void setSourceAndTarget(Engine::Vec2 from, Engine::Vec2 to) override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Korvane::CxClient
