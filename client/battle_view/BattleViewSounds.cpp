/*
 * Adds sound sources to objects that the battle's templates build. AddBattleViewSounds replaces a
 * registered builder with one that runs the old builder first and then puts sources on the
 * finished object, linking them to fields of its view component. The views then play the sounds
 * through those fields. The templates must therefore be registered before it is called, and it
 * should run once per registration, as a second run would wrap the wrapped builders and add the
 * sources twice.
 */
#include "client/battle_view/BattleViewSounds.h"

#include <functional>
#include <string>

#include "client/app/audio/GameSounds.h"
#include "client/battle_view/BattleViewTemplates.h"
#include "client/battle_view/ItemComponent.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/UnitComponent.h"
#include "client/battle_view/View.h"
#include "client/battle_view/ViewAssets.h"
#include "client/battle_view/WeaponComponent.h"
#include "client/battle_view/effects/Bullet.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/TemplateRegistry.h"

namespace Korvane::CxClient {

using CxShared::PirateType;
using CxShared::WeaponType;
using Engine::GameObject;
using Engine::Ref;

// Kinds without a case get an empty name, which AddKindSounds takes as no shot source at all.
std::string_view ShotSoundOf(WeaponType kind) {
    switch (kind) {
        case WeaponType::DefenceTower:
            return "Battle/MachineGun";
        case WeaponType::AntiAirTower:
        case WeaponType::Gatling:
            return "Battle/GatlingShot";
        case WeaponType::LaserTower:
        case WeaponType::LazerGun:
        case WeaponType::Parasite:
            return "Battle/LaserBeam";
        case WeaponType::FlameTower:
            return "Battle/Flame";
        case WeaponType::FreezeTower:
        case WeaponType::FastFreeze:
        case WeaponType::HeavyFreeze:
            return "Battle/FreezeShot";
        case WeaponType::BazookaTower:
        case WeaponType::RocketLauncher:
        case WeaponType::RainRocket:
            return "Battle/RocketLaunch";
        case WeaponType::Decharger:
            return "Battle/TeslaZap";
        case WeaponType::BaseTower:
        case WeaponType::SniperTower:
        case WeaponType::RagegunTower:
        case WeaponType::ShellTower:
        case WeaponType::Shutgun:
        case WeaponType::Cannon:
        case WeaponType::MiniCannon:
            return "Battle/CannonShot";
        default:
            return {};
    }
}

std::string_view ActivationSoundOf(WeaponType kind) {
    switch (kind) {
        case WeaponType::BubbleShield:
        case WeaponType::SolidShield:
        case WeaponType::AntiMissile:
            return "Battle/Shield";
        case WeaponType::Healer:
        case WeaponType::Repair:
            return "Battle/Repair";
        case WeaponType::Tesla:
            return "Battle/TeslaZap";
        case WeaponType::Booster:
            return "Battle/SystemActivate";
        default:
            return {};
    }
}

namespace {

// An effects source on the object for the named clip; null when the clip is missing.
Ref<Engine::AudioSource> Source(GameObject& owner, std::string_view name, bool loop = false) {
    // The clip is looked up before the source is added, so a missing clip leaves no silent source
    // behind on the object.
    Engine::AudioClipPtr clip = Sounds::Effect(name);
    if (!clip)
        return {};
    Engine::AudioSource& source = Sounds::AddEffectSource(owner);
    source.SetClip(std::move(clip));
    source.SetLoop(loop);
    return Ref<Engine::AudioSource>(&source);
}

void Decorate(Engine::TemplateRegistry& templates, const std::string& address,
              std::function<void(GameObject&)> add) {
    // The pointer leads to the registry's own entry, which Register is about to replace, so the
    // lambda captures a copy of the builder and not the pointer.
    const Engine::TemplateBuilder* found = templates.Find(address);
    if (!found)
        return;
    // The old builder must run first: the added step looks up components that do not exist until
    // then.
    templates.Register(address, [built = *found, add = std::move(add)](GameObject& root) {
        built(root);
        add(root);
    });
}

void AddKindSounds(GameObject& root, WeaponType kind) {
    auto* item = root.GetComponent<ItemComponent>();
    if (!item)
        return;
    // The two rapid-fire views keep a looping source in a field of their own, so for them
    // shotSound is not set here. The other kinds get a one-shot source, if they have a shot name.
    if (auto* gatling = dynamic_cast<GatlingComponent*>(item)) {
        // The spin sound runs from the first shot of a burst to 0.3 s after its last.
        gatling->audioSource = Source(root, ShotSoundOf(kind), true);
    } else if (auto* machinegun = dynamic_cast<MachinegunComponent*>(item)) {
        // The rattle runs from the first shot of a burst to 0.2 s after its last.
        machinegun->_audioSource = Source(root, ShotSoundOf(kind), true);
    } else if (std::string_view shot = ShotSoundOf(kind); !shot.empty()) {
        item->shotSound = Source(root, shot);
    }
    // Independent of the shot above: Tesla, for example, has no shot name but gets the zap here.
    if (std::string_view activation = ActivationSoundOf(kind); !activation.empty())
        item->activationSound = Source(root, activation);
    if (auto* camp = dynamic_cast<CampComponent*>(item))
        camp->spawnSFX = Source(root, "Battle/CampSpawn");
}

std::string_view DeathSoundOf(PirateType type) {
    switch (type) {
        case PirateType::BombHead:
        case PirateType::TieHead:
            return "Battle/SmallExplosion";
        case PirateType::Giant:
        case PirateType::Gorilla:
            return "Battle/Explosion";
        default:
            return "Battle/UnitDeath";
    }
}

}  // namespace

void AddBattleViewSounds(Engine::TemplateRegistry& templates) {
    // The same 40 types and both sides as the registering loop in RegisterBattleViewTemplates; the
    // two bounds belong together.
    for (int type = 0; type < 40; ++type) {
        const auto kind = static_cast<WeaponType>(type);
        for (bool enemy : {false, true})
            Decorate(templates, ItemTemplate(enemy, type), [kind](GameObject& r) { AddKindSounds(r, kind); });
    }
    for (int t = 0; t < static_cast<int>(PirateType::TieHead) + 1; ++t) {
        const auto type = static_cast<PirateType>(t);
        Decorate(templates, View::UnitTemplate(type), [type](GameObject& r) {
            if (auto* unit = r.GetComponent<UnitComponent>())
                unit->explosionSound = Source(r, DeathSoundOf(type));
        });
    }
    // The name is captured as a view, not a copy, so pass string literals, which live as long as
    // the program.
    auto hit = [](std::string_view name) {
        return [name](GameObject& r) {
            if (auto* bullet = r.GetComponent<Bullet>())
                bullet->explosionSound = Source(r, name);
        };
    };
    Decorate(templates, ViewAssets::ShellProjectile, hit("Battle/Hit"));
    Decorate(templates, ViewAssets::RocketProjectile, hit("Battle/Explosion"));
    // This template has no Bullet whose field could hold the source, so the sound starts by itself
    // when the object appears.
    Decorate(templates, ViewAssets::TowerExplosionEffect, [](GameObject& r) {
        if (Ref<Engine::AudioSource> source = Source(r, "Battle/Explosion"))
            source->SetPlayOnAwake(true);
    });
}

}  // namespace Korvane::CxClient
