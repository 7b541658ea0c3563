#include "client/battle_view/ShipSkins.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "client/app/data/SpriteSource.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::ShipSkins {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::ShapePainter;
using Engine::Vec2;

// The field in board units: the ships span x 0..13; ours lies at y 0..4, theirs at 5.25..9.25.
constexpr float kPpu = 50;
constexpr int kShipW = 700, kShipH = 210;  // 14 x 4.2 units
constexpr Engine::Vec3 kAllyAt{6.5f, 1.95f, 0}, kEnemyAt{6.5f, 7.3f, 0};
constexpr int kArenaW = 900, kArenaH = 600;  // 36 x 24 units at 25 px a unit
constexpr Engine::Vec3 kArenaAt{6.5f, 4.6f, 0};

struct HullLook {
    Color hull, deck, trim;
};

HullLook LookOf(const std::string& skin) {
    if (skin == kAllySkin)
        return {Color::Hex(0x35607eff), Color::Hex(0x8a9aa6ff), Color::Hex(0x9fd4ffff)};
    if (skin == "Tutorial_Enemy_1")
        return {Color::Hex(0x6b4226ff), Color::Hex(0xa58a62ff), Color::Hex(0xe0b060ff)};
    if (skin == "Tutorial_Enemy_2")
        return {Color::Hex(0x2f5e3aff), Color::Hex(0x8aa38aff), Color::Hex(0xb0f0a0ff)};
    if (skin == "Tutorial_Enemy_3")
        return {Color::Hex(0x4e3670ff), Color::Hex(0x9c8ab0ff), Color::Hex(0xe0a0ffff)};
    if (skin.empty())
        return {Color::Hex(0x505860ff), Color::Hex(0x9098a0ff), Color::Hex(0xd0d0d0ff)};
    return {Color::Hex(0x7a2e2aff), Color::Hex(0xa8867aff), Color::Hex(0xffa080ff)};  // the enemy
}

// A hull seen from above, its bow to the left (the bases sit at the stern, on the right).
void DrawHull(ShapePainter& p, const HullLook& look) {
    const float w = kShipW, h = kShipH;
    p.Polygon({{4, h / 2}, {90, 8}, {w - 14, 8}, {w - 4, 24}, {w - 4, h - 24}, {w - 14, h - 8}, {90, h - 8}},
              {look.hull, Color::Hex(0x101418ff), 6});
    p.Polygon({{40, h / 2}, {104, 26}, {w - 30, 26}, {w - 30, h - 26}, {104, h - 26}}, {look.deck});
    for (float x = 140; x < w - 40; x += 60)
        p.Line({x, 30}, {x, h - 30}, 2, {Color{0, 0, 0, 0.18f}});
    p.Line({104, 26}, {w - 30, 26}, 5, {look.trim});
    p.Line({104, h - 26}, {w - 30, h - 26}, 5, {look.trim});
}

void DrawArena(ShapePainter& p, int index) {
    static const Color seas[] = {Color::Hex(0x123a5aff), Color::Hex(0x0f4a4aff), Color::Hex(0x2a2a50ff),
                                 Color::Hex(0x3a3020ff), Color::Hex(0x1a3a28ff), Color::Hex(0x402030ff),
                                 Color::Hex(0x203040ff), Color::Hex(0x303038ff)};
    const Color sea = seas[static_cast<unsigned>(index) % 8];
    p.RoundedRect({0, 0, float(kArenaW), float(kArenaH)}, 0, {sea});
    const Color wave{1, 1, 1, 0.07f};
    for (int row = 0; row < 12; ++row) {
        const float y = 25.0f + 50.0f * static_cast<float>(row);
        for (int col = 0; col < 9; ++col) {
            const float x = 30.0f + 100.0f * static_cast<float>(col) + (row % 2 == 0 ? 0.0f : 50.0f);
            p.Line({x, y}, {x + 36, y}, 4, {wave});
        }
    }
}

