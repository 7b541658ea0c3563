#pragma once

#include <cstddef>
#include <string>

namespace Korvane::Utility {

// One HTTP(S) GET of a whole body of at most `maxBytes`; https validates the server certificate.
// Blocking: call it from a worker thread.
struct HttpFetchResult {
    bool ok = false;
    int status = 0;
    std::string body;
    std::string error;
};
HttpFetchResult HttpGet(const std::string& url, std::size_t maxBytes, int timeoutSeconds = 15);

// An authority (a PEM file) that https downloads trust beside the system's store, as the game
// connection does: the client sets its TLS authority here at start. Empty: the store alone.
void SetTrustedCertificatesFile(std::string pemFile);

}  // namespace Korvane::Utility
