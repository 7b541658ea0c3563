#pragma once
#include <cstddef>
#include <string_view>

namespace Korvane::Engine::Graphemes {

// Boundaries of user-perceived characters (extended grapheme clusters) in UTF-8 text: a letter with
// its combining marks, an emoji with its skin-tone modifier, a family joined by zero-width joiners,
// a flag's pair of regional indicators, CR LF. A caret stands only on these, and Backspace and Delete
// remove one whole. Offsets are bytes; every result is also a character boundary, and ill-formed bytes
// join no cluster. The segmentation is ICU's, so it follows the Unicode version ICU carries.

// The boundary after `at` (text.size() at the end) and the one before it (0 at the start).
size_t Next(std::string_view text, size_t at);
size_t Previous(std::string_view text, size_t at);
// `at` itself on a boundary, else the start of the cluster that holds it.
size_t Floor(std::string_view text, size_t at);
// The longest prefix of at most `maxBytes` bytes that ends on a boundary.
size_t FitBytes(std::string_view text, size_t maxBytes);
// How many clusters the text holds.
size_t Count(std::string_view text);

}  // namespace Korvane::Engine::Graphemes
