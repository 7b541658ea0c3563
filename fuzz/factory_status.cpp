// Arbitrary text read as a factory state: reading either fails with a serialization error or gives
// a record whose written form reads back to the same record.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/StableRecord.h"
#include "shared/model/factory/FactoryStatus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Korvane::CxShared::Fuzz::CheckStable<Korvane::CxShared::FactoryStatus>(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
