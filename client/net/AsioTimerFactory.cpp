/*
 * Runs a callback once after a delay on the thread that runs the io_context, unless Stop comes
 * first. The queued handlers share ownership of the timer, so letting go of the returned pointer
 * does not cancel it; only Stop does.
 */
#include "client/net/AsioTimerFactory.h"

#include <atomic>
#include <chrono>

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

namespace Korvane::CxClient {

namespace {

class AsioOneShotTimer final : public OneShotTimer, public std::enable_shared_from_this<AsioOneShotTimer> {
public:
    explicit AsioOneShotTimer(asio::io_context& io) : io_(io), timer_(io) {}

    void Arm(double milliseconds, std::function<void()> onElapsed) {
        // The timer object belongs to the I/O thread; it is only touched there.
        asio::post(io_, [self = shared_from_this(), milliseconds,
                         onElapsed = std::move(onElapsed)]() mutable {
            // Stop may come before this posted work runs; the timer is then never started.
            if (self->stopped_.load())
                return;
            // Microseconds keep fractions of a millisecond: 1.5 becomes 1500.
            self->timer_.expires_after(
                std::chrono::microseconds(static_cast<std::int64_t>(milliseconds * 1000.0)));
            self->timer_.async_wait([self, onElapsed = std::move(onElapsed)](const asio::error_code& error) {
                // A cancelled wait ends with an error. A wait that had already expired when cancel
                // ran reports success, and only the flag holds its callback back.
                if (!error && !self->stopped_.load())
                    onElapsed();
            });
        });
    }

    void Stop() override {
        // The flag takes effect at once from any thread, and a repeated Stop posts nothing.
        if (stopped_.exchange(true))
            return;
        asio::post(io_, [self = shared_from_this()] { self->timer_.cancel(); });
    }

private:
    asio::io_context& io_;
    asio::steady_timer timer_;
    std::atomic<bool> stopped_{false};
};

}  // namespace

std::shared_ptr<OneShotTimer> AsioTimerFactory::Start(double milliseconds, std::function<void()> onElapsed) {
    // Armed after construction because shared_from_this needs an owning shared_ptr to exist.
    auto timer = std::make_shared<AsioOneShotTimer>(io_);
    timer->Arm(milliseconds, std::move(onElapsed));
    return timer;
}

}  // namespace Korvane::CxClient
