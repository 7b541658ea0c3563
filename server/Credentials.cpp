/*
 * Draws random ids from OpenSSL's generator, hashes secrets, and checks whether a text has the
 * shape of an id. RandomHex and NewHid both draw through RandomBytes, so a failing generator
 * throws before any id is made. Matches hashes the offered secret with Digest and compares the two
 * hex texts.
 */
#include "server/Credentials.h"

#include <array>
#include <stdexcept>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace Korvane::CxServer::Credentials {
namespace {

// The size must divide 256, or the remainder NewHid takes would favour the first symbols. With 32
// symbols each one comes from exactly 8 of the 256 byte values.
constexpr std::string_view kHidAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";  // 32 symbols
constexpr std::size_t kHidLength = 9;

std::vector<unsigned char> RandomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("the secure random generator failed");
    }
    return bytes;
}

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // The high half goes first, so byte 0x3a gives "3a" and a low byte keeps its leading zero.
        out.push_back(kDigits[data[i] >> 4]);
        out.push_back(kDigits[data[i] & 0x0f]);
    }
    return out;
}

bool IsLowerHex(std::string_view text, std::size_t length) {
    if (text.size() != length)
        return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
    const std::vector<unsigned char> data = RandomBytes(bytes);
    return Hex(data.data(), data.size());
}

std::string NewHid() {
    const std::vector<unsigned char> data = RandomBytes(kHidLength);
    std::string hid;
    for (unsigned char byte : data)
        hid.push_back(kHidAlphabet[byte % kHidAlphabet.size()]);
    return hid;
}

std::string Digest(std::string_view secret) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest.data());
    return Hex(digest.data(), digest.size());
}

bool Matches(std::string_view secret, std::string_view digest) {
    const std::string actual = Digest(secret);
    // CRYPTO_memcmp reads the same count from both texts, so the lengths must agree first. A
    // digest that is not 64 characters long, an empty one included, never matches.
    if (actual.size() != digest.size())
        return false;
    return CRYPTO_memcmp(actual.data(), digest.data(), actual.size()) == 0;
}

bool IsUserId(std::string_view text) {
    // The length RandomHex(16) gives, two digits a byte.
    return IsLowerHex(text, 32);
}

bool IsSessionId(std::string_view text) {
    return IsLowerHex(text, 64);
}

bool IsHid(std::string_view text) {
    if (text.size() != kHidLength)
        return false;
    for (char c : text) {
        if (kHidAlphabet.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

}  // namespace Korvane::CxServer::Credentials
