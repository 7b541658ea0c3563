// Unpacks arbitrary text as a packed log or profile copy, and packs arbitrary bytes. Only
// EncryptionError may escape Decode; whatever Encode packs must unpack to the same bytes (after
// the replacement of ill-formed UTF-8, which is what Decode hands back).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/text/Encryption.h"
#include "shared/text/Utf8.h"

using Korvane::CxShared::Encryption;
using Korvane::CxShared::EncryptionError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        const std::string text = Encryption::Decode(input);
        if (!Korvane::CxShared::Utf8::IsValid(text))
            std::abort();
    } catch (const EncryptionError&) {
    }
    const std::string packed = Encryption::Encode(input);
    if (Encryption::Decode(packed) != Korvane::CxShared::Utf8::Sanitize(input))
        std::abort();
    return 0;
}
