/*
 * Draws the picture for a sprite address from words found in the address, and keeps the result.
 * GetSprite lowercases the address, picks one of the painter functions by the first word that
 * matches, renders it and stores it in drawn_; later requests for the same address stop at that
 * lookup. Kinds without a fixed look get their colour from the file name, through HashColor or
 * ChestColor.
 */
#include "client/main/ProceduralSprites.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>

#include "client/main/ScreenChecks.h"
#include "engine/PresentationLayer.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient::Main {

namespace {

using Engine::Color;
using Engine::ShapePainter;
using Engine::Vec2;

// The painters' coordinates are written for a canvas of 128 with its centre at 64, so another size
// here needs every shape redrawn.
constexpr int kSize = 128;
constexpr float kPpu = 100;

std::string Lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool Has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// A stable colour from a name, for the pictures that only tell kinds apart.
Color HashColor(const std::string& name) {
    // Turns the hash into one of 360 hues, so different names can share a colour. For a remainder
    // of 90, hue is 1.5, x is 0.5 and i is 1, which picks (0.5, 1, 0); the scaling below makes
    // that (0.55, 0.85, 0.25), keeping every channel between 0.25 and 0.85.
    const std::size_t h = std::hash<std::string>{}(name);
    const float hue = static_cast<float>(h % 360) / 60.0f;
    const float x = 1 - std::abs(std::fmod(hue, 2.0f) - 1);
    const float r[6] = {1, x, 0, 0, x, 1}, g[6] = {x, 1, 1, x, 0, 0}, b[6] = {0, 0, x, 1, 1, x};
    const int i = static_cast<int>(hue) % 6;
    return Color{0.25f + 0.6f * r[i], 0.25f + 0.6f * g[i], 0.25f + 0.6f * b[i], 1};
}

void Coin(ShapePainter& p) {
    p.Circle({64, 64}, 56, {Color::Hex(0xf2c94cff), Color::Hex(0xb8862bff), 8});
    p.Circle({64, 64}, 30, {Color::Hex(0xf7dc7aff)});
}

void Gem(ShapePainter& p) {
    p.Polygon({{64, 8}, {118, 50}, {64, 120}, {10, 50}}, {Color::Hex(0x4fd1e8ff), Color::Hex(0x1f7f9aff), 6});
    p.Polygon({{64, 24}, {96, 50}, {64, 96}, {32, 50}}, {Color::Hex(0x9ff0ffff)});
}

void Chest(ShapePainter& p, Color body) {
    p.RoundedRect({10, 20, 108, 80}, 10, {body, Color::Hex(0x3b2412ff), 6});
    p.RoundedRect({10, 62, 108, 10}, 2, {Color::Hex(0xd9a441ff)});
    p.RoundedRect({54, 50, 20, 30}, 4, {Color::Hex(0xf2c94cff), Color::Hex(0x3b2412ff), 3});
}

void Key(ShapePainter& p) {
    p.Ring({40, 64}, 30, 16, {Color::Hex(0xf2c94cff)});
    p.Line({66, 64}, {120, 64}, 12, {Color::Hex(0xf2c94cff)});
    p.Line({104, 64}, {104, 88}, 10, {Color::Hex(0xf2c94cff)});
}

void Trophy(ShapePainter& p) {
    p.Polygon({{24, 112}, {104, 112}, {94, 60}, {34, 60}}, {Color::Hex(0xf2c94cff), Color::Hex(0xb8862bff), 5});
    p.RoundedRect({54, 24, 20, 40}, 4, {Color::Hex(0xd9a441ff)});
    p.RoundedRect({34, 8, 60, 18}, 4, {Color::Hex(0xb8862bff)});
}

void Badge(ShapePainter& p, Color fill) {
    p.Circle({64, 64}, 54, {fill, Color::Hex(0x10202cff), 6});
    p.Circle({64, 64}, 20, {Color{1, 1, 1, 0.85f}});
}

void Portrait(ShapePainter& p, Color fill) {
    p.RoundedRect({8, 8, 112, 112}, 16, {fill, Color::Hex(0xf0e6c8ff), 5});
    p.Circle({64, 78}, 26, {Color{1, 1, 1, 0.8f}});
    p.RoundedRect({34, 20, 60, 30}, 14, {Color{1, 1, 1, 0.8f}});
}

// Expects a lowercased name. The first match wins, so "chest_gold_3.png" takes the colour of "3",
// not that of "gold"; a name with none of the words gets brown.
Color ChestColor(const std::string& name) {
    if (Has(name, "legend") || Has(name, "3")) return Color::Hex(0x8a5ab0ff);
    if (Has(name, "epic") || Has(name, "gold") || Has(name, "2")) return Color::Hex(0xd9a441ff);
    return Color::Hex(0x8b5a2bff);
}

}  // namespace

Engine::SpritePtr ProceduralSprites::GetSprite(const SpriteReference& reference) {
    if (reference.address.empty()) return nullptr;
    if (auto it = drawn_.find(reference.address); it != drawn_.end()) return it->second;

    const std::string address = Lower(reference.address);
    const std::size_t slash = address.find_last_of('/');
    const std::string name = address.substr(slash == std::string::npos ? 0 : slash + 1);
    std::function<void(ShapePainter&)> draw;
    // The order decides when several words match: an address with both "chest" and "key" is drawn
    // as a chest. "none" is looked for in the file name only, the other words in the whole path,
    // and "/sprites/" comes last because it would otherwise catch the kinds above it.
    if (Has(name, "none")) {
        draw = nullptr;
    } else if (Has(address, "coin")) {
        draw = Coin;
    } else if (Has(address, "gem")) {
        draw = Gem;
    } else if (Has(address, "chest")) {
        draw = [name](ShapePainter& p) { Chest(p, ChestColor(name)); };
    } else if (Has(address, "key")) {
        draw = Key;
    } else if (Has(address, "trophy") || Has(address, "crown")) {
        draw = Trophy;
    } else if (Has(address, "portrait")) {
        draw = [name](ShapePainter& p) { Portrait(p, HashColor(name)); };
    } else if (Has(address, "/sprites/")) {
        draw = [name](ShapePainter& p) { Badge(p, HashColor(name)); };
    }
    Engine::SpritePtr sprite = draw ? Engine::RenderSprite(kSize, kSize, draw, kPpu) : nullptr;
    // Each miss is logged once, so a screen check can tell a missing picture from a deliberate none.
    if (!sprite && !Has(name, "none"))
        if (Engine::GameEngine* engine = Engine::GameEngine::Current())
            engine->Log().Warning(kMissingPictureLog + reference.address);
    // Stored under the address as given, not the lowercased one, so the lookup at the top finds
    // it. A null is stored too, which is what keeps a miss from being logged again.
    drawn_[reference.address] = sprite;
    return sprite;
}

}  // namespace Korvane::CxClient::Main
