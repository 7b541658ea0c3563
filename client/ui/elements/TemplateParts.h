#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {
class Button;
class LocalizedLabel;
class UiImage;
class UiText;
}  // namespace Korvane::Engine

// Small builders for the element templates: rectangles placed by their centre relative to the
// centre of their parent, in canvas units.
namespace Korvane::CxClient::UI::TemplateParts {

// The root of an element: a full-screen rectangle with its own canvas.
void ElementRoot(Engine::GameObject& root);
// The root of a dialog: an element root with a dim over the screen ("Blocker"/"Dim") that takes
// every touch outside the dialog.
void DialogRoot(Engine::GameObject& root);
Engine::GameObject& Rect(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                         Engine::Vec2 size);
// A clipped list that scrolls vertically: a view ("NAME" + "View", at `centre`, of `size`) holding
// a column ("NAME", returned) that grows downwards from the view's top as its children need.
Engine::GameObject& ScrollColumn(Engine::GameObject& parent, const std::string& name, Engine::Vec2 centre,
                                 Engine::Vec2 size);
// A rectangle that fills its parent.
Engine::GameObject& Fill(Engine::GameObject& parent, std::string name);
Engine::UiImage& Image(Engine::GameObject& parent, std::string name, Engine::Vec2 centre, Engine::Vec2 size,
                       Engine::Color color);
// A centred plain text that lets taps through.
Engine::UiText& Text(Engine::GameObject& parent, std::string name, Engine::Vec2 centre, Engine::Vec2 size,
                     int fontSize);
// A centred text showing the translation of a term.
Engine::LocalizedLabel& Label(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                              Engine::Vec2 size, int fontSize, Engine::Color color = Engine::Color::White());
// A coloured button with a label; the row object (the button's parent) is what is shown and hidden.
Engine::Button& ButtonInRow(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                            Engine::Vec2 size, Engine::Color color, Engine::LocalizedLabel*& caption);
// Dresses a screen's close button (the object with its button and picture) in the art set's close mark.
void CloseMark(Engine::GameObject& button);
// A screen's close button: the close mark on a 48-unit button ("CloseButtonRow"/"CloseButton") at
// `centre` of the screen's root.
Engine::Button& CloseMarkButton(Engine::GameObject& root, Engine::Vec2 centre);
// The same, closing the screen (the root's UIComponent) when tapped.
void CloseButton(Engine::GameObject& root, Engine::Vec2 centre);

}  // namespace Korvane::CxClient::UI::TemplateParts
