// The battle camera's frame at every output shape: the hand's cards whole above the mana bar,
// both ships and both hull bars inside the output, from the first (zoomed-out) frame to the end of
// the zoom-in; and the pictures of the ships, units and arenas at the addresses the board forms.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "client/app/data/FileSprites.h"
#include "client/battle/BoardScene.h"
#include "client/battle_view/BattleHudTemplates.h"
#include "client/battle_view/BattleViewTemplates.h"
#include "client/battle_view/ShipSkins.h"
#include "client/battle_view/View.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::Vec2;
using Engine::Vec3;

// World rectangles of the battle scene (board units): the hand's sockets at y -2 with 1.5 x 1.9
// cards from the next card at x -0.5 to the fifth at x 10; the hull bars at y -0.2 and 9.4, 3 units
// wide with their numbers to the right; the two ships' hulls.
struct WorldRect {
    const char* what;
    float x0, y0, x1, y1;
};
constexpr WorldRect kMustShow[] = {
    {"hand", -1.25f, -2.95f, 10.75f, -1.05f},      {"our hull bar", 5.0f, -0.45f, 9.25f, 0.05f},
    {"enemy hull bar", 5.0f, 9.15f, 9.25f, 9.65f}, {"our ship", -0.5f, -0.15f, 13.5f, 4.05f},
    {"enemy ship", -0.5f, 5.2f, 13.5f, 9.4f},
};

// The HUD's 16:9 frame of 1280 x 720 layout units, the largest that fits the output: the mana bar's
// top lies 36 units above its bottom edge.
constexpr float kLayoutW = 1280, kLayoutH = 720, kManaBarTop = 36;

struct Output {
    const char* name;
    int w, h;
};

TEST(BattleFraming, TheHandBothShipsAndBothHullBarsAreInsideEveryOutputThroughTheZoom) {
    for (const Output out : {Output{"16:9", 640, 360}, Output{"window", 1280, 720}, Output{"4:3", 960, 720},
                             Output{"19.5:9", 780, 360}}) {
        SCOPED_TRACE(out.name);
        Engine::HeadlessRunner runner;
        Engine::GameEngine& engine = runner.Engine();
        Engine::Presentation presentation{engine, std::make_unique<Engine::OffscreenRenderer>(out.w, out.h)};
        Engine::Ref<Engine::GameObject> cam = engine.CreateObject("Battle Camera");
        cam->SetTag("MainCamera");
        auto& camera = cam->AddComponent<Engine::Camera>();
        DressBattleCamera(*cam);
        const float scale = std::min(out.w / kLayoutW, out.h / kLayoutH);
        const float manaTop = (out.h + kLayoutH * scale) / 2 - kManaBarTop * scale;  // pixels, y down
        auto check = [&](const char* when) {
            for (const WorldRect& r : kMustShow) {
                const Vec2 a = camera.WorldToScreenPoint(Vec3{r.x0, r.y0, 0});
                const Vec2 b = camera.WorldToScreenPoint(Vec3{r.x1, r.y1, 0});
                const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
                const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
                EXPECT_GE(left, 0) << when << ": " << r.what;
                EXPECT_LE(right, out.w) << when << ": " << r.what;
                EXPECT_GE(top, 0) << when << ": " << r.what;
                EXPECT_LE(bottom, manaTop) << when << ": " << r.what << " reaches the mana bar";
            }
        };
        runner.Step();
        check("zoomed out");
        runner.RunFor(0.6);
        check("zooming in");
        runner.RunFor(1.0);
        check("zoomed in");
        // Zoomed in, the board is no smaller than half the output's height.
        const float boardPixels =
            camera.WorldToScreenPoint(Vec3{0, -2.95f, 0}).y - camera.WorldToScreenPoint(Vec3{0, 9.65f, 0}).y;
        EXPECT_GT(boardPixels, 0.75f * kLayoutH * scale);
    }
}

