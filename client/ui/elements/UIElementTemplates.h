#pragma once

#include "client/ui/elements/UIElementManager.h"

namespace Korvane::Engine {
class GameEngine;
class SortingLayers;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::UI {

// Registers the object trees of the seven element templates of this module at their addresses
// (the level-up panel's template belongs to the upgrade screens).
void RegisterUIElementTemplates(Engine::GameEngine& engine, const UIElementTemplateRefs& refs = {});

// The element layers, back to front: panel, dialog, alert, pointer (a tutorial hand shows over a
// dialog it points into).
void AddUIElementSortingLayers(Engine::SortingLayers& layers);

}  // namespace Korvane::CxClient::UI
