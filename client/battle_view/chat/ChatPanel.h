#pragma once
// The public chat: the panel polls the server for lines (route UpdateChat, every 2 s while shown)
// and appends each reply as a line; a player with the gold battle pass may post a line (route
// SendChat), which comes back through the polling like every other. One live panel at a time.

#include <string>

#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/net/handlers/ResponseServices.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/net/records/ChatRecords.h"

namespace Korvane::CxClient {

class ChatPanel;

class ChatLine final : public Engine::Component {
public:
    Engine::Ref<Engine::UiText> name, line;
    int index = -1;
    Engine::Ref<ChatPanel> handler;

    // The line's report button.
    void OnReportClicked();
};

class ChatPanel final : public Engine::Component {
public:
    std::string lineTemplate;  // template address of one line (a ChatLine)
    Engine::Ref<Engine::GameObject> layoutRoot;
    Engine::Ref<Engine::UiText> input;
    Engine::Ref<Engine::InputField> inputField;
    Engine::Ref<Tools::SimpleFloatingMessageCaller> reportMessageCaller, levelMessageCaller;
    Engine::Ref<Engine::GameObject> lockedObject, unlockedObject;
    int index = 0;  // of the last line received

    static constexpr float kPollSeconds = 2;
    static constexpr std::size_t kShortestLine = 3;

    static ChatPanel* instance() { return instance_.Get(); }
    // The route's handler hands each reply here; dropped when no panel exists.
    static void AddLine(const CxShared::UpdateChatResponse& r);

    // The send button and the input's submit.
    void OnSendButtonClicked() { OnInputSubmitted(); }
    void OnInputSubmitted();
    void OnReportClicked(int lineIndex);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Add(const CxShared::UpdateChatResponse& r);
    static bool CanPost();
    Engine::Routine Poll();

    static inline Engine::Ref<ChatPanel> instance_;
};

// The response handlers' way to the battle chat (their IBattleScreens).
class ChatPanelScreens final : public IBattleScreens {
public:
    void ChatAddLine(const CxShared::UpdateChatResponse& r) override { ChatPanel::AddLine(r); }
};

}  // namespace Korvane::CxClient
