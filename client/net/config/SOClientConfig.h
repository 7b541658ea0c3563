#pragma once

#include <string>
#include <string_view>

#include "engine/assets/DataAsset.h"
#include "shared/net/records/LoginRecords.h"

namespace Korvane::CxClient {

// The client's network settings (assets/data/SOClientConfig/<name>.json): where the game server
// and its file port are, whether the connection is wrapped in TLS and which store the build is for.
// The connection, the login page and the configuration loader read the one loaded instance.
class SOClientConfig : public Engine::DataAsset {
public:
    static constexpr std::string_view kAssetType = "SOClientConfig";
    // The asset the application loads.
    static constexpr std::string_view kDefaultName = "ClientConfig";

    std::string ServerIP;  // a host name or a literal address, for the connection and the download
    // The host name the TLS hand-shake expects: prefix, major version, "-", minor version, suffix.
    // Formed when the asset is loaded; empty after Unload().
    std::string ServerName;
    int ServerPort = 0;                    // the game connection
    int FileServerPort = 0;                // the HTTP download of the general configuration
    bool ServerResTimeoutEnabled = false;  // an unanswered ping leads to recovery
    bool UseSSL = false;
    // Certificates (PEM) trusted besides the system's store, such as a local test authority; set
    // from the command line, never from the asset.
    std::string TrustedCertificatesFile;
    CxShared::ClientDistribution ClientDistro = CxShared::ClientDistribution::None;
    std::string ServerNamePrefix;
    std::string ServerNameSuffix;

    // Throws std::invalid_argument for a missing or malformed address or a port outside 1..65535:
    // the store then does not load the asset.
    void Read(const nlohmann::json& fields) override;
    void OnLoaded() override;

    // Forms ServerName from an application version such as "1.4.2" (-> prefix "1-4" suffix).
    void FormServerName(std::string_view applicationVersion);
    void Unload() { ServerName.clear(); }

    // "http://{ServerIP}:{FileServerPort}/GeneralConfig.json" (an IPv6 literal in brackets);
    // "https://..." with UseSSL.
    std::string GeneralConfigUrl() const;

    // True for a host name or an IPv4/IPv6 literal: letters, digits, '.', '-' and ':' only.
    static bool IsValidHost(std::string_view host);
};

}  // namespace Korvane::CxClient
