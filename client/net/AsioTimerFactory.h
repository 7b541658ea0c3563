#pragma once
// One-shot timers on the connection's I/O thread, the real timers of the ping time-out.

#include "client/net/NetServices.h"

namespace asio {
class io_context;
}

namespace Korvane::CxClient {

class AsioTimerFactory final : public ITimerFactory {
public:
    explicit AsioTimerFactory(asio::io_context& io) : io_(io) {}
    std::shared_ptr<OneShotTimer> Start(double milliseconds, std::function<void()> onElapsed) override;

private:
    asio::io_context& io_;
};

}  // namespace Korvane::CxClient
