/*
 * Builds the battle view's objects in code: bars, badges, projectiles, effects, items and units.
 * RegisterBattleViewTemplates gives the engine's registry a builder for an address; the builder
 * gets a root object, adds the view component and child nodes, and links them through the
 * component's fields. Guns turn by showing another frame of a strip, not by rotating, and
 * MuzzleFollower moves the firing point to match on towers and laser guns. Drawn sprites and
 * animator controllers sit in static caches shared by all instances, so per-instance state must
 * not go into them. Sounds are added last, by wrapping the registered builders.
 */
#include "client/battle_view/BattleViewTemplates.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "client/app/data/SpriteSource.h"
#include "client/battle_view/BarFill.h"
#include "client/battle_view/BattleViewSounds.h"
#include "client/battle_view/BeamWeaponViews.h"
#include "client/battle_view/GenericBar.h"
#include "client/battle_view/ItemComponent.h"
#include "client/battle_view/RocketWeaponViews.h"
#include "client/battle_view/SystemComponent.h"
#include "client/battle_view/TowerComponent.h"
#include "client/battle_view/UnitComponent.h"
#include "client/battle_view/UnitKindsView.h"
#include "client/battle_view/View.h"
#include "client/battle_view/ViewAssets.h"
#include "client/battle_view/WeaponComponent.h"
#include "client/battle_view/effects/AutoDestructByTime.h"
#include "client/battle_view/effects/BeamLine.h"
#include "client/battle_view/effects/Bullet.h"
#include "client/battle_view/effects/RainRocketBullet.h"
#include "client/battle_view/effects/RocketComponent.h"
#include "engine/PresentationLayer.h"
#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxClient {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::ShapePainter;
using Engine::SpritePtr;
using Engine::Vec2;

