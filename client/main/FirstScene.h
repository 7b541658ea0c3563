#pragma once
// The first scene, "LoginScene": the language selector, the connection and the login page as scene
// objects, and the root object GameController with the other services below it, registered in
// start order.

#include <memory>

#include "client/app/RetryLoginSource.h"
#include "client/app/analytics/AnalyticsClients.h"
#include "client/app/data/FileSprites.h"
#include "client/app/graphics/DisplaySettings.h"
#include "client/battle/EngineWallClock.h"
#include "client/battle_view/BattleScenePresentation.h"
#include "client/battle_view/View.h"
#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/shop/ShopScreenOpener.h"
#include "client/main/BattleLinks.h"
#include "client/main/BattlePresentation.h"
#include "client/main/ServiceAdapters.h"
#include "client/menu/tutorial/MainMenuTutorialAgent.h"
#include "client/net/NetCtrl.h"
#include "client/net/NetworkMessage.h"
#include "client/net/handlers/ClientBattleServices.h"
#include "client/net/login/ClientNetSession.h"
#include "engine/audio/SoundFiles.h"

namespace Korvane::Engine {
class GameEngine;
class SortingLayers;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::Main {

inline constexpr const char* kFirstScene = "LoginScene";

// What the services of every (re)built first scene share for the whole run.
class ClientComposition {
public:
    // Installs the response handlers in the connection's route table. `config` is the loaded
    // network settings asset, which stays loaded for the run.
    ClientComposition(Engine::GameEngine& engine, const SOClientConfig& config);
    // Takes every installed link out again.
    ~ClientComposition();

    Engine::GameEngine& engine;
    Analytics::LocalAnalyticsBackend analytics;
    EngineDisplaySettings display;
    std::shared_ptr<ClientNetSession> session;
    ClientBattleConnectionFlag battle;
    // The battle model's wall clock on the engine's: headless fast frames run an offline battle's
    // ticks and its bot as fast as they run everything else.
    EngineWallClock wallClock;
    // The battle's presentation facade and what the battle reaches outside itself.
    View battleView;
    ClientBoardNetwork boardNetwork;
    ClientTutorial tutorial;
    ClientBattleStart battleStart;
    ClientBoardHost boardHost;
    BattlePresentation battlePresentation;
    // The battle scene's camera, emotes and result on top of it.
    BattleScenePresentation scenePresentation;
    BattleTutorialUi tutorialUi;
    // Every widget's pictures: the art set under the assets folder.
    UI::FileSprites sprites;
    // The effects and music under the assets folder.
    Engine::SoundLibrary sounds;
    // The information panel's way into the shop.
    UI::Shop::ShopScreenOpener shopOpener;
    // Whether the deck editor is open, for the main menu's tutorial.
    ComponentPresence<DeckSelectionV2::DeckSelectionHandler> deckEditor;
    EventBusRetryLoginSource<NetworkMessage, EmptyEventArgs> retryLogin;
    // Whether the frame-rate meter is drawn over every scene (the command line's --fps-meter).
    bool fpsMeter = false;
};

// Registers the first scene with the engine's scene manager; loading it starts the application.
void RegisterFirstScene(ClientComposition& composition);

// What every scene of the run shares, made once before the first scene loads: the element
// templates and layers, the screen container's template, the daily-task listener's template, the
// guided tutorial's step machine (enabled) and the analytics adapters (activated); every module's
// links installed.
void PrepareClient(ClientComposition& composition, Engine::SortingLayers& layers);

}  // namespace Korvane::CxClient::Main
