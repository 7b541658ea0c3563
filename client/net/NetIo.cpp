#include "client/net/NetIo.h"

namespace Korvane::CxClient {

NetIo::NetIo()
    : work_(asio::make_work_guard(context_)), thread_([this] {
          // Handlers catch their own failures; this only keeps the thread alive if one slips through.
          for (;;) {
              try {
                  context_.run();
                  return;
              } catch (...) {
              }
          }
      }) {}

NetIo::~NetIo() {
    work_.reset();
    context_.stop();
    if (thread_.joinable())
        thread_.join();
}

}  // namespace Korvane::CxClient