namespace {

// Pixels per world unit for the sprites drawn here. The literal positions in the builders, such as
// -0.4 for the left edge of an 80-pixel bar, and the 0.01 scale in WorldLabel are worked out for
// 100, so they have to change along with it.
constexpr float kPpu = 100;
constexpr const char* kWorld = "Default";

// Sprites are drawn once per process and shared by every instance.
SpritePtr Cached(const std::string& key, int w, int h, const std::function<void(ShapePainter&)>& draw,
                 Vec2 pivot = {0.5f, 0.5f}) {
    // The key alone decides a hit: size, drawing and pivot are ignored once a key exists. Whatever
    // changes the picture, such as side, item type or colour, must therefore be part of the key,
    // or the second caller gets the first one's sprite.
    static std::map<std::string, SpritePtr> cache;
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    return cache[key] = Engine::RenderSprite(w, h, draw, kPpu, pivot);
}

// A bar-shaped rectangle whose pivot is its left edge, so the x scale fills it from the left.
SpritePtr BarRect(const std::string& key, int w, int h, Color c) {
    // The corner radius is a third of the height, so a 12-pixel bar has corners of 4 pixels.
    return Cached(key, w, h,
                  [=](ShapePainter& p) {
                      p.RoundedRect({0, 0, float(w), float(h)}, float(h) / 3, {c});
                  },
                  {0, 0.5f});
}

// Sorting orders used in this code, from back to front: highlights 1, ship base 4, tower base 5,
// guns and item plates 6, beams and the rage glow 7, units 10, tower bars, batteries, badges and
// indicators 20 to 27, projectiles and unit bars 30 to 33, effects 40, the sniper's pointer 45,
// the hull bar 50 to 52. A new sprite has to be fitted into this scale.
Engine::SpriteRenderer& Sprite(GameObject& o, SpritePtr s, int order, const char* layer = kWorld) {
    auto& r = o.AddComponent<Engine::SpriteRenderer>(std::move(s));
    r.SetSortingLayer(layer);
    r.SetSortingOrder(order);
    return r;
}

Ref<GameObject> Child(GameObject& parent, const std::string& name, Engine::Vec3 at = {}) {
    Ref<GameObject> o = parent.GetEngine().CreateObject(name, &parent);
    o->GetTransform().SetLocalPosition(at);
    return o;
}

// A fill node: a left-pivoted rectangle starting at x = -width / 2.
Ref<GameObject> Fill(GameObject& parent, const std::string& name, int w, int h, Color c, int order) {
    // A 76-pixel fill starts at -76 / 200 = -0.38 and ends at 0.38 at full scale. The matching
    // 80-pixel back runs from -0.4 to 0.4, which leaves a rim of 0.02 at both ends.
    Ref<GameObject> o = Child(parent, name, {-float(w) / (2 * kPpu), 0, 0});
    // The key holds name, size, red and green. Ours and the enemy's fills share name and size, and
    // are told apart by these two channels.
    Sprite(*o,
           BarRect(
               name + std::to_string(w) + "x" + std::to_string(h) + std::to_string(c.r) + std::to_string(c.g),
               w, h, c),
           order);
    o->AddComponent<BarFill>();
    return o;
}

// A text on a world-space canvas of its own (100 canvas units a world unit), centred at `at`;
// the text's own object is returned, so a bar can show and hide it.
Ref<GameObject> WorldLabel(GameObject& parent, const std::string& name, Engine::Vec3 at, Vec2 size,
                           int fontSize, int order, Color color = Color::White()) {
    Ref<GameObject> canvasObject = Child(parent, name + "Canvas", at);
    // At this scale a size of 28 x 28 canvas units covers 0.28 world units, the same as a 28-pixel
    // sprite, so label sizes can be given in sprite pixels.
    canvasObject->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    canvasObject->AddComponent<Engine::RectTransform>().SetSizeDelta(size);
    auto& canvas = canvasObject->AddComponent<Engine::Canvas>();
    canvas.SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
    canvas.SetSortingOrder(order);
    Ref<GameObject> label = parent.GetEngine().CreateObject(name, canvasObject.Get());
    auto& rect = label->AddComponent<Engine::RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    auto& text = label->AddComponent<Engine::UiText>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    // The label takes no part in pointer hits, so it can't catch a tap meant for what lies beneath
    // it.
    text.SetRaycastTarget(false);
    // Hiding the returned object leaves its canvas active; the canvas is the label's parent.
    return label;
}

Color SideColor(bool enemy) {
    return enemy ? Color::Hex(0xe0483cff) : Color::Hex(0x3cc85aff);
}

void BuildTowerBar(GameObject& root, bool enemy) {
    auto& bar = root.AddComponent<TowerBar>();
    Ref<GameObject> canvas = Child(root, "Canvas");
    Ref<GameObject> back = Child(*canvas, "Back", {-0.4f, 0, 0});
    Sprite(*back, BarRect("tower-back", 80, 12, Color::Hex(0x202428ff)), 20);
    // The pale strip lies directly under the coloured fill and has the same size, so it is seen
    // just where it is longer than the fill, as after a loss of health that it has yet to follow.
    bar.ImgDiffFill = Fill(*canvas, "Diff", 76, 8, Color::Hex(0xf0e6a0ff), 21);
    bar.barTransform = Fill(*canvas, "Fill", 76, 8, SideColor(enemy), 22);
    // The dot is 0.28 wide, so at -0.56 it spans -0.70 to -0.42 and ends just short of the bar's
    // left edge at -0.4. The level text is its child and moves with it.
    Ref<GameObject> dot = Child(*canvas, "LevelDot", {-0.56f, 0, 0});
    Sprite(*dot,
           Cached("level-dot", 28, 28,
                  [](ShapePainter& p) {
                      p.Circle({14, 14}, 13, {Color::Hex(0x4060c0ff), Color::White(), 2});
                  }),
           23);
    bar.LevelTextTransform = WorldLabel(*dot, "Level", {}, {28, 28}, 20, 24);
}

void BuildUnitBar(GameObject& root, bool enemy) {
    auto& bar = root.AddComponent<UnitBar>();
    Ref<GameObject> canvas = Child(root, "Canvas");
    Ref<GameObject> barRoot = Child(*canvas, "BarRoot");
    bar.BarAndFrameTransform = Child(*barRoot, "BarAndFrame");
    Ref<GameObject> back = Child(*bar.BarAndFrameTransform, "Back", {-0.2f, 0, 0});
    Sprite(*back, BarRect("unit-back", 40, 7, Color::Hex(0x202428ff)), 30);
    bar.ImgDiffFill = Fill(*bar.BarAndFrameTransform, "Diff", 38, 5, Color::Hex(0xf0e6a0ff), 31);
    bar.barTransform = Fill(*bar.BarAndFrameTransform, "Fill", 38, 5, SideColor(enemy), 32);
    bar.LevelTextTransform = WorldLabel(*bar.BarAndFrameTransform, "Level", {-0.3f, 0, 0}, {16, 16}, 12, 33);
    // Just the bar and its frame start hidden. The root with the UnitBar component stays active,
    // so the component can still show them later.
    bar.BarAndFrameTransform->SetActive(false);
}

void BuildBattery(GameObject& root) {
    auto& bar = root.AddComponent<EnergyBattery>();
    Sprite(
        root,
        Cached("battery", 36, 14,
               [](ShapePainter& p) {
                   p.RoundedRect({1, 1, 30, 12}, 3, {Color::Hex(0x1c2a38ff), Color::Hex(0x8fd0ffff), 1.5f});
                   p.RoundedRect({31, 4, 4, 6}, 1, {Color::Hex(0x8fd0ffff)});
               }),
        24);
    bar.barTransform = Fill(root, "Fill", 26, 6, Color::Hex(0x50e0ffff), 25);
    // Replaces the centred start of -0.13 set by Fill. The battery's body fills pixels 1 to 31 of
    // 36, because the cap takes up the right end, so it spans -0.17 to 0.13; a 26-pixel fill from
    // -0.15 to 0.11 sits inside it with 0.02 to spare on both sides.
    bar.barTransform->GetTransform().SetLocalPosition({-0.15f, 0, 0});
}

void BuildLevelBadge(GameObject& root, bool enemy) {
    auto& badge = root.AddComponent<WeaponsSystemsLevel>();
    // The badge colour depends on the side, so each side has its own cache key.
    Sprite(root,
           Cached(enemy ? "badge-enemy" : "badge", 30, 30,
                  [enemy](ShapePainter& p) {
                      p.Polygon({{15, 1}, {29, 15}, {15, 29}, {1, 15}},
                                {enemy ? Color::Hex(0xa03030ff) : Color::Hex(0x3050a0ff), Color::White(), 2});
                  }),
           25);
    badge.LevelNumber = Ref<Engine::UiText>(
        WorldLabel(root, "LevelNumber", {}, {30, 30}, 18, 26)->GetComponent<Engine::UiText>());
    badge.SetLevelNumber(1);
}

void BuildIndicator(GameObject& root) {
    auto& ind = root.AddComponent<InGameIndicator>();
    Sprite(root,
           Cached("indicator", 22, 22,
                  [](ShapePainter& p) {
                      p.Ring({11, 11}, 10, 7, {Color::Hex(0xffffffc0)});
                  }),
           26);
    ind._circleFill = Fill(root, "Fill", 18, 4, Color::Hex(0x80e0ffff), 27);
}

// A filled disc with one pixel of margin around it, so that the edge isn't cut: radius 10 gives a
// 22-pixel sprite. Nothing here limits its life; a caller that wants it gone adds a timer or
// destroys it. The key must be unique for a colour and radius.
void BuildEffect(GameObject& root, const std::string& key, Color c, int radius) {
    Sprite(root,
           Cached(key, radius * 2 + 2, radius * 2 + 2,
                  [=](ShapePainter& p) {
                      p.Circle({float(radius) + 1, float(radius) + 1}, float(radius), {c});
                  }),
           40);
}

// A hit effect that removes itself.
void BuildShortEffect(GameObject& root, const std::string& key, Color c, int radius, float seconds) {
    BuildEffect(root, key, c, radius);
    root.AddComponent<AutoDestructByTime>().TimeToDestruct = seconds;
}

void BuildShell(GameObject& root) {
    Sprite(root,
           Cached("shell", 14, 8,
                  [](ShapePainter& p) {
                      p.RoundedRect({1, 1, 12, 6}, 3, {Color::Hex(0xffe080ff), Color::Hex(0x604010ff), 1});
                  }),
           30);
    // The view moves its shot through the body, so both go on the same object and the link is set
    // here. The explosion is given as a template address, not as an object, and so must be
    // registered too.
    auto& bullet = root.AddComponent<Bullet>();
    bullet.bulletRegidbody = Ref<ProjectileBody>(&root.AddComponent<ProjectileBody>());
    bullet.explosionEffect = ViewAssets::ShotExplosionEffect;
}

// A unit's shot: a short bright bolt, smaller than a tower's shell.
void BuildUnitShot(GameObject& root) {
    Sprite(root,
           Cached("unit-shot", 12, 6,
                  [](ShapePainter& p) {
                      p.RoundedRect({1, 1, 10, 4}, 2, {Color::Hex(0xa0f0ffff), Color::Hex(0x205060ff), 1});
                  }),
           30);
    auto& bullet = root.AddComponent<Bullet>();
    bullet.bulletRegidbody = Ref<ProjectileBody>(&root.AddComponent<ProjectileBody>());
    bullet.explosionEffect = ViewAssets::ShotExplosionEffect;
}

// Pixel y grows downwards, so a tip at y 2 points up and one at y 26 points down. The triangle is
// drawn first and the body over it. Pointing up, the body covers y 10 to 26, which leaves the nose
// above it; the triangle's wide end, 10 pixels against the body's 6, shows at both sides as fins.
SpritePtr RocketSprite(bool down) {
    return Cached(down ? "rocket-down" : "rocket-up", 12, 28, [down](ShapePainter& p) {
        const float tip = down ? 26.0f : 2.0f, tail = down ? 6.0f : 22.0f;
        p.Polygon({{6, tip}, {11, tail}, {1, tail}}, {Color::Hex(0xe04030ff)});
        p.RoundedRect({3, down ? 2.0f : 10.0f, 6, 16}, 2,
                      {Color::Hex(0xd8d8d8ff), Color::Hex(0x303030ff), 1});
    });
}

void BuildRocket(GameObject& root) {
    Sprite(root, RocketSprite(false), 30);
    auto& rocket = root.AddComponent<RocketComponent>();
    rocket.bulletRegidbody = Ref<ProjectileBody>(&root.AddComponent<ProjectileBody>());
    rocket.explosionEffect = ViewAssets::RocketExplosionEffect;
    rocket.explosionEffect2 = ViewAssets::RocketSmokeEffect;
    // The root starts with the upward picture; the downward one is handed over for the view to
    // swap in, so both directions share one renderer.
    rocket._rocketDownSprite = RocketSprite(true);
    rocket._allyReturnDelay = 1200;
    rocket._enemyReturnDelay = 1200;
}

// A rain rocket: the one particle of its system, which the rocket holds over its launcher and
// then steers to the target.
void BuildRainRocket(GameObject& root) {
    auto& rocket = root.AddComponent<RainRocketBullet>();
    auto& particles = root.AddComponent<Engine::ParticleSystem>();
    Engine::ParticleSystem::Settings& s = particles.Main();
    s.duration = 10;
    // One burst of one particle at time 0, with room for just one, makes the system stand for a
    // single rocket. Its start speed of 0 leaves all movement to the rocket component. The
    // lifetime of 10 is longer than the DestroyTime of 6 set below, so the picture does not run
    // out before the rocket does.
    s.playOnAwake = true;
    s.startLifetime = 10;
    s.startSpeed = 0;
    s.startSize = 0.3f;
    s.endColor = Color::White();
    s.bursts = {{0, 1}};
    s.maxParticles = 1;
    particles.SetSprite(RocketSprite(false));
    particles.SetSortingOrder(30);
    rocket._particleSystem = Ref<Engine::ParticleSystem>(&particles);
    rocket.DestroyTime = 6;
    rocket.explosionEffect = ViewAssets::RocketExplosionEffect;
}

void BuildHighlight(GameObject& root, Color c) {
    // Red is enough for a key here: the two registered highlights have 0xff and 0x40.
    Sprite(root,
           Cached("highlight" + std::to_string(c.r), 90, 90,
                  [c](ShapePainter& p) {
                      p.Ring({45, 45}, 44, 38, {c});
                  }),
           1);
}

// The turning part of a gun: a flip-book of 36 drawings scrubbed by the "Weapon" state. The
// views show the angle c at normalized time (180 - c) / 360 (or its remainder), so frame t
// points at 180 - 360 t degrees.
constexpr int kGunFrames = 36;

// The turn is reduced to [0, 1) first, so looped and negative times work: 1.25 and 0.25 both give
// 180 - 90 = 90 degrees, and -0.25 becomes 0.75 and gives -90. The result lies above -180 and
// reaches at most 180.
float ShownAngle(float normalizedTime) {
    const float t = normalizedTime - std::floor(normalizedTime);
    return 180.0f - 360.0f * t;
}

// How a gun's barrel is drawn: short (weapons), long (towers), a thin rifle (the sniper), two side
// by side (the anti-air tower).
enum class Barrel { Short, Long, Rifle, Twin };

// Half the distance between the twin barrels, in pixels of the 64-pixel drawing.
constexpr float kTwinSpread = 6;

// A strip of the turning gun whose frame t points at 180 - 360 t + `offset` degrees.
Engine::SpriteStrip GunStrip(Color c, Barrel barrel, float offset) {
    return Engine::RenderStrip(
        64, 64, kGunFrames,
        [=](ShapePainter& p, int i) {
            const float a = (ShownAngle(static_cast<float>(i) / kGunFrames) + offset) *
                            std::numbers::pi_v<float> / 180.0f;
            const Vec2 m{32, 32};
            // Angles run counter-clockwise while pixel y grows downwards, hence the minus in
            // `along`. At 90 degrees it is (0, -1), which is up in the picture. `across` is the
            // barrel's right-hand side: at 0 degrees it is (0, 1), down in the picture.
            const Vec2 along{std::cos(a), -std::sin(a)}, across{std::sin(a), std::cos(a)};
            const Color steel = Color::Hex(0x2a2e34ff);
            switch (barrel) {
                case Barrel::Short:
                case Barrel::Long: {
                    const float length = barrel == Barrel::Long ? 28.0f : 22.0f;
                    p.Line(m, {m.x + length * along.x, m.y + length * along.y}, 8, {steel});
                    break;
                }
                case Barrel::Rifle:
                    p.Line(m, {m.x + 31 * along.x, m.y + 31 * along.y}, 4, {steel});
                    // A thicker piece of the barrel from 12 to 18 pixels out. The turret disc has
                    // a radius of 13, so about 5 pixels of it stay in view.
                    p.Line({m.x + 12 * along.x, m.y + 12 * along.y}, {m.x + 18 * along.x, m.y + 18 * along.y},
                           8, {steel});
                    break;
                case Barrel::Twin:
                    // Both barrels start beside the centre, 6 pixels to either side, and run
                    // parallel. The two muzzle followers of the anti-air tower use the same spread
                    // as their lateral distance, so the shots leave from the drawn barrels.
                    for (float side : {-kTwinSpread, kTwinSpread}) {
                        const Vec2 from{m.x + side * across.x, m.y + side * across.y};
                        p.Line(from, {from.x + 26 * along.x, from.y + 26 * along.y}, 5, {steel});
                    }
                    break;
            }
            // Drawn after the barrels so that the turret covers the ends that meet at the centre.
            p.Circle(m, 13, {c, Color::Hex(0x1a1a1aff), 2});
            if (barrel == Barrel::Rifle)  // the scope
                p.Circle({m.x - 5 * across.x, m.y - 5 * across.y}, 4, {Color::Hex(0x80d0ffff), steel, 1});
        },
        kPpu);
}

// The rage gun's glow over its turret: frame t of 8 is redder and wider as its health falls.
Engine::SpriteStrip RageStrip() {
    constexpr int kFrames = 8;
    return Engine::RenderStrip(
        72, 72, kFrames,
        [](ShapePainter& p, int i) {
            // Divided by 7, not 8, so that the last frame reaches t = 1. There the largest disc
            // has a radius of 14 + 20 = 34, which still fits the 36 pixels from centre to edge.
            // The four discs overlap, each 4 pixels smaller than the one before, so the glow is
            // strongest in the middle.
            const float t = static_cast<float>(i) / (kFrames - 1);
            for (int ring = 0; ring < 4; ++ring) {
                const float r = 14 + 20 * t - 4.0f * static_cast<float>(ring);
                p.Circle({36, 36}, r, {Color{1.0f, 0.25f - 0.2f * t, 0.1f, 0.12f + 0.1f * t}});
            }
        },
        kPpu);
}

// One controller per key, shared by all guns of that key. Callers build the key from the item
// type, which also fixes colour and barrel, so a cached controller always fits. The strip is
// rendered once, on the first request.
Engine::AnimatorControllerPtr GunController(const std::string& key, Color c, Barrel barrel) {
    static std::map<std::string, Engine::AnimatorControllerPtr> cache;
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    const Engine::SpriteStrip strip = GunStrip(c, barrel, 0);
    auto controller = std::make_shared<Engine::AnimatorController>();
    // The state has speed 0, so it doesn't advance by itself: the gun keeps its direction until a
    // view plays "Weapon" at another normalized time. A clip length of 1 makes the whole turn one
    // pass of the clip.
    controller->layers.push_back(
        {"Base", 1, {{"Weapon", Engine::AnimationClip::FromStrip("Weapon", strip, 1, true), 0}}, "", {}});
    // Declared for the views to set. This controller has no transitions, so setting either one
    // does not move it out of "Weapon".
    controller->parameters.push_back({"gunState", Engine::AnimatorParameterType::Int, 0});
    controller->parameters.push_back({"Shoot", Engine::AnimatorParameterType::Trigger, 0});
    return cache[key] = controller;
}

// The laser gun shows its angle c at (90 - c) / 360 on "Weapon" and, for the enemy's, at
// (90 - c - 180) / 360 on "WeaponEnemy": strips turned by -90 and +90 degrees from the others'.
// Its activation and deactivation states hold the shown frame.
Engine::AnimatorControllerPtr LaserGunController(Color c) {
    static std::map<std::uint32_t, Engine::AnimatorControllerPtr> cache;
    // Packs red, green and blue into one number, so item types with the same palette colour share
    // a controller. Alpha is left out of it.
    const std::uint32_t key = static_cast<std::uint32_t>(c.r * 255) << 16 |
                              static_cast<std::uint32_t>(c.g * 255) << 8 |
                              static_cast<std::uint32_t>(c.b * 255);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    auto controller = std::make_shared<Engine::AnimatorController>();
    Engine::AnimatorLayer layer{"Base", 1, {}, "", {}};
    // For an angle of 30 the view plays (90 - 30) / 360 = 1/6. ShownAngle turns that into 120, and
    // the offset of -90 brings the drawing back to 30.
    layer.states.push_back(
        {"Weapon", Engine::AnimationClip::FromStrip("Weapon", GunStrip(c, Barrel::Long, -90), 1, true), 0});
    // The same angle of 30 on the enemy's side is (90 - 30 - 180) / 360 = -1/3, which wraps to
    // 2/3. ShownAngle gives -60, and the offset of 90 brings it to 30 again.
    layer.states.push_back(
        {"WeaponEnemy",
         Engine::AnimationClip::FromStrip("WeaponEnemy", GunStrip(c, Barrel::Long, 90), 1, true), 0});
    for (const char* state :
         {"WeaponActivation", "WeaponDeactivation", "WeaponActivationEnemy", "WeaponDeactivationEnemy"})
        layer.states.push_back({state, nullptr, 1});
    controller->layers.push_back(std::move(layer));
    controller->parameters.push_back({"gunState", Engine::AnimatorParameterType::Int, 0});
    return cache[key] = controller;
}

// The beam of a laser: a line from the muzzle to the beam object, hidden until a shot shows it.
Ref<GameObject> BuildBeam(GameObject& item, Ref<GameObject> muzzle, Color color, float width) {
    Ref<GameObject> beam = Child(item, "Beam");
    auto& line = beam->AddComponent<Engine::LineRenderer>();
    // The line narrows to 60 percent of its width and fades to an alpha of 0.7 towards its far
    // end, so a width of 0.1 ends at 0.06.
    line.SetWidth(width, width * 0.6f);
    line.SetColors(color, Color{color.r, color.g, color.b, 0.7f});
    line.SetSortingOrder(7);
    auto& follow = beam->AddComponent<BeamLine>();
    // The muzzle is one end of the line and the beam object itself the other, so moving the beam
    // object aims it. The muzzle node must exist before this is called.
    follow.from = std::move(muzzle);
    follow.line = Ref<Engine::LineRenderer>(&line);
    beam->SetActive(false);
    return beam;
}

// Keeps the muzzle node where the shown frame's barrel ends, so the tower's turning step reads
// where the muzzle really points.
class MuzzleFollower final : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> gun;
    Engine::Ref<GameObject> muzzle;
    // In world units: 0.25 is 25 pixels of the drawing, a little inside the end of the long barrel
    // at 28 and of the twin ones at 26.
    float radius = 0.25f;
    float lateral = 0;  // to the barrel's left, for a gun with two
    // Strips turned from the others' (the laser gun's "Weapon" and "WeaponEnemy").
    float offset = 0, enemyOffset = 0;

