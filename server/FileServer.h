#pragma once
// The HTTP file port (HTTPS when the server runs with TLS): serves the downloadable general
// configuration as "/GeneralConfig.json" and nothing else. It runs on its own thread (the HTTP library's) and
// only reads the text it was given at start, so it shares nothing with the game thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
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
    FileServer(std::string host, std::uint16_t port, std::string generalConfigJson,
               const std::filesystem::path& tlsCertificate = {}, const std::filesystem::path& tlsKey = {});
    ~FileServer();

    // Binds (throws std::runtime_error when it cannot) and starts serving on its thread.
    void Start();
    void Stop();
    std::uint16_t Port() const { return port_; }

private:
    std::string host_;
    std::uint16_t port_;
    std::string generalConfigJson_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<bool> listenReturned_{false};
};

}  // namespace Korvane::CxServer
