#pragma once
// The builder of a screen's floating message, shared by the menu's screens and the factory's.

#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::Tools {
class SimpleFloatingMessage;
}  // namespace Korvane::CxClient::Tools

namespace Korvane::CxClient::UI::TemplateParts {

// A screen's floating message near its foot, hidden until a message is shown.
Tools::SimpleFloatingMessage& FloatingMessage(Engine::GameObject& parent);

}  // namespace Korvane::CxClient::UI::TemplateParts
