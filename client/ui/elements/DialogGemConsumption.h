#pragma once

#include <functional>
#include <string>

#include "client/ui/elements/CxUIElementBase.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI {

// The yes-or-no dialog of a gem payment, with a plain message.
class DialogGemConsumption : public DialogBase {
public:
    static constexpr const char* kElementType = "DialogGemConsumption";

    // Yes runs onClickYes; no runs onClickNo, or closes the dialog after the wait when none is given.
    void ShowDialog(const std::string& message, std::function<void()> onClickYes,
                    std::function<void()> onClickNo = {});
    Engine::Button* YesButton() const { return _btnYes.Get(); }
    Engine::Button* NoButton() const { return _btnNo.Get(); }
    Engine::UiText* Message() const { return _txtMessage.Get(); }

    static void BuildTemplate(Engine::GameObject& root);

private:
    Engine::Ref<Engine::Button> _btnYes, _btnNo;
    Engine::Ref<Engine::UiText> _txtMessage;
    Engine::Ref<Engine::AudioSource> _audio;
};

}  // namespace Korvane::CxClient::UI