    void LateUpdate() override {
        // Either link may be unset or its object gone; the muzzle then keeps its last place.
        if (!gun || !muzzle)
            return;
        const Engine::AnimatorStateInfo state = gun->GetCurrentAnimatorStateInfo(0);
        // The offsets must be those given to GunStrip for the state being shown. They stay 0 for
        // guns made with GunController.
        const float shown =
            ShownAngle(state.normalizedTime) + (state.IsName("WeaponEnemy") ? enemyOffset : offset);
        const float a = shown * std::numbers::pi_v<float> / 180.0f;
        // A point `radius` along the barrel and `lateral` to its left. At 90 degrees with 0.25 and
        // 0.06 it is (-0.06, 0.25): up the barrel and to the left of it.
        muzzle->GetTransform().SetLocalPosition(
            {radius * std::cos(a) - lateral * std::sin(a), radius * std::sin(a) + lateral * std::cos(a), 0});
    }
};

// The rage gun's turret: the turning strip on the first layer; on the second, its glow scrubbed by
// "RageEffect" and put out by "Death". Both held where the view plays them (speed 0).
Engine::AnimatorControllerPtr RageGunController(Color c) {
    // Made once with the colour of the first call; later colours are ignored. That holds because
    // just one item kind, RagegunTower, asks for it, and its colour never changes.
    static const Engine::AnimatorControllerPtr made = [c] {
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->layers.push_back(
            {"Base",
             1,
             {{"Weapon", Engine::AnimationClip::FromStrip("Weapon", GunStrip(c, Barrel::Long, 0), 1, true),
               0}},
             "",
             {}});
        // "Rage" is the name of the child object whose sprite and active flag these clips drive.
        // BuildItem creates that child under the gun, and the names must match. "RageEffect"
        // switches the child on as well as showing its frame, so it can come back after "Death"
        // has switched it off.
        auto rage = Engine::AnimationClip::FromStrip("RageEffect", RageStrip(), 1, false, "Rage");
        rage->AddActiveTrack("Rage", {{0.0f, true}});
        auto death = std::make_shared<Engine::AnimationClip>("Death", 1, false);
        death->AddActiveTrack("Rage", {{0.0f, false}});
        controller->layers.push_back(
            {"Rage", 1, {{"Calm", nullptr, 0}, {"RageEffect", rage, 0}, {"Death", death, 0}}, "", {}});
        controller->parameters.push_back({"Shoot", Engine::AnimatorParameterType::Trigger, 0});
        return controller;
    }();
    return made;
}

