#pragma once
// The battle's sounds on its templates: each item's shot and activation, a camp's release, a
// unit's death, a projectile's hit and a tower's explosion, all on the effects' mixer group.

#include <string_view>

#include "engine/Engine.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient {

// Wraps the registered item, unit, projectile and explosion builders so that what they build
// carries its sound sources (a template that is not registered is left alone).
void AddBattleViewSounds(Engine::TemplateRegistry& templates);

// The sound names (client/app/audio/GameSounds.h) of an item kind's shot and activation; empty:
// none.
std::string_view ShotSoundOf(CxShared::WeaponType kind);
std::string_view ActivationSoundOf(CxShared::WeaponType kind);

}  // namespace Korvane::CxClient
