#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::CxShared::Base64 {

// Malformed Base64 text.
class Base64Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Standard alphabet (RFC 4648, '+' and '/'), '=' padding, no line breaks.
std::string Encode(std::span<const std::uint8_t> bytes);

// Strict: the length must be a multiple of 4, every character from the alphabet, '=' only as one
// or two final padding characters. No whitespace is accepted. Throws Base64Error.
std::vector<std::uint8_t> Decode(std::string_view text);

}  // namespace Korvane::CxShared::Base64
