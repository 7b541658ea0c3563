#include <memory>

#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/battle/board/BattleTickDriver.h"
#include "client/battle/board/Board.h"
#include "client/battle/board/BoardScene.h"
#include "client/battle_view/BattleViewTemplates.h"
#include "client/battle_view/ViewAssets.h"
#include "client/main/ClientScenes.h"
#include "client/main/FirstScene.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Main {

using Utility::Cache::KCache;

namespace {
// The board's plane: our ship below (hull bar at y -0.2), theirs above (9.4), 13 units wide.
constexpr Engine::Vec3 kCameraAt{6.5f, 4.6f, -10};
constexpr float kCameraHalfHeight = 5.8f;
constexpr Engine::Vec3 kAllyHullBarAt{6.5f, -0.2f, 0}, kEnemyHullBarAt{6.5f, 9.4f, 0};
}  // namespace

void RegisterBattleScene(ClientComposition& c) {
    c.engine.Scenes().Register(
        kBattleScene,
        [&c](Engine::Scene& scene) {
            Engine::GameEngine& engine = c.engine;
            const std::shared_ptr<const CxShared::GameParam> param = KCache::GameParam().Value();
            if (!param) {
                Utility::Log::Error("The battle scene needs the configuration of the login", "BattleScene");
                return;
            }
            Engine::Ref<Engine::GameObject> cam = scene.CreateObject("Battle Camera");
            cam->SetTag("MainCamera");
            cam->GetTransform().SetPosition(kCameraAt);
            cam->AddComponent<Engine::Camera>().SetOrthographicSize(kCameraHalfHeight);

            RegisterBattleViewTemplates(engine);
            c.battleView.SetHighlightTemplates(ViewAssets::TargetableHighlight, ViewAssets::SelectableHighlight);
            Engine::Ref<Engine::GameObject> root = scene.CreateObject("BattleScene");
            BoardScene board = BuildDefaultBoardScene(engine, *root, *param);
            board.ally.healthBar->GetTransform().SetLocalPosition(kAllyHullBarAt);
            board.enemy.healthBar->GetTransform().SetLocalPosition(kEnemyHullBarAt);
            BuildShipHealthBar(*board.ally.healthBar, false);
            BuildShipHealthBar(*board.enemy.healthBar, true);

            // Configured while inactive, so that the board wakes with its scene and links.
            Engine::Ref<Engine::GameObject> boardObject = engine.CreateObject("Board", root.Get());
            boardObject->SetActive(false);
            BoardLinks links;
            links.view = &c.battleView;
            links.network = &c.boardNetwork;
            links.tutorial = &c.tutorial;
            boardObject->AddComponent<Board>().Configure(std::move(board), links);
            boardObject->AddComponent<BattleTickDriver>();
            boardObject->SetActive(true);
        },
        {kSceneLabel});
}

}  // namespace Korvane::CxClient::Main
