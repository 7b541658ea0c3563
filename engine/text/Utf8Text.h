#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Utf8.h"

namespace Korvane::Engine::Utf8Text {

// The decoder (an ill-formed byte is U+FFFD of length 1, so walking with the lengths never skips or
// splits well-formed characters) and the encoder are the base library's.
using CxBase::Utf8::Append;
using CxBase::Utf8::CodePoint;
using CxBase::Utf8::DecodeAt;

// Byte offsets of character boundaries: the start of the next or previous character, and the start
// of the character that holds byte `at` (at itself on a boundary; text.size() stays).
size_t Next(std::string_view text, size_t at);
size_t Previous(std::string_view text, size_t at);
size_t Floor(std::string_view text, size_t at);

// The longest prefix of at most `maxBytes` bytes that ends on a character boundary.
size_t FitBytes(std::string_view text, size_t maxBytes);

// How many characters the text holds (an ill-formed byte counts as one).
size_t Count(std::string_view text);

}  // namespace Korvane::Engine::Utf8Text
