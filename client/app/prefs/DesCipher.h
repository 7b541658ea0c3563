#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Korvane::Engine {

// A cipher operation that could not be done (bad key length, bad padding, no DES in the crypto
// library).
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Single DES in ECB mode with PKCS7 padding, as the stored preferences of earlier releases use it.
// The key is 8 bytes. DES lives in OpenSSL's legacy provider, which is loaded into a private
// library context so the rest of the process keeps the default one. Throws CipherError.
std::vector<std::uint8_t> DesEcbEncrypt(std::string_view key, std::string_view plain);
std::vector<std::uint8_t> DesEcbDecrypt(std::string_view key, const std::vector<std::uint8_t>& cipher);

}  // namespace Korvane::Engine