// The sniper's pointer: a sight over the unit it aims at, drawn over the units; it closes in on
// "Focus", shrinks away on "Hide" and flares on "Shoot".
void BuildSniperPointer(SniperComponent& sniper) {
    static const Engine::AnimatorControllerPtr controller = [] {
        using Engine::TransformProperty;
        auto scale = [](Engine::AnimationClip& clip, std::vector<std::pair<float, float>> keys) {
            // The keys are copied for x and moved for y. The order matters, since after the move
            // the vector can't be relied on.
            clip.AddTransformTrack("", TransformProperty::ScaleX, keys);
            clip.AddTransformTrack("", TransformProperty::ScaleY, std::move(keys));
        };
        auto focus = std::make_shared<Engine::AnimationClip>("Focus", 0.3f, false);
        focus->AddActiveTrack("", {{0.0f, true}});
        // Shrinks from 1.8 to normal size in 0.25 s; the sight is switched on in the same clip's
        // first key.
        scale(*focus, {{0.0f, 1.8f}, {0.25f, 1.0f}});
        auto hide = std::make_shared<Engine::AnimationClip>("Hide", 0.2f, false);
        scale(*hide, {{0.0f, 1.0f}, {0.2f, 0.2f}});
        // Switched off at 0.2 s, when the shrinking is done, so the movement is seen to its end.
        // "Shoot" does the same at 0.25 s after swelling to 1.5.
        hide->AddActiveTrack("", {{0.0f, true}, {0.2f, false}});
        auto shoot = std::make_shared<Engine::AnimationClip>("Shoot", 0.25f, false);
        scale(*shoot, {{0.0f, 1.0f}, {0.1f, 1.5f}, {0.25f, 0.3f}});
        shoot->AddActiveTrack("", {{0.0f, true}, {0.25f, false}});
        auto made = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorLayer layer{
            "Base",
            1,
            {{"Idle", nullptr, 1}, {"Focus", focus, 1}, {"Hide", hide, 1}, {"Shoot", shoot, 1}},
            "",
            {}};
        // A trigger, its transition and its target state share one name, so a new state that is to
        // be triggered needs an entry both here and in the list above.
        for (const char* trigger : {"Focus", "Hide", "Shoot"}) {
            layer.transitions.push_back({"", trigger, trigger, -1, "", true});
            made->parameters.push_back({trigger, Engine::AnimatorParameterType::Trigger, 0});
        }
        made->layers.push_back(std::move(layer));
        return made;
    }();
    GameObject& root = sniper.GetGameObject();
    Ref<GameObject> pointer = Child(root, "TargetPointer");
    auto& sprite = Sprite(*pointer,
                          Cached("sniper-pointer", 44, 44,
                                 [](ShapePainter& p) {
                                     const Color red = Color::Hex(0xff3030ff);
                                     p.Ring({22, 22}, 15, 12, {red});
                                     p.Circle({22, 22}, 2.5f, {red});
                                     for (const auto& [a, b] : {std::pair<Vec2, Vec2>{{22, 1}, {22, 9}},
                                                                {{22, 35}, {22, 43}},
                                                                {{1, 22}, {9, 22}},
                                                                {{35, 22}, {43, 22}}})
                                         p.Line(a, b, 3, {red});
                                 }),
                          45);
    auto& animator = pointer->AddComponent<Engine::Animator>();
    animator.SetController(controller);
    // The indicator gets its animator here, and the sniper gets both the pointer object and its
    // renderer, so the tower can place, animate and tint the one pointer. It stays inactive until
    // it is needed.
    auto& indicator = pointer->AddComponent<SniperComponentTargetIndicator>();
    indicator._animator = Ref<Engine::Animator>(&animator);
    sniper._targetPointer = pointer;
    sniper._targetPointerWithMaterial = Ref<Engine::SpriteRenderer>(&sprite);
    pointer->SetActive(false);
}

