/*
 * Brings the client up in three steps. Constructing ClientComposition gives the response handlers
 * their services and installs their routes; PrepareClient registers the templates, publishes the
 * sprites, sounds and collection links globally and creates the lasting audio objects;
 * RegisterFirstScene stores a builder that makes the login scene's objects when that scene loads.
 * The builder loads templates that PrepareClient registered, so preparation has to come before the
 * load. Handlers, global links and the builder hold pointers or references into the composition,
 * which therefore has to stay in place while they are in use.
 */
#include "client/main/FirstScene.h"

#include <algorithm>

#include "client/app/GameController.h"
#include "client/app/GameServiceList.h"
#include "client/app/UIElementContainer.h"
#include "client/app/analytics/AnalyticsManager.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/audio/GameSounds.h"
#include "client/app/audio/MusicPlayer.h"
#include "client/app/graphics/AnalyticsFPS.h"
#include "client/app/graphics/FPSCounter.h"
#include "client/app/graphics/GraphicController.h"
#include "client/app/graphics/PerformanceTester.h"
#include "client/app/logstore/LogStoring.h"
#include "client/app/logstore/ProfileLocalSave.h"
#include "client/battle/BoardRelay.h"
#include "client/battle_view/HandCardView.h"
#include "client/battle_view/chat/ChatPanel.h"
#include "client/collection/CollectionLinks.h"
#include "client/collection/card/CardUI.h"
#include "client/collection/card/PrizeCardView.h"
#include "client/collection/deck/DeckScreenTemplates.h"
#include "client/collection/info/ItemInfoTemplates.h"
#include "client/collection/shop/OfferTools.h"
#include "client/collection/shop/ShopSprites.h"
#include "client/collection/shop/ShopTemplates.h"
#include "client/collection/upgrade/UpgradeResultScreens.h"
#include "client/factory/FactoryScreens.h"
#include "client/factory/FactoryTemplates.h"
#include "client/main/BenchmarkScenery.h"
#include "client/main/ClientScenes.h"
#include "client/main/DeckCardBadges.h"
#include "client/main/LoadingBar.h"
#include "client/main/LoginEnvironment.h"
#include "client/main/MenuSceneWidgets.h"
#include "client/menu/badges/SOInGameNotificationStores.h"
#include "client/menu/battlepass/BattlePassTemplates.h"
#include "client/menu/chestopen/ChestOpenScreens.h"
#include "client/menu/chestopen/ChestOpenTemplates.h"
#include "client/menu/chests/ChestTemplates.h"
#include "client/menu/dailytasks/DailyTaskTemplates.h"
#include "client/menu/leaderboard/LeaderboardTemplates.h"
#include "client/menu/profile/ProfileTemplates.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/menu/rewards/RewardMenuScreens.h"
#include "client/menu/rewards/RewardTemplates.h"
#include "client/menu/small/ButtonClickSound.h"
#include "client/menu/small/SOVolume.h"
#include "client/menu/tournament/TournamentTemplates.h"
#include "client/menu/trophyroad/TrophyRoadTemplates.h"
#include "client/net/config/SOClientConfig.h"
#include "client/net/developer/DeveloperCommand.h"
#include "client/net/developer/DeveloperOptionObject.h"
#include "client/net/developer/FPSCounterView.h"
#include "client/net/handlers/NetResHandler.h"
#include "client/net/handlers/NetResHandlerRoutes.h"
#include "client/net/login/LoginPage.h"
#include "client/net/login/LoginPageEnvironment.h"
#include "client/net/login/LoginPageGetConfig.h"
#include "client/net/login/LoginPageLanguageSelector.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "client/ui/elements/UIElementManager.h"
#include "client/ui/elements/UIElementTemplates.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/PresentationLayer.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/XdgFolders.h"
#include "engine/presentation/Presentation.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::Main {

