/*
 * Edits UTF-8 text held in text_, with caret_ and anchor_ as byte offsets into it and the
 * selection between them. While focused, Update feeds the frame's edit events through Apply to
 * Insert, Press or the composition, announces a changed text once, and calls Refresh, which writes
 * the text, marks and placeholder state to the linked graphics. Focus comes and goes through
 * OnSelect and OnDeselect, called by the event system, and losing it ends the edit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/presentation/UiTree.h"
#include "engine/text/Graphemes.h"
#include "engine/text/Utf8Text.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine {
namespace {

// Everything beyond ASCII counts as a word character, so accented letters do not split a word, and
// isalnum is only asked about ASCII.
bool IsWordCharacter(std::string_view text, size_t at) {
    const char32_t c = Utf8Text::DecodeAt(text, at).value;
    return c >= 0x80 || std::isalnum(static_cast<int>(c)) || c == '_';
}

}  // namespace

// Returns how many leading bytes of piece may join kept. A limit of 0 or less is off, and the
// stricter limit wins. With characterLimit 5 and three clusters kept, the loop steps over at most
// two clusters of piece.
size_t InputField::Fitting(std::string_view kept, std::string_view piece) const {
    size_t end = piece.size();
    if (byteLimit > 0) {
        const size_t limit = static_cast<size_t>(byteLimit);
        end = Graphemes::FitBytes(piece, kept.size() < limit ? limit - kept.size() : 0);
    }
    if (characterLimit > 0) {
        // Counted apart: a mark that joins the kept text's last cluster only makes it fit sooner.
        const size_t keptCount = Graphemes::Count(kept), limit = static_cast<size_t>(characterLimit);
        size_t room = keptCount < limit ? limit - keptCount : 0, at = 0;
        for (; at < end && room > 0; --room)
            at = Graphemes::Next(piece, at);
        end = std::min(end, at);
    }
    return end;
}

void InputField::SetText(std::string text) {
    text.resize(Fitting({}, text));
    caret_ = anchor_ = text.size();
    // Setting the same text moves the caret to the end but raises no event, so a handler that
    // writes the value back does not loop.
    if (text == text_) {
        Refresh();
        return;
    }
    text_ = std::move(text);
    Refresh();
    OnValueChanged.Invoke(text_);
}

std::string InputField::SelectedText() const {
    const size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    return text_.substr(a, b - a);
}

std::string InputField::Filter(const std::string& piece) const {
    // One line: line breaks and tabs become blanks, other control characters are dropped.
    std::string out;
    char32_t previous = 0;
    for (size_t i = 0; i < piece.size();) {
        const Utf8Text::CodePoint cp = Utf8Text::DecodeAt(piece, i);
        const char32_t c = cp.value;
        const std::string_view bytes(piece.data() + i, cp.length);
        i += cp.length;
        // A carriage return followed by a line feed counts as one break and gives one blank, not
        // two.
        const bool pair = previous == '\r' && c == '\n';
        previous = c;
        if (c == '\r' || c == '\n' || c == '\t') {
            if (contentType == InputContentType::Standard && !pair)
                out += ' ';
            continue;
        }
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xA0))
            continue;
        if (contentType == InputContentType::IntegerNumber && !(c >= '0' && c <= '9') && c != '-')
            continue;
        if (contentType == InputContentType::Alphanumeric && !(c < 0x80 && std::isalnum(static_cast<int>(c))))
            continue;
        if (c == 0xFFFD && bytes != "\xEF\xBF\xBD")
            out += "\xEF\xBF\xBD";  // an ill-formed byte is shown and kept as the replacement character
        else
            out.append(bytes);
    }
    return out;
}

void InputField::EraseSelection() {
    const size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    text_.erase(a, b - a);
    caret_ = anchor_ = a;
}

void InputField::Insert(const std::string& raw) {
    std::string piece = Filter(raw);
    if (piece.empty() && caret_ == anchor_)
        return;
    // Erased first so that the limits count only what stays: with characterLimit 5 and three
    // letters of "hello" selected, up to three new ones fit.
    EraseSelection();
    piece.resize(Fitting(text_, piece));
    text_.insert(caret_, piece);
    caret_ = anchor_ = caret_ + piece.size();
}

// The anchor stays when extending, so the selection runs between it and the caret. The offset is
// clamped to the text but not moved to a cluster boundary, so callers must pass one.
void InputField::MoveCaret(size_t to, bool extend) {
    caret_ = std::min(to, text_.size());
    if (!extend)
        anchor_ = caret_;
}

// Skips non-word clusters, then one word: in "ab, cd", forward from 2 gives 6 and backward from 6
// gives 4.
size_t InputField::WordBoundary(size_t from, bool forward) const {
    size_t at = from;
    // A cluster counts by its first character (a letter with its marks is a letter).
    if (forward) {
        while (at < text_.size() && !IsWordCharacter(text_, at))
            at = Graphemes::Next(text_, at);
        while (at < text_.size() && IsWordCharacter(text_, at))
            at = Graphemes::Next(text_, at);
        return at;
    }
    while (at > 0 && !IsWordCharacter(text_, Graphemes::Previous(text_, at)))
        at = Graphemes::Previous(text_, at);
    while (at > 0 && IsWordCharacter(text_, Graphemes::Previous(text_, at)))
        at = Graphemes::Previous(text_, at);
    return at;
}

void InputField::Press(Key key, unsigned modifiers) {
    const bool shift = (modifiers & kModShift) != 0, control = (modifiers & kModControl) != 0;
    const bool selection = caret_ != anchor_;
    Presentation* p = Presentation::Of(GetEngine());
    switch (key) {
        case Key::Left:
            // Without Shift a selection collapses to its left end instead of moving a step: caret
            // 5 and anchor 2 give 2, not 4.
            if (selection && !shift)
                MoveCaret(std::min(caret_, anchor_), false);
            else
                MoveCaret(control ? WordBoundary(caret_, false) : Graphemes::Previous(text_, caret_), shift);
            break;
        case Key::Right:
            if (selection && !shift)
                MoveCaret(std::max(caret_, anchor_), false);
            else
                MoveCaret(control ? WordBoundary(caret_, true) : Graphemes::Next(text_, caret_), shift);
            break;
        case Key::Home:
        case Key::Up:
            MoveCaret(0, shift);
            break;
        case Key::End:
        case Key::Down:
            MoveCaret(text_.size(), shift);
            break;
        case Key::Backspace:
            // With nothing selected, the anchor is put at the far end of what is to go, so
            // EraseSelection removes it as if it had been selected.
            if (!selection)
                anchor_ = control ? WordBoundary(caret_, false) : Graphemes::Previous(text_, caret_);
            EraseSelection();
            break;
        case Key::Delete:
            if (!selection)
                anchor_ = control ? WordBoundary(caret_, true) : Graphemes::Next(text_, caret_);
            EraseSelection();
            break;
        case Key::A:
            if (control) {
                anchor_ = 0;
                caret_ = text_.size();
            }
            break;
        case Key::C:
        case Key::X:
            if (control && selection && p) {
                p->SetClipboardText(SelectedText());
                if (key == Key::X)
                    EraseSelection();
            }
            break;
        case Key::V:
            // Pasted text goes through Insert, so the same filter and limits hold as for typing.
            if (control && p)
                Insert(p->ClipboardText());
            break;
        default:
            break;
    }
}

void InputField::Apply(const TextEditEvent& e) {
    switch (e.kind) {
        case TextEditEvent::Kind::Text:
            // Committed text replaces the composition, which is therefore cleared first; left in
            // place it would be shown as well and would keep blocking the keys.
            composition_.clear();
            Insert(e.text);
            break;
        case TextEditEvent::Kind::Composition:
            composition_ = Filter(e.text);
            compositionCursor_ = e.compositionCursor;
            break;
        case TextEditEvent::Kind::Press:
            // While an input method composes, the keys are its own.
            if (composition_.empty())
                Press(e.key, e.modifiers);
            break;
    }
}

void InputField::Changed() {
    OnValueChanged.Invoke(text_);
}

void InputField::CaretToPointer(const PointerEventData& e, bool extend) {
    UiText* t = textComponent_.Get();
    if (!t)
        return;
    MoveCaret(Graphemes::Floor(text_, t->OffsetAtScreen(e.position)), extend);
    blink_ = 0;
    Refresh();
}

// The event system selects the object before it sends the down, so a press that gives focus also
// places the caret.
void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (focused_)
        CaretToPointer(e, false);
}

// Extending keeps the anchor where the press put it, so dragging selects.
void InputField::OnBeginDrag(PointerEventData& e) {
    if (focused_)
        CaretToPointer(e, true);
}

void InputField::OnDrag(PointerEventData& e) {
    if (focused_)
        CaretToPointer(e, true);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    if (Presentation* p = Presentation::Of(GetEngine()))
        p->Events().SetSelected(&GetGameObject());
}

void InputField::OnSelect() {
    if (!IsInteractable())
        return;
    focused_ = true;
    blink_ = 0;
    composition_.clear();
    Refresh();
}

void InputField::OnDeselect() {
    if (!focused_)
        return;
    // Cleared before OnEndEdit, so handlers find the field at rest. An uncommitted composition is
    // dropped, not added to the text.
    focused_ = false;
    composition_.clear();
    anchor_ = caret_;
    Refresh();
    OnEndEdit.Invoke(text_);
}

void InputField::Update() {
    if (!focused_)
        return;
    Presentation* p = Presentation::Of(GetEngine());
    if (!p)
        return;
    Input& in = p->GetInput();
    // Compared after the loop, so several edits in one frame raise one event, and edits that
    // cancel out raise none.
    const std::string before = text_;
    const size_t caretBefore = caret_, anchorBefore = anchor_;
    bool end = false;
    for (const TextEditEvent& e : in.EditEvents()) {
        // Tested before Apply, against the composition as it stands before this key: a Return or
        // Escape pressed while composing belongs to the input method and does not end the edit.
        if (e.kind == TextEditEvent::Kind::Press && !e.repeat &&
            (e.key == Key::Return || e.key == Key::Escape) && composition_.empty())
            end = true;
        Apply(e);
    }
    if (caret_ != caretBefore || anchor_ != anchorBefore)
        blink_ = 0;
    if (text_ != before)
        Changed();
    blink_ += GetEngine().Time().UnscaledDeltaTime();
    if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) {
        // Where the input method may show its candidates: the field's rectangle on the output.
        const RectF r = rect->Rect();
        const Affine2 m = UiLocalToScreen(*p, GetGameObject());
        const Vec2 a = m.Apply({r.x, r.y + r.h}), b = m.Apply({r.x + r.w, r.y});
        in.RequestTextInput(
            {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
    Refresh();
    // Left to the end so that OnValueChanged comes before the OnEndEdit that this leads to through
    // OnDeselect.
    if (end)
        p->Events().SetSelected(nullptr);
}

void InputField::Refresh() {
    if (UiText* t = textComponent_.Get()) {
        // Typed markup must show as plain characters, so that offsets in the label match the bytes
        // of the field's text.
        t->SetRichText(false);
        t->SetWrap(multiLine);
        if (!focused_) {
            t->SetText(text_);
            t->SetEditMarks(std::nullopt);
        } else {
            // The composition stands at the caret until the input method commits it.
            std::string shown = text_;
            // With "abcd", caret 2 and composition "xy", the label shows "abxycd" and the
            // composition marks span 2 to 4.
            shown.insert(caret_, composition_);
            TextEditMarks marks;
            marks.caretColor = t->GetColor().WithAlpha(1);
            size_t compositionCaret = 0;
            // The cursor counts code points while the marks are byte offsets; the loop converts it
            // and stops at the composition's end.
            for (int k = 0; k < compositionCursor_ && compositionCaret < composition_.size(); ++k)
                compositionCaret = Utf8Text::Next(composition_, compositionCaret);
            // Half a second on, half a second off: 0.7 gives 1, hidden, and 1.2 gives 2, shown.
            // Resetting blink_ to 0 therefore shows the caret at once.
            const bool caretOn = static_cast<int>(blink_ / 0.5f) % 2 == 0;
            marks.caret = caretOn ? caret_ + compositionCaret : TextEditMarks::kNone;
            // Set in the hidden phase too: without it FollowCaret would put the scroll back to 0
            // whenever the caret blinks off.
            if (!multiLine)
                marks.keepInView = caret_ + compositionCaret;
            if (composition_.empty()) {
                marks.selectionBegin = std::min(caret_, anchor_);
                marks.selectionEnd = std::max(caret_, anchor_);
            } else {
                marks.compositionBegin = caret_;
                marks.compositionEnd = caret_ + composition_.size();
            }
            t->SetText(std::move(shown));
            t->SetEditMarks(marks);
        }
    }
    if (Graphic* ph = placeholder_.Get())
        ph->SetEnabled(text_.empty() && !focused_);
}

}  // namespace Korvane::Engine
