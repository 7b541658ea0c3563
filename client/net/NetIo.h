#pragma once
// The connection's own thread: one asio I/O context run by one thread, on which every socket, TLS,
// read, write and time-out completion runs. Completions touch no game state; they hand their work
// to the main thread (ThreadManager).

#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

namespace Korvane::CxClient {

class NetIo {
public:
    NetIo();
    // Stops the context and joins the thread; handlers not run yet are destroyed with the context,
    // releasing the clients they hold.
    ~NetIo();
    NetIo(const NetIo&) = delete;
    NetIo& operator=(const NetIo&) = delete;

    asio::io_context& Context() { return context_; }
    bool OnThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    asio::io_context context_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::thread thread_;
};

}  // namespace Korvane::CxClient