// The rocket launcher: a pod of tubes that stays put. Its "Launch" animation flashes at the tubes,
// kicks the pod back and, at its "LaunchRocket" event, sends the rocket.
void BuildRocketLauncher(GameObject& root, RocketLauncherComponent& launcher, Color c) {
    // Shared by all launchers; it holds no colour, so one controller serves any of them. The pod's
    // colour is in its sprite instead.
    static const Engine::AnimatorControllerPtr controller = [] {
        using Engine::TransformProperty;
        auto launch = std::make_shared<Engine::AnimationClip>("Launch", 0.4f, false);
        launch->AddActiveTrack("Flash", {{0.0f, true}, {0.15f, false}});
        // Down by 0.06 within 0.05 s and back to 0 over the rest of the clip. The keys set the
        // position itself, not a change to it, so the pod has to rest at y 0, where Child puts it.
        launch->AddTransformTrack("", TransformProperty::PositionY,
                                  {{0.0f, 0.0f}, {0.05f, -0.06f}, {0.4f, 0.0f}});
        // Fired at 0.05 s, when the pod is furthest back and the flash is still on.
        launch->AddEvent({0.05f, "LaunchRocket", 0, 0, {}});
        auto made = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorLayer layer{"Base", 1, {{"Idle", nullptr, 1}, {"Launch", launch, 1}}, "", {}};
        layer.transitions.push_back({"", "Launch", "Launch", -1, "", true});
        made->layers.push_back(std::move(layer));
        made->parameters.push_back({"Launch", Engine::AnimatorParameterType::Trigger, 0});
        return made;
    }();
    Ref<GameObject> pod = Child(root, "Weapon");
    Sprite(*pod,
           Cached("rocket-pod", 56, 56,
                  [c](ShapePainter& p) {
                      p.RoundedRect({6, 10, 44, 40}, 6, {c, Color::Hex(0x1a1a1aff), 2});
                      for (float x : {16.0f, 28.0f, 40.0f})
                          p.Circle({x, 24}, 5, {Color::Hex(0x202428ff), Color::Hex(0xd8d8d8ff), 1.5f});
                      p.RoundedRect({12, 36, 32, 8}, 2, {Color::Hex(0x30343aff)});
                  }),
           6);
    auto& animator = pod->AddComponent<Engine::Animator>();
    animator.SetController(controller);
    // The animator sits on the pod, but the launcher component is on the root. The relay stands
    // beside the animator to take its event and holds the launcher to pass it on to.
    pod->AddComponent<RocketLaunchRelay>().launcher = Ref<RocketLauncherComponent>(&launcher);
    launcher.ActivePart = pod;
    launcher.animator = Ref<Engine::Animator>(&animator);
    // The name must stay "Flash": the clip's active track finds the child by it. It starts
    // inactive, so nothing shows before the first launch.
    Ref<GameObject> flash = Child(*pod, "Flash", {0, 0.12f, 0});
    BuildEffect(*flash, "launch-flash", Color::Hex(0xffd060d0), 14);
    flash->SetActive(false);
    launcher.FirePoint = Child(*pod, "FirePoint");
    launcher.bulletTemplate = ViewAssets::RocketProjectile;
}

Color KindColor(int type) {
    static const Color palette[] = {Color::Hex(0xc8a040ff), Color::Hex(0x60a0e0ff), Color::Hex(0xa070d0ff),
                                    Color::Hex(0xe08050ff), Color::Hex(0x50c0a0ff), Color::Hex(0xd0d060ff)};
    // The six colours repeat: type 8 gets the colour at 8 % 6 = 2. A negative type counts as 0,
    // which keeps the index inside the table.
    return palette[static_cast<std::size_t>(type < 0 ? 0 : type) % 6];
}

