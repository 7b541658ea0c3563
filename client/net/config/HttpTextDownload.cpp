#include "client/net/config/HttpTextDownload.h"

#include <httplib.h>

#include <charconv>
#include <system_error>

#include <fmt/format.h>

namespace Korvane::CxClient {

namespace {
// How long after the time-out a worker that cutting the connection did not end (one still
// resolving the host name) is waited for before it is let go to finish on its own.
constexpr std::chrono::milliseconds kGrace{1000};

std::string TimeoutText(const HttpTextLimits& limits) {
    return fmt::format("no complete answer within {} ms", limits.Timeout.count());
}
}  // namespace

// Everything the worker touches: it holds its own reference, so it may outlive the download.
struct HttpTextDownload::Shared {
    Shared(const std::string& host, int port, HttpTextLimits limits, const HttpTextTls& tls)
        : client(BaseUrl(host, port, tls.Use)),
          limits(limits),
          deadline(std::chrono::steady_clock::now() + limits.Timeout) {}
    static std::string BaseUrl(const std::string& host, int port, bool tls) {
        const bool ipv6 = host.find(':') != std::string::npos;
        const char* scheme = tls ? "https" : "http";
        return ipv6 ? fmt::format("{0}://[{1}]:{2}", scheme, host, port)
                    : fmt::format("{0}://{1}:{2}", scheme, host, port);
    }
    httplib::Client client;
    const HttpTextLimits limits;
    const std::chrono::steady_clock::time_point deadline;
    std::atomic<bool> done{false};
    std::atomic<bool> timedOut{false};
    HttpTextResult result;  // written by the worker before `done`, read after it

    bool Expired() const { return timedOut.load() || std::chrono::steady_clock::now() > deadline; }
    void Run(const std::string& path);
};

void HttpTextDownload::Shared::Run(const std::string& path) {
    HttpTextResult& r = result;
    std::string body;
    bool tooLarge = false;
    bool badLength = false;
    const std::size_t max = limits.MaxBodyBytes;
    httplib::Result answer = client.Get(
        path, httplib::Headers{},
        [&](const httplib::Response& response) {
            r.Status = response.status;
            if (response.status != 200)
                return false;
            if (response.has_header("Content-Length")) {
                // The announced length alone is enough to refuse the body.
                const std::string text = response.get_header_value("Content-Length");
                std::size_t length = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
                if (error != std::errc{} || end != text.data() + text.size()) {
                    badLength = true;
                    return false;
                }
                if (length > max) {
                    tooLarge = true;
                    return false;
                }
            }
            return !Expired();
        },
        [&](const char* data, std::size_t length) {
            if (body.size() + length > max) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return !Expired();
        });
    if (Expired() && !(answer && r.Status == 200 && !tooLarge && !badLength)) {
        r.Error = TimeoutText(limits);
    } else if (badLength) {
        r.Error = "the answer's Content-Length is not a number";
    } else if (tooLarge) {
        r.Error = fmt::format("the answer is larger than {} bytes", max);
    } else if (r.Status != 0 && r.Status != 200) {
        r.Error = fmt::format("HTTP status {}", r.Status);
    } else if (!answer) {
        r.Error = "the request failed: " + httplib::to_string(answer.error());
    } else {
        r.Succeeded = true;
        r.Body = std::move(body);
    }
    done.store(true, std::memory_order_release);
}

HttpTextDownload::HttpTextDownload(std::string host, int port, std::string path, HttpTextLimits limits,
                                   HttpTextTls tls)
    : shared_(std::make_shared<Shared>(host, port, limits, tls)) {
    httplib::Client& client = shared_->client;
    if (tls.Use) {
        client.enable_server_certificate_verification(true);
        if (!tls.TrustedCertificatesFile.empty())
            client.set_ca_cert_path(tls.TrustedCertificatesFile);
    }
    client.set_connection_timeout(limits.Timeout);
    client.set_read_timeout(limits.Timeout);
    client.set_write_timeout(limits.Timeout);
    client.set_keep_alive(false);
    client.set_follow_location(false);
    worker_ = std::thread([shared = shared_, path = std::move(path)] { shared->Run(path); });
}

HttpTextDownload::~HttpTextDownload() {
    if (!worker_.joinable())
        return;
    shared_->timedOut.store(true);
    shared_->client.stop();
    const auto giveUp = std::chrono::steady_clock::now() + kGrace;
    while (!shared_->done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < giveUp) {
        shared_->client.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (shared_->done.load(std::memory_order_acquire))
        worker_.join();
    else
        worker_.detach();  // it ends on its own and frees what it shares
}

bool HttpTextDownload::Poll() {
    if (taken_)
        return true;
    Shared& s = *shared_;
    if (s.done.load(std::memory_order_acquire)) {
        worker_.join();
        result_ = std::move(s.result);
        taken_ = true;
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now <= s.deadline)
        return false;
    // Past the time-out: cut the connection; the worker then ends at once, unless it is still
    // resolving the host name, which no socket can cut short.
    s.timedOut.store(true);
    s.client.stop();
    if (now <= s.deadline + kGrace)
        return false;
    worker_.detach();
    result_ = HttpTextResult{};
    result_.Error = TimeoutText(s.limits);
    taken_ = true;
    return true;
}

}  // namespace Korvane::CxClient
