#pragma once
// What the built-in templates of the menu's screens are assembled from.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {
class ParticleSystem;
}

namespace Korvane::CxClient {
class UIComponent;
namespace Tools {
class SimpleFloatingMessage;
}
namespace UI {
class PoolScrollRect;
}
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::ScreenParts {

// A full-screen screen of the stack: rectangle, canvas, UIComponent and its order setter.
UIComponent& ScreenRoot(Engine::GameObject& root);
// The same over a background of that colour.
UIComponent& ScreenRoot(Engine::GameObject& root, Engine::Color background);
// A button that closes the screen.
void CloseButton(Engine::GameObject& parent, UIComponent& screen, Engine::Vec2 centre);

// A state machine of one empty state with these parameters.
std::shared_ptr<Engine::AnimatorController> Controller(
    std::initializer_list<std::pair<const char*, Engine::AnimatorParameterType>> parameters);
// The animator of a prize cell: the triggers "Claim", "Error" and "Shake".
Engine::Animator& PrizeAnimator(Engine::GameObject& object);

// A recycling list that runs left to right: its view, content and list.
struct ListView {
    Engine::GameObject* view = nullptr;
    Engine::GameObject* content = nullptr;
    UI::PoolScrollRect* scroll = nullptr;
};
ListView HorizontalList(Engine::GameObject& parent, const std::string& name, Engine::Vec2 centre,
                        Engine::Vec2 size);

// The screen's floating message (hidden until shown) and an effect object (hidden).
Tools::SimpleFloatingMessage& FloatingMessage(Engine::GameObject& parent);
Engine::ParticleSystem& Effect(Engine::GameObject& parent, const std::string& name);

}  // namespace Korvane::CxClient::ScreenParts
