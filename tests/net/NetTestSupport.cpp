/*
 * Builds the far end of a client connection on the loopback interface, so that tests talk over
 * real sockets. LoopbackServer accepts on its own thread, wraps each socket in a ServerConnection,
 * which does the TLS handshake if there is one, and queues it; the test thread takes it with
 * Accept and then sends and reads frames itself. A mutex guards what the two threads share: the
 * queue, the failure count and the stop flag. A TestCertificate must exist before a TLS server is
 * made, because the server loads its PEM files while constructing.
 */
#include "NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>

#include <asio/connect.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "shared/net/Frames.h"
#include "shared/net/Packet.h"

namespace Korvane::CxClient::Testing {

namespace {

// One real-time limit shared by ReadSome, Accept and PumpUntil. It applies to each ReadSome call,
// so a frame arriving in pieces can take longer in total.
constexpr int kGuardMilliseconds = 5000;

void Check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as both issuer and subject because it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "extension");
    // X509_add_ext stores a copy (-1 appends it), so the local extension still has to be freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

}  // namespace

// Fills in every field first and signs last, since the signature covers the whole content. The key
// is written unencrypted, so the server can load it without a password.
TestCertificate::TestCertificate(const std::string& dnsName) {
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() /
              ("cx_net_cert_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(folder_);

    EVP_PKEY* key = EVP_EC_gen("P-256");
    Check(key != nullptr, "key");
    X509* cert = X509_new();
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(rd() & 0x7fffffff));
    // Valid from an hour ago until a day ahead, which leaves room for small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    // This pointer belongs to the certificate, so the entry added below changes the subject in
    // place and nothing is freed here. The issuer copies it afterwards and therefore gets the same
    // CN.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(dnsName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert, NID_subject_alt_name, ("DNS:" + dnsName).c_str());
    Check(X509_sign(cert, key, EVP_sha256()) > 0, "sign");

    FILE* out = std::fopen(CertificateFile().c_str(), "w");
    Check(out != nullptr && PEM_write_X509(out, cert) == 1, "write certificate");
    std::fclose(out);
    out = std::fopen(KeyFile().c_str(), "w");
    Check(out != nullptr && PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "write key");
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
}

TestCertificate::~TestCertificate() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

ServerConnection::ServerConnection(asio::ip::tcp::socket accepted, asio::ssl::context* tls) : socket_(io_) {
    // The protocol must be read before release(), which leaves the accepted socket without a
    // handle to ask.
    const auto protocol = accepted.local_endpoint().protocol();
    socket_.assign(protocol, accepted.release());
    if (tls != nullptr) {
        // The TLS stream only refers to socket_, so Close and Abort act on the same socket with or
        // without TLS.
        tls_ = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(socket_, *tls);
        tls_->handshake(asio::ssl::stream_base::server);  // throws when the client refuses us
    }
}

ServerConnection::~ServerConnection() {
    Close();
}

void ServerConnection::Send(const Bytes& bytes) {
    if (tls_) {
        asio::write(*tls_, asio::buffer(bytes));
    } else {
        asio::write(socket_, asio::buffer(bytes));
    }
}

// Runs one asynchronous read on the private context to give it a time limit. Returns the bytes
// read, possibly fewer than asked for; on a time-out it returns 0 with timed_out.
std::size_t ServerConnection::ReadSome(std::uint8_t* data, std::size_t size, asio::error_code& error) {
    bool done = false;
    std::size_t got = 0;
    auto handler = [&](const asio::error_code& e, std::size_t n) {
        error = e;
        got = n;
        done = true;
    };
    if (tls_) {
        tls_->async_read_some(asio::buffer(data, size), handler);
    } else {
        socket_.async_read_some(asio::buffer(data, size), handler);
    }
    // A context that ran out of work stays stopped, so without the restart a second read would
    // return at once with nothing done.
    io_.restart();
    io_.run_for(std::chrono::milliseconds(kGuardMilliseconds));
    if (!done) {
        // The handler refers to locals of this call, so the cancelled read has to finish before
        // returning. Its own error code is then replaced by timed_out.
        socket_.cancel();
        io_.restart();
        io_.run();
        error = asio::error::timed_out;
        return 0;
    }
    return got;
}

// Loops because a stream may deliver a frame in pieces. The first failure clears ok_ for good, and
// later calls return false without reading.
bool ServerConnection::ReadExactly(std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (ok_ && done < size) {
        asio::error_code error;
        const std::size_t n = ReadSome(data + done, size - done, error);
        if (error || n == 0)
            ok_ = false;
        done += n;
    }
    return ok_;
}

