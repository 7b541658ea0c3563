// Command verdicts (single and batched), chests, unconsumed and consumed rewards, chat, harbor
// events and missions and the market configuration. See ResponseFrames.h.

#include "fuzz/ResponseFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFrames(data, size, Family::Rewards, 12);
}
