#pragma once
// The request senders: screens never build frames. Each sender serialises a request record to
// compact JSON and hands it with its route to NetCtrl::SendString. Main thread only; none waits
// for an answer, and a frame that cannot be written starts recovery inside the connection (the
// request is not repeated after the reconnect, but for a battle order: OrderResend.h). A record
// that cannot be serialised throws to the caller.

#include <string>

#include "battle/BattleEvent.h"
#include "client/app/CommandReportSink.h"
#include "client/app/logstore/ClientLogSink.h"
#include "client/net/NetCtrl.h"
#include "shared/commands/CommandResult.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient {

class NetReqHandler {
public:
    NetReqHandler() = delete;

    // `hasTimeout` has no effect.
    template <class T>
    static void sendRequestToServer(const T& req, ServerRoutes reqType, bool hasTimeout = false) {
        NetCtrl::SendString(CxShared::Serialization::Serializer::ToJson(req), reqType, hasTimeout);
    }

    // Online: numbered and held until the server relays it back (OrderResend.h), then sent on
    // EventPacket. In an offline battle nothing is sent: the event goes into the local event
    // queue, stamped with the battle clock's current time whatever it carried.
    static void sendEventRequestToServer(BattleEvent e);
    // After a rejoin: every order the server has not relayed back yet, again, oldest first.
    static void ResendUnconfirmedOrders();

    static void SendExecuteCommand(const CxShared::CommandResult& p);
    static void SendExecuteCommandBatch(const CxShared::CommandResultBatch& p);
    static void SendRecoverUserRequestToServer(const CxShared::RecoverUser& packet);
    static void sendRenameRequestToServer(const std::string& username);
    static void sendRenameRequestToServer(const CxShared::RenameUsername& request);
    static void sendRegisterRequestToServer(const std::string& username, const std::string& deviceId);

    // The command runner's reports go out through these senders; the live connection object
    // installs it as the runner's report sink.
    static ICommandReportSink& CommandReports();
    // The stored client log's uploads (ClientLog route); installed the same way.
    static IClientLogSink& ClientLogs();
};

}  // namespace Korvane::CxClient
