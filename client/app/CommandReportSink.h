#pragma once

#include "shared/commands/CommandResult.h"

namespace Korvane::CxClient {

// Where the command runner sends its reports: the connection's request sender implements it
// (ExecuteCommand and ExecuteCommandBatch routes) and installs itself with Command::SetReportSink.
// Called on the main thread; neither call waits for the server.
class ICommandReportSink {
public:
    virtual ~ICommandReportSink() = default;
    virtual void SendExecuteCommand(const CxShared::CommandResult& report) = 0;
    virtual void SendExecuteCommandBatch(const CxShared::CommandResultBatch& reports) = 0;
};

}  // namespace Korvane::CxClient
