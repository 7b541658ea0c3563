#pragma once
// The default look of the battle chat, drawn in code: the line template and the panel (lines
// stacked in a column, the input with its send button, the locked cover).

#include "engine/Engine.h"

namespace Korvane::CxClient {

class ChatPanel;

inline constexpr const char* kChatLineTemplate = "Assets/Prefabs/HUD/ChatLine.prefab";

// The line template at kChatLineTemplate: the sender's name above the line's text.
void RegisterChatLineTemplate(Engine::GameEngine& engine);

// Dresses `panel` (a screen canvas of its own) as the chat; returns the panel component.
ChatPanel& DressChatPanel(Engine::GameObject& panel);

}  // namespace Korvane::CxClient
