/*
 * Carries keyboard and text events from SDL into Input, and Input's wish for text entry back to
 * SDL. The Synthesize functions build SDL events and hand them straight to FeedSdlKeyboardEvent,
 * without SDL's queue, so synthetic input goes through the same translation as real input.
 * ApplyTextInputRequest acts on the request as it stands at the call, so it has to run again
 * whenever that may have changed.
 */
#include "engine/input/SdlInputEvents.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/text/Utf8Text.h"

namespace Korvane::Engine {
namespace {

// A key outside this list becomes Unknown, which Input ignores; typed characters arrive separately
// through SDL_TEXTINPUT.
Key TranslateKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_a:
            return Key::A;
        case SDLK_c:
            return Key::C;
        case SDLK_v:
            return Key::V;
        case SDLK_x:
            return Key::X;
        default:
            return Key::Unknown;
    }
}

// The reverse of TranslateKey. The table is indexed by the value of Key, so a new key needs its
// code at the same position as in the enum. Key::Count is not a valid argument.
SDL_Keycode SdlKey(Key key) {
    static const SDL_Keycode kCodes[] = {SDLK_UNKNOWN, SDLK_ESCAPE, SDLK_RETURN, SDLK_BACKSPACE, SDLK_DELETE,
                                         SDLK_TAB,     SDLK_SPACE,  SDLK_LEFT,   SDLK_RIGHT,     SDLK_UP,
                                         SDLK_DOWN,    SDLK_HOME,   SDLK_END,    SDLK_a,         SDLK_c,
                                         SDLK_v,       SDLK_x};
    // Checks the number of entries only, not their order.
    static_assert(sizeof kCodes / sizeof kCodes[0] == static_cast<size_t>(Key::Count));
    return kCodes[static_cast<size_t>(key)];
}

unsigned TranslateModifiers(Uint16 mod) {
    unsigned out = 0;
    if (mod & KMOD_SHIFT)
        out |= kModShift;
    // The GUI key (Command on a Mac) counts as Control, so shortcuts work with either.
    if (mod & (KMOD_CTRL | KMOD_GUI))
        out |= kModControl;
    if (mod & KMOD_ALT)
        out |= kModAlt;
    return out;
}

// SDL's text fields are NUL-terminated within their fixed arrays; never read past them.
std::string Bounded(const char* text, size_t capacity) {
    return std::string(text, strnlen(text, capacity));
}

}  // namespace

// Returns whether the event's type is handled here; a key that translates to Unknown still returns
// true.
bool FeedSdlKeyboardEvent(Input& input, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            input.KeyDown(TranslateKey(e.key.keysym.sym), TranslateModifiers(e.key.keysym.mod),
                          e.key.repeat != 0);
            return true;
        case SDL_KEYUP:
            input.KeyUp(TranslateKey(e.key.keysym.sym));
            return true;
        case SDL_TEXTINPUT:
            input.TextInput(Bounded(e.text.text, sizeof e.text.text));
            return true;
        case SDL_TEXTEDITING:
            input.TextComposition(Bounded(e.edit.text, sizeof e.edit.text), e.edit.start);
            return true;
#if SDL_VERSION_ATLEAST(2, 0, 22)
        case SDL_TEXTEDITING_EXT:
            // The long form's text is SDL's to free once read.
            input.TextComposition(e.editExt.text ? e.editExt.text : "", e.editExt.start);
            SDL_free(e.editExt.text);
            return true;
#endif
        default:
            return false;
    }
}

void ApplyTextInputRequest(const Input& input) {
    if (!input.TextInputWanted()) {
        if (SDL_IsTextInputActive())
            SDL_StopTextInput();
        return;
    }
    const RectF area = input.TextInputArea();
    SDL_Rect rect{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                  static_cast<int>(std::lround(area.w)), static_cast<int>(std::lround(area.h))};
    // Sent before the start and again on each call, so the input method's window can follow a
    // field that moves. Start and stop are called only on a change.
    SDL_SetTextInputRect(&rect);
    if (!SDL_IsTextInputActive())
        SDL_StartTextInput();
}

void SynthesizeSdlKey(Input& input, Key key, unsigned modifiers, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = SdlKey(key);
    // The left-hand bits are enough: KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both sides, so
    // TranslateModifiers gives the same flags back.
    e.key.keysym.mod = static_cast<Uint16>(((modifiers & kModShift) ? KMOD_LSHIFT : 0) |
                                           ((modifiers & kModControl) ? KMOD_LCTRL : 0) |
                                           ((modifiers & kModAlt) ? KMOD_LALT : 0));
    FeedSdlKeyboardEvent(input, e);
}

// Splits long text over several events, each of which becomes its own TextInput call; empty text
// sends none.
void SynthesizeSdlText(Input& input, const std::string& utf8) {
    for (size_t at = 0; at < utf8.size();) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        const std::string_view rest(utf8.data() + at, utf8.size() - at);
        // One byte is kept for the terminator: SDL 2's array holds 32 bytes, so a piece has at
        // most 31.
        size_t n = Utf8Text::FitBytes(rest, sizeof e.text.text - 1);
        // Each pass must take at least one byte, or the loop would never end.
        if (n == 0)
            n = 1;
        std::memcpy(e.text.text, rest.data(), n);
        FeedSdlKeyboardEvent(input, e);
        at += n;
    }
}

void SynthesizeSdlComposition(Input& input, const std::string& utf8, int cursor) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    // Text that does not fit is cut, not split as in SynthesizeSdlText, because a second
    // composition event would replace the first in Input instead of extending it.
    const size_t n = Utf8Text::FitBytes(utf8, sizeof e.edit.text - 1);
    std::memcpy(e.edit.text, utf8.data(), n);
    e.edit.start = cursor;
    e.edit.length = 0;
    FeedSdlKeyboardEvent(input, e);
}

}  // namespace Korvane::Engine