namespace {
// Senders of the network-state bus are the connection's type senders.
std::string SenderName(KSystem::Events::EventSender sender) {
    // The sender is matched against pointers to the two known type senders, and the name is read
    // only after a match.
    for (const TypeSender* known : {&kCxTcpClientSender, &kNetCtrlBattleSender})
        if (sender == known)
            return known->name;
    // Any other sender is reported under this general name, so the result is never empty for an
    // unknown one.
    return "NetCtrl";
}
// The output against the 1280x720 the art's picture sizes are chosen for (1 without a presentation).
float ArtScale(Engine::GameEngine& e) {
    const Engine::Presentation* view = Engine::Presentation::Of(e);
    if (!view)
        return 1;
    // The smaller ratio wins, so art is sized for the tighter side: 1920x1080 gives min(1.5, 1.5)
    // = 1.5, 640x360 gives 0.5, and a wide 1600x720 gives min(1.25, 1) = 1.
    return std::min(static_cast<float>(view->Renderer().Width()) / 1280.0f,
                    static_cast<float>(view->Renderer().Height()) / 720.0f);
}
}  // namespace

// Members are initialised in the header's declaration order, whatever the order written here.
// scenePresentation takes the address of battlePresentation, which is declared before it; keep
// that order when adding members. The art scale is measured once, at this point, so the
// presentation has to exist already if the sprites are to match the output size.
ClientComposition::ClientComposition(Engine::GameEngine& e, const SOClientConfig& config)
    : engine(e),
      analytics(&e.Log()),
      display(e),
      session(std::make_shared<ClientNetSession>(config)),
      wallClock(e.Clock()),
      battleView(e),
      scenePresentation(e, &battlePresentation),
      sprites(e.AssetsRoot(), ArtScale(e)),
      sounds(e.AssetsRoot()),
      deckEditor(e),
      retryLogin(NetCtrl::EventPublisherNetworkState(), NetworkMessage::RetryLogin, SenderName) {
    ResponseServices services;
    // Assigned before the fields below are filled in; done later, it would wipe the pointers
    // again.
    services.battle = ClientBattleServices();
    // These are plain pointers to members of this composition (the board relay is a shared object
    // of its own), so they carry no ownership and hold only as long as the composition does.
    services.battle.view = &battleView;
    services.battle.board = &BoardRelay::Shared();
    services.battle.clock = &wallClock;
    services.battle.tutorial = &tutorial;
    services.battle.host = &battleStart;
    services.board = std::make_shared<ClientBoardLink>();
    services.menuScreens = std::make_shared<RewardMenuScreens>(std::make_shared<ChestOpenScreens>());
    services.factoryScreens = std::make_shared<FactoryScreens>();
    services.battleScreens = std::make_shared<ChatPanelScreens>();
    // The services go in before the routes, so no route is installed while its handlers still lack
    // them. The local object is moved from and must not be used afterwards.
    NetResHandler::SetServices(std::move(services));
    NetResHandlerRoutes::Install();
    // A returning player's art is read back from the image cache's place, not rasterised again.
    if (const auto cache = Engine::CompanionFolder(e.Data(), Engine::CompanionKind::Cache))
        sprites.KeepRasterisedArtIn(*cache / "rasterised-art");
}

// The body runs before the members are destroyed, so the global sprite and sound links are cleared
// while c.sprites and c.sounds still exist. It undoes the links PrepareClient makes; a new global
// link there needs its counterpart here.
ClientComposition::~ClientComposition() {
    UI::SetDefaultSprites(nullptr);
    Sounds::SetLibrary(nullptr);
    PrizeDisplay::SetCardViewDresser(nullptr);
    Collection::InstallCollectionLinks({});
}

void ClientLoginEnvironment::UpdateCardBadgeCache() {
    // With no store available the refresh is skipped and the login goes on.
    if (auto* store = gameEngine_.DataAssets().Single<InGameNotification::SOInGameNotificationItemList>())
        store->UpdateCache();
}

void ClientLoginEnvironment::DownloadOfferImages() {
    // Takes gameEngine_, the engine itself; engine_ is the login environment that the simpler
    // calls are forwarded to.
    OfferTools::DownloadRelatedImages(gameEngine_);
}