void BuildItem(GameObject& root, bool enemyTable, int type) {
    const WeaponType kind = static_cast<WeaponType>(type);
    // The item's configured class picks the branch, and the kind picks the component within it. A
    // kind without a view of its own gets the plain component of its class.
    const ItemClass cls = ItemConfigOf(kind).itemClass;
    const Color c = KindColor(type);
    const std::string key = std::to_string(type);
    ItemComponent* view = nullptr;
    switch (cls) {
        case ItemClass::Tower: {
            TowerComponent* tower = nullptr;
            if (kind == WeaponType::BaseTower)
                tower = &root.AddComponent<BaseTowerComponent>();
            else if (kind == WeaponType::ShellTower)
                tower = &root.AddComponent<ShellTowerComponent>();
            else if (kind == WeaponType::FlameTower)
                tower = &root.AddComponent<FlameTowerComponent>();
            else if (kind == WeaponType::LaserTower)
                tower = &root.AddComponent<LaserTowerComponent>();
            else if (kind == WeaponType::DefenceTower)
                tower = &root.AddComponent<MachinegunComponent>();
            else if (kind == WeaponType::RagegunTower)
                tower = &root.AddComponent<RagegunTowerComponent>();
            else if (kind == WeaponType::SniperTower)
                tower = &root.AddComponent<SniperComponent>();
            else if (kind == WeaponType::AntiAirTower)
                tower = &root.AddComponent<AntiAirTowerComponent>();
            else
                tower = &root.AddComponent<TowerComponent>();
            Ref<GameObject> base = Child(root, "WeaponBase");
            // Base first, then gun: the list holds the tower's two renderers in this order.
            tower->SpriteRenderers.push_back(Ref<Engine::SpriteRenderer>(
                &Sprite(*base,
                        Cached("tower-base", 70, 70,
                               [](ShapePainter& p) {
                                   p.Polygon({{35, 2}, {66, 20}, {66, 50}, {35, 68}, {4, 50}, {4, 20}},
                                             {Color::Hex(0x505862ff), Color::Hex(0x30343aff), 3});
                               }),
                        5)));
            Ref<GameObject> gun = Child(root, "Weapon");
            // No sprite yet; the animator on the same object shows the strip's frames on this
            // renderer.
            auto& r = Sprite(*gun, nullptr, 6);
            tower->SpriteRenderers.push_back(Ref<Engine::SpriteRenderer>(&r));
            auto& turret = gun->AddComponent<Engine::Animator>();
            const Barrel barrel = kind == WeaponType::SniperTower    ? Barrel::Rifle
                                  : kind == WeaponType::AntiAirTower ? Barrel::Twin
                                                                     : Barrel::Long;
            turret.SetController(kind == WeaponType::RagegunTower ? RageGunController(c)
                                                                  : GunController("tower" + key, c, barrel));
            tower->ActivePart = gun;
            tower->RotationReference = gun;
            // Left of the centre, because the strip's first frame points at 180 degrees.
            // MuzzleFollower computes the same place for that frame, so the node is right even
            // before its first update.
            tower->FirePoint = Child(*gun, "FirePoint", {-0.25f, 0, 0});
            // The laser tower gets a beam in place of a projectile, and the flame tower gets
            // neither here. The remaining towers fire shells.
            if (auto* laser = dynamic_cast<LaserTowerComponent*>(tower))
                laser->beam = BuildBeam(root, tower->FirePoint, Color::Hex(0xff5070ff), 0.1f);
            else if (kind != WeaponType::FlameTower)
                tower->bulletTemplate = ViewAssets::ShellProjectile;
            auto& follower = gun->AddComponent<MuzzleFollower>();
            follower.gun = Ref<Engine::Animator>(&turret);
            follower.muzzle = tower->FirePoint;
            // The first muzzle moves 0.06 to the barrel's left and a second follower puts the
            // other one 0.06 to the right. Both read the same animator, so they turn together.
            if (auto* antiAir = dynamic_cast<AntiAirTowerComponent*>(tower)) {
                follower.lateral = kTwinSpread / kPpu;
                antiAir->FirePoint_2 = Child(*gun, "FirePoint_2", {-0.25f, 0, 0});
                auto& second = gun->AddComponent<MuzzleFollower>();
                second.gun = Ref<Engine::Animator>(&turret);
                second.muzzle = antiAir->FirePoint_2;
                second.lateral = -kTwinSpread / kPpu;
            } else if (auto* rage = dynamic_cast<RagegunTowerComponent*>(tower)) {
                rage->WeaponTransform = gun;
                // The rage controller's second layer shows its glow on this child and finds it by
                // name. It has no sprite until then, and order 7 places it over the gun.
                Sprite(*Child(*gun, "Rage"), nullptr, 7);
                // The second shot leaves from the turret's centre, unturned.
                rage->FirePoint2 = Child(*gun, "FirePoint2");
            } else if (auto* sniper = dynamic_cast<SniperComponent*>(tower)) {
                BuildSniperPointer(*sniper);
            }
            view = tower;
            break;
        }
        case ItemClass::Weapon: {
            WeaponComponent* made = nullptr;
            if (kind == WeaponType::Cannon || kind == WeaponType::MiniCannon)
                made = &root.AddComponent<CanonComponent>();
            else if (kind == WeaponType::FastFreeze)
                made = &root.AddComponent<FastFreezeComponent>();
            else if (kind == WeaponType::Gatling)
                made = &root.AddComponent<GatlingComponent>();
            else if (kind == WeaponType::LazerGun)
                made = &root.AddComponent<LazerGunComponent>();
            else if (kind == WeaponType::Parasite)
                made = &root.AddComponent<ParasiteComponent>();
            else if (kind == WeaponType::RainRocket)
                made = &root.AddComponent<RainRocketComponent>();
            else if (kind == WeaponType::RocketLauncher)
                made = &root.AddComponent<RocketLauncherComponent>();
            else
                made = &root.AddComponent<WeaponComponent>();
            WeaponComponent& weapon = *made;
            // The launcher has no turning gun, so it is finished here and skips the strip, the
            // muzzle and the default shell below.
            if (auto* launcher = dynamic_cast<RocketLauncherComponent*>(made)) {
                BuildRocketLauncher(root, *launcher, c);
                view = launcher;
                break;
            }
            Ref<GameObject> gun = Child(root, "Weapon");
            Sprite(*gun, nullptr, 6);
            gun->AddComponent<Engine::Animator>().SetController(
                kind == WeaponType::LazerGun ? LaserGunController(c)
                                             : GunController("weapon" + key, c, Barrel::Short));
            weapon.ActivePart = gun;
            weapon.RotationReference = gun;
            weapon.FirePoint = Child(*gun, "FirePoint", {0.2f, 0.05f, 0});
            // A second muzzle, level with the first and 0.1 below it. This test stands apart from
            // the chain that follows, so a cannon still gets its shell there.
            if (auto* canon = dynamic_cast<CanonComponent*>(&weapon))
                canon->FirePoint2 = Child(*gun, "FirePoint2", {0.2f, -0.05f, 0});
            // The parasite passes this test too. It differs from the laser gun in its strip: it is
            // drawn by GunController with no offset, so its follower keeps 0, while the laser gun
            // needs the -90 and 90 its strips were drawn with.
            if (auto* laser = dynamic_cast<LazerGunComponent*>(&weapon)) {
                const bool parasite = kind == WeaponType::Parasite;
                // Its aiming follows where the shown frame's barrel points.
                auto& follower = gun->AddComponent<MuzzleFollower>();
                follower.gun = Ref<Engine::Animator>(gun->GetComponent<Engine::Animator>());
                follower.muzzle = weapon.FirePoint;
                if (!parasite) {
                    follower.offset = -90;
                    follower.enemyOffset = 90;
                }
                laser->beam =
                    BuildBeam(root, weapon.FirePoint, Color::Hex(parasite ? 0x70e060ffu : 0xff4060ffu),
                              parasite ? 0.07f : 0.12f);
                if (auto* p = dynamic_cast<ParasiteComponent*>(laser)) {
                    p->EffectObject = Child(root, "Effect");
                    BuildEffect(*p->EffectObject, "parasite-effect", Color::Hex(0x70e06060), 30);
                    p->EffectObject->SetActive(false);
                }
            } else if (auto* rain = dynamic_cast<RainRocketComponent*>(&weapon)) {
                // Rockets leave from both sides of the launcher in turn.
                rain->FirePoint2 = Child(*gun, "FirePoint2", {-0.2f, 0.05f, 0});
                rain->bulletTemplate = rain->BulletTemplate2 = ViewAssets::RainRocketProjectile;
            } else {
                weapon.bulletTemplate = ViewAssets::ShellProjectile;
            }
            view = &weapon;
            break;
        }
        case ItemClass::System: {
            SystemComponent* system = nullptr;
            if (kind == WeaponType::BubbleShield)
                system = &root.AddComponent<BubbleShieldComponent>();
            else if (kind == WeaponType::AntiMissile)
                system = &root.AddComponent<WeaponComponentAntiMissile>();
            else if (kind == WeaponType::Booster)
                system = &root.AddComponent<BoosterComponent>();
            else if (kind == WeaponType::Healer)
                system = &root.AddComponent<HealerComponent>();
            else if (kind == WeaponType::Repair)
                system = &root.AddComponent<RepairComponent>();
            else if (kind == WeaponType::Tesla)
                system = &root.AddComponent<TeslaComponent>();
            else
                system = &root.AddComponent<SystemComponent>();
            // Repair and Tesla are given the address of a template for their effect. The shield,
            // the booster and the healer below get a child object instead, which is built along
            // with the item and belongs to it.
            if (kind == WeaponType::Repair)
                system->EffectTemplate = ViewAssets::RepairBot;
            if (kind == WeaponType::Tesla)
                system->EffectTemplate = ViewAssets::TeslaStrike;
            if (kind == WeaponType::BubbleShield || kind == WeaponType::Booster ||
                kind == WeaponType::Healer) {
                system->EffectObject = Child(root, "Effect");
                // A disc of 0.8 units behind a plate of 0.48 would be half hidden; at order 40 it
                // lies over the plate and its low alpha lets the plate show through.
                BuildEffect(*system->EffectObject, "system-effect" + key, Color::Hex(0x80c0ff50), 40);
            }
            Sprite(root,
                   Cached("system" + key, 48, 48,
                          [c](ShapePainter& p) {
                              p.RoundedRect({4, 4, 40, 40}, 10, {c, Color::Hex(0x202020ff), 2});
                              p.Circle({24, 24}, 8, {Color::White()});
                          }),
                   6);
            view = system;
            break;
        }
        case ItemClass::TrainingCamp: {
            view = &root.AddComponent<GeneralCampComponent>();
            Sprite(root,
                   Cached("camp" + key, 56, 40,
                          [c](ShapePainter& p) {
                              p.Polygon({{4, 36}, {28, 4}, {52, 36}}, {c, Color::Hex(0x202020ff), 2});
                          }),
                   6);
            break;
        }
        // Also taken by any class without a case above. The picture does not depend on the type,
        // so its key has none.
        default: {  // the base of the ship
            view = &root.AddComponent<ItemComponent>();
            Sprite(root,
                   Cached("base", 120, 120,
                          [](ShapePainter& p) {
                              p.Circle({60, 60}, 56, {Color::Hex(0x6a5a48ff), Color::Hex(0x3a3028ff), 4});
                              p.Circle({60, 60}, 24, {Color::Hex(0xd0b060ff)});
                          }),
                   4);
            break;
        }
    }
    (void)enemyTable;
    (void)view;
}

