// Battle start, orders, ticks, the battle's end, validation requests and refused starts: a
// run of frames an input, so orders and ticks meet a battle the same input started. See ResponseFrames.h.

#include "fuzz/ResponseFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFrames(data, size, Family::Battle, 12);
}