namespace {

// The one music player, kept across scenes: the menu, battle and factory loops and the battle's
// intro, outro and ship destruction, on the music group.
void AddMusicPlayer(Engine::GameEngine& engine) {
    Engine::Ref<Engine::GameObject> object = engine.CreateObject("MusicPlayer");
    engine.DontDestroyOnLoad(*object);
    // Adds a further audio source to the same object at each call, so the six sounds have a clip
    // and a loop flag each and can overlap. The object owns the sources; the returned pointer is
    // just a link for the player.
    auto source = [&](Engine::AudioClipPtr clip, bool loop) {
        auto& s = object->AddComponent<Engine::AudioSource>();
        s.SetClip(std::move(clip));
        s.SetLoop(loop);
        s.SetMixerGroup("Music");
        return &s;
    };
    auto& player = object->AddComponent<MusicPlayer>();
    player.menuAudioSource = source(Sounds::Music("Music/Menu"), true);
    player.battleAudioSource = source(Sounds::Music("Music/Battle"), true);
    player.factoryAudioSource = source(Sounds::Music("Music/Factory"), true);
    // The three one-shot sounds come from the effects but go through the same helper, so they
    // follow the music group's volume, not that of the effects.
    player.BattleIntro = source(Sounds::Effect("Battle/Intro"), false);
    player.BattleOutro = source(Sounds::Effect("Battle/Outro"), false);
    player.ShipDesctruction = source(Sounds::Effect("Battle/ShipDestruction"), false);
}

// Every control's tap sound, kept across scenes.
void AddButtonClickSound(Engine::GameEngine& engine) {
    Engine::Ref<Engine::GameObject> object = engine.CreateObject("ButtonClickSound");
    engine.DontDestroyOnLoad(*object);
    object->AddComponent<UI::ButtonClickSound>().click = Sounds::Effect("UI/Tap");
}

}  // namespace

void PrepareClient(ClientComposition& c, Engine::SortingLayers& layers) {
    Engine::GameEngine& engine = c.engine;
    UI::AddUIElementSortingLayers(layers);
    HandCardView::AddSortingLayer(layers);
    UI::RegisterUIElementTemplates(engine);
    engine.Templates().Register(
        std::string(UIComponent::kResourcesPrefix) + UIComponent::ContainerResourcesPath,
        [](Engine::GameObject& root) {
            UIComponentContainer::BuildTemplate(root);
            // Screens are laid out in 960x540 units and scaled from there: on a 1920x1080 output
            // one unit covers two pixels.
            root.AddComponent<Engine::CanvasScaler>().referenceResolution = kLayoutResolution;
        });
    RegisterDailyTaskListenerTemplate(engine);
    RewardTemplates::Register(engine);
    UI::Shop::ShopTemplates::Register(engine);
    ChestOpenTemplates::Register(engine);
    ChestTemplates::Register(engine);
    TrophyRoadTemplates::Register(engine);
    BattlePassTemplates::Register(engine);
    DailyTasks::Templates::Register(engine);
    ProfileTemplates::Register(engine);
    LeaderboardTemplates::Register(engine);
    TournamentTemplates::Register(engine);
    DeckScreenTemplates::Register(engine);
    // Must follow the deck screen's registration, because both use the key kCard and the card with
    // badges is meant to replace the plain one.
    RegisterDeckCardWithBadges(engine);
    FactoryTemplates::Register(engine);
    RegisterMenuWidgetTemplates(engine);
    RegisterBenchmarkScenery(engine);
    RegisterLoadingBar(engine);
    DeckSelectionV2::InfoPanel::RegisterItemInfoTemplates(engine);
    DeckSelectionV2::RegisterUpgradeTemplates(engine);
    // The global link is a bare pointer into the composition; its destructor takes it out again.
    UI::SetDefaultSprites(&c.sprites);
    Sounds::SetLibrary(&c.sounds);
    // The stored volumes drive their mixer groups once loaded.
    engine.DataAssets().FindAll<General::SOVolume>();
    // Both audio objects fetch their clips while they are being created, so the sound library has
    // to be set before these two calls.
    AddMusicPlayer(engine);
    AddButtonClickSound(engine);
    PrizeDisplay::SetCardViewDresser(&UI::Card::DressPrizeCardView);
    Collection::CollectionLinks collection;
    // The shop opener is the one link filled in here; the others keep the defaults of
    // CollectionLinks.
    collection.shop = &c.shopOpener;
    Collection::InstallCollectionLinks(collection);
    // Without the tutorial asset the step machine is not enabled, and the rest of the preparation
    // carries on.
    if (SOTutorialEventHandler* tutorial = SOTutorialEventHandler::Instance())
        tutorial->OnEnable(engine);
    // The activation is handed to the engine as a spawned task, so nothing after this point may
    // assume that the analytics are ready.
    if (SOAnalyticCollection* analytics = SOAnalyticCollection::Instance())
        engine.Spawn(
            analytics->Activate(engine, Analytics::AnalyticsClients::Local(
                                            c.analytics, Analytics::AnalyticsSettings::FromEnvironment())));
}

