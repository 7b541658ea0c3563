#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/render/Geometry.h"

namespace Korvane::Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;  // the mouse is finger 0; touch screen fingers count from 1
    Vec2 position;     // output pixels, origin top-left
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    Unknown,
    Escape,  // the back key
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    A,  // the letters of the editing shortcuts (select all, copy, paste, cut)
    C,
    V,
    X,
    Count
};

// Modifier keys held with a key press (bits).
enum KeyModifier : unsigned { kModShift = 1, kModControl = 2, kModAlt = 4 };

// One step of text editing in arrival order: a key press (a held key's repeats included), committed
// text, or the input method's unfinished text (composition; empty when it ends).
struct TextEditEvent {
    enum class Kind { Press, Text, Composition };
    Kind kind = Kind::Press;
    Key key = Key::Unknown;
    unsigned modifiers = 0;
    bool repeat = false;
    std::string text;
    int compositionCursor = 0;  // characters into the composition
};

enum class PointerEventKind { Down, Move, Up, Cancel };
// A raw pointer change in arrival order, so that a press and release inside one frame still reach the UI.
struct PointerEvent {
    int fingerId = 0;
    PointerEventKind kind = PointerEventKind::Down;
    Vec2 position;
};

// Touches, mouse (as a touch), keys, text and scroll of the current frame. Backends feed it; a new
// frame starts with NewFrame(), which ages the touch phases and forgets the last frame's events.
class Input {
public:
    void NewFrame();

    // Feeding, by backends and tests.
    void PointerDown(int fingerId, Vec2 position);
    void PointerMove(int fingerId, Vec2 position);
    void PointerUp(int fingerId, Vec2 position);
    void PointerCancel(int fingerId);
    // A press; a repeat (the key held) reaches only the editing stream.
    void KeyDown(Key key, unsigned modifiers = 0, bool repeat = false);
    void KeyUp(Key key);
    void TextInput(const std::string& utf8);
    void TextComposition(const std::string& utf8, int cursor);
    void Scroll(Vec2 delta) { scroll_ = scroll_ + delta; }
    void MouseMove(Vec2 position) { mouse_ = position; }

    // Reading, by the game.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& Touches() const { return touches_; }
    bool GetKey(Key key) const { return held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return down_[Index(key)]; }
    bool GetKeyUp(Key key) const { return up_[Index(key)]; }
    bool BackPressed() const { return GetKeyDown(Key::Escape); }
    const std::string& TextThisFrame() const { return text_; }
    Vec2 ScrollDelta() const { return scroll_; }
    Vec2 MousePosition() const { return mouse_; }
    const std::vector<PointerEvent>& PointerEvents() const { return events_; }
    const std::vector<TextEditEvent>& EditEvents() const { return edits_; }
    // The input method's unfinished text, kept across frames until committed or cancelled.
    const std::string& Composition() const { return composition_; }

    // A text field that has the focus asks each frame for text input (and says where it is, in output
    // pixels, for the input method's candidate window); the window backend starts and stops it.
    void RequestTextInput(RectF area) {
        textInputWanted_ = true;
        textInputArea_ = area;
    }
    bool TextInputWanted() const { return textInputWanted_ || textInputAsked_; }
    RectF TextInputArea() const { return textInputArea_; }

private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    Touch* Find(int fingerId);
    std::vector<Touch> touches_;
    std::vector<PointerEvent> events_;
    std::vector<TextEditEvent> edits_;
    std::string composition_;
    bool textInputWanted_ = false, textInputAsked_ = false;
    RectF textInputArea_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{};
    std::string text_;
    Vec2 scroll_, mouse_;
};

}  // namespace Korvane::Engine
