#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace Korvane::CxClient {

// What one HTTP GET brought back.
struct HttpTextResult {
    bool Succeeded = false;  // a 200 answer whose whole body arrived within the limits
    int Status = 0;          // the HTTP status; 0 when no answer arrived
    std::string Body;        // the body of a successful answer, else empty
    std::string Error;       // why it did not succeed; empty on success
};

struct HttpTextLimits {
    // For the whole request: connecting, sending, the answer's headers and its body.
    std::chrono::milliseconds Timeout{10000};
    // A longer body fails the request instead of being buffered (counted after decompression).
    std::size_t MaxBodyBytes = 64 * 1024;
};

// The download's TLS: off, or HTTPS with the server's certificate and host name checked against
// the system's store and an extra authority file.
struct HttpTextTls {
    bool Use = false;
    std::string TrustedCertificatesFile;  // PEM; empty for the system's store alone
};

// One HTTP (or HTTPS) GET that buffers a small text body, run on its own thread so that the main
// thread only polls it once per frame. The request cannot outlive its limits: a slow or silent
// server, a body over the size limit or a status other than 200 end it with an error.
class HttpTextDownload {
public:
    HttpTextDownload(std::string host, int port, std::string path, HttpTextLimits limits = {},
                     HttpTextTls tls = {});
    // Stops the request if it is still running and waits for its thread (a thread that cannot be
    // stopped, one still resolving the host name, is let go after a second to end on its own).
    ~HttpTextDownload();
    HttpTextDownload(const HttpTextDownload&) = delete;
    HttpTextDownload& operator=(const HttpTextDownload&) = delete;

    // Main thread, once per frame: true once the result is ready. Past the time-out it stops the
    // request (a server that trickles its headers is cut off here); a second later at the most it
    // reports the time-out whatever the thread is doing.
    bool Poll();
    // The result, once Poll() has returned true.
    const HttpTextResult& Result() const { return result_; }

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
    HttpTextResult result_;
    bool taken_ = false;
    std::thread worker_;
};

}  // namespace Korvane::CxClient
