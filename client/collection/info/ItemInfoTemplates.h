#pragma once
// The object trees of the card information panel and of its stat row, registered at their
// addresses; the panel's maps are the data assets named "Main".

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

inline constexpr const char* kStatRowTemplate = "Assets/Prefabs/DeckSelection/ItemInfoPanelStat.prefab";

void BuildItemInfoPanel(Engine::GameObject& root);
void BuildItemInfoPanelStat(Engine::GameObject& root);
void RegisterItemInfoTemplates(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