// The builder captures the composition by reference and runs at the scene's load, not here. Values
// such as c.fpsMeter are read at that time, so they have to be set before the load. A restart runs
// the builder again and makes new scene objects around the same shared composition.
void RegisterFirstScene(ClientComposition& c) {
    c.engine.Scenes().Register(
        kFirstScene,
        [&c](Engine::Scene& scene) {
            Engine::GameEngine& engine = c.engine;
            scene.CreateObject("LanguageSelector")->AddComponent<LoginScene::LoginPageLanguageSelector>();
            // The connection lives from the first scene until the shutdown of a restart.
            Engine::Ref<Engine::GameObject> connection = scene.CreateObject("NetCtrl");
            engine.DontDestroyOnLoad(*connection);
            // The session is shared with the composition, so a connection built after a restart
            // continues with the same session object. The other three services are left null.
            connection->AddComponent<NetCtrlService>().SetServices({c.session, nullptr, nullptr, nullptr});
            // The stored client log, the local copy of the player record and the frame-rate report
            // keep themselves across scene loads.
            scene.CreateObject("LogStoring")->AddComponent<LoginScene::LogStoring>();
            scene.CreateObject("ProfileLocalSave")->AddComponent<LoginScene::ProfileLocalSave>();
            Engine::Ref<Engine::GameObject> fps = scene.CreateObject("AnalyticsFPS");
            auto& fpsReport = fps->AddComponent<Tools::AnalyticsFPS>();
            // The report reads a counter of its own on the same object, separate from the graphic
            // controller's counter that the meter uses.
            fpsReport.counter = &fps->AddComponent<Tools::FPSCounter>();
            // The collection is linked only when exactly one is found: with none, or with two, the
            // report gets a null pointer.
            fpsReport.analytics = engine.DataAssets().FindAll<SOAnalyticCollection>().size() == 1
                                      ? SOAnalyticCollection::Instance()
                                      : nullptr;
            LoginPageSettings login;
            // If the settings asset cannot be loaded, the login page keeps the default
            // distribution.
            if (const SOClientConfig* config =
                    engine.DataAssets().Get<SOClientConfig>(SOClientConfig::kDefaultName))
                login.distribution = config->ClientDistro;
            // The environment is made anew with each login page, but it refers to the
            // composition's tutorial, so the tutorial position survives a rebuild of the scene.
            scene.CreateObject("LoginPage")
                ->AddComponent<LoginPage>(login,
                                          std::make_shared<ClientLoginEnvironment>(engine, c.tutorial));

            // The developer tools: inert, since the developer switch is off (the logger removes itself,
            // the console only logs its summons).
            scene.CreateObject("DeveloperOptionObject")->AddComponent<Developer::DeveloperOptionObject>();
            Engine::Ref<Engine::GameObject> console = scene.CreateObject("DeveloperCommand");
            Engine::Ref<Engine::GameObject> consoleInput =
                engine.CreateObject("DeveloperInput", console.Get());
            consoleInput->AddComponent<Engine::RectTransform>();
            consoleInput->AddComponent<Engine::InputField>();
            console->AddComponent<LoginScene::DeveloperCommand>().input = consoleInput;

            // The element canvas goes with the root object: both are kept across scene loads.
            Engine::Ref<Engine::GameObject> elementCanvas = scene.CreateObject("UIElementCanvas");
            // No pointer to this canvas is passed to UIElementManager; the tag, a constant of that
            // class, is what ties the two together.
            elementCanvas->SetTag(UI::UIElementManager::kCanvasTag);
            elementCanvas->AddComponent<Engine::RectTransform>();
            elementCanvas->AddComponent<Engine::Canvas>();
            elementCanvas->AddComponent<Engine::CanvasScaler>().referenceResolution = kLayoutResolution;
            engine.DontDestroyOnLoad(*elementCanvas);

            // The screens the response handlers open, kept across scene loads.
            auto& references =
                scene.CreateObject("UIComponentReferences")->AddComponent<UIComponentReferences>();
            // The four screens are loaded while the scene is built, so their templates have to be
            // registered by then, which PrepareClient does.
            references.unconsumedRewards =
                UIComponent::LoadTemplate(engine, RewardTemplates::kUnconsumedView);
            references.consumedReward = UIComponent::LoadTemplate(engine, RewardTemplates::kConsumedView);
            references.shopView = UIComponent::LoadTemplate(engine, UI::Shop::ShopTemplates::kShopView);
            references.chestOpening = UIComponent::LoadTemplate(engine, ChestOpenTemplates::kScreen);

            // The service objects are created as children of this root, where the FromChild
            // entries of the service list look for them. A service placed elsewhere in the scene
            // needs a FromScene entry.
            Engine::Ref<Engine::GameObject> root = scene.CreateObject("GameController");
            engine.CreateObject("UIElementManager", root.Get())->AddComponent<UI::UIElementManager>();
            auto& tester = engine.CreateObject("PerformanceTester", root.Get())
                               ->AddComponent<Tools::PerformanceTester>();
            engine.CreateObject("LoginPageGetConfig", root.Get())
                ->AddComponent<LoginScene::LoginPageGetConfig>();
            engine.CreateObject("ThreadManager", root.Get())->AddComponent<ThreadManagerService>();
            // The display settings belong to the composition, so a rebuilt controller works on the
            // same ones.
            auto& graphics = engine.CreateObject("GraphicController", root.Get())
                                 ->AddComponent<GraphicController>(c.display);
            // Needs both the tester and the graphic controller, hence its place after the two are
            // created.
            DressBenchmark(tester, graphics);
            // The meter goes with the root object, so it stays over every scene; it reads the
            // controller's own counter.
            if (c.fpsMeter) {
                auto& meter = engine.CreateObject("FPSCounterView", root.Get())
                                  ->AddComponent<Developer::FPSCounterView>();
                // Sharing the controller's counter keeps the displayed rate equal to the one the
                // controller itself works with.
                meter.counter = graphics.fpsCounter;
                meter.graphics = &graphics;
            }

            // The order of the entries is the order in which the services start, so moving a line
            // changes the start-up: the language selector comes first, and the connection follows
            // the analytics manager. Where two types are given, the first is the one the service
            // is known by and the second the component that provides it. The analytics manager is
            // no component: its factory creates it when the list asks for it.
            GameServiceList services;
            services.FromScene<LoginScene::LoginPageLanguageSelector>()
                .FromChild<IUIElementContainer, UI::UIElementManager>()
                .Created<Analytics::AnalyticsManager>(
                    [&c] { return std::make_unique<Analytics::AnalyticsManager>(c.analytics); })
                .FromScene<NetCtrl, NetCtrlService>()
                .FromChild<Tools::PerformanceTester>()
                .FromChild<LoginScene::LoginPageGetConfig>()
                .FromChild<ThreadManager, ThreadManagerService>()
                .FromChild<GraphicController>();
            // The links point at members of the composition, so a controller built after a restart
            // sees the same retry source and battle flag.
            GameControllerLinks links;
            links.retryLogin = &c.retryLogin;
            links.battle = &c.battle;
            // Added last, once the children and scene objects named in the list exist. The list is
            // moved into the controller and is spent here.
            root->AddComponent<GameController>(std::move(services), links);
        },
        {kSceneLabel});
}

}  // namespace Korvane::CxClient::Main
