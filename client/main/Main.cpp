// The client: an engine with a window (or offscreen, --headless), the first scene with the root
// object and its services, and the frame loop until the window closes or --frames have run.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/utility/HttpFetch.h"
#include "client/app/wiring/LinkSlot.h"
#include "client/main/ClientOptions.h"
#include "client/main/ClientScenes.h"
#include "client/main/FirstScene.h"
#include "client/main/LoadingBar.h"
#include "client/main/ThinningRenderer.h"
#include "client/main/UiScript.h"
#include "client/net/config/SOClientConfig.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "engine/core/LogEcho.h"
#include "engine/core/PacedClock.h"
#include "engine/platform/CommandLine.h"
#include "engine/render/WindowIcon.h"
#include "shared/time/ClockShift.h"

using namespace Korvane;
using namespace Korvane::CxClient;

namespace {

const char* StateName(GameController::InitializeState state) {
    switch (state) {
        case GameController::InitializeState::Started:
            return "Started";
        case GameController::InitializeState::Completed:
            return "Completed";
        case GameController::InitializeState::Restarting:
            return "Restarting";
    }
    return "?";
}

// The loaded network settings asset with the command line's overrides; null when it is missing.
SOClientConfig* LoadSettings(Engine::GameEngine& engine, const Main::ClientOptions& options) {
    SOClientConfig* config = engine.DataAssets().Get<SOClientConfig>(SOClientConfig::kDefaultName);
    if (config == nullptr)
        return nullptr;
    if (options.server) {
        // The host asked for is also the name its certificate must carry.
        config->ServerIP = *options.server;
        config->ServerName = *options.server;
    }
    if (options.tlsCa) {
        config->UseSSL = true;
        config->TrustedCertificatesFile = options.tlsCa->string();
    }
    if (options.port)
        config->ServerPort = *options.port;
    if (options.filePort)
        config->FileServerPort = *options.filePort;
    return config;
}

int Run(const Main::ClientOptions& options) {
    std::unique_ptr<Main::UiScript> script;
    if (options.script) {
        std::string error;
        script = Main::UiScript::Load(*options.script, &error);
        if (!script) {
            std::fprintf(stderr, "corsalis: %s\n", error.c_str());
            return 2;
        }
    }
    if (options.clockShiftFile)
        CxShared::ClockShift::Install(*options.clockShiftFile);
    Engine::EngineOptions engineOptions;
    engineOptions.dataFolder = options.dataDir;
    engineOptions.assetsRoot = options.assetsDir;
    // Headless, the script may let frames run without real-time pacing (`fast on`).
    std::shared_ptr<Engine::PacedClock> clock;
    if (options.headless) {
        clock = std::make_shared<Engine::PacedClock>();
        engineOptions.clock = clock;
    }
    // Declared before the engine: the services hold on to it until the engine destroys the scenes.
    std::unique_ptr<Main::ClientComposition> composition;
    Engine::GameEngine engine(engineOptions);

    std::unique_ptr<Engine::IRenderer> renderer;
    Main::ThinningRenderer* headlessOutput = nullptr;
    if (options.headless) {
        auto thinning = std::make_unique<Main::ThinningRenderer>(
            std::make_unique<Engine::OffscreenRenderer>(options.width, options.height));
        headlessOutput = thinning.get();
        renderer = std::move(thinning);
    } else {
        Engine::WindowOptions window;
        window.title = "Corsalis";
        Engine::SetWindowIcon(engine.AssetsRoot() / "Icon" / "corsalis.svg");
        renderer = std::make_unique<Engine::SdlWindowRenderer>(window);
    }
    Engine::PresentationOptions presentation;
    // The window build plays sound; a headless run stays silent on the frame clock.
    presentation.audioDevice = !options.headless;
    Engine::Presentation view(engine, std::move(renderer), presentation);

    // The client log's plain and warning lines join the engine's log on standard error (its error
    // lines reach the engine's log themselves); the echo of every message sent or received is
    // shown only at the debug level.
    Utility::Log::OnLogReceived.Subscribe(
        [](const std::string& line, const std::string& section, Utility::LogLevel level) {
            if (level == Utility::LogLevel::Warning)
                Engine::EchoLine(Engine::EchoLevel::Warning, line);
            else if (level == Utility::LogLevel::Log)
                Engine::EchoLine(section == "NetCtrl" || section == "TCPClient" ? Engine::EchoLevel::Debug
                                                                                : Engine::EchoLevel::Info,
                                 line);
        });

    const SOClientConfig* config = LoadSettings(engine, options);
    if (config == nullptr) {
        std::fprintf(stderr, "corsalis: the network settings asset %s cannot be loaded\n",
                     std::string(SOClientConfig::kDefaultName).c_str());
        return 1;
    }
    // Pictures come from the game's own file port as often as from elsewhere: they trust what the
    // game connection trusts.
    if (config->UseSSL)
        Korvane::Utility::SetTrustedCertificatesFile(config->TrustedCertificatesFile);

    composition = std::make_unique<Main::ClientComposition>(engine, *config);
    composition->fpsMeter = options.fpsMeter;
    Main::PrepareClient(*composition, view.Layers());
    Main::RegisterFirstScene(*composition);
    Main::RegisterMenuScene(*composition);
    Main::RegisterBattleScene(*composition);
    // Every link a player can reach is installed by now; one that is not is a fault of this root.
    if (const int missing = Wiring::ReportUninstalledLinks(); missing > 0) {
        std::fprintf(stderr, "corsalis: %d links are not installed\n", missing);
        if (options.headless)
            return 4;
    }

    long long frames = 0;
    Main::UiScriptHost scriptHost{
        engine, view, clock.get(), headlessOutput, options.outputDir, &composition->wallClock};
    engine.Hooks().Add(Engine::FramePhase::EndOfFrame, 1000, [&] {
        ++frames;
        if (script && script->CurrentState() == Main::UiScript::State::Running &&
            script->Step(scriptHost) != Main::UiScript::State::Running)
            engine.Quit();
        // A scripted tap presses and releases before the next frame's input is read.
        for (const Main::ClientOptions::Tap& tap : options.taps) {
            if (tap.frame != frames)
                continue;
            view.GetInput().PointerDown(0, {tap.x, tap.y});
            view.GetInput().PointerUp(0, {tap.x, tap.y});
        }
        if (view.WindowClosed() || (options.frames > 0 && frames >= options.frames))
            engine.Quit();
    });
    Main::ShowLoadingFromStart(engine);
    engine.Scenes().LoadSceneAsync(Main::kFirstScene);
    engine.RunUntilQuit();
    // Leaving: the components hear a lost focus and a pause once, while every scene is still loaded,
    // so the stored client log's last period and the local copy of the record are written.
    engine.SetApplicationFocus(false);
    if (!engine.IsPaused())
        engine.SetApplicationPause(true);

    if (options.screenshot) {
        const std::string error = view.Renderer().ReadPixels().SavePng(options.screenshot->string());
        if (!error.empty())
            std::fprintf(stderr, "corsalis: the screenshot was not saved: %s\n", error.c_str());
    }
    std::printf("corsalis: start-up %s after %lld frames\n", StateName(GameController::GameInitializeState()),
                frames);
    int status = 0;
    if (script) {
        if (script->CurrentState() == Main::UiScript::State::Passed) {
            std::printf("corsalis: the script passed\n");
        } else {
            const std::string failure = script->CurrentState() == Main::UiScript::State::Failed
                                            ? script->Failure()
                                            : "the client stopped before the script ended";
            std::fprintf(stderr, "corsalis: script failed: %s\n", failure.c_str());
            std::printf("corsalis: script failed: %s\n", failure.c_str());
            status = 3;
        }
    }
    std::fflush(stdout);
    Utility::Log::OnLogReceived.Clear();
    script.reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const Main::ParsedOptions parsed = Main::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "corsalis: %s (corsalis --help lists the options)\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.version) {
        std::printf("corsalis %s\n", std::string(Engine::ProgramVersion()).c_str());
        return 0;
    }
    if (parsed.options.help) {
        std::printf("%s", Main::Usage().c_str());
        return 0;
    }
    Engine::SetEchoLevel(parsed.options.logLevel);
    try {
        return Run(parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corsalis: %s\n", e.what());
        return 1;
    }
}
