#include "client/main/FirstScene.h"

#include "client/app/GameController.h"
#include "client/app/GameServiceList.h"
#include "client/app/UIElementContainer.h"
#include "client/app/analytics/AnalyticsManager.h"
#include "client/app/graphics/GraphicController.h"
#include "client/app/graphics/PerformanceTester.h"
#include "client/net/login/LoginPageGetConfig.h"
#include "client/net/login/LoginPageLanguageSelector.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/Scene.h"

namespace Korvane::CxClient::Main {

namespace {
// Senders of the network-state bus are the connection's type senders.
std::string SenderName(KSystem::Events::EventSender sender) {
    for (const TypeSender* known : {&kCxTcpClientSender, &kNetCtrlBattleSender})
        if (sender == known) return known->name;
    return "NetCtrl";
}
}  // namespace

ClientComposition::ClientComposition(Engine::GameEngine& e)
    : engine(e),
      analytics(&e.Log()),
      display(e),
      session(std::make_shared<ClientSession>(e)),
      retryLogin(NetCtrl::EventPublisherNetworkState(), NetworkMessage::RetryLogin, SenderName) {}

void RegisterFirstScene(ClientComposition& c) {
    c.engine.Scenes().Register(kFirstScene, [&c](Engine::Scene& scene) {
        Engine::GameEngine& engine = c.engine;
        scene.CreateObject("LanguageSelector")->AddComponent<LoginScene::LoginPageLanguageSelector>();
        scene.CreateObject("NetCtrl")->AddComponent<NetCtrlService>().SetServices({c.session, nullptr, nullptr, nullptr});

        Engine::Ref<Engine::GameObject> root = scene.CreateObject("GameController");
        engine.CreateObject("PerformanceTester", root.Get())->AddComponent<Tools::PerformanceTester>();
        engine.CreateObject("LoginPageGetConfig", root.Get())->AddComponent<LoginScene::LoginPageGetConfig>();
        engine.CreateObject("ThreadManager", root.Get())->AddComponent<ThreadManagerService>();
        engine.CreateObject("GraphicController", root.Get())->AddComponent<GraphicController>(c.display);

        GameServiceList services;
        services.FromScene<LoginScene::LoginPageLanguageSelector>()
            // The narrow container until the UI framework's element manager is part of the client.
            .Created<IUIElementContainer, NullUIElementContainer>([] { return std::make_unique<NullUIElementContainer>(); })
            .Created<Analytics::AnalyticsManager>(
                [&c] { return std::make_unique<Analytics::AnalyticsManager>(c.analytics); })
            .FromScene<NetCtrl, NetCtrlService>()
            .FromChild<Tools::PerformanceTester>()
            .FromChild<LoginScene::LoginPageGetConfig>()
            .FromChild<ThreadManager, ThreadManagerService>()
            .FromChild<GraphicController>();
        GameControllerLinks links;
        links.retryLogin = &c.retryLogin;
        links.battle = &c.battle;
        root->AddComponent<GameController>(std::move(services), links);
    });
}

}  // namespace Korvane::CxClient::Main
