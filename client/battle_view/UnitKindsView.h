#pragma once
// The unit views of the kinds with looks of their own: attack and death states, the Rider's
// nitro, the Ampulance's heal and explosion, the Giant's fade.

#include "client/battle_view/UnitComponent.h"

namespace Korvane::CxClient {

class SawmanComponent final : public UnitComponent {
public:
    void Update() override;
    void getDestroyed(bool explodeEnabled) override;
};

class RiderComponent final : public UnitComponent {
public:
    std::string deathEffect;

    void setPosition(const Point& p) override;
    void getDestroyed(bool explodeEnabled) override;
};

class AmpulanceComponent final : public UnitComponent {
public:
    void Update() override;
    void getDestroyed(bool explodeEnabled) override;
};

class GiantComponent final : public UnitComponent {
public:
    double explodeTime = 0;  // wall clock (ms) when the death began

    void Update() override;
    void getDestroyed(bool explodeEnabled) override;

private:
    Engine::Routine SoundLater();
};

class GorillaComponent final : public UnitComponent {
public:
    void Update() override;
};

class BombHeadComponent final : public UnitComponent {
public:
    void Update() override;
    void getDestroyed(bool explodeEnabled) override;
};

}  // namespace Korvane::CxClient
