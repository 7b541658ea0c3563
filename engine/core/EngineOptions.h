#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Korvane::Engine {

class IClock;

// How an engine instance is set up. The defaults are those of the running game; tests give a
// virtual clock, a temporary data folder or in-memory storage.
struct EngineOptions {
    // Null: the system clock.
    std::shared_ptr<IClock> clock;
    // The application's data folder. Unset: $XDG_DATA_HOME/corsalis, else ~/.local/share/corsalis
    // (only when persistentStorage is on; without it the engine has no data folder unless given).
    std::optional<std::filesystem::path> dataFolder;
    // Preferences and the protected store in files of the data folder (true) or in memory only.
    bool persistentStorage = true;
    // The authored data. Empty: $CORSALIS_ASSETS_DIR, else the build's assets/ folder.
    std::filesystem::path assetsRoot;
    // Threads for background work.
    int workerThreads = 2;
    // The frame rate the real-time loop paces itself to (0: as fast as it can).
    int targetFrameRate = 60;
    // The display's refresh rate, until the presentation layer reports the real one.
    float refreshRate = 60.0f;
    // The locale, as in "en_US.UTF-8". Empty: LC_ALL, LC_MESSAGES or LANG.
    std::string locale;
    // Echo log messages to standard error.
    bool echoLog = true;
};

}  // namespace Korvane::Engine
