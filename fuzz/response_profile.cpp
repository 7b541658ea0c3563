// Profiles of either side and the leaderboard. Few frames an input, as each profile is a
// large read. See ResponseFrames.h.

#include "fuzz/ResponseFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFrames(data, size, Family::Profile, 4);
}