// Fields that belong to one unit class are set here, where the concrete type is still known; the
// caller just gets the common base. Projectiles are template addresses, and sockets are child
// nodes, so they follow the unit as it moves.
UnitComponent& UnitViewOf(GameObject& root, CxShared::PirateType type) {
    using CxShared::PirateType;
    switch (type) {
        case PirateType::Sawman:
            return root.AddComponent<SawmanComponent>();
        case PirateType::Rider:
            return root.AddComponent<RiderComponent>();
        case PirateType::Ampulance:
            return root.AddComponent<AmpulanceComponent>();
        case PirateType::Giant: {
            auto& giant = root.AddComponent<GiantComponent>();
            giant.bullet = ViewAssets::UnitShotProjectile;
            giant.ProjectileSocket = Child(root, "ProjectileSocket", {0.15f, 0.3f, 0});
            giant.ProjectileSocket_2 = Child(root, "ProjectileSocket_2", {-0.15f, 0.3f, 0});
            return giant;
        }
        case PirateType::Fly:
        case PirateType::Dragonfly: {
            // Both kinds are handled through the fly's class, so the shot and the socket are set
            // in one place for the two.
            FlyComponent& fly = type == PirateType::Fly ? root.AddComponent<FlyComponent>()
                                                        : root.AddComponent<DragonFlyComponent>();
            fly.bullet = ViewAssets::UnitShotProjectile;
            fly.ProjectileSocket = Child(root, "ProjectileSocket", {0, 0.1f, 0});
            return fly;
        }
        case PirateType::RoboDrill: {
            auto& drill = root.AddComponent<RoboDrillComponent>();
            drill.Shield = Child(root, "Shield");
            BuildEffect(*drill.Shield, "drill-shield", Color::Hex(0x70b0ff70), 26);
            return drill;
        }
        case PirateType::FlyGirl: {
            auto& girl = root.AddComponent<FlyGirlComponent>();
            girl.bullet = ViewAssets::UnitShotProjectile;
            return girl;
        }
        case PirateType::Gorilla:
            return root.AddComponent<GorillaComponent>();
        case PirateType::BombHead:
        case PirateType::TieHead:
            return root.AddComponent<BombHeadComponent>();
        default:
            return root.AddComponent<UnitComponent>();
    }
}

// A unit's picture from the art set, else a shape drawn here.
SpritePtr UnitPicture(CxShared::PirateType type) {
    // An enum value without a name has no address, and a missing picture gives null; both end at
    // the drawn shape, so a unit is never without a sprite.
    const std::string address = UnitSprite(type);
    if (!address.empty()) {
        if (SpritePtr art = UI::DefaultSprites().GetSprite(SpriteReference{address}))
            return art;
    }
    const int t = static_cast<int>(type);
    // Shifted by two in the palette, so a unit and an item of the same number differ in colour.
    // Type 1 gets colour 3 and, being odd, a triangle; even types are discs.
    const Color c = KindColor(t + 2);
    return Cached("unit" + std::to_string(t), 36, 36, [c, t](ShapePainter& p) {
        if (t % 2 == 0)
            p.Circle({18, 18}, 15, {c, Color::Hex(0x101010ff), 2});
        else
            p.Polygon({{18, 2}, {34, 32}, {2, 32}}, {c, Color::Hex(0x101010ff), 2});
    });
}

