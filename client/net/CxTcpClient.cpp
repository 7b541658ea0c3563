#include "client/net/CxTcpClient.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <asio/connect.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "engine/core/Log.h"

namespace Korvane::CxClient {

CxTcpClient::CxTcpClient(asio::io_context& io, Engine::EngineLog& log, NetClientSettings settings,
                         Hooks hooks)
    : io_(io),
      log_(log),
      settings_(std::move(settings)),
      hooks_(std::move(hooks)),
      resolver_(io),
      socket(io) {}

CxTcpClient::~CxTcpClient() = default;

void CxTcpClient::Connect() {
    if (connectStarted_.exchange(true))
        return;
    log_.Log("Trying to connect: " + settings_.ServerIP);
    log_.Log("Trying to connect: " + std::to_string(settings_.ServerPort));
    // The resolver picks the address family (IPv6 or IPv4) the server name or literal resolves to.
    // Like every operation on the socket, it starts on the I/O thread.
    asio::post(io_, [self = shared_from_this()] {
        if (self->IsClosed())
            return;
        self->resolver_.async_resolve(
            self->settings_.ServerIP, std::to_string(self->settings_.ServerPort),
            [self](const asio::error_code& error, asio::ip::tcp::resolver::results_type results) {
                if (self->IsClosed())
                    return;
                if (error) {
                    self->ConnectCallback(error);
                    return;
                }
                asio::async_connect(self->socket, results,
                                    [self](const asio::error_code& e, const asio::ip::tcp::endpoint&) {
                                        self->ConnectCallback(e);
                                    });
            });
    });
}

void CxTcpClient::ConnectCallback(const asio::error_code& error) {
    if (IsClosed())
        return;
    if (error) {
        log_.Log("We faced socket exception: " + error.message());
        return;  // the next ping finds no stream and starts recovery
    }
    if (!socket.is_open())
        return;
    asio::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    if (!settings_.UseSSL) {
        streamReady_.store(true, std::memory_order_release);
        StartRead();
        return;
    }

    // The expected host: the configured server name, else the address connected to, never none.
    const std::string host = settings_.ServerName.empty() ? settings_.ServerIP : settings_.ServerName;
    try {
        tlsContext_.emplace(asio::ssl::context::tls_client);
        tlsContext_->set_default_verify_paths();
        if (!settings_.TrustedCertificatesFile.empty()) {
            tlsContext_->load_verify_file(settings_.TrustedCertificatesFile);
        }
        tlsContext_->set_verify_mode(asio::ssl::verify_peer);
        tlsStream_ = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(socket, *tlsContext_);
        SSL* ssl = tlsStream_->native_handle();
        asio::error_code parse;
        asio::ip::make_address(host, parse);
        const bool literal = !parse;
        int ok = literal ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str())
                         : SSL_set1_host(ssl, host.c_str());
        if (ok == 1 && !literal)
            ok = SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 ? 1 : 0;
        if (ok != 1)
            throw std::runtime_error("Could not set the expected host name " + host);
        // The stream keeps the callback, so it must not own the client (a cycle); it only runs
        // during the hand-shake, whose completion handler keeps the client alive.
        tlsStream_->set_verify_callback([this](bool preverified, asio::ssl::verify_context& context) {
            return Stream_ValidateServerCertificate(preverified, context);
        });
        auto self = shared_from_this();
        tlsStream_->async_handshake(asio::ssl::stream_base::client,
                                    [self](const asio::error_code& e) { self->Stream_OnAuthenticated(e); });
    } catch (const std::exception& e) {
        log_.Error(std::string("Certificate error: ") + e.what());
        Stream_OnAuthenticated(asio::error::invalid_argument);
    }
}

bool CxTcpClient::Stream_ValidateServerCertificate(bool preverified, asio::ssl::verify_context& context) {
    if (preverified)
        return true;
    const int code = X509_STORE_CTX_get_error(context.native_handle());
    log_.Warning(std::string("Certificate error: ") + X509_verify_cert_error_string(code));
    return false;
}

void CxTcpClient::Stream_OnAuthenticated(const asio::error_code& error) {
    if (IsClosed())
        return;
    if (error) {
        if (hooks_.authenticationFailed)
            hooks_.authenticationFailed(weak_from_this());
        return;  // no read is started
    }
    streamReady_.store(true, std::memory_order_release);
    StartRead();
}

void CxTcpClient::StartRead() {
    auto self = shared_from_this();
    auto handler = [self](const asio::error_code& e, std::size_t n) { self->ReceiveCallback(e, n); };
    if (tlsStream_) {
        tlsStream_->async_read_some(asio::buffer(receiveBuffer), handler);
    } else {
        socket.async_read_some(asio::buffer(receiveBuffer), handler);
    }
}

