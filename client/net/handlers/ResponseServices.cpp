/*
 * Connects the handlers' narrow interfaces to the live connection, root object and scene switcher,
 * and fills the gaps in a set of services. NetCtrlLink and DefaultAppHost hold no state and look
 * up their targets on each call, so they may be created before those targets exist. Resolved is
 * the step that makes the pointers usable without null checks.
 */
#include "client/net/handlers/ResponseServices.h"

#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/UIElementContainer.h"
#include "client/app/scenes/SOSceneTransition.h"
#include "client/net/NetCtrl.h"
#include "client/net/NetReqHandler.h"

namespace Korvane::CxClient {

void NetCtrlLink::SetMyId(std::int32_t id) {
    // With no connection object the id is dropped without a log line; it is not kept for an
    // instance made later.
    if (NetCtrl::instance != nullptr)
        NetCtrl::instance->myId = id;
}

bool NetCtrlLink::NetworkRecovery() const {
    return NetCtrl::NetworkRecovery;
}

void NetCtrlLink::StopTimeoutTimer_Ping(bool sendNextPing) {
    NetCtrl::StopTimeoutTimer_Ping(sendNextPing);
}

void NetCtrlLink::TryNetworkRecovery() {
    NetCtrl::TryNetworkRecovery();
}

void NetCtrlLink::SendString(std::string_view body, CxShared::ServerRoutes route) {
    NetCtrl::SendString(body, route);
}

void NetCtrlLink::SendRegister(const std::string& username, const std::string& deviceId) {
    NetReqHandler::sendRegisterRequestToServer(username, deviceId);
}

void NetCtrlLink::ReportConnectError() {
    NetCtrl::ReportLoginConnectError();
}

void DefaultAppHost::SwitchScene(SceneName target) {
    SOSceneTransition* transition = SOSceneTransition::Instance();
    if (transition == nullptr) {
        Utility::Log::Error("No scene switcher to switch scenes", "NetResHandler");
        return;
    }
    transition->SwitchScene(target, true, true);
}

void DefaultAppHost::RestartApplication() {
    // Without a root object, as during shutdown, the restart request does nothing.
    if (GameController* root = GameController::Instance())
        root->RestartApplication();
}

IUIElementContainer* DefaultAppHost::Elements() {
    return GameController::TryGetService<IUIElementContainer>();
}

ResponseServices ResponseServices::Resolved() const {
    // Works on a copy, so the caller's record keeps its nulls. Given just a connection, the result
    // shares that connection and gets five new defaults; battle is copied as it stands.
    ResponseServices r = *this;
    if (!r.connection)
        r.connection = std::make_shared<NetCtrlLink>();
    if (!r.host)
        r.host = std::make_shared<DefaultAppHost>();
    if (!r.board)
        r.board = std::make_shared<IBattleBoardLink>();
    if (!r.battleScreens)
        r.battleScreens = std::make_shared<IBattleScreens>();
    if (!r.menuScreens)
        r.menuScreens = std::make_shared<IMenuScreens>();
    if (!r.factoryScreens)
        r.factoryScreens = std::make_shared<IFactoryScreens>();
    return r;
}

}  // namespace Korvane::CxClient
