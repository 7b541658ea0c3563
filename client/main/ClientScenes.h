#pragma once
// The scenes after the login: the main menu and the battle, registered under the label the scene
// switch looks its locations up by, drawn with the client's procedural art.

#include "engine/core/Math.h"

namespace Korvane::CxClient::Main {

// The size every screen of the client is laid out for; canvases scale it to the output.
inline constexpr Engine::Vec2 kLayoutResolution{960, 540};

class ClientComposition;

// The label of every scene of the client, the first one included (the scene switch's asset names it).
inline constexpr const char* kSceneLabel = "Scenes";
inline constexpr const char* kMenuScene = "MenuScene";
inline constexpr const char* kBattleScene = "BattleScene";

void RegisterMenuScene(ClientComposition& composition);
void RegisterBattleScene(ClientComposition& composition);

}  // namespace Korvane::CxClient::Main
