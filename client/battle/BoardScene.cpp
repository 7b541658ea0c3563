/*
 * Builds in code the objects a battle board works on and returns them in one BoardScene. Each side
 * gets its ship, sockets and health bar from the slot map in the game parameters; the arena,
 * timer, hand, highlights and tutorial objects follow under the same root. Template addresses that
 * are still free are registered with an empty template. The two sides have to be built first,
 * because the tower highlights take their places from our side's tower sockets.
 */
#include "client/battle/BoardScene.h"

#include "battle/BoardModel.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/scene/TemplateRegistry.h"

namespace Korvane::CxClient {

namespace {

// Types run from 0 to 39, and each side's weaponTypes list has one address per type, at the index
// equal to the type number.
constexpr int kWeaponTypes = 40;

using Engine::AnimatorController;
using Engine::AnimatorControllerPtr;
using Engine::AnimatorParameterType;

// A controller with one state per trigger, entered from any state when the trigger is set.
AnimatorControllerPtr TriggerStates(std::vector<std::string> triggers, std::string rest) {
    // For example, triggers Open and Target with rest Empty give three states, Empty, Open and
    // Target, and two transitions. No transition leads back to the rest state, so setting a
    // trigger cannot return the object to it.
    auto c = std::make_shared<AnimatorController>();
    Engine::AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.states.push_back({rest, nullptr, 1});
    for (const auto& t : triggers) {
        c->parameters.push_back({t, AnimatorParameterType::Trigger, 0});
        layer.states.push_back({t, nullptr, 1});
        // The trigger and its target state share one name, so renaming a trigger renames the state
        // as well.
        layer.transitions.push_back({"", t, t, -1, "", true});
    }
    c->layers.push_back(std::move(layer));
    return c;
}

// Layer 0 the intact core, layers 1 to 3 the damage phases, weighted in as they come.
AnimatorControllerPtr CoreDestruction() {
    auto c = std::make_shared<AnimatorController>();
    for (int i = 0; i < 4; ++i) {
        Engine::AnimatorLayer layer;
        // The names come out as Base Layer, Phase1, Phase2 and Phase3, so a damage phase's number
        // is also its layer index.
        layer.name = i == 0 ? "Base Layer" : "Phase" + std::to_string(i);
        layer.defaultWeight = i == 0 ? 1.0f : 0.0f;
        layer.states.push_back({i == 0 ? "Intact" : "Damaged", nullptr, 1});
        c->layers.push_back(std::move(layer));
    }
    return c;
}

// Two layers with the same pair of states. There are no parameters or transitions, so nothing in
// the controller leads from Idle to the entrance; it has to be played from outside.
AnimatorControllerPtr Entrance() {
    auto c = std::make_shared<AnimatorController>();
    for (int i = 0; i < 2; ++i) {
        Engine::AnimatorLayer layer;
        layer.name = "Layer" + std::to_string(i);
        layer.states.push_back({"Idle", nullptr, 1});
        layer.states.push_back({"Base Layer.Entrance", nullptr, 1});
        c->layers.push_back(std::move(layer));
    }
    return c;
}

// The position is local to the parent, so a socket keeps its place on the ship when the ship
// moves. An Animator is added only when a controller is passed; objects made without one have
// none.
Ref<GameObject> Make(Engine::GameEngine& engine, const std::string& name, GameObject& parent,
                     Engine::Vec3 at = {}, AnimatorControllerPtr controller = nullptr) {
    Ref<GameObject> o = engine.CreateObject(name, &parent);
    o->GetTransform().SetLocalPosition(at);
    if (controller)
        o->AddComponent<Engine::Animator>().SetController(std::move(controller));
    return o;
}

// An address that already has a template keeps it, so templates registered before the scene is
// built take precedence, and building a second scene changes nothing here.
void RegisterEmpty(Engine::GameEngine& engine, const std::string& address) {
    if (!engine.Templates().Contains(address)) {
        engine.Templates().Register(address, [](GameObject&) {});
    }
}

// The owner takes part in the conversion, so the same slot location can land at different
// coordinates for the two sides.
Engine::Vec3 At(Owner owner, const Point& loc) {
    const Point p = BoardModel::locToCoordinate(owner, loc.x, loc.y);
    return {p.x, p.y, 0};
}

// Sockets hang under the ship, while the health bar hangs under the root and does not move with
// the ship. Gaps in the slot map are tolerated: there are always three tower sockets, but only as
// many weapon sockets as the map lists, and none without a list.
BoardSide MakeSide(Engine::GameEngine& engine, GameObject& root, const CxShared::GameParam& param,
                   Owner owner) {
    const std::string side = owner == Owner::ours ? "Ally" : "Enemy";
    BoardSide s;
    s.fullShip = Make(engine, "FullShip" + side, root);
    s.ship = Make(engine, "Ship" + side, *s.fullShip);
    // Points into param rather than copying the map, so it is valid only while param lives; it is
    // not kept beyond this call.
    const auto* slots = param.shipSlotMap ? &*param.shipSlotMap : nullptr;
    for (int i = 0; i < 3; ++i) {
        Engine::Vec3 at{};
        // The list may be absent or short. With two towers listed, i = 2 fails the test 2 > 2 and
        // the third socket stays at the ship's origin.
        if (slots != nullptr && slots->towers && static_cast<int>(slots->towers->size()) > i) {
            at = At(owner, (*slots->towers)[static_cast<std::size_t>(i)]);
        }
        s.towerSockets[static_cast<std::size_t>(i)] =
            Make(engine, side + "TowerSocket" + std::to_string(i), *s.ship, at,
                 TriggerStates({"Open", "Target"}, "Empty"));
        s.particleSockets[static_cast<std::size_t>(i)] =
            Make(engine, side + "ParticleSocket" + std::to_string(i), *s.ship);
    }
    const int weapons =
        slots != nullptr && slots->weaponsAndSystems ? static_cast<int>(slots->weaponsAndSystems->size()) : 0;
    for (int i = 0; i < weapons; ++i) {
        // Appended in list order, so a socket's index equals its index in weaponsAndSystems.
        s.weaponSockets.push_back(Make(engine, side + "WeaponSocket" + std::to_string(i), *s.ship,
                                       At(owner, (*slots->weaponsAndSystems)[static_cast<std::size_t>(i)]),
                                       TriggerStates({"Open", "Close"}, "Closed")));
    }
    // The two base towers stand at the second and third base points (the first is the base's).
    auto basePoint = [&](std::size_t i) {
        // A missing point falls back to the ship's origin. With two base points, index 1 passes (2
        // > 1) but index 2 does not (2 > 2), so only the top socket falls back.
        return slots != nullptr && slots->basePoints && slots->basePoints->size() > i
                   ? At(owner, (*slots->basePoints)[i])
                   : Engine::Vec3{};
    };
    s.topSocket = Make(engine, side + "TopSocket", *s.ship, basePoint(2));
    s.bottomSocket = Make(engine, side + "BottomSocket", *s.ship, basePoint(1));
    s.coreDestruction = Make(engine, side + "CoreDestruction", *s.ship, {}, CoreDestruction());
    s.healthBar = Make(engine, side + "HealthBar", root);
    for (int type = 0; type < kWeaponTypes; ++type) {
        // Type 7 on our side gives Assets/Prefabs/Battle/Ally/Ally_Item_7.prefab.
        const std::string address =
            "Assets/Prefabs/Battle/" + side + "/" + side + "_Item_" + std::to_string(type) + ".prefab";
        RegisterEmpty(engine, address);
        s.weaponTypes.push_back(address);
    }
    return s;
}

}  // namespace

BoardScene BuildDefaultBoardScene(Engine::GameEngine& engine, GameObject& root,
                                  const CxShared::GameParam& param, int handSockets) {
    BoardScene scene;
    scene.ally = MakeSide(engine, root, param, Owner::ours);
    scene.enemy = MakeSide(engine, root, param, Owner::theirs);
    scene.skinSockets[0] = Make(engine, "SkinSocketAlly", root);
    scene.skinSockets[1] = Make(engine, "SkinSocketEnemy", root);
    scene.arenaEnvSocket = Make(engine, "ArenaEnvSocket", root);
    if (param.arenaConfig) {
        for (const auto& arena : *param.arenaConfig) {
            // Without an id there is neither an address to build nor a key to store it under. A
            // repeated id only writes the same address again.
            if (!arena.id)
                continue;
            const std::string address = "Assets/Prefabs/Arenas/" + *arena.id + ".prefab";
            RegisterEmpty(engine, address);
            scene.mapArenaEnv[*arena.id] = address;
        }
    }
    scene.battleground = Make(engine, "Battleground", root, {}, Entrance());
    scene.timerAnimator =
        Make(engine, "TieBrakerCountdown", root, {}, TriggerStates({"Last10Seconds", "TimesUp"}, "Hidden"));
    scene.objectsToActive[0] = Make(engine, "TimePace2X", root);
    scene.objectsToActive[1] = Make(engine, "TieBraker", root);
    scene.objectsToActive[0]->SetActive(false);
    scene.objectsToActive[1]->SetActive(false);
    scene.selectableHighlight = "Assets/Prefabs/Battle/SelectableHighlight.prefab";
    scene.targetableHighlight = "Assets/Prefabs/Battle/TargetableHighlight.prefab";
    scene.selectedHighlight = "Assets/Prefabs/Battle/SelectedHighlight.prefab";
    // Iterates over pointers so that the strings in the scene are read in place instead of being
    // copied into the list.
    for (const std::string* a :
         {&scene.selectableHighlight, &scene.targetableHighlight, &scene.selectedHighlight}) {
        RegisterEmpty(engine, *a);
    }

    // The hand lies below our half, two units apart; the unit target beside our unit lane.
    for (int i = 0; i < handSockets; ++i) {
        // The x position is 2 + 2i: the first card is at 2 and the fourth at 8. A handSockets of
        // zero or less leaves the hand empty.
        scene.cardsSocket.push_back(Make(engine, "CardSocket" + std::to_string(i), root,
                                         {2.0f + 2.0f * static_cast<float>(i), -2.0f, 0}));
    }
    // Sits 2.5 units to the left of the first hand card, on the same row.
    scene.nextCard = Make(engine, "NextCard", root, {-0.5f, -2.0f, 0});
    scene.cardTemplate = "Assets/Prefabs/Battle/Card.prefab";
    RegisterEmpty(engine, scene.cardTemplate);
    scene.unitTargetHighlight = Make(engine, "UnitTargetHighlight", root, {1.0f, 3.5f, 0});
    scene.unitTargetHighlight->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        const auto& socket = scene.ally.towerSockets[static_cast<std::size_t>(i)];
        auto& h = scene.towerTargetHighlights[static_cast<std::size_t>(i)];
        // The place is read once, and the highlight hangs under the root, so it does not follow
        // the ship if that moves later.
        h = Make(engine, "TowerTargetHighlight" + std::to_string(i), root, socket->GetTransform().Position());
        h->SetActive(false);
    }
    scene.afterBattlePanel = Make(engine, "AfterBattle", root);
    scene.afterBattlePanel->SetActive(false);
    for (int i = 0; i < 12; ++i) {
        // The number in the name equals the position in the list, and each object starts inactive.
        scene.TutorialObjecstToActive.push_back(Make(engine, "TutorialObject" + std::to_string(i), root));
        scene.TutorialObjecstToActive.back()->SetActive(false);
    }
    return scene;
}

}  // namespace Korvane::CxClient
