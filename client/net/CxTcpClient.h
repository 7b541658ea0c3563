#pragma once
// One connection attempt to the game server: a TCP stream, optionally wrapped in TLS that validates
// the server's certificate chain and host name, a read loop that cuts frames out of the stream, and
// a write queue that keeps one write in flight and sends frames whole, in call order. A client is
// never reused: every connect makes a new one, and completions of a closed client have no effect.
//
// Threads: Connect and SendData are called on the main thread; every completion runs on the
// connection's I/O thread. The write queue is the only state both touch, under its own lock; the
// frame assembler belongs to the read chain alone.
//
// Back-pressure: the frames handed to the main thread and not yet handled there are counted (in
// frames and bytes). Past either bound the read loop stops, so the server's bytes wait in the
// socket's buffers and, once those are full, in the server; the main thread's FrameHandled starts
// reading again once half of what waited has been handled. What waits for the main thread is thus
// bounded whatever the server sends.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <asio/ip/tcp.hpp>
#include <asio/ssl.hpp>

#include "client/net/FrameAssembler.h"
#include "client/net/NetServices.h"

namespace Korvane::Engine {
class EngineLog;
}

namespace Korvane::CxClient {

class CxTcpClient : public std::enable_shared_from_this<CxTcpClient> {
public:
    static constexpr std::size_t dataBufferSize = 4096;
    // What may wait for the main thread before reading stops. The largest legitimate burst (a
    // battle's recovery replaying its ticks and orders) is a few thousand small frames.
    static constexpr std::size_t kMaxPendingFrames = 4096;
    static constexpr std::size_t kMaxPendingBytes =
        3 * static_cast<std::size_t>(FrameAssembler::kMaxFrameBytes);

    // Called on the I/O thread with the client that reports; each must only hand work to the main
    // thread, and hold the client no longer than that work needs it.
    using Self = std::weak_ptr<CxTcpClient>;
    struct Hooks {
        std::function<void(Self, FrameAssembler::Payload)> frameReceived;
        // The TLS hand-shake failed (refused certificate, wrong host name, protocol error).
        std::function<void(Self)> authenticationFailed;
        // A write failed after it had started.
        std::function<void(Self, const std::string&)> writeFailed;
    };

    CxTcpClient(asio::io_context& io, Engine::EngineLog& log, NetClientSettings settings, Hooks hooks);
    ~CxTcpClient();
    CxTcpClient(const CxTcpClient&) = delete;
    CxTcpClient& operator=(const CxTcpClient&) = delete;

    // Main thread: starts resolving and connecting; returns at once.
    void Connect();
    // Main thread: queues one whole frame (length prefix included). Without a socket (never
    // connected, or closed) the frame is dropped silently and true is returned. When the write
    // cannot be started because the stream is not ready yet, returns false with the reason.
    bool SendData(std::vector<std::uint8_t> frame, std::string& error);
    // Any thread: closes the stream and the socket and drops the buffers; idempotent.
    void Disconnect();

    // Main thread: a frame the hook handed over has been handled (or dropped); reading resumes once
    // enough of what waited is gone.
    void FrameHandled(std::size_t payloadBytes);
    // Frames handed over and not yet handled; whether reading stopped for them.
    std::size_t PendingFrames() const noexcept { return pendingFrames_.load(std::memory_order_acquire); }
    bool ReadingPaused() const noexcept { return readPaused_.load(std::memory_order_acquire); }

    bool IsClosed() const noexcept { return closed_.load(std::memory_order_acquire); }
    // The stream is ready for writes: connected, and with TLS authenticated.
    bool IsStreamReady() const noexcept { return streamReady_.load(std::memory_order_acquire); }

private:
    void ConnectCallback(const asio::error_code& error);
    void Stream_OnAuthenticated(const asio::error_code& error);
    bool Stream_ValidateServerCertificate(bool preverified, asio::ssl::verify_context& context);
    void StartRead();
    void ReceiveCallback(const asio::error_code& error, std::size_t bytes);
    // I/O thread: reads on, or stops until the main thread has caught up.
    void ContinueReading();
    bool OverBound(std::size_t share) const noexcept;
    void StartWrite();
    void WriteCallback(const asio::error_code& error);
    void CloseOnIoThread();

    asio::io_context& io_;
    Engine::EngineLog& log_;
    const NetClientSettings settings_;
    const Hooks hooks_;

    asio::ip::tcp::resolver resolver_;
    asio::ip::tcp::socket socket;
    std::optional<asio::ssl::context> tlsContext_;
    std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tlsStream_;
    std::array<std::uint8_t, dataBufferSize> receiveBuffer{};
    FrameAssembler receivedData;

    std::atomic<bool> connectStarted_{false};
    std::atomic<bool> streamReady_{false};
    std::atomic<bool> closed_{false};
    std::atomic<std::size_t> pendingFrames_{0};
    std::atomic<std::size_t> pendingBytes_{0};
    std::atomic<bool> readPaused_{false};

    std::mutex writeMutex_;
    std::deque<std::vector<std::uint8_t>> writeQueue_;  // the front is the write in flight
    bool writeInFlight_ = false;
};

}  // namespace Korvane::CxClient
