/*
 * Assembles the menu's built-in screens from game objects in code. ScreenRoot makes the base, and
 * the other functions put a close button, a list, a message or an effect under the parent they are
 * given, or prepare an animator. Most results are references or pointers to components on those
 * objects, so they must not be used once the object is gone. Nothing is kept here between calls.
 */
#include "client/menu/ScreenTemplateParts.h"

#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/ui/elements/FloatingMessagePart.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "client/ui/widgets/PoolScrollRect.h"
#include "engine/core/GameEngine.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::ScreenParts {

using namespace UI::TemplateParts;

UIComponent& ScreenRoot(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    auto& screen = root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    return screen;
}

UIComponent& ScreenRoot(Engine::GameObject& root, Engine::Color background) {
    // The background goes in before the caller can add any content of its own.
    UIComponent& screen = ScreenRoot(root);
    Fill(root, "Background").AddComponent<Engine::UiImage>().SetColor(background);
    return screen;
}

void CloseButton(Engine::GameObject& parent, UIComponent& screen, Engine::Vec2 centre) {
    auto& button = Image(parent, "BtnClose", centre, {56, 56}, Engine::Color::Hex(0xc0392bff))
                       .GetGameObject()
                       .AddComponent<Engine::Button>();
    CloseMark(button.GetGameObject());
    // The handler keeps a Ref and tests it on each click, so a click that comes after the screen
    // is gone does nothing.
    Engine::Ref<UIComponent> self(&screen);
    button.OnClick.Subscribe([self] {
        if (UIComponent* s = self.Get())
            s->Close();
    });
}

std::shared_ptr<Engine::AnimatorController> Controller(
    std::initializer_list<std::pair<const char*, Engine::AnimatorParameterType>> parameters) {
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->layers.push_back({"Base", 1, {{"Idle", nullptr, 1}}, "Idle", {}});
    for (const auto& [name, type] : parameters)
        controller->parameters.push_back({name, type, 0});
    return controller;
}

Engine::Animator& PrizeAnimator(Engine::GameObject& object) {
    auto& animator = object.AddComponent<Engine::Animator>();
    // Each call builds a controller of its own, so cells made here do not share one.
    animator.SetController(Controller({{"Claim", Engine::AnimatorParameterType::Trigger},
                                       {"Error", Engine::AnimatorParameterType::Trigger},
                                       {"Shake", Engine::AnimatorParameterType::Trigger}}));
    return animator;
}

ListView HorizontalList(Engine::GameObject& parent, const std::string& name, Engine::Vec2 centre,
                        Engine::Vec2 size) {
    ListView list;
    list.view = &Rect(parent, name, centre, size);
    // The list measures its place from the view's start.
    auto* view = list.view->GetComponent<Engine::RectTransform>();
    view->SetPivot({0, 0.5f});
    // With the pivot on the left edge, the position must name that edge and not the centre, or the
    // view would sit half its width too far right. Centre x 100 and width 600 give -200.
    view->SetAnchoredPosition({centre.x - size.x / 2, centre.y});
    list.content = &Rect(*list.view, "Content", {0, 0}, size);
    auto* content = list.content->GetComponent<Engine::RectTransform>();
    content->SetPivot({0, 0.5f});  // the list runs to the right
    // The content is set before the list component is added, so the list never sits beside a
    // ScrollRect without content.
    list.view->AddComponent<Engine::ScrollRect>().SetContent(content);
    list.scroll = &list.view->AddComponent<UI::PoolScrollRect>();
    return list;
}

Tools::SimpleFloatingMessage& FloatingMessage(Engine::GameObject& parent) {
    // The name has to be qualified: unqualified, it would find this very function, which would
    // then call itself without end.
    return UI::TemplateParts::FloatingMessage(parent);
}

Engine::ParticleSystem& Effect(Engine::GameObject& parent, const std::string& name) {
    Engine::Ref<Engine::GameObject> object = parent.GetEngine().CreateObject(name, &parent);
    object->AddComponent<Engine::RectTransform>();
    auto& particles = object->AddComponent<Engine::ParticleSystem>();
    // Stays inactive until a caller activates it.
    object->SetActive(false);
    return particles;
}

}  // namespace Korvane::CxClient::ScreenParts
