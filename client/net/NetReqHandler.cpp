/*
 * Pairs request records with their server routes and passes them to sendRequestToServer. Battle
 * events branch first: an offline battle queues them locally, while an online one has OrderResend
 * number and hold them for a possible rejoin. Two stateless adapters give the command runner and
 * the client log the same way out.
 */
#include "client/net/NetReqHandler.h"

#include "client/net/OrderResend.h"

namespace Korvane::CxClient {

namespace {

class CommandReportSender final : public ICommandReportSink {
public:
    void SendExecuteCommand(const CxShared::CommandResult& report) override {
        NetReqHandler::SendExecuteCommand(report);
    }
    void SendExecuteCommandBatch(const CxShared::CommandResultBatch& reports) override {
        NetReqHandler::SendExecuteCommandBatch(reports);
    }
};

class ClientLogSender final : public IClientLogSink {
public:
    void SendClientLog(const CxShared::Log& log) override {
        NetReqHandler::sendRequestToServer(log, ServerRoutes::ClientLog, true);
    }
};

}  // namespace

IClientLogSink& NetReqHandler::ClientLogs() {
    // Built on the first call and kept until the program ends, so the returned reference can be
    // stored.
    static ClientLogSender sender;
    return sender;
}

ICommandReportSink& NetReqHandler::CommandReports() {
    static CommandReportSender sender;
    return sender;
}

void NetReqHandler::sendEventRequestToServer(BattleEvent e) {
    INetBattle& battle = NetCtrl::Battle();
    if (battle.IsOfflineBattle()) {
        e.tm = battle.CurrentTime();
        battle.AddEvent(e);
        return;
    }
    // The returned copy must be sent, as only it carries the new eid. It is held before the send,
    // so a failed write does not lose it.
    sendRequestToServer(OrderResend::Number(e), ServerRoutes::EventPacket);
}

void NetReqHandler::ResendUnconfirmedOrders() {
    // Number is not called again: with 4 and 5 unconfirmed, they go out as 4 and 5, which lets the
    // server recognise repeats.
    for (const BattleEvent& order : OrderResend::Unconfirmed())
        sendRequestToServer(order, ServerRoutes::EventPacket);
}

void NetReqHandler::SendExecuteCommand(const CxShared::CommandResult& p) {
    sendRequestToServer(p, ServerRoutes::ExecuteCommand);
}

void NetReqHandler::SendExecuteCommandBatch(const CxShared::CommandResultBatch& p) {
    sendRequestToServer(p, ServerRoutes::ExecuteCommandBatch);
}

void NetReqHandler::SendRecoverUserRequestToServer(const CxShared::RecoverUser& packet) {
    sendRequestToServer(packet, ServerRoutes::RecoverHid);
}

void NetReqHandler::sendRenameRequestToServer(const std::string& username) {
    CxShared::RenameUsername request;
    request.username = username;
    sendRenameRequestToServer(request);
}

void NetReqHandler::sendRenameRequestToServer(const CxShared::RenameUsername& request) {
    sendRequestToServer(request, ServerRoutes::RenameUsername);
}

void NetReqHandler::sendRegisterRequestToServer(const std::string& username, const std::string& deviceId) {
    CxShared::RegisterRequest request;
    request.username = username;
    request.deviceId = deviceId;
    sendRequestToServer(request, ServerRoutes::Register);
}

}  // namespace Korvane::CxClient
