/*
 * Types a label's text in and optionally out again by showing ever longer, then shorter, prefixes
 * of it. OnEnable picks the whole text and starts Typewriter, which sends each prefix through
 * Show; Show records what it wrote so that the next activation can tell a cut text from a new one.
 */
#include "client/app/presentation/RtlTextCharacterAnimator.h"

#include "engine/core/GameEngine.h"

using namespace Korvane::Engine;

namespace {
bool IsContinuation(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx; each other byte starts a code point.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::size_t RtlTextCharacterAnimator::CodePointCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text)
        count += IsContinuation(c) ? 0 : 1;
    return count;
}

std::string RtlTextCharacterAnimator::Prefix(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(text[i])) {
            // Cuts just before the code point after the last wanted one, so no character is split.
            // A count beyond the text returns all of it.
            if (seen == count)
                return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

void RtlTextCharacterAnimator::OnEnable() {
    if (!temptext)
        return;
    // While a run shows a cut text the whole text stays the one it started from; a text set by
    // anyone else since is taken as the new whole text.
    if (!shownByRun_ || temptext->Text() != lastShown_)
        fullText_ = temptext->Text();
    StartTask(Typewriter());
}

Task<void> RtlTextCharacterAnimator::Typewriter() {
    // A local copy, since a later activation may replace fullText_ while this run is suspended.
    const std::string text = fullText_;
    const std::size_t length = CodePointCount(text);
    for (std::size_t n = 0; n <= length; ++n) {
        Show(Prefix(text, n));
        co_await GetEngine().Delay(characterEntranceDelay / 1000.0);
    }
    if (exitAnimation) {
        co_await GetEngine().Delay(ExitDelay / 1000.0);
        // Counts from length down to 0 inclusive without wrapping the unsigned n.
        for (std::size_t n = length + 1; n-- > 0;) {
            Show(Prefix(text, n));
            co_await GetEngine().Delay(charaterExitDelay / 1000.0);
        }
    }
}

void RtlTextCharacterAnimator::Show(std::string text) {
    if (UiText* label = temptext.Get()) {
        lastShown_ = text;
        shownByRun_ = true;
        label->SetText(std::move(text));
    }
}
