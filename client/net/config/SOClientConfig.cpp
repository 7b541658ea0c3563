/*
 * Turns the authored JSON into checked network settings, then derives the TLS server name and the
 * configuration URL from them. Read fills the members, and OnLoaded must follow it because the
 * name is built from the prefix and suffix that Read stored. GeneralConfigUrl computes its text on
 * each call from the current members.
 */
#include "client/net/config/SOClientConfig.h"

#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "client/net/config/ApplicationVersion.h"
#include "shared/serialization/Record.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient {

namespace {

// The authored form of the asset, read through the shared mapping (enums by name or number).
struct ClientConfigFields {
    std::optional<std::string> ServerIP;
    std::optional<std::string> ServerNamePrefix;
    std::optional<std::string> ServerNameSuffix;
    int ServerPort = 0;
    int FileServerPort = 0;
    bool ServerResTimeoutEnabled = false;
    bool UseSSL = false;
    CxShared::ClientDistribution ClientDistro{};

    CX_RECORD(ClientConfigFields, ServerIP, ServerNamePrefix, ServerNameSuffix, ServerPort, FileServerPort,
              ServerResTimeoutEnabled, UseSSL, ClientDistro)
};

void CheckPort(int port, std::string_view name) {
    if (port < 1 || port > 65535)
        throw std::invalid_argument(fmt::format("{} {} is not a port (1 to 65535)", name, port));
}

}  // namespace

bool SOClientConfig::IsValidHost(std::string_view host) {
    if (host.empty() || host.size() > 253)
        return false;
    // Plain ASCII ranges keep the test independent of the locale. Characters such as '/', '@' and
    // '?' are refused, since the host is pasted into a URL where they would change its meaning.
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == ':';
        if (!ok)
            return false;
    }
    return true;
}

void SOClientConfig::Read(const nlohmann::json& fields) {
    const auto read = CxShared::Serialization::Serializer::FromJson<ClientConfigFields>(fields.dump());
    // The host and both ports are checked before the first member is assigned, so a rejected asset
    // leaves the earlier settings in place.
    if (!read.ServerIP || !IsValidHost(*read.ServerIP))
        throw std::invalid_argument("ServerIP \"" + read.ServerIP.value_or("") +
                                    "\" is not a host name or address");
    CheckPort(read.ServerPort, "ServerPort");
    CheckPort(read.FileServerPort, "FileServerPort");
    ServerIP = *read.ServerIP;
    // A missing prefix or suffix is allowed and becomes empty text, unlike a missing ServerIP.
    ServerNamePrefix = read.ServerNamePrefix.value_or("");
    ServerNameSuffix = read.ServerNameSuffix.value_or("");
    ServerPort = read.ServerPort;
    FileServerPort = read.FileServerPort;
    ServerResTimeoutEnabled = read.ServerResTimeoutEnabled;
    UseSSL = read.UseSSL;
    ClientDistro = read.ClientDistro;
}

void SOClientConfig::OnLoaded() {
    FormServerName(kApplicationVersion);
}

void SOClientConfig::FormServerName(std::string_view applicationVersion) {
    const std::size_t first = applicationVersion.find('.');
    const std::string_view major = applicationVersion.substr(0, first);
    std::string_view minor;
    if (first != std::string_view::npos) {
        const std::string_view rest = applicationVersion.substr(first + 1);
        // For "1.4.2" the rest is "4.2", cut at its dot to "4". A version without a dot, such as
        // "7", leaves minor empty and gives "7-" between prefix and suffix.
        minor = rest.substr(0, rest.find('.'));
    }
    ServerName = fmt::format("{}{}-{}{}", ServerNamePrefix, major, minor, ServerNameSuffix);
}

std::string SOClientConfig::GeneralConfigUrl() const {
    // A colon passes the host check but occurs only in IPv6 literals; the brackets separate its
    // colons from the one before the port.
    const bool ipv6 = ServerIP.find(':') != std::string::npos;
    const char* scheme = UseSSL ? "https" : "http";
    return ipv6 ? fmt::format("{2}://[{0}]:{1}/GeneralConfig.json", ServerIP, FileServerPort, scheme)
                : fmt::format("{2}://{0}:{1}/GeneralConfig.json", ServerIP, FileServerPort, scheme);
}

}  // namespace Korvane::CxClient
