#pragma once
// The name panel of the guided tutorial's name step: a name of 3 to 14 text units (UTF-16, as the
// server counts) after trimming is sent on RenameUsername and stored in the own record.

#include <optional>
#include <string>
#include <string_view>

#include "client/ui/screens/UIComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient {

class SOTutorialEventHandler;

class PanelPlayerName : public Engine::Component {
public:
    static constexpr std::size_t kMinLength = 3, kMaxLength = 14;
    static constexpr const char* kRegisterTrigger = "Register";

    Engine::Ref<Engine::InputField> nameInput;
    Engine::Ref<Engine::Button> confirmButton;
    Engine::Ref<Engine::Animator> animator;
    SOTutorialEventHandler* tutorialHandler = nullptr;
    // The panel's screen, closed once the name is sent (its own object's by default).
    Engine::Ref<UIComponent> screen;

    void OnChangeNameClicked();

    // The trimmed name when its length fits; nothing for a short, long or malformed text.
    static std::optional<std::string> AcceptedName(std::string_view input);
    // UTF-16 units of a UTF-8 text; nothing when it is not valid UTF-8.
    static std::optional<std::size_t> Utf16Length(std::string_view text);

protected:
    void Awake() override;
};

}  // namespace Korvane::CxClient
