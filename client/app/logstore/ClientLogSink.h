#pragma once

#include "shared/net/records/FeedbackRecords.h"

namespace Korvane::CxClient {

// Where the stored client log is uploaded: the connection's request sender implements it (the
// ClientLog route, with the reply time-out on) and installs itself with LogStoring::SetUploadSink.
// Called on the main thread; it does not wait for the server.
class IClientLogSink {
public:
    virtual ~IClientLogSink() = default;
    virtual void SendClientLog(const CxShared::Log& log) = 0;
};

}  // namespace Korvane::CxClient
