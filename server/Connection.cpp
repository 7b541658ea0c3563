/*
 * Runs one client connection, plain or over TLS, through callbacks that each hold a shared pointer
 * to it. Bytes go from ReadNext through the frame reader into frames_, and Dispatch hands the
 * frames on one at a time while no pause is held and the rate allows. The next read waits until
 * that queue is empty, so a fast sender is held back by TCP itself. Replies pass through Send and
 * WriteNext, one write at a time. The object must already be owned by a shared_ptr when Start is
 * called.
 */
#include "server/Connection.h"

#include <algorithm>
#include <utility>

#include "server/ServerLog.h"

namespace Korvane::CxServer {
namespace {

constexpr std::size_t kReadChunkBytes = 8192;

}  // namespace

Connection::Connection(asio::ip::tcp::socket socket, asio::ssl::context* tls, std::int32_t clientId,
                       const ConnectionLimits& limits, Handlers handlers)
    : socket_(std::move(socket)),
      clientId_(clientId),
      limits_(limits),
      handlers_(std::move(handlers)),
      reader_(limits.maxFrameBytes),
      readBuffer_(kReadChunkBytes),
      watch_(socket_.get_executor()),
      paced_(socket_.get_executor()),
      accepted_(Clock::now()),
      lastHeard_(accepted_),
      lastRefill_(lastHeard_),
      caughtUp_(lastHeard_),
      tokens_(limits.requestBurst) {
    // The client may be gone already; with an error code the constructor goes on with a
    // placeholder name instead of throwing.
    std::error_code ec;
    const auto endpoint = socket_.remote_endpoint(ec);
    if (!ec)
        address_ = endpoint.address();
    peer_ = ec ? std::string("unknown peer")
               : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
    socket_.set_option(asio::ip::tcp::no_delay(true), ec);
    if (tls)
        tls_ = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(socket_, *tls);
}

void Connection::Start() {
    // Armed before the hand-shake, so a client that stalls in it is closed by the same deadlines.
    ArmWatch(lastHeard_ + std::min(limits_.loginDeadline, limits_.idleTimeout));
    const auto becomeReady = [this] {
        // Set before the handler runs, so a Send from inside it can start writing; the test of
        // writing_ below then avoids a second write at the same time.
        ready_ = true;
        if (handlers_.ready)
            handlers_.ready(*this);
        if (!open_)
            return;
        if (!writing_)
            WriteNext();  // replies queued before the stream was ready
        ReadNext();
    };
    if (!tls_) {
        becomeReady();
        return;
    }
    tls_->async_handshake(asio::ssl::stream_base::server,
                          [self = shared_from_this(), becomeReady](std::error_code ec) {
                              if (!self->open_)
                                  return;
                              if (ec) {
                                  self->Close("TLS hand-shake failed: " + ec.message());
                                  return;
                              }
                              becomeReady();
                          });
}

void Connection::ArmWatch(Clock::time_point at) {
    watch_.expires_at(at);
    watch_.async_wait([self = shared_from_this()](std::error_code ec) {
        if (!ec && self->open_)
            self->OnWatch();
    });
}

// Incoming data only moves lastHeard_ and leaves the timer alone. With an idle timeout of 60 s and
// data heard at 50 s, the timer still fires at 60, finds the limit is now 110 and is armed for
// that.
void Connection::OnWatch() {
    const Clock::time_point now = Clock::now();
    const Clock::time_point loginBy = accepted_ + limits_.loginDeadline;
    if (userId.empty() && now >= loginBy) {
        Close("no login before the deadline");
        return;
    }
    const Clock::time_point idleAt = lastHeard_ + limits_.idleTimeout;
    if (now >= idleAt) {
        Close("silent for too long");
        return;
    }
    ArmWatch(userId.empty() ? std::min(loginBy, idleAt) : idleAt);
}

// Pauses are counted, so frames flow again only after as many calls of Resume; a surplus Resume is
// ignored.
void Connection::Pause() {
    ++pauses_;
}

void Connection::Resume() {
    if (pauses_ == 0)
        return;
    --pauses_;
    // Not from inside a handler of this connection: the frames go on from the event loop.
    if (pauses_ == 0)
        asio::post(socket_.get_executor(), [self = shared_from_this()] { self->Dispatch(); });
}

// Refills by the time passed, capped at the burst, and takes one token if a whole one is there. At
// 10 requests a second, 0.25 tokens left and 0.05 s later make 0.75: refused, but the fraction is
// kept.
bool Connection::TakeToken() {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - lastRefill_).count();
    lastRefill_ = now;
    tokens_ = std::min(limits_.requestBurst, tokens_ + seconds * limits_.requestsPerSecond);
    if (tokens_ < 1)
        return false;
    tokens_ -= 1;
    return true;
}

