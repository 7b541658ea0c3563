/*
 * Turns the events fed between two calls of NewFrame into the state the game reads for that frame.
 * Touches, held keys and the composition carry over, while the event lists, key edges, scroll and
 * committed text start empty.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Korvane::Engine {

void Input::NewFrame() {
    // Ended and cancelled touches stay in the list until this point, so that the game can see
    // their last phase.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    events_.clear();
    edits_.clear();
    // The backend reads the request after this, before the field asks again.
    textInputAsked_ = textInputWanted_;
    // textInputAsked_ bridges the gap until a field asks again; TextInputWanted() turns false at
    // the second NewFrame after the last request.
    textInputWanted_ = false;
    down_.fill(false);
    up_.fill(false);
    text_.clear();
    scroll_ = {};
}

Touch* Input::Find(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

void Input::PointerDown(int fingerId, Vec2 position) {
    events_.push_back({fingerId, PointerEventKind::Down, position});
    if (fingerId == 0)
        mouse_ = position;
    Touch* t = Find(fingerId);
    if (!t) {
        touches_.push_back({fingerId, position, {}, TouchPhase::Began});
        return;
    }
    t->position = position;
    t->phase = TouchPhase::Began;
}

void Input::PointerMove(int fingerId, Vec2 position) {
    if (fingerId == 0)
        mouse_ = position;
    Touch* t = Find(fingerId);
    // A move with no active touch, such as a hovering mouse, makes no event; for finger 0 it still
    // updates mouse_.
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
        return;
    events_.push_back({fingerId, PointerEventKind::Move, position});
    // Several moves in one frame add up: x going from 10 to 13 to 18 gives a delta of 8.
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    // A touch that began in this frame keeps Began, or the game would miss its start.
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

void Input::PointerUp(int fingerId, Vec2 position) {
    if (fingerId == 0)
        mouse_ = position;
    Touch* t = Find(fingerId);
    if (!t)
        return;
    events_.push_back({fingerId, PointerEventKind::Up, position});
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::PointerCancel(int fingerId) {
    Touch* t = Find(fingerId);
    if (!t)
        return;
    events_.push_back({fingerId, PointerEventKind::Cancel, t->position});
    t->phase = TouchPhase::Canceled;
}

void Input::KeyDown(Key key, unsigned modifiers, bool repeat) {
    if (key == Key::Unknown)
        return;
    // A press of a key already held is marked as a repeat even when the caller did not say so.
    edits_.push_back({TextEditEvent::Kind::Press, key, modifiers, repeat || held_[Index(key)], {}, 0});
    if (repeat)
        return;
    if (!held_[Index(key)])
        down_[Index(key)] = true;
    held_[Index(key)] = true;
}

void Input::KeyUp(Key key) {
    if (key == Key::Unknown)
        return;
    // A release without a known press sets no edge. A press and release within one frame leave
    // both down_ and up_ set, with held_ false.
    if (held_[Index(key)])
        up_[Index(key)] = true;
    held_[Index(key)] = false;
}

}  // namespace Korvane::Engine

namespace Korvane::Engine {

void Input::TextInput(const std::string& utf8) {
    text_ += utf8;
    // Committed text takes the place of the unfinished composition.
    composition_.clear();
    edits_.push_back({TextEditEvent::Kind::Text, Key::Unknown, 0, false, utf8, 0});
}

void Input::TextComposition(const std::string& utf8, int cursor) {
    composition_ = utf8;
    edits_.push_back({TextEditEvent::Kind::Composition, Key::Unknown, 0, false, utf8, cursor});
}

}  // namespace Korvane::Engine
