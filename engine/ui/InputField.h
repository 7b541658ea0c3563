#pragma once
#include <cstddef>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"

namespace Korvane::Engine {

class Graphic;
class UiText;

enum class InputContentType { Standard, IntegerNumber, Alphanumeric };

// A text entry. A press focuses it and puts the caret at the character boundary nearest to it; a
// drag selects. The caret steps over user-perceived characters (a letter with its combining marks,
// an emoji with its modifiers or joined sequence: one grapheme cluster). While focused: typed text
// goes in at the caret (replacing the selection); Left, Right, Home and End move the caret (with
// Shift they select; with Ctrl Left and Right go by words); Backspace and Delete remove a cluster or
// the selection (held keys repeat); Ctrl+A selects all,
// Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste through the clipboard; an input method's unfinished
// text shows underlined at the caret; Return or Escape ends the edit. The text never holds more
// than `characterLimit` user-perceived characters nor more than `byteLimit` bytes of UTF-8 (for a
// text whose server limit counts bytes); 0 is no limit, and text that does not fit is cut between
// clusters. A single-line field's text does not wrap: a line longer than the field
// scrolls sideways so the caret stays in view, and shows from its start once the edit ends; a
// multi-line field wraps it in its box. Shows the placeholder while empty and unfocused.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IBeginDragHandler,
                   public IDragHandler {
public:
    const std::string& Text() const { return text_; }
    // Replaces the text (cut to the limit); the caret goes to its end.
    void SetText(std::string text);
    int characterLimit = 0;
    int byteLimit = 0;
    // Text is always one paragraph (line breaks typed or pasted become blanks); this only chooses
    // between wrapping it in the box and scrolling one line.
    bool multiLine = false;
    InputContentType contentType = InputContentType::Standard;
    void SetTextComponent(UiText* text) { textComponent_ = Ref<UiText>(text); }
    void SetPlaceholder(Graphic* placeholder) { placeholder_ = Ref<Graphic>(placeholder); }
    bool IsFocused() const { return focused_; }

    // The caret and the other end of the selection (bytes into the text, on character boundaries).
    size_t CaretPosition() const { return caret_; }
    size_t SelectionAnchor() const { return anchor_; }
    std::string SelectedText() const;
    const std::string& Composition() const { return composition_; }

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Update() override;

private:
    void Apply(const TextEditEvent& e);
    void Press(Key key, unsigned modifiers);
    // Replaces the selection with `piece` (filtered, and cut to what the limits leave room for).
    void Insert(const std::string& piece);
    // The longest start of `piece` that the limits leave room for beside `kept`.
    size_t Fitting(std::string_view kept, std::string_view piece) const;
    void EraseSelection();
    void MoveCaret(size_t to, bool extend);
    size_t WordBoundary(size_t from, bool forward) const;
    std::string Filter(const std::string& piece) const;
    void Changed();
    void CaretToPointer(const PointerEventData& e, bool extend);
    void Refresh();

    std::string text_, composition_;
    size_t caret_ = 0, anchor_ = 0;
    int compositionCursor_ = 0;
    bool focused_ = false;
    float blink_ = 0;
    Ref<UiText> textComponent_;
    Ref<Graphic> placeholder_;
};

}  // namespace Korvane::Engine