void BuildUnit(GameObject& root, CxShared::PirateType type) {
    auto& unit = UnitViewOf(root, type);
    Sprite(root, UnitPicture(type), 10);
    unit.explosionEffect = ViewAssets::UnitExplosionEffect;
}

}  // namespace

std::string UnitSprite(CxShared::PirateType type) {
    const std::string_view name = CxShared::Serialization::Detail::EnumName(type);
    return name.empty() ? std::string() : "Assets/Sprites/Units/" + std::string(name) + ".png";
}

// Side and number make the address: type 7 of the enemy's gives
// "Assets/Prefabs/Battle/Enemy/Enemy_Item_7.prefab". Registration and the sound step both call
// this, so the two can't drift apart.
std::string ItemTemplate(bool enemyTable, int weaponType) {
    const std::string side = enemyTable ? "Enemy" : "Ally";
    return "Assets/Prefabs/Battle/" + side + "/" + side + "_Item_" + std::to_string(weaponType) + ".prefab";
}

void BuildShipHealthBar(GameObject& root, bool enemy) {
    auto& bar = root.AddComponent<ShipHealthBar>();
    // The 300-pixel bar is pivoted at its left edge, so starting at -1.5 it spans -1.5 to 1.5 and
    // is centred on the root. The pale strip at order 50 lies under the coloured one at 51.
    Ref<GameObject> diff = Child(root, "Diff", {-1.5f, 0, 0});
    Sprite(*diff, BarRect("hull-diff", 300, 24, Color::Hex(0xf0e6a0ff)), 50);
    diff->GetComponent<Engine::SpriteRenderer>()->SetMaterial(
        Engine::Material::Make(Engine::MaterialKind::HealthPulse));
    Ref<GameObject> fill = Child(root, "Fill", {-1.5f, 0, 0});
    Sprite(*fill, BarRect(enemy ? "hull-enemy" : "hull-ours", 300, 24, SideColor(enemy)), 51);
    fill->GetComponent<Engine::SpriteRenderer>()->SetMaterial(
        Engine::Material::Make(Engine::MaterialKind::HealthPulse));
    bar._diffImage = diff;
    bar._fillImage = fill;
    // The hull points, right of the bar; shown from the first hull change on.
    bar.LevelTextTransform = WorldLabel(root, "Number", {2.15f, 0, 0}, {120, 44}, 36, 52);
    bar.setOwner(enemy ? Owner::theirs : Owner::ours);
}

void RegisterBattleViewTemplates(Engine::GameEngine& engine) {
    Engine::TemplateRegistry& t = engine.Templates();
    t.Register(ViewAssets::TowerBarEnemy, [](GameObject& r) { BuildTowerBar(r, true); });
    t.Register(ViewAssets::TowerBarPlayer, [](GameObject& r) { BuildTowerBar(r, false); });
    t.Register(ViewAssets::UnitBarEnemy, [](GameObject& r) { BuildUnitBar(r, true); });
    t.Register(ViewAssets::UnitBarPlayer, [](GameObject& r) { BuildUnitBar(r, false); });
    t.Register(ViewAssets::Battery, [](GameObject& r) { BuildBattery(r); });
    t.Register(ViewAssets::WeaponsAndSystemsLevel, [](GameObject& r) { BuildLevelBadge(r, false); });
    t.Register(ViewAssets::WeaponsAndSystemsLevelEnemy, [](GameObject& r) { BuildLevelBadge(r, true); });
    // This effect and the tower and unit explosions get no timer, so whoever creates them has to
    // remove them. The shot, rocket and smoke effects below go by themselves after 0.4, 1 and 1.5
    // seconds.
    t.Register(ViewAssets::TowerSmokeAndFireEffect,
               [](GameObject& r) { BuildEffect(r, "smoke", Color::Hex(0x40404090), 30); });
    t.Register(ViewAssets::TowerExplosionEffect,
               [](GameObject& r) { BuildEffect(r, "explosion", Color::Hex(0xffa020c0), 24); });
    t.Register(ViewAssets::UnitExplosionEffect,
               [](GameObject& r) { BuildEffect(r, "unit-explosion", Color::Hex(0xffc040c0), 14); });
    t.Register(ViewAssets::ShellProjectile, [](GameObject& r) { BuildShell(r); });
    t.Register(ViewAssets::RocketProjectile, [](GameObject& r) { BuildRocket(r); });
    t.Register(ViewAssets::RainRocketProjectile, [](GameObject& r) { BuildRainRocket(r); });
    t.Register(ViewAssets::UnitShotProjectile, [](GameObject& r) { BuildUnitShot(r); });
    t.Register(ViewAssets::ShotExplosionEffect, [](GameObject& r) {
        BuildShortEffect(r, "shot-explosion", Color::Hex(0xffb040c0), 10, 0.4f);
    });
    t.Register(ViewAssets::RocketExplosionEffect, [](GameObject& r) {
        BuildShortEffect(r, "rocket-explosion", Color::Hex(0xff8020d0), 22, 1.0f);
    });
    t.Register(ViewAssets::RocketSmokeEffect,
               [](GameObject& r) { BuildShortEffect(r, "rocket-smoke", Color::Hex(0x50505080), 30, 1.5f); });
    t.Register(ViewAssets::RepairBot, [](GameObject& r) {
        r.AddComponent<RepairBotComponent>();
        BuildEffect(r, "repair-bot", Color::Hex(0xd0d0d0ff), 10);
        r.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    });
    t.Register(ViewAssets::TeslaStrike, [](GameObject& r) {
        BuildEffect(r, "tesla", Color::Hex(0xa0e0ffc0), 20);
        // Removes the strike half a second after it is built, so its user need not keep track of
        // it.
        r.GetEngine().Destroy(&r, 0.5f);
    });
    t.Register(ViewAssets::TargetableHighlight,
               [](GameObject& r) { BuildHighlight(r, Color::Hex(0xff4040c0)); });
    t.Register(ViewAssets::SelectableHighlight,
               [](GameObject& r) { BuildHighlight(r, Color::Hex(0x40ff80c0)); });
    for (int type = 0; type < 40; ++type) {
        t.Register(ViewAssets::TowerIndicator(static_cast<WeaponType>(type)),
                   [](GameObject& r) { BuildIndicator(r); });
        for (bool enemy : {false, true}) {
            // Side and type are captured by value, because the builder runs long after the loop
            // variables are gone.
            t.Register(ItemTemplate(enemy, type),
                       [enemy, type](GameObject& r) { BuildItem(r, enemy, type); });
        }
    }
    for (int type = 0; type <= static_cast<int>(CxShared::PirateType::TieHead); ++type) {
        const auto kind = static_cast<CxShared::PirateType>(type);
        t.Register(View::UnitTemplate(kind), [kind](GameObject& r) { BuildUnit(r, kind); });
    }
    // Must stay last: it wraps builders it finds in the registry and skips addresses that aren't
    // there, so a template registered after it would have no sound.
    AddBattleViewSounds(t);
}

}  // namespace Korvane::CxClient
