/*
 * Answers GET requests from a thread of its own, so that a test can download over a real
 * connection. The constructor binds the port, the test then registers its paths, and Start begins
 * to listen. Stop, which the destructor also calls, releases the handlers that hang, ends the
 * listening and joins the thread. The flag that releases them is shared between the threads under
 * a mutex.
 */
#pragma once
// A cpp-httplib server on an ephemeral loopback port, for the download tests.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace Korvane::CxClient::Testing {

class LocalHttpServer {
public:
    LocalHttpServer() {
        // Binding here and listening later lets a test read Port() before Start.
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            throw std::runtime_error("no free loopback port");
    }
    ~LocalHttpServer() { Stop(); }

    // Serves `body` at `path` with the status and content type given.
    void Serve(const std::string& path, std::string body, int status = 200,
               std::string contentType = "application/json") {
        // Captures copies, because the handler runs long after the arguments are gone.
        server_.Get(path, [=](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, contentType);
        });
    }
    // Answers `path` only when the test ends: a server that never replies.
    void Hang(const std::string& path) {
        server_.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The condition is also tested before waiting, so a request that comes in after Stop
            // is released at once. The 20 s bound the wait if Stop is never called.
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
            res.set_content("{}", "application/json");
            ++answered_;
        });
    }
    // How many hung requests have been answered.
    int Answered() const { return answered_.load(); }
    // Sends `total` bytes in chunks without announcing a length.
    void ServeChunked(const std::string& path, std::size_t total) {
        server_.Get(path, [total](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "application/json",
                [total, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                    // For a total of 100000 this comes after 24 chunks of 4096 bytes and a last
                    // one of 1696.
                    if (sent >= total) {
                        sink.done();
                        return true;
                    }
                    const std::string chunk(std::min<std::size_t>(4096, total - sent), ' ');
                    sent += chunk.size();
                    // A failed write returns false, which ends the answer when the client has cut
                    // the connection.
                    return sink.write(chunk.data(), chunk.size());
                });
        });
    }
    void Handle(const std::string& path, httplib::Server::Handler handler) {
        server_.Get(path, std::move(handler));
    }

    void Start() {
        // listen_after_bind blocks until the server is stopped, hence the thread. The loop below
        // waits up to about 5 s for it to be running.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The hung handlers are released before the join, which would otherwise wait for them to run
    // out their 20 s. A second call finds no joinable thread, so a test may stop the server before
    // the destructor does.
    void Stop() {
        {
            // Changing the flag under the lock keeps a handler from missing the wake-up between
            // testing the flag and going to sleep.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    int Port() const { return port_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    // Guarded by mutex_ and never set back, so a stopped server no longer holds a request.
    bool stopping_ = false;
    std::atomic<int> answered_{0};
};

}  // namespace Korvane::CxClient::Testing
