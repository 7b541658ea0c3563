/*
 * Ties the start and stop of SDL and SDL_ttf to object lifetimes, with one mutex guarding the
 * counted starts and stops.
 */
#include "engine/platform/SdlRuntime.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <mutex>
#include <stdexcept>

namespace Korvane::Engine {
namespace {
std::mutex& RuntimeMutex() {
    // Built on first use, so a holder made during static initialisation finds it ready.
    static std::mutex m;
    return m;
}
int ttfUsers = 0;
}  // namespace

SdlSubsystem::SdlSubsystem(uint32_t flags) : flags_(flags) {
    std::lock_guard lock(RuntimeMutex());
    if (SDL_InitSubSystem(flags) != 0)
        throw std::runtime_error(std::string("SDL init failed: ") + SDL_GetError());
}

SdlSubsystem::~SdlSubsystem() {
    std::lock_guard lock(RuntimeMutex());
    SDL_QuitSubSystem(flags_);
    // SDL counts users of each subsystem itself; the full quit waits until none is running.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

TtfLibrary::TtfLibrary() {
    std::lock_guard lock(RuntimeMutex());
    // Only the first holder starts the library, and a throw leaves the count at zero.
    if (ttfUsers == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("TTF init failed: ") + TTF_GetError());
    ++ttfUsers;
}

TtfLibrary::~TtfLibrary() {
    std::lock_guard lock(RuntimeMutex());
    if (--ttfUsers == 0)
        TTF_Quit();
}

bool TtfLibrary::HasHarfBuzz() {
    int major = 0, minor = 0, patch = 0;
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    // A build without HarfBuzz reports 0.0.0.
    return major != 0 || minor != 0 || patch != 0;
}

}  // namespace Korvane::Engine
