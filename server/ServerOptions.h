#pragma once
// The server's settings, from the command line.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "server/ConnectionLimits.h"

namespace Korvane::CxServer {

struct ServerOptions {
    std::string host = "127.0.0.1";  // loopback only unless asked otherwise
    std::uint16_t port = 7350;       // the game connection; 0 picks a free port
    std::uint16_t filePort = 7351;   // the HTTP file port; 0 picks a free port
    bool serveFiles = true;
    std::filesystem::path dataDir = "corsalis-server-data";
    std::filesystem::path assetsDir;  // empty: found from the executable's place
    // Unattended runs: the rules' clock runs ahead of the system's by the seconds in this file.
    std::filesystem::path clockShiftFile;

    // TLS on the game port and the file port: the certificate chain and its key (PEM). Both empty:
    // plain TCP and HTTP.
    std::filesystem::path tlsCertificate;
    std::filesystem::path tlsKey;

    // Limits on what one connection may make the server hold, and on connections at all.
    ConnectionLimits connection;
    std::size_t maxConnections = 4096;  // also kept below the process's descriptor limit
    std::size_t maxConnectionsPerAddress = 16;
    int maxRegistrationsPerConnection = 3;
    int maxRegistrationsPerAddress = 10;  // within the registration window
    std::chrono::milliseconds registrationWindow{std::chrono::hours(1)};

    // Changed records are written within this delay (a crash loses at most that much).
    std::chrono::milliseconds saveDelay{100};

    // Battles.
    std::chrono::milliseconds tickInterval{120};       // wall time between ticks
    double tickStepMs = 120;                           // battle time between ticks
    std::chrono::milliseconds battleStartDelay{7000};  // the client's versus panel before input opens
    std::chrono::milliseconds matchWait{3000};         // a lone PVP request waits this long for a rival
    std::chrono::milliseconds secondReportWait{8000};  // after one player's battle end, for the other's
    std::chrono::milliseconds validationWait{3000};    // for the clients' validation answers
    int maxBattleTicks = 5000;                         // about ten minutes of battle time
    int abandonTicks = 250;                            // ticks with no player connected end a battle
    // Also replays the battles both players agree on and logs whether the replay agrees with them
    // (for tests of two real clients; a replay costs a battle's simulation twice).
    bool replayAgreedBattles = false;
};

// Parses --host, --port, --file-port, --no-file-port, --data-dir, --assets, --tls-cert, --tls-key, --tick-ms,
// --match-wait-ms, --clock-shift-file, --replay-agreed ("--name value" or "--name=value"; --help and
// --version are answered by main). Returns nothing and sets `error` for an unknown option, a missing or bad
// value or a stray word.
std::optional<ServerOptions> ParseOptions(std::span<const std::string> args, std::string& error);

// The usage text for --help.
std::string OptionsUsage();

}  // namespace Korvane::CxServer
