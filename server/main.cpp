// corsalis_server: the loopback game server. Runs until SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <asio.hpp>

#include "engine/platform/CommandLine.h"
#include "server/FileServer.h"
#include "server/GameContent.h"
#include "server/GameServer.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "shared/time/ClockShift.h"

using namespace Korvane::CxServer;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(OptionsUsage().c_str(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("corsalis_server %s\n", std::string(Korvane::Engine::ProgramVersion()).c_str());
            return 0;
        }
    }
    std::string error;
    std::optional<ServerOptions> options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "corsalis_server: %s\n", error.c_str());
        return 2;
    }
    if (options->assetsDir.empty())
        options->assetsDir = GameContent::DefaultAssetsDir();
    if (!options->clockShiftFile.empty())
        Korvane::CxShared::ClockShift::Install(options->clockShiftFile);
    // A client that goes away in the middle of a reply must not stop the server.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        GameContent content = GameContent::Load(options->assetsDir);
        // Both ports are bound before any thread starts, so one that cannot be opened stops the
        // server at once; the file port first, since the configuration names its address.
        std::optional<FileServer> files;
        if (options->serveFiles) {
            files.emplace(options->host, options->filePort, content.generalConfigJson,
                          options->tlsCertificate, options->tlsKey, content.images);
            files->Bind();
            // Content that names no image server of its own gets this one's pictures.
            if (content.param.cdnBaseUrl.value_or(std::string()).empty()) {
                const std::string base = files->ImageBaseUrl();
                if (base.empty())
                    ServerLog::Info(
                        "The file port listens on a wildcard address: the pictures have no address to hand "
                        "out");
                else
                    content.SetImageBase(base);
            }
        }
        asio::io_context io;
        GameServer server(io, *options, std::move(content));
        server.Start();
        if (files)
            files->Start();
        asio::signal_set signals(io, SIGINT, SIGTERM);
        signals.async_wait([&](std::error_code ec, int signal) {
            if (ec)
                return;
            ServerLog::Info("Signal {}: stopping", signal);
            server.Stop();
            io.stop();
        });
        io.run();
        if (files)
            files->Stop();
        ServerLog::Info("Stopped");
        return 0;
    } catch (const std::exception& failure) {
        ServerLog::Info("The server cannot run: {}", failure.what());
        std::fflush(stderr);
        return 1;
    }
}