void Connection::Dispatch() {
    while (open_ && pauses_ == 0 && !waitingToken_ && !frames_.empty()) {
        if (!TakeToken()) {
            // caughtUp_ is the last time a read began with a whole token in hand, so short bursts
            // are only slowed, while a client that stays over its rate for the whole timeout is
            // closed.
            if (Clock::now() - caughtUp_ > limits_.floodTimeout) {
                Close("keeps sending faster than its rate");
                return;
            }
            // Over the rate: read nothing more until the next token is due.
            ++throttled_;
            waitingToken_ = true;
            // The time until the missing part of a token is refilled: with 0.75 tokens at 10 a
            // second, 0.025 s. The added millisecond makes up for rounding down, so the retry
            // finds a whole token.
            const auto wait = std::chrono::duration<double>((1 - tokens_) / limits_.requestsPerSecond);
            paced_.expires_after(std::chrono::duration_cast<Clock::duration>(wait) +
                                 std::chrono::milliseconds(1));
            paced_.async_wait([self = shared_from_this()](std::error_code ec) {
                if (ec || !self->open_)
                    return;
                self->waitingToken_ = false;
                self->Dispatch();
            });
            return;
        }
        // Moved out of the queue before the call, since the handler may Close the connection,
        // which clears frames_. The loop condition is tested again after each frame, so a Pause or
        // Close in the handler takes effect at once.
        CxShared::PacketReq frame = std::move(frames_.front());
        frames_.pop_front();
        handlers_.frame(*this, frame);
    }
    if (open_ && pauses_ == 0 && !waitingToken_ && frames_.empty())
        ReadNext();
}

void Connection::ReadNext() {
    // Dispatch can get here again while a read is under way, for instance after Resume; two reads
    // would share readBuffer_.
    if (reading_ || !ready_ || !open_)
        return;
    reading_ = true;
    if (tokens_ >= 1)
        caughtUp_ = Clock::now();
    auto done = [self = shared_from_this()](std::error_code ec, std::size_t n) {
        self->reading_ = false;
        if (!self->open_)
            return;
        if (ec) {
            self->Close(ec == asio::error::eof ? "closed by the client" : "read failed: " + ec.message());
            return;
        }
        self->lastHeard_ = Clock::now();
        const auto broken =
            self->reader_.Feed(std::span(self->readBuffer_.data(), n), [&](CxShared::PacketReq&& frame) {
                self->frames_.push_back(std::move(frame));
                return true;
            });
        if (broken) {
            // The frames before the broken one are still served, then the connection closes.
            self->Dispatch();
            self->Close(*broken);
            return;
        }
        self->Dispatch();
    };
    if (tls_)
        tls_->async_read_some(asio::buffer(readBuffer_), std::move(done));
    else
        socket_.async_read_some(asio::buffer(readBuffer_), std::move(done));
}

void Connection::Send(std::vector<std::uint8_t> frame) {
    if (!open_)
        return;
    // The frame being written still counts, as its bytes are subtracted only on completion. With a
    // limit of 100 and 60 bytes unsent, a frame of 50 closes the connection.
    if (queuedBytes_ + frame.size() > limits_.maxQueuedWriteBytes) {
        Close("the client leaves its replies unread");
        return;
    }
    queuedBytes_ += frame.size();
    writes_.push_back(std::move(frame));
    if (!writing_)
        WriteNext();
}

void Connection::WriteNext() {
    if (writes_.empty() || !open_ || !ready_) {
        writing_ = false;
        return;
    }
    writing_ = true;
    auto done = [self = shared_from_this()](std::error_code ec, std::size_t) {
        if (!self->open_)
            return;
        if (ec) {
            self->Close("write failed: " + ec.message());
            return;
        }
        self->queuedBytes_ -= self->writes_.front().size();
        // The frame stays at the front until its write completes, because the write reads straight
        // from that buffer.
        self->writes_.pop_front();
        self->WriteNext();
    };
    if (tls_)
        asio::async_write(*tls_, asio::buffer(writes_.front()), std::move(done));
    else
        asio::async_write(socket_, asio::buffer(writes_.front()), std::move(done));
}

void Connection::Close(std::string_view reason) {
    if (!open_)
        return;
    // Cleared first, so a nested Close returns at once, the closed handler runs at most once, and
    // callbacks that arrive later see it and stop.
    open_ = false;
    ServerLog::Info("Connection {} ({}) closed: {}", clientId_, peer_, reason);
    std::error_code ec;
    watch_.cancel();
    paced_.cancel();
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    socket_.close(ec);
    writes_.clear();
    frames_.clear();
    queuedBytes_ = 0;
    if (handlers_.closed)
        handlers_.closed(*this);
}

}  // namespace Korvane::CxServer
