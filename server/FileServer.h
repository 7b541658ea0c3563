#pragma once
// The HTTP file port (HTTPS when the server runs with TLS): serves the downloadable general
// configuration as "/GeneralConfig.json" and the pictures it was given (offer thumbnails and
// banners) below "/images/", and nothing else. It runs on its own thread (the HTTP library's) and
// only reads what it was given at start, so it shares nothing with the game thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Korvane::CxServer {

class FileServer {
public:
    // With a certificate and key (PEM files) it speaks HTTPS; throws when they do not load.
    // `images`: path below "/images/" -> the file's bytes; none when null.
    FileServer(std::string host, std::uint16_t port, std::string generalConfigJson,
               const std::filesystem::path& tlsCertificate = {}, const std::filesystem::path& tlsKey = {},
               std::shared_ptr<const std::map<std::string, std::string>> images = nullptr);
    ~FileServer();

    // Binds the port (throws std::runtime_error when it cannot); Start binds when this was not called.
    void Bind();
    // Starts serving on its thread.
    void Start();
    void Stop();
    std::uint16_t Port() const { return port_; }
    // Where the served pictures are found: "http[s]://HOST:PORT/images/" (after Bind); empty when
    // the host is a wildcard address, which names no place a client can reach.
    std::string ImageBaseUrl() const;

private:
    std::string host_;
    std::uint16_t port_;
    std::string generalConfigJson_;
    std::shared_ptr<const std::map<std::string, std::string>> images_;
    bool tls_;
    bool bound_ = false;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<bool> listenReturned_{false};
};

}  // namespace Korvane::CxServer
