// The login reply (the whole configuration tree and a profile), registration, the id
// replacement, welcome, restart, user-not-found, ping and custom messages: the routes of logging in.
// Few frames an input, as each login reply is a large read. See ResponseFrames.h.

#include "fuzz/ResponseFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunFrames(data, size, Family::Login, 3);
}
