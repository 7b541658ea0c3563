#pragma once
// The hidden command console of the login scene. Six fingers on the screen summon it, but only
// under the developer switch; otherwise the summons is only logged. A finished entry is either a
// test registration (text containing "Test") or a developer command for the server.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {
class InputField;
}

namespace Korvane::CxClient::LoginScene {

class DeveloperCommand final : public Engine::Component {
public:
    // The scene object holding the text input field.
    Engine::Ref<Engine::GameObject> input;

    void OpenKeyboard();
    void EnableInput();
    void DisableInput();
    // Bound to the end of editing in the input field.
    void EditingEnded();
    bool IsInputActive() const;
    std::string InputText() const;
    // Does nothing off the developer switch, whoever calls it.
    void CheckInput(const std::string& input);

    static constexpr int kSummonTouches = 6;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The field whose end of editing is bound, while it lives (it may go first).
    Engine::Ref<Engine::InputField> boundField_;
    Engine::SubscriptionId endEdit_ = 0;
};

}  // namespace Korvane::CxClient::LoginScene
