#pragma once
// A beam drawn as a line from a muzzle to the beam object's own place: the beam views move the
// object to their target and show or hide it, and the line follows the muzzle as it turns.

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

class BeamLine final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> from;  // the muzzle
    Engine::Ref<Engine::LineRenderer> line;

protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

}  // namespace Korvane::CxClient
