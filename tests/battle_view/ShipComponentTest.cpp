// The ship's destroyed look.

#include <gtest/gtest.h>

#include "client/battle_view/ShipComponent.h"
#include "engine/Engine.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

// Builds a ship by hand in a headless engine, with the skin hung under the view's skin socket, and
// calls DesctructShip once. The view has to show the wreck and the explosion and hide the
// headquarters and the body. A second view with none of these set goes through the same call and
// must not throw.
TEST(ShipLook, ADestroyedShipShowsItsWreckAndExplosion) {
    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    Ref<GameObject> ship = engine.CreateObject("Ship");
    auto& view = ship->AddComponent<ShipComponent>();
    view.skinSocket = engine.CreateObject("SkinSocket", ship.Get());
    Ref<GameObject> skinObject = engine.CreateObject("Skin", view.skinSocket.Get());
    auto& skin = skinObject->AddComponent<ShipSkin>();
    skin.shipDesctruction = engine.CreateObject("Wreck", skinObject.Get());
    skin.headQuarter = engine.CreateObject("HQ", skinObject.Get());
    skin.bodySkin = engine.CreateObject("Body", skinObject.Get());
    view.explosion = engine.CreateObject("Explosion", ship.Get());
    // Wreck and explosion are switched off first, since an object already active would let the
    // checks below pass without the call.
    skin.shipDesctruction->SetActive(false);
    view.explosion->SetActive(false);
    view.DesctructShip();
    EXPECT_TRUE(skin.shipDesctruction->ActiveSelf());
    EXPECT_FALSE(skin.headQuarter->ActiveSelf());
    EXPECT_FALSE(skin.bodySkin->ActiveSelf());
    EXPECT_TRUE(view.explosion->ActiveSelf());
    ShipComponent bare;  // no skin, no explosion: nothing to do
    EXPECT_NO_THROW(bare.DesctructShip());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
