#pragma once
// A ship's scene object and its skin: the destroyed look and the explosion at the end of a battle.

#include "engine/Engine.h"

namespace Korvane::CxClient {

class ShipSkin : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> shipDesctruction, headQuarter, bodySkin;
};

class ShipComponent : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> skinSocket;  // its first child carries the skin
    Engine::Ref<Engine::GameObject> explosion;

    void DesctructShip();
};

}  // namespace Korvane::CxClient
