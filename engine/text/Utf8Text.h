#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Engine::Utf8Text {

// One decoded character: its code point (U+FFFD for an ill-formed byte) and how many bytes it takes.
struct CodePoint {
    char32_t value = 0;
    size_t length = 1;
};

// The character that starts at byte `at` (at < text.size()). An ill-formed byte decodes as U+FFFD of
// length 1, so walking with the lengths never skips or splits well-formed characters.
CodePoint DecodeAt(std::string_view text, size_t at);

// Byte offsets of character boundaries: the start of the next or previous character, and the start
// of the character that holds byte `at` (at itself on a boundary; text.size() stays).
size_t Next(std::string_view text, size_t at);
size_t Previous(std::string_view text, size_t at);
size_t Floor(std::string_view text, size_t at);

// The longest prefix of at most `maxBytes` bytes that ends on a character boundary.
size_t FitBytes(std::string_view text, size_t maxBytes);

// How many characters the text holds (an ill-formed byte counts as one).
size_t Count(std::string_view text);

void Append(std::string& out, char32_t cp);

}  // namespace Korvane::Engine::Utf8Text