std::optional<Bytes> ServerConnection::ReadPayload() {
    std::uint8_t prefix[4];
    if (!ReadExactly(prefix, 4))
        return std::nullopt;
    const std::int32_t length = CxShared::Packet(std::span<const std::uint8_t>(prefix, 4)).ReadInt();
    // Accepts 1 to 16777216 bytes, so a corrupt prefix cannot cause a huge or negative allocation.
    if (length <= 0 || length > (1 << 24))
        return std::nullopt;
    Bytes payload(static_cast<std::size_t>(length));
    if (!ReadExactly(payload.data(), payload.size()))
        return std::nullopt;
    return payload;
}

std::optional<CxShared::PacketReq> ServerConnection::ReadRequest() {
    auto payload = ReadPayload();
    if (!payload)
        return std::nullopt;
    return CxShared::Packet(*payload).GetResultedPacketReq();
}

bool ServerConnection::ReadsEndOfStream() {
    std::uint8_t byte;
    asio::error_code error;
    const std::size_t n = ReadSome(&byte, 1, error);
    // A reset counts as an end too, but silence until the time-out does not. If a byte does
    // arrive, it is consumed and the result is false.
    return n == 0 && error && error != asio::error::timed_out;
}

void ServerConnection::Close() {
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

void ServerConnection::Abort() {
    asio::error_code ignored;
    // Lingering for zero seconds makes close drop unsent data and send a reset.
    socket_.set_option(asio::socket_base::linger(true, 0), ignored);
    socket_.close(ignored);
}

LoopbackServer::LoopbackServer(const TestCertificate* certificate)
    : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    port_ = acceptor_.local_endpoint().port();
    if (certificate != nullptr) {
        tls_.emplace(asio::ssl::context::tls_server);
        tls_->use_certificate_chain_file(certificate->CertificateFile());
        tls_->use_private_key_file(certificate->KeyFile(), asio::ssl::context::pem);
    }
    // Started last, in the body, because AcceptLoop uses the port's acceptor, tls_ and members
    // declared after thread_.
    thread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        // Set before the wake-up connection, so the loop sees it as soon as accept returns and the
        // join can finish.
        stopping_ = true;
    }
    // Wakes the blocking accept with one last connection.
    try {
        asio::io_context io;
        asio::ip::tcp::socket wake(io);
        wake.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port_));
    } catch (...) {
    }
    thread_.join();
}

void LoopbackServer::AcceptLoop() {
    for (;;) {
        asio::ip::tcp::socket socket(io_);
        asio::error_code error;
        acceptor_.accept(socket, error);
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        if (error)
            continue;
        try {
            // The handshake runs without the mutex, so a slow client does not block Accept or
            // HandshakeFailures. When it throws, the connection is counted as a failure and not
            // queued.
            auto connection = std::make_shared<ServerConnection>(std::move(socket), tls_ ? &*tls_ : nullptr);
            std::lock_guard lock(mutex_);
            accepted_.push_back(std::move(connection));
        } catch (const std::exception&) {
            std::lock_guard lock(mutex_);
            ++handshakeFailures_;
        }
        cv_.notify_all();
    }
}

std::shared_ptr<ServerConnection> LoopbackServer::Accept() {
    std::unique_lock lock(mutex_);
    // A failed handshake also notifies, but the queue is still empty, so the wait continues until
    // the guard expires.
    cv_.wait_for(lock, std::chrono::milliseconds(kGuardMilliseconds), [this] { return !accepted_.empty(); });
    if (accepted_.empty())
        return nullptr;
    auto connection = accepted_.front();
    accepted_.pop_front();
    return connection;
}

int LoopbackServer::HandshakeFailures() const {
    std::lock_guard lock(mutex_);
    return handshakeFailures_;
}

bool PumpUntil(Engine::GameEngine& engine, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMilliseconds);
    for (;;) {
        engine.Step();
        // Tested after each step and before the deadline, so at least one frame runs and a success
        // in the last step still counts.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

Bytes ResponseFrame(CxShared::ServerRoutes route, const std::string& body, std::int32_t id) {
    return CxShared::BuildResponseFrame(route, CxShared::ResStatusCode::Successfull, body, id);
}

// Joins the parts in order, so one Send can carry several frames or a frame plus a fragment.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

PendingListener::PendingListener() {
    // Zeroed, so port 0 lets the system choose; getsockname then writes the real port back, and
    // the filler connects to it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    socklen_t length = sizeof address;
    // A backlog of 0 queues one connection; once the filler takes it, further SYNs are dropped and
    // the connect of the client under test stays pending until the listener goes.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("PendingListener: cannot listen on loopback");
    port_ = ntohs(address.sin_port);
    filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // This completes although nothing calls accept: the kernel finishes the handshake and queues
    // the connection, which keeps the slot occupied.
    if (filler_ < 0 || ::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("PendingListener: cannot fill the accept queue");
}

PendingListener::~PendingListener() {
    if (filler_ >= 0)
        ::close(filler_);
    if (listener_ >= 0)
        ::close(listener_);
}

}  // namespace Korvane::CxClient::Testing
