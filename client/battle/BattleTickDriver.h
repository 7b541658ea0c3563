#pragma once
// Runs the battle model's tick driver (NetCtrlBattle::Update) once per frame on the current
// battle state. It sits beside the board in the battle scene.

#include "battle/BattleState.h"
#include "battle/NetCtrlBattle.h"
#include "engine/scene/Component.h"

namespace Korvane::CxClient {

class BattleTickDriver : public Engine::Component {
public:
    // After the board's input and bot step of the same frame.
    int UpdateOrder() const override { return 10; }

protected:
    void Update() override {
        if (BattleState::TryCurrent() != nullptr && BattleState::TryCurrent()->ships)
            NetCtrlBattle::Update();
    }
};

}  // namespace Korvane::CxClient
