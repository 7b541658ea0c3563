#pragma once
// The ship picture inside a harbor slot, in the look of its mission's state.

#include <string>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

enum class HarborShipLook { Plain, Locked, BlueScale, Damaged, Preparing, Traveling };

class HarborMenuShip : public Engine::Component {
public:
    Engine::Ref<Engine::UiImage> shipImage;
    Engine::MaterialPtr grayscaleMat, bluescaleMat, damagedMat;
    // The preparing look's object (enabled for it) and the animators of both looks.
    Engine::Ref<Engine::GameObject> prepareObject;
    Engine::Ref<Engine::Animator> prepareAnimation, travelingAnimation;

    void SetLocked() { Look(HarborShipLook::Locked, grayscaleMat); }
    void SetBlueScale() { Look(HarborShipLook::BlueScale, bluescaleMat); }
    void SetDamaged() { Look(HarborShipLook::Damaged, damagedMat); }
    void SetPraparing() {
        look_ = HarborShipLook::Preparing;
        if (prepareObject)
            prepareObject->SetActive(true);
        if (prepareAnimation)
            prepareAnimation->Play("Fade");
    }
    void SetTraveling() {
        look_ = HarborShipLook::Traveling;
        if (travelingAnimation)
            travelingAnimation->Play("Travel");
    }
    HarborShipLook CurrentLook() const { return look_; }

private:
    // A copy of the material, so the slot's look never changes the shared one.
    void Look(HarborShipLook look, const Engine::MaterialPtr& material) {
        look_ = look;
        if (shipImage && material)
            shipImage->SetMaterial(std::make_shared<Engine::Material>(*material));
    }
    HarborShipLook look_ = HarborShipLook::Plain;
};

}  // namespace Korvane::CxClient