// A picture drawn here, once per key.
Engine::SpritePtr Drawn(const std::string& key, int w, int h, float ppu,
                        const std::function<void(ShapePainter&)>& draw) {
    static std::map<std::string, Engine::SpritePtr> drawn;
    auto it = drawn.find(key);
    if (it != drawn.end())
        return it->second;
    return drawn[key] = Engine::RenderSprite(w, h, draw, ppu);
}

void Hull(GameObject& root, const std::string& skin, bool enemy) {
    const HullLook look = LookOf(skin);
    // The art's hulls point their bow right (+x); the ones drawn here point it left.
    bool bowRight = true;
    Engine::SpritePtr picture = UI::DefaultSprites().GetSprite(SpriteReference{ShipSprite(skin)});
    if (!picture) {
        picture = Drawn(skin, kShipW, kShipH, kPpu, [look](ShapePainter& p) { DrawHull(p, look); });
        bowRight = false;
    }
    auto& sprite = root.AddComponent<Engine::SpriteRenderer>(picture);
    sprite.SetSortingLayer("Default");
    sprite.SetSortingOrder(-50);
    // Whatever its picture's size, the hull covers the ship's span of the field, so every slot
    // lies on its deck. Ours points its bow left; the enemy's ship is the mirror image.
    const Vec2 size = picture->WorldSize();
    const float sx = size.x > 0 ? kShipW / kPpu / size.x : 1.0f;
    const float sy = size.y > 0 ? kShipH / kPpu / size.y : 1.0f;
    root.GetTransform().SetLocalPosition(enemy ? kEnemyAt : kAllyAt);
    root.GetTransform().SetLocalScale({(enemy == bowRight) ? sx : -sx, sy, 1});
}

}  // namespace

std::string ShipArtName(const std::string& skin) {
    static const std::string tutorial = "Tutorial_Enemy_";
    if (skin == kAllySkin)
        return "Player";
    if (skin.empty())
        return kEnemySkin;
    if (skin.starts_with(tutorial))
        return "TutorialEnemy_" + skin.substr(tutorial.size());
    return skin;
}
std::string ShipSprite(const std::string& skin) {
    return "Assets/Sprites/Ships/" + ShipArtName(skin) + ".png";
}

void Dress(Engine::GameEngine& engine, const BoardScene& scene) {
    auto& templates = engine.Templates();
    std::vector<std::string> skins(scene.tutorialEnemySkins.begin(), scene.tutorialEnemySkins.end());
    skins.emplace_back();  // the skin of the empty name
    for (const std::string& skin : skins) {
        templates.Register(scene.enemySkinAddressPrefix + skin,
                           [skin](GameObject& root) { Hull(root, skin, true); });
    }
    int index = 0;
    for (const auto& [arena, address] : scene.mapArenaEnv) {
        templates.Register(address, [arena = arena, index](GameObject& root) {
            // The arena's picture in the art set is its preview (a landscape for the menu); the
            // battle is fought on open water, so its sea is drawn here in the arena's own colour.
            auto& sprite = root.AddComponent<Engine::SpriteRenderer>(Drawn(
                "sea:" + arena, kArenaW, kArenaH, 25, [index](ShapePainter& p) { DrawArena(p, index); }));
            sprite.SetSortingLayer("Default");
            sprite.SetSortingOrder(-100);
            root.GetTransform().SetLocalPosition(kArenaAt);
        });
        ++index;
    }
    const std::pair<int, const char*> ships[] = {{0, kAllySkin}, {1, kEnemySkin}};
    for (const auto& [side, skin] : ships) {
        GameObject* socket = scene.skinSockets[static_cast<std::size_t>(side)].Get();
        if (socket == nullptr)
            continue;
        Engine::Ref<GameObject> ship = engine.CreateObject(std::string("Ship_") + skin, socket);
        Hull(*ship, skin, side == 1);
    }
}

}  // namespace Korvane::CxClient::ShipSkins
