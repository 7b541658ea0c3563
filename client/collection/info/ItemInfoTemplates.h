#pragma once
// The object trees of the card information panel and of its stat row, registered at their
// addresses; the panel's maps are the data assets named "Main".

#include <string>

#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {
class UiText;
}

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

inline constexpr const char* kStatRowTemplate = "Assets/Prefabs/DeckSelection/ItemInfoPanelStat.prefab";

// The data asset "Main" of a map type (null, logged, when there is none).
template <class T>
const T* MainMap(Engine::GameObject& root) {
    return root.GetEngine().DataAssets().Get<T>("Main");
}
// A centred plain text that takes no touches.
Engine::UiText& PlainText(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                          Engine::Vec2 size, int fontSize);

void BuildItemInfoPanel(Engine::GameObject& root);
void BuildItemInfoPanelStat(Engine::GameObject& root);
void RegisterItemInfoTemplates(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
