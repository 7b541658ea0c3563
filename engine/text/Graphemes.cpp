#include "engine/text/Graphemes.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstdint>
#include <limits>

#include "engine/text/Utf8Text.h"

namespace Korvane::Engine::Graphemes {
namespace {

// One character break iterator per thread: opening one loads ICU's rules, which costs far more than
// pointing it at a new text.
class BreakIterator {
public:
    BreakIterator() {
        UErrorCode status = U_ZERO_ERROR;
        iterator_ = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            ubrk_close(iterator_);
            iterator_ = nullptr;
        }
    }
    ~BreakIterator() { ubrk_close(iterator_); }
    BreakIterator(const BreakIterator&) = delete;
    BreakIterator& operator=(const BreakIterator&) = delete;

    // The iterator over `text` (null when ICU could not serve it; callers then step by characters).
    UBreakIterator* Over(std::string_view text) {
        if (!iterator_ || text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        UText ut = UTEXT_INITIALIZER;
        utext_openUTF8(&ut, text.data(), static_cast<int64_t>(text.size()), &status);
        // The iterator keeps a shallow clone of the UText: the bytes must outlive its use, not `ut`.
        ubrk_setUText(iterator_, &ut, &status);
        utext_close(&ut);
        return U_SUCCESS(status) ? iterator_ : nullptr;
    }

private:
    UBreakIterator* iterator_ = nullptr;
};

UBreakIterator* Over(std::string_view text) {
    thread_local BreakIterator iterator;
    return iterator.Over(text);
}

}  // namespace

size_t Next(std::string_view text, size_t at) {
    if (at >= text.size())
        return text.size();
    UBreakIterator* it = Over(text);
    if (!it)
        return Utf8Text::Next(text, at);
    const int32_t next = ubrk_following(it, static_cast<int32_t>(at));
    return next == UBRK_DONE ? text.size() : static_cast<size_t>(next);
}

size_t Previous(std::string_view text, size_t at) {
    if (at == 0)
        return 0;
    if (at > text.size())
        at = text.size();
    // Inside a character ICU counts from the character's start, which is then the answer's upper bound.
    if (const size_t character = Utf8Text::Floor(text, at); character != at)
        return Floor(text, character);
    UBreakIterator* it = Over(text);
    if (!it)
        return Utf8Text::Previous(text, at);
    const int32_t previous = ubrk_preceding(it, static_cast<int32_t>(at));
    return previous == UBRK_DONE ? 0 : static_cast<size_t>(previous);
}

size_t Floor(std::string_view text, size_t at) {
    if (at >= text.size())
        return text.size();
    at = Utf8Text::Floor(text, at);
    UBreakIterator* it = Over(text);
    if (!it)
        return at;
    if (ubrk_isBoundary(it, static_cast<int32_t>(at)))
        return at;
    const int32_t previous = ubrk_preceding(it, static_cast<int32_t>(at));
    return previous == UBRK_DONE ? 0 : static_cast<size_t>(previous);
}

size_t FitBytes(std::string_view text, size_t maxBytes) {
    if (maxBytes >= text.size())
        return text.size();
    // The cluster that holds the byte after the cut does not fit.
    return Floor(text, maxBytes);
}

size_t Count(std::string_view text) {
    UBreakIterator* it = Over(text);
    if (!it)
        return Utf8Text::Count(text);
    size_t n = 0;
    for (int32_t at = ubrk_first(it); (at = ubrk_next(it)) != UBRK_DONE;)
        ++n;
    return n;
}

}  // namespace Korvane::Engine::Graphemes
