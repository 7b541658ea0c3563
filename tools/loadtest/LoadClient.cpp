/*
 * Opens a loopback connection, over plain TCP or TLS, and exchanges length-prefixed frames on it.
 * Send writes one whole frame. On the way in, ReadSome appends whatever bytes arrive to pending_,
 * Next cuts complete frames off its front, and Await drops frames until one has the wanted route.
 * closed_ ties the two directions together: once a write, a read or a bad length sets it, Send
 * refuses and Next only hands out what is already buffered.
 */
#include "tools/loadtest/LoadClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <stdexcept>

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include "shared/net/Frames.h"
#include "shared/net/Packet.h"

namespace Korvane::LoadTest {
namespace {

using Clock = std::chrono::steady_clock;

// Takes the oldest entry off the calling thread's OpenSSL error queue, so call it on the thread
// that failed, before further OpenSSL calls.
std::string TlsError() {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return text;
}

sockaddr_in Ipv4(const std::string& address, std::uint16_t port) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &out.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + address);
    // Loopback only: this tool never sends to another machine.
    if ((ntohl(out.sin_addr.s_addr) >> 24) != 127)
        throw std::runtime_error("not a loopback address: " + address);
    return out;
}

}  // namespace

// The caller owns the context and frees it with SSL_CTX_free after the last connection; all player
// threads share one.
SSL_CTX* LoadClient::MakeTlsContext(const std::string& caFile) {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (!context)
        throw std::runtime_error("no TLS context: " + TlsError());
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    if (SSL_CTX_load_verify_locations(context, caFile.c_str(), nullptr) != 1) {
        throw std::runtime_error("cannot read the authority " + caFile + ": " + TlsError());
    }
    // Without a callback, a certificate that does not chain to the authority makes SSL_connect
    // fail.
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    return context;
}

LoadClient::LoadClient(const Target& target, SSL_CTX* tls, const std::string& from,
                       std::chrono::milliseconds timeout) {
    const sockaddr_in to = Ipv4(target.host, target.port);
    // Port 0 lets the kernel pick the source port. Both addresses are checked before a socket
    // exists, so a throw here leaves nothing to close.
    const sockaddr_in local = Ipv4(from, 0);
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // 1500 ms becomes 1 s and 500000 us. On Linux the send time-out bounds connect as well as
    // later writes.
    timeval limit{static_cast<time_t>(timeout.count() / 1000),
                  static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        // errno is saved before close can change it. The destructor does not run when a
        // constructor throws, so each failure path releases what it opened.
        const std::string reason = std::strerror(errno);
        ::close(fd_);
        throw std::runtime_error("connect from " + from + ": " + reason);
    }
    if (!tls)
        return;
    ssl_ = SSL_new(tls);
    SSL_set_fd(ssl_, fd_);
    // The certificate must name the host asked for: an address literal, or a name.
    const std::string& checked = target.name.empty() ? target.host : target.name;
    in_addr literal{};
    if (inet_pton(AF_INET, checked.c_str(), &literal) == 1) {
        // An address is matched against the certificate's IP entries, not its DNS names, and is
        // not sent as server name, which must be a host name.
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), checked.c_str());
    } else {
        SSL_set1_host(ssl_, checked.c_str());
        SSL_set_tlsext_host_name(ssl_, checked.c_str());
    }
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // The hand-shake reads without poll, so the receive time-out set just above is what bounds it.
    // It stays set for SSL_read later.
    if (SSL_connect(ssl_) != 1) {
        const std::string reason = TlsError();
        SSL_free(ssl_);
        ssl_ = nullptr;
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error("TLS hand-shake: " + reason);
    }
}

LoadClient::~LoadClient() {
    // SSL_free leaves the descriptor open, since SSL_set_fd does not hand over ownership; it is
    // closed separately.
    if (ssl_)
        SSL_free(ssl_);
    if (fd_ >= 0)
        ::close(fd_);
}

bool LoadClient::Send(CxShared::ServerRoutes route, std::string_view body) {
    if (closed_)
        return false;
    // clientId_ is 0 until SetClientId is called with the greeting's id.
    const std::vector<std::uint8_t> frame = CxShared::BuildRequestFrame(route, clientId_, body);
    std::size_t sent = 0;
    while (sent < frame.size()) {
        const long n = ssl_ ? SSL_write(ssl_, frame.data() + sent, static_cast<int>(frame.size() - sent))
                            : ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            if (!ssl_ && n < 0 && errno == EINTR)
                continue;
            // Part of the frame may be out already, so the stream cannot be used again; a send
            // time-out ends here too.
            closed_ = true;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool LoadClient::ReadSome(std::chrono::milliseconds timeout) {
    // Bytes OpenSSL has already decrypted are invisible to poll; waiting for the socket first
    // could stall on data already here.
    if (!(ssl_ && SSL_pending(ssl_) > 0)) {
        pollfd wait{fd_, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::max<long long>(timeout.count(), 0)));
        if (ready <= 0)
            return false;
    }
    std::uint8_t chunk[16384];
    const long n = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        // The socket was readable but held no complete TLS record yet. That is not a close, so
        // Next may try again.
        if (ssl_ && SSL_get_error(ssl_, static_cast<int>(n)) == SSL_ERROR_WANT_READ)
            return true;
        if (!ssl_ && n < 0 && (errno == EINTR || errno == EAGAIN))
            return true;
        closed_ = true;
        return false;
    }
    pending_.insert(pending_.end(), chunk, chunk + n);
    return true;
}

std::optional<CxShared::PacketRes> LoadClient::Next(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (pending_.size() >= 4) {
            std::int32_t length = 0;
            std::memcpy(&length, pending_.data(), 4);
            // Without a valid length the start of the next frame is unknown, so the connection is
            // given up.
            if (length <= 0) {
                closed_ = true;
                return std::nullopt;
            }
            // The length excludes its own 4 bytes: a length of 10 needs 14 buffered bytes.
            if (pending_.size() >= 4 + static_cast<std::size_t>(length)) {
                CxShared::Packet packet(std::span(pending_.data() + 4, static_cast<std::size_t>(length)));
                pending_.erase(pending_.begin(), pending_.begin() + 4 + length);
                return packet.GetResultedPacketRes();
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Checked after the buffer, so a complete buffered frame is returned even with no time
        // left.
        if (closed_ || left.count() <= 0)
            return std::nullopt;
        ReadSome(left);
    }
}

std::optional<CxShared::PacketRes> LoadClient::Await(CxShared::ServerRoutes route,
                                                     std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        // Frames of other routes are discarded for good, so no later call sees them.
        std::optional<CxShared::PacketRes> frame = Next(left);
        if (!frame || frame->PacketType == route)
            return frame;
    }
}

}  // namespace Korvane::LoadTest
