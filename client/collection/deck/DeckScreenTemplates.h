#pragma once
// The built-in templates of the deck screen, as object trees: the screen itself (list with the
// deck area and the card grid, slot row, filter bar, mini deck, placing container, option popup,
// tutorial blocker and back button), one card and one deck slot.

#include <vector>

#include "shared/model/config/ConfigEnums.h"

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::DeckScreenTemplates {

inline constexpr const char* kDeckScreen = "Prefabs/DeckSelection/DeckSelectionScreen";
inline constexpr const char* kCard = "Prefabs/DeckSelection/DeckSelectionCard";
inline constexpr const char* kSlot = "Prefabs/DeckSelection/DeckSelectionSlot";
// The item information panel's screen, which the popup opens (its root implements IItemInfoPanel).
inline constexpr const char* kItemInfoPanel = "Assets/Prefabs/DeckSelection/ItemInfoPanel.prefab";

inline constexpr int kDeckOptions = 3;
inline constexpr int kMiniDeckSlots = 9;
inline constexpr int kGridColumns = 4;

// The filter buttons: every class that has cards, then one class each.
std::vector<std::vector<CxShared::ItemClass>> FilterButtons();

void BuildDeckScreen(Engine::GameObject& root);
void BuildCard(Engine::GameObject& root);
void BuildSlot(Engine::GameObject& root);

// Registers the three at their addresses.
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::DeckScreenTemplates
