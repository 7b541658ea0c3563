#pragma once
// The scene references of the board, by role: ship nodes, sockets with their animators, hull
// bars, highlights, hand sockets, badges, backdrop and skin sockets, and the template addresses
// of the items per side and weapon type. A battle scene fills them in; BuildDefaultBoardScene
// makes a plain scene with every role present, for a scene without authored art and for tests.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "shared/model/config/GameParam.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::Ref;

struct BoardSide {
    Ref<GameObject> ship;                         // the ship's scene node: parent of placed items
    Ref<GameObject> fullShip;                     // the whole ship object
    std::array<Ref<GameObject>, 3> towerSockets;  // with an Animator each ("Open", "Target")
    std::vector<Ref<GameObject>> weaponSockets;   // with an Animator each ("Open", "Close")
    Ref<GameObject> topSocket, bottomSocket;      // base-tower sockets
    std::array<Ref<GameObject>, 3> particleSockets;
    Ref<GameObject> coreDestruction;  // with an Animator: layers 1 to 3
    Ref<GameObject> healthBar;
    // Template address per WeaponType value; empty: no object for that type.
    std::vector<std::string> weaponTypes;
};

struct BoardScene {
    BoardSide ally, enemy;
    std::array<Ref<GameObject>, 2> skinSockets;  // entry 1 holds the enemy ship skin
    Ref<GameObject> arenaEnvSocket;
    std::map<std::string, std::string> mapArenaEnv;  // arena id -> backdrop template address
    std::string enemySkinAddressPrefix = "Assets/Prefabs/Skins/";
    std::array<std::string, 3> tutorialEnemySkins{"Tutorial_Enemy_1", "Tutorial_Enemy_2", "Tutorial_Enemy_3"};
    Ref<GameObject> battleground;                    // with an Animator ("Base Layer.Entrance")
    Ref<GameObject> timerAnimator;                   // tie-breaker countdown ("Last10Seconds", "TimesUp")
    std::array<Ref<GameObject>, 2> objectsToActive;  // TimePace2X, TieBraker
    std::string selectableHighlight, targetableHighlight, selectedHighlight;

    // Hand.
    std::vector<Ref<GameObject>> cardsSocket;
    Ref<GameObject> nextCard;
    std::string cardTemplate;
    Ref<GameObject> unitTargetHighlight;
    std::array<Ref<GameObject>, 3> towerTargetHighlights;

    Ref<GameObject> afterBattlePanel;
    // Tutorial overlays switched by the steps.
    std::vector<Ref<GameObject>> TutorialObjecstToActive;
};

// A plain battle scene under root: every role above as an empty object placed where the rules
// put it (tower sockets and highlights on the configured tower points, hand sockets below our
// half), item templates registered (when not already) as empty objects named after the type.
BoardScene BuildDefaultBoardScene(Engine::GameEngine& engine, GameObject& root,
                                  const CxShared::GameParam& param, int handSockets = 5);

}  // namespace Korvane::CxClient
