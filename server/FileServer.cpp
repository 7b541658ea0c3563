/*
 * Serves one JSON text and a map of pictures from memory, over HTTP or HTTPS. The constructor
 * builds the server and its two routes, Bind takes the port, and Start runs the library's
 * listening loop on a thread that Stop ends and joins. The request handlers read only what the
 * constructor stored, so they need no lock.
 */
#include "server/FileServer.h"

#include <stdexcept>

#include <httplib.h>

#include "server/GameContent.h"
#include "server/ServerLog.h"

namespace Korvane::CxServer {

namespace {

// An empty certificate path selects plain HTTP whatever the key is. SSLServer derives from Server,
// so the caller handles both alike.
std::unique_ptr<httplib::Server> MakeServer(const std::filesystem::path& certificate,
                                            const std::filesystem::path& key) {
    if (certificate.empty())
        return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
    // The library's constructor does not throw on a bad certificate or key; is_valid is where that
    // shows.
    if (!server->is_valid())
        throw std::runtime_error("the file port cannot use the TLS certificate " + certificate.string());
    return server;
}

}  // namespace

// The type of a served picture, from its name's ending.
const char* ImageType(const std::string& name) {
    // The endings are matched case-sensitively: "a.PNG" gets the generic type.
    if (name.ends_with(".png"))
        return "image/png";
    if (name.ends_with(".jpg") || name.ends_with(".jpeg"))
        return "image/jpeg";
    return "application/octet-stream";
}

FileServer::FileServer(std::string host, std::uint16_t port, std::string generalConfigJson,
                       const std::filesystem::path& tlsCertificate, const std::filesystem::path& tlsKey,
                       std::shared_ptr<const std::map<std::string, std::string>> images)
    : host_(std::move(host)),
      port_(port),
      generalConfigJson_(std::move(generalConfigJson)),
      images_(std::move(images)),
      tls_(!tlsCertificate.empty()),
      http_(MakeServer(tlsCertificate, tlsKey)) {
    http_->set_payload_max_length(4096);  // the file port takes no uploads
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    // After 4 requests a kept-alive connection is closed, which frees the library's worker thread
    // it occupied.
    http_->set_keep_alive_max_count(4);
    http_->Get("/GeneralConfig.json", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(generalConfigJson_, "application/json");
    });
    // A picture is looked up by its whole path among those read at start: a request never names a
    // file on disk.
    http_->Get(std::string(kImagePath) + "(.+)",
               [this](const httplib::Request& request, httplib::Response& response) {
                   // The part after "/images/", inner slashes included: "/images/shop/a.png" gives
                   // "shop/a.png".
                   const std::string name = request.matches[1];
                   if (images_) {
                       if (const auto found = images_->find(name); found != images_->end()) {
                           response.set_content(found->second, ImageType(name));
                           return;
                       }
                   }
                   response.status = 404;
               });
}

// Destroying a thread that is still joinable would end the program.
FileServer::~FileServer() {
    Stop();
}

void FileServer::Bind() {
    // The owner may bind early to learn the port; the call from Start then changes nothing.
    if (bound_)
        return;
    if (port_ == 0) {
        // Port 0 asks the system for a free port. The one it gives replaces the 0, so that Port
        // and ImageBaseUrl name the real one.
        const int bound = http_->bind_to_any_port(host_);
        if (bound <= 0)
            throw std::runtime_error("cannot bind the file port on " + host_);
        port_ = static_cast<std::uint16_t>(bound);
    } else if (!http_->bind_to_port(host_, port_)) {
        throw std::runtime_error("cannot bind the file port " + host_ + ":" + std::to_string(port_));
    }
    bound_ = true;
}

std::string FileServer::ImageBaseUrl() const {
    if (host_.empty() || host_ == "0.0.0.0" || host_ == "::")
        return {};
    // An IPv6 address needs brackets in a URL, or its colons would run into the port: "::1"
    // becomes "[::1]".
    const std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + kImagePath;
}

void FileServer::Start() {
    Bind();
    ServerLog::Info("File port serving GeneralConfig.json on {}:{} and {} pictures", host_, port_,
                    images_ ? images_->size() : 0);
    thread_ = std::thread([this] {
        http_->listen_after_bind();
        // Set when the loop ends for any reason, also a failure at its start, so that Stop does
        // not wait for a running state that has come and gone.
        listenReturned_ = true;
    });
}

void FileServer::Stop() {
    // Nothing was started, or an earlier Stop has already joined the thread.
    if (!thread_.joinable())
        return;
    // A stop before the listening loop has begun would be lost, and the loop would never end.
    while (!http_->is_running() && !listenReturned_)
        std::this_thread::yield();
    http_->stop();
    thread_.join();
}

}  // namespace Korvane::CxServer
