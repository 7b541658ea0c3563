/*
 * Builds the chat's objects in code and wires them to ChatPanel and ChatLine.
 * RegisterChatLineTemplate stores BuildLine under the line's address, and DressChatPanel gives the
 * panel that same address, so the panel can make lines from it later. Buttons and the input field
 * call back through captured Refs, which are tested before use because a callback may outlive its
 * target. The panel component sits on the outer object and only the frame inside it is switched on
 * and off.
 */
#include "client/battle_view/chat/ChatTemplates.h"

#include "client/battle_view/chat/ChatPanel.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;

namespace {

namespace Parts = UI::TemplateParts;

// Adds a child with left-aligned text; callers that need another alignment set it on the returned
// text.
Engine::UiText& Text(GameObject& parent, const char* name, Engine::Vec2 at, Engine::Vec2 size, int fontSize,
                     Color c) {
    auto& text = Parts::Rect(parent, name, at, size).AddComponent<Engine::UiText>();
    text.SetFontSize(fontSize);
    text.SetColor(c);
    text.SetAlignment(Engine::TextAlignment::MiddleLeft);
    return text;
}

// Runs for each instantiated line, on a fresh root. With positions taken as centres, the name
// spans y 2 to 22 and the text -22 to 2, so the two meet without overlap inside the 48 units of
// height.
void BuildLine(GameObject& root) {
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({380, 48});
    auto& line = root.AddComponent<ChatLine>();
    line.name = Ref<Engine::UiText>(&Text(root, "Name", {-20, 12}, {340, 20}, 14, Color::Hex(0xffd060ff)));
    line.line = Ref<Engine::UiText>(&Text(root, "Line", {-20, -10}, {340, 24}, 18, Color::White()));
    Engine::UiImage& report = Parts::Image(root, "Report", {170, 0}, {28, 28}, Color::Hex(0xa04040ff));
    // Captured by value: the reference to the component is a local that ends with this function.
    Ref<ChatLine> self(&line);
    report.GetGameObject().AddComponent<Engine::Button>().OnClick.Subscribe([self] {
        if (self)
            self->OnReportClicked();
    });
}

}  // namespace

void RegisterChatLineTemplate(Engine::GameEngine& engine) {
    engine.Templates().Register(kChatLineTemplate, &BuildLine);
}

ChatPanel& DressChatPanel(GameObject& panel) {
    Parts::ElementRoot(panel);
    auto& chat = panel.AddComponent<ChatPanel>();
    // ChatPanel::Add drops a line whose address is not registered, so RegisterChatLineTemplate has
    // to run before the first reply arrives.
    chat.lineTemplate = kChatLineTemplate;
    // Collapsed to a button in the top left corner, clear of the field; the button opens the
    // frame below it (above the hand) and closes it again. The panel keeps polling while collapsed.
    GameObject& frame = Parts::Rect(panel, "Frame", {-270, 22}, {400, 380});
    frame.AddComponent<Engine::UiImage>().SetColor(Color::Hex(0x10161ee0));
    frame.SetActive(false);
    Engine::UiImage& toggle =
        Parts::Image(panel, "ChatButton", {-430, 245}, {80, 44}, Color::Hex(0x2a4a70e0));
    Engine::UiText& label = Text(toggle.GetGameObject(), "Label", {0, 0}, {80, 44}, 18, Color::White());
    label.SetText("Chat");
    label.SetAlignment(Engine::TextAlignment::MiddleCenter);
    // The label covers the whole button, so it must let clicks through to the button below.
    label.SetRaycastTarget(false);
    Ref<GameObject> frameRef(&frame);
    toggle.GetGameObject().AddComponent<Engine::Button>().OnClick.Subscribe([frameRef] {
        if (frameRef)
            frameRef->SetActive(!frameRef->ActiveSelf());
    });
    GameObject& lines = Parts::Rect(frame, "Lines", {0, 25}, {390, 310});
    auto& column = lines.AddComponent<Engine::VerticalLayoutGroup>();
    column.spacing = 4;
    // New lines become children of this column, which stacks them 4 units apart.
    chat.layoutRoot = Ref<GameObject>(&lines);

    GameObject& unlocked = Parts::Rect(frame, "Unlocked", {0, -165}, {390, 44});
    chat.unlockedObject = Ref<GameObject>(&unlocked);
    Parts::Image(unlocked, "InputBackground", {-30, 0}, {320, 40}, Color::Hex(0x2a3340ff));
    auto& field = Parts::Rect(unlocked, "Input", {-30, 0}, {310, 36}).AddComponent<Engine::InputField>();
    Engine::UiText& typed = Text(field.GetGameObject(), "Text", {0, 0}, {300, 30}, 18, Color::White());
    // The field edits this text component; the panel gets both and reads the field first.
    field.SetTextComponent(&typed);
    chat.inputField = Ref<Engine::InputField>(&field);
    chat.input = Ref<Engine::UiText>(&typed);
    Engine::UiImage& send = Parts::Image(unlocked, "Send", {165, 0}, {56, 40}, Color::Hex(0x3a7ad0ff));
    Ref<ChatPanel> self(&chat);
    send.GetGameObject().AddComponent<Engine::Button>().OnClick.Subscribe([self] {
        if (self)
            self->OnSendButtonClicked();
    });
    // The input's submit is the Return key; leaving the field otherwise sends nothing.
    field.OnEndEdit.Subscribe([self](const std::string&) {
        if (!self)
            return;
        Engine::Presentation* view = Engine::Presentation::Of(self->GetEngine());
        // The end of an edit is also reported when the field loses focus, so the key pressed in
        // this frame tells a submit from leaving.
        if (view != nullptr && view->GetInput().GetKeyDown(Engine::Key::Return))
            self->OnInputSubmitted();
    });

    // Takes the same rectangle as the unlocked row, so either can stand in the other's place.
    Engine::UiImage& locked = Parts::Image(frame, "Locked", {0, -165}, {390, 44}, Color::Hex(0x303030e0));
    chat.lockedObject = Ref<GameObject>(&locked.GetGameObject());
    return chat;
}

}  // namespace Korvane::CxClient
