#pragma once

#include "shared/net/records/FeedbackRecords.h"

namespace Korvane::CxClient::UI {

// What the rating prompt sends: the comment on RateAndComment 30 with the time-out flag (the server
// does not reply). The client's goes through the request senders; tests record.
class IRateRequests {
public:
    virtual ~IRateRequests() = default;
    virtual void SendRateAndComment(const CxShared::RateAndComment& request) = 0;
};

class NetRateRequests final : public IRateRequests {
public:
    void SendRateAndComment(const CxShared::RateAndComment& request) override;
    static NetRateRequests& Shared();
};

}  // namespace Korvane::CxClient::UI
