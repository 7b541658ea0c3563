#pragma once
// One simulated player for the load tool: a blocking connection to the game server over loopback,
// plain TCP or TLS (the server's certificate and host name checked against a given authority),
// from a chosen loopback source address. Every wait has a time-out.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <openssl/ssl.h>

#include "shared/net/PacketRes.h"
#include "shared/net/ServerRoutes.h"

namespace Korvane::LoadTest {

struct Target {
    std::string host = "127.0.0.1";
    std::uint16_t port = 7350;
    std::string tlsCa;  // empty: plain TCP
    std::string name;   // the name the certificate must carry; empty: the host
};

class LoadClient {
public:
    // Null context for plain TCP. Throws std::runtime_error when the connection or the hand-shake fails.
    LoadClient(const Target& target, SSL_CTX* tls, const std::string& from,
               std::chrono::milliseconds timeout);
    ~LoadClient();
    LoadClient(const LoadClient&) = delete;
    LoadClient& operator=(const LoadClient&) = delete;

    // Makes the client context trusting the authority file (once per run).
    static SSL_CTX* MakeTlsContext(const std::string& caFile);

    // Writes one request frame; false when the connection is gone.
    bool Send(CxShared::ServerRoutes route, std::string_view body);
    // The next frame, or nothing at the time-out or when the server closed the connection.
    std::optional<CxShared::PacketRes> Next(std::chrono::milliseconds timeout);
    // Frames until one of the route comes, at most until the time-out.
    std::optional<CxShared::PacketRes> Await(CxShared::ServerRoutes route, std::chrono::milliseconds timeout);

    std::int32_t ClientId() const { return clientId_; }
    void SetClientId(std::int32_t id) { clientId_ = id; }
    bool Closed() const { return closed_; }

private:
    bool ReadSome(std::chrono::milliseconds timeout);

    int fd_ = -1;
    SSL* ssl_ = nullptr;
    std::vector<std::uint8_t> pending_;
    std::int32_t clientId_ = 0;
    bool closed_ = false;
};

}  // namespace Korvane::LoadTest