void CxTcpClient::ReceiveCallback(const asio::error_code& error, std::size_t bytes) {
    if (IsClosed())
        return;
    if (error == asio::error::eof || (!error && bytes == 0))
        return;  // closed by the server: stop reading
    try {
        if (error)
            throw asio::system_error(error);
        const auto result = receivedData.HandleData(
            std::span(receiveBuffer.data(), bytes), [this](FrameAssembler::Payload payload) {
                pendingFrames_.fetch_add(1, std::memory_order_acq_rel);
                pendingBytes_.fetch_add(payload.size(), std::memory_order_acq_rel);
                if (hooks_.frameReceived)
                    hooks_.frameReceived(weak_from_this(), std::move(payload));
            });
        if (result == FrameAssembler::Result::Oversized) {
            // The stream cannot be framed any more: close it now, so the ping's failure starts the
            // recovery at once instead of a dead socket lingering until then.
            log_.Log("Error receiving TCP data: a frame longer than " +
                     std::to_string(FrameAssembler::kMaxFrameBytes) +
                     " bytes was announced; closing the connection");
            Disconnect();
            return;
        }
        ContinueReading();
    } catch (const std::exception& e) {
        // Reading stops; the next ping's failure or time-out starts recovery.
        log_.Log(std::string("Error receiving TCP data: ") + e.what());
        receivedData.Reset();
    }
}

bool CxTcpClient::OverBound(std::size_t share) const noexcept {
    return pendingFrames_.load(std::memory_order_acquire) * share > kMaxPendingFrames ||
           pendingBytes_.load(std::memory_order_acquire) * share > kMaxPendingBytes;
}

void CxTcpClient::ContinueReading() {
    if (!OverBound(1)) {
        StartRead();
        return;
    }
    readPaused_.store(true, std::memory_order_release);
    // The main thread may have caught up between the check and the flag: whoever clears the flag
    // starts the read, so it is started exactly once.
    if (!OverBound(1) && readPaused_.exchange(false, std::memory_order_acq_rel))
        StartRead();
}

void CxTcpClient::FrameHandled(std::size_t payloadBytes) {
    pendingFrames_.fetch_sub(1, std::memory_order_acq_rel);
    pendingBytes_.fetch_sub(payloadBytes, std::memory_order_acq_rel);
    if (!readPaused_.load(std::memory_order_acquire) || OverBound(2))
        return;
    if (!readPaused_.exchange(false, std::memory_order_acq_rel))
        return;
    asio::post(io_, [self = shared_from_this()] {
        if (!self->IsClosed())
            self->StartRead();
    });
}

bool CxTcpClient::SendData(std::vector<std::uint8_t> frame, std::string& error) {
    if (IsClosed() || !connectStarted_.load(std::memory_order_acquire))
        return true;  // no socket: dropped
    if (!IsStreamReady()) {
        error = "The connection to the server is not established yet";
        return false;
    }
    bool start = false;
    {
        std::lock_guard lock(writeMutex_);
        writeQueue_.push_back(std::move(frame));
        if (!writeInFlight_) {
            writeInFlight_ = true;
            start = true;
        }
    }
    if (start)
        asio::post(io_, [self = shared_from_this()] { self->StartWrite(); });
    return true;
}

void CxTcpClient::StartWrite() {
    if (IsClosed())
        return;
    const std::vector<std::uint8_t>* front = nullptr;
    {
        std::lock_guard lock(writeMutex_);
        if (writeQueue_.empty()) {
            writeInFlight_ = false;
            return;
        }
        front = &writeQueue_.front();  // stays in place (deque) until its write has completed
    }
    auto self = shared_from_this();
    auto handler = [self](const asio::error_code& e, std::size_t) { self->WriteCallback(e); };
    if (tlsStream_) {
        asio::async_write(*tlsStream_, asio::buffer(*front), handler);
    } else {
        asio::async_write(socket, asio::buffer(*front), handler);
    }
}

void CxTcpClient::WriteCallback(const asio::error_code& error) {
    if (IsClosed())
        return;
    bool more = false;
    {
        std::lock_guard lock(writeMutex_);
        if (error) {
            writeQueue_.clear();
            writeInFlight_ = false;
        } else {
            writeQueue_.pop_front();
            more = !writeQueue_.empty();
            writeInFlight_ = more;
        }
    }
    if (error) {
        if (hooks_.writeFailed)
            hooks_.writeFailed(weak_from_this(), error.message());
        return;
    }
    if (more)
        StartWrite();
}

void CxTcpClient::Disconnect() {
    if (closed_.exchange(true, std::memory_order_acq_rel))
        return;
    streamReady_.store(false, std::memory_order_release);
    // The socket and the TLS stream belong to the I/O thread; closing there also ends any pending
    // operation with "aborted", whose completion then sees the client closed.
    asio::post(io_, [self = shared_from_this()] { self->CloseOnIoThread(); });
}

void CxTcpClient::CloseOnIoThread() {
    asio::error_code ignored;
    resolver_.cancel();
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    receivedData.Reset();
    // The write queue is left alone: a write that was in flight may still refer to its frame until
    // its aborted completion has run; the frames go with the client.
}

}  // namespace Korvane::CxClient
