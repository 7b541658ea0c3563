/*
 * Builds the object trees that element templates are made of, from bare rectangles up to finished
 * buttons, lists and messages. Rect and Fill create the child objects; Image, Text, Label and
 * ScrollColumn add components on top of Rect, and ButtonInRow combines Rect, Image and Label. The
 * close-button builders go one step further: CloseMarkButton dresses a ButtonInRow with CloseMark,
 * and CloseButton subscribes the closing action to it. No state is kept between calls, and results
 * come back as references to objects or components in the tree under the given parent.
 */
#include "client/ui/elements/TemplateParts.h"

#include "client/ui/elements/FloatingMessagePart.h"

#include "client/app/data/SpriteSource.h"
#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI::TemplateParts {

void ElementRoot(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
}

void DialogRoot(Engine::GameObject& root) {
    ElementRoot(root);
    // Image can only make a centred rectangle, here of zero size, so Stretch afterwards is what
    // makes the dim cover the whole blocker.
    Image(Fill(root, "Blocker"), "Dim", {0, 0}, {0, 0}, Engine::Color{0, 0, 0, 0.55f})
        .GetGameObject()
        .GetComponent<Engine::RectTransform>()
        ->Stretch();
}

// With both anchors on the parent's centre and the pivot in the middle, the anchored position is
// the offset between the two centres and the size delta is the plain size. For example, centre {0,
// 180} with size {520, 56} spans 152 to 208 vertically from the parent's centre.
Engine::GameObject& Rect(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                         Engine::Vec2 size) {
    Engine::Ref<Engine::GameObject> o = parent.GetEngine().CreateObject(std::move(name), &parent);
    auto& rt = o->AddComponent<Engine::RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition(centre);
    rt.SetSizeDelta(size);
    return *o;
}

Engine::GameObject& Fill(Engine::GameObject& parent, std::string name) {
    Engine::Ref<Engine::GameObject> o = parent.GetEngine().CreateObject(std::move(name), &parent);
    o->AddComponent<Engine::RectTransform>().Stretch();
    return *o;
}

Engine::UiImage& Image(Engine::GameObject& parent, std::string name, Engine::Vec2 centre, Engine::Vec2 size,
                       Engine::Color color) {
    auto& image = Rect(parent, std::move(name), centre, size).AddComponent<Engine::UiImage>();
    image.SetColor(color);
    return image;
}

Engine::GameObject& ScrollColumn(Engine::GameObject& parent, const std::string& name, Engine::Vec2 centre,
                                 Engine::Vec2 size) {
    Engine::GameObject& view = Rect(parent, name + "View", centre, size);
    // Fully transparent, so nothing is drawn, but unlike the texts below it keeps its raycast
    // setting, which gives drags between the list's rows something to land on.
    view.AddComponent<Engine::UiImage>().SetColor(Engine::Color{0, 0, 0, 0});
    view.AddComponent<Engine::RectMask>();
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    scroll.horizontal = false;
    Engine::GameObject& column = Rect(view, name, {0, 0}, size);
    auto& rect = *column.GetComponent<Engine::RectTransform>();
    // Anchoring to the view's top edge over its full width, with the pivot on top, keeps the upper
    // edge fixed while the height changes.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    // Between stretched anchors the size delta is added to the parent's width, so x must be 0: in
    // a view 600 wide, leaving 600 here would make the column 1200 wide.
    rect.SetSizeDelta({0, size.y});
    column.AddComponent<Engine::VerticalLayoutGroup>().fitContent = true;
    scroll.SetContent(&rect);
    return column;
}

Engine::UiText& Text(Engine::GameObject& parent, std::string name, Engine::Vec2 centre, Engine::Vec2 size,
                     int fontSize) {
    auto& text = Rect(parent, std::move(name), centre, size).AddComponent<Engine::UiText>();
    text.SetFontSize(fontSize);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    text.SetRaycastTarget(false);
    return text;
}

Engine::LocalizedLabel& Label(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                              Engine::Vec2 size, int fontSize, Engine::Color color) {
    Engine::GameObject& o = Rect(parent, std::move(name), centre, size);
    auto& text = o.AddComponent<Engine::UiText>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    // ButtonInRow lays a label over its entire button, so the text must not catch the taps meant
    // for the image below.
    text.SetRaycastTarget(false);
    return o.AddComponent<Engine::LocalizedLabel>();
}

// The image and its button sit one level below the returned button's row, and `caption` is an
// output that is overwritten with the new label.
Engine::Button& ButtonInRow(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                            Engine::Vec2 size, Engine::Color color, Engine::LocalizedLabel*& caption) {
    Engine::GameObject& row = Rect(parent, name + "Row", centre, size);
    Engine::UiImage& image = Image(row, name, {0, 0}, size, color);
    auto& button = image.GetGameObject().AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    // The font follows the button's height, cut to a whole number: a height of 48 gives 21.6, so
    // 21.
    caption = &Label(image.GetGameObject(), "Caption", {0, 0}, size, static_cast<int>(size.y * 0.45f));
    return button;
}

void CloseMark(Engine::GameObject& button) {
    if (auto* image = button.GetComponent<Engine::UiImage>()) {
        // White is the neutral tint: the button's former colour would otherwise tint the sprite.
        image->SetColor(Engine::Color::White());
        ShowSprite(image, {"Assets/Sprites/Icons/Close.png"});
    }
}

Tools::SimpleFloatingMessage& FloatingMessage(Engine::GameObject& parent) {
    Engine::GameObject& object =
        Image(parent, "FloatingMessage", {0, 180}, {520, 56}, Engine::Color{0, 0, 0, 0.7f}).GetGameObject();
    auto& message = object.AddComponent<Tools::SimpleFloatingMessage>();
    message.messageText = &Label(object, "Text", {0, 0}, {500, 48}, 24);
    auto& animator = object.AddComponent<Engine::Animator>();
    auto controller = std::make_shared<Engine::AnimatorController>();
    // The controller has a single layer that starts in its one state, Idle; both triggers are
    // declared as parameters next to it.
    controller->layers.push_back({"Base", 1, {{"Idle", nullptr, 1}}, "Idle", {}});
    for (const char* trigger : {"ShowSlow", "ShowFast"})
        controller->parameters.push_back({trigger, Engine::AnimatorParameterType::Trigger, 0});
    animator.SetController(controller);
    message.animator = &animator;
    // Switched off last, once text and animator are wired, so a new template shows no empty
    // message bar.
    object.SetActive(false);
    return message;
}

Engine::Button& CloseMarkButton(Engine::GameObject& root, Engine::Vec2 centre) {
    Engine::LocalizedLabel* caption = nullptr;
    // The caption is required by ButtonInRow but not handed on, so callers get no access to it.
    Engine::Button& close =
        ButtonInRow(root, "CloseButton", centre, {48, 48}, Engine::Color::Hex(0x7f8c8dff), caption);
    CloseMark(close.GetGameObject());
    return close;
}

void CloseButton(Engine::GameObject& root, Engine::Vec2 centre) {
    Engine::Button& close = CloseMarkButton(root, centre);
    Engine::Ref<Engine::GameObject> screen(&root);
    // The handler holds a Ref rather than the reference, and checks it on each tap because the
    // root may be gone by then. UIComponent is looked up at that moment too, so it may be added to
    // the root after this call; without one a tap does nothing.
    close.OnClick.Subscribe([screen] {
        if (Engine::GameObject* o = screen.Get()) {
            if (auto* ui = o->GetComponent<UIComponent>())
                ui->Close();
        }
    });
}

}  // namespace Korvane::CxClient::UI::TemplateParts
