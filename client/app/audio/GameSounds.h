#pragma once
// The game's sounds by name: the effects and music loops under assets/Sounds (made by
// tools/sfx from assets/Sounds/src). The composition root installs the library; until then every
// lookup is null, so templates built in tests stay silent.

#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Korvane::Engine {
class AudioSource;
class GameObject;
class SoundLibrary;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::Sounds {

// Every effect the client plays.
inline constexpr std::string_view kEffects[] = {
    "UI/Tap",
    "UI/Open",
    "UI/Close",
    "UI/Error",
    "Deck/CardClick",
    "Deck/CardRemove",
    "Deck/CardUsing",
    "Deck/CardPlace",
    "Rewards/ClaimCoin",
    "Rewards/ClaimGem",
    "Rewards/ClaimCard",
    "Rewards/ClaimChest",
    "Rewards/ErrorAlreadyClaimed",
    "Rewards/ErrorClaimPrevious",
    "Rewards/ErrorCannotClaim",
    "Rewards/DailyClaim",
    "Chest/Open",
    "Chest/CardOut",
    "Upgrade/Success",
    "Upgrade/Error",
    "Battle/CannonShot",
    "Battle/GatlingShot",
    "Battle/MachineGun",
    "Battle/LaserBeam",
    "Battle/Flame",
    "Battle/RocketLaunch",
    "Battle/FreezeShot",
    "Battle/TeslaZap",
    "Battle/Explosion",
    "Battle/SmallExplosion",
    "Battle/Hit",
    "Battle/UnitDeath",
    "Battle/ShipDestruction",
    "Battle/CampSpawn",
    "Battle/SystemActivate",
    "Battle/Repair",
    "Battle/Shield",
    "Battle/Intro",
    "Battle/Outro",
};
// The music loops, streamed.
inline constexpr std::string_view kMusic[] = {"Music/Menu", "Music/Battle", "Music/Factory"};

// The effect or music of that name; null without a library or for an unknown name (logged once).
Engine::AudioClipPtr Effect(std::string_view name);
Engine::AudioClipPtr Music(std::string_view name);
// An audio source on `owner` routed to the effects' mixer group, so the effects volume applies.
Engine::AudioSource& AddEffectSource(Engine::GameObject& owner);
// Must outlive the lookups' users, or be taken out again with nullptr.
void SetLibrary(Engine::SoundLibrary* library);

}  // namespace Korvane::CxClient::Sounds
