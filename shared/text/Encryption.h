#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Korvane::CxShared {

// Packed text that cannot be unpacked: bad Base64, a bad length, or a body that is not gzip.
class EncryptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The keyless text packer of the client logs and the local profile copy (no cipher: anyone can
// unpack it). Packed form: Base64 of [int32 LE byte count of the UTF-8 text][one gzip member].
class Encryption {
public:
    // Largest stored length Decode accepts; nothing larger is ever allocated. Default 256 MiB.
    static constexpr std::int32_t kDefaultMaxDecodedBytes = 256 * 1024 * 1024;
    static std::int32_t MaxDecodedBytes() noexcept {
        return maxDecodedBytes_.load(std::memory_order_relaxed);
    }
    static void SetMaxDecodedBytes(std::int32_t bytes) noexcept {
        maxDecodedBytes_.store(bytes, std::memory_order_relaxed);
    }

    // `raw` is UTF-8 text; its bytes are packed as given.
    static std::string Encode(std::string_view raw);

    // Unpacks at most the stored length of bytes; when the gzip member ends earlier, the bytes
    // unpacked so far are the result (no padding). Ill-formed UTF-8 comes back with U+FFFD in its
    // place. Throws EncryptionError for bad Base64, fewer than 4 bytes, a negative stored length or
    // one above MaxDecodedBytes(), a body that is not gzip, or a member cut short.
    static std::string Decode(std::string_view encoded);

private:
    static inline std::atomic<std::int32_t> maxDecodedBytes_{kDefaultMaxDecodedBytes};
};

}  // namespace Korvane::CxShared