// Our ship, the enemy's and every skin and backdrop the board can ask for are drawn, each its own.
TEST(BattleFraming, TheShipsTheTutorialEnemiesAndTheArenasHavePictures) {
    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    Engine::Presentation presentation{engine, std::make_unique<Engine::OffscreenRenderer>(640, 360)};
    Engine::Ref<Engine::GameObject> cam = engine.CreateObject("Battle Camera");
    cam->SetTag("MainCamera");
    auto& camera = cam->AddComponent<Engine::Camera>();
    camera.SetBackgroundColor(Engine::Color::Hex(0x000000ff));
    DressBattleCamera(*cam);
    Engine::Ref<Engine::GameObject> root = engine.CreateObject("BattleScene");
    GameParam param = ViewTestParam();
    param.arenaConfig.emplace();
    for (const char* id : {"Arena_1", "Arena_2"}) {
        param.arenaConfig->emplace_back();
        param.arenaConfig->back().id = id;
    }
    BoardScene scene = BuildDefaultBoardScene(engine, *root, param);
    ShipSkins::Dress(engine, scene);
    for (const std::string& skin : scene.tutorialEnemySkins) {
        EXPECT_TRUE(engine.Templates().Contains(scene.enemySkinAddressPrefix + skin)) << skin;
    }
    EXPECT_TRUE(engine.Templates().Contains(scene.enemySkinAddressPrefix)) << "the skin of the empty name";
    ASSERT_FALSE(scene.mapArenaEnv.empty());
    engine.Instantiate(scene.mapArenaEnv.begin()->second, scene.arenaEnvSocket.Get());
    runner.RunFor(2.0);

    const Engine::Image frame = presentation.Renderer().ReadPixels();
    auto at = [&](float x, float y) {
        const Vec2 p = camera.WorldToScreenPoint(Vec3{x, y, 0});
        return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Engine::Rgba8 ours = at(6.5f, 1.95f), theirs = at(6.5f, 7.3f), sea = at(6.5f, 4.62f);
    EXPECT_NE(ours, theirs) << "the two ships look apart";
    EXPECT_NE(ours, sea);
    EXPECT_NE(theirs, sea);
    EXPECT_GT(sea.b + sea.g, 40) << "the arena's sea, not the clear colour";

    // The tutorial enemies and the empty name: four different hulls.
    std::vector<Engine::Rgba8> hulls;
    for (std::string skin : {scene.tutorialEnemySkins[0], scene.tutorialEnemySkins[1],
                             scene.tutorialEnemySkins[2], std::string()}) {
        Engine::GameObject* socket = scene.skinSockets[1].Get();
        while (socket->ChildCount() > 0)
            engine.DestroyImmediate(&socket->ChildAt(0));
        engine.Instantiate(scene.enemySkinAddressPrefix + skin, socket);
        runner.Step();
        const Engine::Image shot = presentation.Renderer().ReadPixels();
        const Vec2 p = camera.WorldToScreenPoint(Vec3{6.5f, 7.3f, 0});
        hulls.push_back(shot.At(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
    for (std::size_t i = 0; i < hulls.size(); ++i) {
        for (std::size_t j = i + 1; j < hulls.size(); ++j)
            EXPECT_NE(hulls[i], hulls[j]) << i << " " << j;
    }
}

// With the art set installed, every hull the scene and the board can show and every unit kind
// wears its own picture from the files, and no address the battle forms names a missing one.
TEST(BattleFraming, TheHullsAndTheUnitsWearTheArtSetsPictures) {
    std::vector<std::string> missed;
    UI::FileSprites files(std::filesystem::path(CX_SOURCE_DIR) / "assets", 1,
                          [&](std::string_view line) { missed.emplace_back(line); });
    UI::SetDefaultSprites(&files);
    struct Restore {
        ~Restore() { UI::SetDefaultSprites(nullptr); }
    } restore;

    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    Engine::Presentation presentation{engine, std::make_unique<Engine::OffscreenRenderer>(640, 360)};
    Engine::Ref<Engine::GameObject> root = engine.CreateObject("BattleScene");
    BoardScene scene = BuildDefaultBoardScene(engine, *root, ViewTestParam());
    ShipSkins::Dress(engine, scene);
    RegisterBattleViewTemplates(engine);

    auto pictureOf = [](Engine::GameObject& o) -> Engine::SpritePtr {
        const auto* r = o.GetComponent<Engine::SpriteRenderer>();
        return r != nullptr ? r->GetSprite() : nullptr;
    };
    std::set<const Engine::Sprite*> hulls;
    const std::pair<int, const char*> started[] = {{0, ShipSkins::kAllySkin}, {1, ShipSkins::kEnemySkin}};
    for (const auto& [side, skin] : started) {
        Engine::GameObject* socket = scene.skinSockets[static_cast<std::size_t>(side)].Get();
        ASSERT_NE(socket, nullptr);
        ASSERT_EQ(socket->ChildCount(), 1u) << skin;
        const Engine::SpritePtr shown = pictureOf(socket->ChildAt(0));
        EXPECT_EQ(shown, files.GetSprite(SpriteReference{ShipSkins::ShipSprite(skin)})) << skin;
        ASSERT_NE(shown, nullptr) << skin;
        hulls.insert(shown.get());
    }
    std::vector<std::string> skins(scene.tutorialEnemySkins.begin(), scene.tutorialEnemySkins.end());
    ASSERT_EQ(skins.size(), 3u);
    for (const std::string& skin : skins) {
        Engine::Ref<Engine::GameObject> hull = engine.Instantiate(scene.enemySkinAddressPrefix + skin);
        ASSERT_TRUE(hull) << skin;
        const Engine::SpritePtr shown = pictureOf(*hull);
        EXPECT_EQ(shown, files.GetSprite(SpriteReference{ShipSkins::ShipSprite(skin)})) << skin;
        hulls.insert(shown.get());
    }
    EXPECT_EQ(hulls.size(), 5u) << "ours, the enemy's and the three tutorial enemies are apart";
    Engine::Ref<Engine::GameObject> empty = engine.Instantiate(scene.enemySkinAddressPrefix);
    ASSERT_TRUE(empty);
    EXPECT_EQ(pictureOf(*empty),
              files.GetSprite(SpriteReference{ShipSkins::ShipSprite(ShipSkins::kEnemySkin)}))
        << "the empty name is the common enemy";

    std::set<const Engine::Sprite*> units;
    for (int type = 0; type <= static_cast<int>(CxShared::PirateType::TieHead); ++type) {
        const auto kind = static_cast<CxShared::PirateType>(type);
        Engine::Ref<Engine::GameObject> unit = engine.Instantiate(View::UnitTemplate(kind));
        ASSERT_TRUE(unit) << type;
        const Engine::SpritePtr shown = pictureOf(*unit);
        EXPECT_NE(shown, nullptr) << type;
        EXPECT_EQ(shown, files.GetSprite(SpriteReference{UnitSprite(kind)})) << type;
        units.insert(shown.get());
    }
    EXPECT_EQ(units.size(), 11u) << "each kind its own picture";
    EXPECT_TRUE(missed.empty()) << missed.front();
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
