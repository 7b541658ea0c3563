#pragma once
// The client's command line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::CxClient::Main {

struct ClientOptions {
    // The engine's data folder (preferences, session, logs); several clients on one machine each
    // take their own.
    std::optional<std::filesystem::path> dataDir;
    // No window: frames are drawn offscreen.
    bool headless = false;
    // Stop after this many frames (0: until the window closes).
    long long frames = 0;
    // Overrides of the network settings asset.
    std::optional<std::string> server;
    std::optional<int> port;
    std::optional<int> filePort;
    bool help = false;
};

// The options, or an error text.
struct ParsedOptions {
    ClientOptions options;
    std::string error;
};
ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace Korvane::CxClient::Main
