#pragma once
// The client's command line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogEcho.h"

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
    // TLS on the game connection and the download, trusting this certificate authority (PEM).
    std::optional<std::filesystem::path> tlsCa;
    // Scripted taps for unattended runs: a press and release at a point of the output (pixels from
    // the top left) at a frame.
    struct Tap {
        float x = 0, y = 0;
        long long frame = 0;
        bool operator==(const Tap&) const = default;
    };
    std::vector<Tap> taps;
    // The last frame drawn, saved as a PNG image when the client stops.
    std::optional<std::filesystem::path> screenshot;
    // A script of the UI driver (client/main/UiScript.h), and the folder its screenshots go to.
    std::optional<std::filesystem::path> script;
    std::filesystem::path outputDir = ".";
    // The headless output's size in pixels.
    int width = 640, height = 360;
    // The game's content; empty: found from the executable's place.
    std::filesystem::path assetsDir;
    // Unattended runs: the clock runs ahead of the system's by the seconds in this file.
    std::optional<std::filesystem::path> clockShiftFile;
    // The frame-rate meter over every scene: frames per second, render scale and resolution.
    bool fpsMeter = false;
    // What the log on standard error shows.
    Engine::EchoLevel logLevel = Engine::EchoLevel::Warning;
    bool help = false;
    bool version = false;
};

// The options, or an error text.
struct ParsedOptions {
    ClientOptions options;
    std::string error;
};
ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace Korvane::CxClient::Main
