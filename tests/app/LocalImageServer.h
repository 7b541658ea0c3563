#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "client/app/utility/ImageCodec.h"
#include "client/app/utility/Utilities.h"

namespace Korvane::Utility::Testing {

// An image server on a local port: "/cdn/img/a.png", "/cdn/img/b.png" and "/cdn/offers/deep/c.png"
// are a 300 x 150 picture, "/cdn/big.png" is larger than a download may be, "/cdn/text.png" is no
// image, anything else is 404.
class LocalImageServer {
public:
    LocalImageServer() {
        Engine::Image picture(300, 150, Engine::Rgba8{10, 200, 30, 255});
        std::string error;
        png_ = *ImageCodec::EncodePng(picture, error);
        server_.Get(R"(/cdn/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            ++hits;
            const std::string name = request.matches[1];
            if (name == "img/a.png" || name == "img/b.png" || name == "offers/deep/c.png")
                response.set_content(png_, "image/png");
            else if (name == "big.png")
                response.set_content(std::string(Utilities::kMaxDownloadBytes + 1, 'x'), "image/png");
            else if (name == "text.png")
                response.set_content("not an image", "image/png");
            else
                response.status = 404;
        });
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the listening starts would be lost and the thread would never end.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalImageServer() {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    bool Running() const { return port > 0 && server_.is_running(); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/cdn/"; }

    int port = 0;
    std::atomic<int> hits{0};

private:
    httplib::Server server_;
    std::thread thread_;
    std::string png_;
};

}  // namespace Korvane::Utility::Testing
