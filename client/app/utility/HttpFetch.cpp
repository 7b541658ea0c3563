#include "client/app/utility/HttpFetch.h"

// The build defines CPPHTTPLIB_OPENSSL_SUPPORT (from cpp-httplib's pkg-config flags), so https works.
#include <httplib.h>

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
}  // namespace

HttpFetchResult HttpGet(const std::string& url, std::size_t maxBytes, int timeoutSeconds) {
    HttpFetchResult result;
    std::string origin, path;
    if (!SplitUrl(url, origin, path)) {
        result.error = "not an http or https URL";
        return result;
    }
    httplib::Client client(origin);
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
