#include "server/FileServer.h"

#include <stdexcept>

#include <httplib.h>

#include "server/ServerLog.h"

namespace Korvane::CxServer {

namespace {

std::unique_ptr<httplib::Server> MakeServer(const std::filesystem::path& certificate,
                                            const std::filesystem::path& key) {
    if (certificate.empty())
        return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
    if (!server->is_valid())
        throw std::runtime_error("the file port cannot use the TLS certificate " + certificate.string());
    return server;
}

}  // namespace

FileServer::FileServer(std::string host, std::uint16_t port, std::string generalConfigJson,
                       const std::filesystem::path& tlsCertificate, const std::filesystem::path& tlsKey)
    : host_(std::move(host)),
      port_(port),
      generalConfigJson_(std::move(generalConfigJson)),
      http_(MakeServer(tlsCertificate, tlsKey)) {
    http_->set_payload_max_length(4096);  // the file port takes no uploads
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_keep_alive_max_count(4);
    http_->Get("/GeneralConfig.json", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(generalConfigJson_, "application/json");
    });
}

FileServer::~FileServer() {
    Stop();
}

void FileServer::Start() {
    if (port_ == 0) {
        const int bound = http_->bind_to_any_port(host_);
        if (bound <= 0)
            throw std::runtime_error("cannot bind the file port on " + host_);
        port_ = static_cast<std::uint16_t>(bound);
    } else if (!http_->bind_to_port(host_, port_)) {
        throw std::runtime_error("cannot bind the file port " + host_ + ":" + std::to_string(port_));
    }
    ServerLog::Info("File port serving GeneralConfig.json on {}:{}", host_, port_);
    thread_ = std::thread([this] {
        http_->listen_after_bind();
        listenReturned_ = true;
    });
}

void FileServer::Stop() {
    if (!thread_.joinable())
        return;
    // A stop before the listening loop has begun would be lost, and the loop would never end.
    while (!http_->is_running() && !listenReturned_)
        std::this_thread::yield();
    http_->stop();
    thread_.join();
}

}  // namespace Korvane::CxServer
