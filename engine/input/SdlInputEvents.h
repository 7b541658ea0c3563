#pragma once
#include <string>

#include "engine/input/Input.h"

union SDL_Event;

namespace Korvane::Engine {

// Feeds SDL's keyboard and text events into the engine's input: presses with their modifiers and
// repeats, releases, committed text (SDL_TEXTINPUT) and the input method's composition
// (SDL_TEXTEDITING and its long form). False for an event of another kind, which is left to the caller.
bool FeedSdlKeyboardEvent(Input& input, const SDL_Event& event);

// Starts or stops SDL's text input as the focused field asks, and places the input method's window
// under it. Needs SDL's video subsystem (a window).
void ApplyTextInputRequest(const Input& input);

// Test tools type as a keyboard would: each call builds the SDL events a keyboard and an input
// method give and feeds them through FeedSdlKeyboardEvent. Text longer than SDL's event holds is
// sent in several events, cut at character boundaries, as SDL does.
void SynthesizeSdlKey(Input& input, Key key, unsigned modifiers, bool down, bool repeat = false);
void SynthesizeSdlText(Input& input, const std::string& utf8);
void SynthesizeSdlComposition(Input& input, const std::string& utf8, int cursor);

}  // namespace Korvane::Engine
