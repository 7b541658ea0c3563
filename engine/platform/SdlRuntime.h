#pragma once
#include <cstdint>
#include <string>

namespace Korvane::Engine {

// Reference-counted start and stop of SDL subsystems and its image and font libraries, so that
// several backends (and tests that make and drop them) share one initialisation.
class SdlSubsystem {
public:
    // `flags` are SDL_INIT_* values. Throws std::runtime_error with SDL's message on failure.
    explicit SdlSubsystem(uint32_t flags);
    ~SdlSubsystem();
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

private:
    uint32_t flags_;
};

// SDL2_ttf, started once per holder.
class TtfLibrary {
public:
    TtfLibrary();
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
    // True when SDL2_ttf was built with HarfBuzz (complex and right-to-left shaping).
    static bool HasHarfBuzz();
};

}  // namespace Korvane::Engine
