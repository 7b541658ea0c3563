#pragma once
// The settings screen, opened from the main menu: a slider for each stored volume (music and
// sound effects) and the language picker.

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient::Main {

inline constexpr const char* kSettingsScreen = "Prefabs/Menu/Settings";

void RegisterSettingsScreen(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::Main
