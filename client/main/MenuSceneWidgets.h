#pragma once
// The main menu's small widgets and scene-wide helpers, placed by the menu scene: the level and
// experience bar, the arena preview with its name, the hint line, the badges on the menu's buttons,
// the menu hider over full-screen screens, the back key's quit, the local notifications, the
// rating prompt and the patch notes; and the templates of the screens and pictures they open.

namespace Korvane::Engine {
class Button;
class GameEngine;
class GameObject;
class Scene;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::Main {

// Where the widgets go: the buttons that carry a badge, and the side column of the shop adverts.
struct MenuPlaces {
    Engine::Button* deck = nullptr;
    Engine::Button* shop = nullptr;
    Engine::Button* profile = nullptr;
    Engine::GameObject* advertColumn = nullptr;
};

inline constexpr const char* kRateScreen = "Prefabs/Menu/RateAndComment";
inline constexpr const char* kPatchNotesScreen = "Prefabs/Menu/PatchNotes";
inline constexpr const char* kPatchNoteSection = "Prefabs/Menu/PatchNoteSection";
// The arena previews of the menu: the prefix and the arena's id.
inline constexpr const char* kArenaPreviews = "Prefabs/Menu/ArenaPreview/";

// Registers the templates above (the arena previews for every arena of the cached configuration).
void RegisterMenuWidgetTemplates(Engine::GameEngine& engine);

// Places the widgets on the menu's canvas and the scene-wide components in the scene. The
// screen stack's container is made in the scene here, so that the hider knows it.
void PlaceMenuWidgets(Engine::GameEngine& engine, Engine::Scene& scene, Engine::GameObject& canvas,
                      const MenuPlaces& places);

}  // namespace Korvane::CxClient::Main
