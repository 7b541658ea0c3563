#include "client/net/config/HttpTextDownload.h"

#include <httplib.h>

#include <charconv>
#include <system_error>

#include <fmt/format.h>

namespace Korvane::CxClient {

struct HttpTextDownload::Shared {
    Shared(const std::string& host, int port) : client(host, port) {}
    httplib::Client client;
    std::atomic<bool> done{false};
    std::atomic<bool> timedOut{false};
    HttpTextResult result;  // written by the worker before `done`, read after it
};

HttpTextDownload::HttpTextDownload(std::string host, int port, std::string path, HttpTextLimits limits)
    : shared_(std::make_shared<Shared>(host, port)),
      limits_(limits),
      deadline_(std::chrono::steady_clock::now() + limits.Timeout) {
    httplib::Client& client = shared_->client;
    client.set_connection_timeout(limits.Timeout);
    client.set_read_timeout(limits.Timeout);
    client.set_write_timeout(limits.Timeout);
    client.set_keep_alive(false);
    client.set_follow_location(false);
    worker_ = std::thread([this, path = std::move(path)] {
        Shared& s = *shared_;
        HttpTextResult& r = s.result;
        std::string body;
        bool tooLarge = false;
        bool badLength = false;
        const std::size_t max = limits_.MaxBodyBytes;
        const auto deadline = deadline_;
        const auto expired = [&] { return s.timedOut.load() || std::chrono::steady_clock::now() > deadline; };
        httplib::Result answer = s.client.Get(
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
                return !expired();
            },
            [&](const char* data, std::size_t length) {
                if (body.size() + length > max) {
                    tooLarge = true;
                    return false;
                }
                body.append(data, length);
                return !expired();
            });
        if (expired() && !(answer && r.Status == 200 && !tooLarge)) {
            r.Error = fmt::format("no complete answer within {} ms", limits_.Timeout.count());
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
        s.done.store(true, std::memory_order_release);
    });
}

HttpTextDownload::~HttpTextDownload() {
    if (worker_.joinable()) {
        shared_->timedOut.store(true);
        shared_->client.stop();
        worker_.join();
    }
}

bool HttpTextDownload::Poll() {
    if (taken_)
        return true;
    if (!shared_->done.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() <= deadline_)
            return false;
        // Past the time-out: cut the connection; the worker then ends at once.
        shared_->timedOut.store(true);
        shared_->client.stop();
        return false;
    }
    worker_.join();
    result_ = std::move(shared_->result);
    taken_ = true;
    return true;
}

}  // namespace Korvane::CxClient
