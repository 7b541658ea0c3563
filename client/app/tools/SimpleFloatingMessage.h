#pragma once

#include "client/app/localization/LocalizedString.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LocalizedLabel.h"

namespace Korvane::CxClient::Tools {

enum class MessageShowSpeed { Slow = 0, Fast = 1 };

// A floating message with a translated text; its animation ("ShowFast" or "ShowSlow") shows and
// then hides or fades it.
class SimpleFloatingMessage : public Engine::Component {
public:
    Engine::Ref<Engine::LocalizedLabel> messageText;
    Engine::Ref<Engine::Animator> animator;

    void Show(const Engine::LocalizedString& message, MessageShowSpeed speed) {
        GetGameObject().SetActive(true);
        if (messageText)
            messageText->SetTerm(message.TermKey);
        if (animator)
            animator->SetTrigger(speed == MessageShowSpeed::Fast ? _showFastTrigger : _showSlowTrigger);
    }
    void Hide() { GetGameObject().SetActive(false); }

private:
    const int _showSlowTrigger = Engine::Animator::StringToHash("ShowSlow");
    const int _showFastTrigger = Engine::Animator::StringToHash("ShowFast");
};

// Shows a configured text on the scene's floating message, found on first use among the active
// objects of the loaded scenes (nothing happens while there is none).
class SimpleFloatingMessageCaller : public Engine::Component {
public:
    Engine::LocalizedString message;
    MessageShowSpeed speed = MessageShowSpeed::Slow;
    Engine::Ref<SimpleFloatingMessage> floatingMessage;

    void Show() { ShowSpecificMassage(message); }
    void ShowSpecificMassage(const Engine::LocalizedString& msg);
};

}  // namespace Korvane::CxClient::Tools
