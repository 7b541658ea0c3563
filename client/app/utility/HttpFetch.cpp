#include "client/app/utility/HttpFetch.h"

// The build defines CPPHTTPLIB_OPENSSL_SUPPORT (from cpp-httplib's pkg-config flags), so https works.
#include <httplib.h>

#include <mutex>

#include <openssl/x509.h>

namespace Korvane::Utility {

namespace {
// "scheme://host[:port]" and the path (with its query) of an absolute http or https URL.
bool SplitUrl(const std::string& url, std::string& origin, std::string& path) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return false;
    const std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https")
        return false;
    const std::size_t slash = url.find('/', scheme + 3);
    origin = url.substr(0, slash);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    return origin.size() > scheme + 3;
}
std::mutex trustMutex;
std::string trustedFile;  // guarded by trustMutex

std::string TrustedFile() {
    std::lock_guard lock(trustMutex);
    return trustedFile;
}

// The system's authorities and the extra one; null when the file does not load (then nothing is
// trusted beyond what the library loads itself, and a server it vouches for fails).
X509_STORE* StoreWith(const std::string& pemFile) {
    X509_STORE* store = X509_STORE_new();
    if (store == nullptr)
        return nullptr;
    if (X509_STORE_set_default_paths(store) != 1 ||
        X509_STORE_load_locations(store, pemFile.c_str(), nullptr) != 1) {
        X509_STORE_free(store);
        return nullptr;
    }
    return store;
}
}  // namespace

void SetTrustedCertificatesFile(std::string pemFile) {
    std::lock_guard lock(trustMutex);
    trustedFile = std::move(pemFile);
}

HttpFetchResult HttpGet(const std::string& url, std::size_t maxBytes, int timeoutSeconds) {
    HttpFetchResult result;
    std::string origin, path;
    if (!SplitUrl(url, origin, path)) {
        result.error = "not an http or https URL";
        return result;
    }
    httplib::Client client(origin);
    if (const std::string extra = TrustedFile(); !extra.empty() && origin.starts_with("https:")) {
        X509_STORE* store = StoreWith(extra);
        if (store == nullptr) {
            result.error = "the trusted authority file " + extra + " does not load";
            return result;
        }
        client.set_ca_cert_store(store);  // the client's TLS context owns it from here
    }
    client.set_connection_timeout(timeoutSeconds, 0);
    client.set_read_timeout(timeoutSeconds, 0);
    client.set_write_timeout(timeoutSeconds, 0);
    client.enable_server_certificate_verification(true);
    client.set_follow_location(true);  // a CDN may move files; every hop is checked the same way
    bool tooLarge = false;
    httplib::Result response = client.Get(
        path.c_str(), httplib::Headers{}, [&](const httplib::Response&) { return true; },
        [&](const char* data, std::size_t length) {
            if (result.body.size() + length > maxBytes) {
                tooLarge = true;
                return false;
            }
            result.body.append(data, length);
            return true;
        });
    if (tooLarge) {
        result.body.clear();
        result.error = "the response is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    if (!response) {
        result.body.clear();
        result.error = httplib::to_string(response.error());
        return result;
    }
    result.status = response->status;
    if (response->status != 200) {
        result.body.clear();
        result.error = "HTTP status " + std::to_string(response->status);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace Korvane::Utility
