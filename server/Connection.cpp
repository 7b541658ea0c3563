#include "server/Connection.h"

#include <utility>

#include "server/ServerLog.h"

namespace Korvane::CxServer {
namespace {

constexpr std::size_t kReadChunkBytes = 8192;

}  // namespace

Connection::Connection(asio::ip::tcp::socket socket, std::int32_t clientId, std::size_t maxFrameBytes,
                       std::size_t maxQueuedWriteBytes, Handlers handlers)
    : socket_(std::move(socket)),
      clientId_(clientId),
      maxQueuedWriteBytes_(maxQueuedWriteBytes),
      handlers_(std::move(handlers)),
      reader_(maxFrameBytes),
      readBuffer_(kReadChunkBytes) {
    std::error_code ec;
    const auto endpoint = socket_.remote_endpoint(ec);
    peer_ = ec ? std::string("unknown peer") : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
    socket_.set_option(asio::ip::tcp::no_delay(true), ec);
}

void Connection::Start() { ReadNext(); }

void Connection::ReadNext() {
    socket_.async_read_some(asio::buffer(readBuffer_), [self = shared_from_this()](std::error_code ec, std::size_t n) {
        if (!self->open_) return;
        if (ec) {
            self->Close(ec == asio::error::eof ? "closed by the client" : "read failed: " + ec.message());
            return;
        }
        const auto broken = self->reader_.Feed(std::span(self->readBuffer_.data(), n), [&](CxShared::PacketReq&& frame) {
            self->handlers_.frame(*self, frame);
            return self->open_;
        });
        if (broken) {
            self->Close(*broken);
            return;
        }
        if (self->open_) self->ReadNext();
    });
}

void Connection::Send(std::vector<std::uint8_t> frame) {
    if (!open_) return;
    if (queuedBytes_ + frame.size() > maxQueuedWriteBytes_) {
        Close("the client leaves its replies unread");
        return;
    }
    queuedBytes_ += frame.size();
    writes_.push_back(std::move(frame));
    if (!writing_) WriteNext();
}

void Connection::WriteNext() {
    if (writes_.empty() || !open_) {
        writing_ = false;
        return;
    }
    writing_ = true;
    asio::async_write(socket_, asio::buffer(writes_.front()), [self = shared_from_this()](std::error_code ec, std::size_t) {
        if (!self->open_) return;
        if (ec) {
            self->Close("write failed: " + ec.message());
            return;
        }
        self->queuedBytes_ -= self->writes_.front().size();
        self->writes_.pop_front();
        self->WriteNext();
    });
}

void Connection::Close(std::string_view reason) {
    if (!open_) return;
    open_ = false;
    ServerLog::Info("Connection {} ({}) closed: {}", clientId_, peer_, reason);
    std::error_code ec;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    socket_.close(ec);
    writes_.clear();
    queuedBytes_ = 0;
    if (handlers_.closed) handlers_.closed(*this);
}

}  // namespace Korvane::CxServer
