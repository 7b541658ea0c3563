#pragma once
// The default look of the battle's emote HUD, drawn in code (there are no image files): a drawn
// picture template for every emote of a map, and the HUD itself (both bubbles with their show
// clip, the mute button, the picker with its animations and the input blocker).

#include "client/app/data/SOMaps.h"
#include "engine/Engine.h"

namespace Korvane::CxClient {
class SOAnalyticCollection;
class SOTutorialEventHandler;
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::Battle::Emote {

class BattleEmoteHandler;
class SOBotEmotesMap;

struct EmoteHudLinks {
    SOTutorialEventHandler* tutorial = nullptr;
    SOBotEmotesMap* bot = nullptr;
    SOAnalyticCollection* analytics = nullptr;
    const SOMapTemplateString* textEmotes = nullptr;
    const SOMapTemplateString* imageEmotes = nullptr;
};

// A template at each address of the map that none has registered: a face drawn from the code.
void RegisterEmoteTemplates(Engine::GameEngine& engine, const SOMapTemplateString& map);

// The seconds an emote stays in its bubble.
inline constexpr float kEmoteShowSeconds = 2.5f;

// Dresses `hud` (a screen canvas of its own) as the emote HUD; returns its handler.
BattleEmoteHandler& DressEmoteHud(Engine::GameObject& hud, const EmoteHudLinks& links);

}  // namespace Korvane::CxClient::Battle::Emote
