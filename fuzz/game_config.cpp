// Arbitrary text read as the login configuration bundle and as a factory state: reading either
// fails with a serialization error or gives a record whose written form reads back to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/model/GameConfig.h"
#include "shared/model/factory/FactoryStatus.h"
#include "shared/serialization/SerializationError.h"
#include "shared/serialization/Serializer.h"

namespace {

using Korvane::CxShared::Serialization::SerializationError;
using Korvane::CxShared::Serialization::Serializer;

template <class T>
void CheckStable(std::string_view text) {
    T first;
    try {
        first = Serializer::FromJson<T>(text);
    } catch (const SerializationError&) {
        return;
    }
    const std::string written = Serializer::ToJson(first);
    const std::string rewritten = Serializer::ToJson(Serializer::FromJson<T>(written));
    if (written != rewritten) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckStable<Korvane::CxShared::GameConfig>(text);
    CheckStable<Korvane::CxShared::FactoryStatus>(text);
    return 0;
}
