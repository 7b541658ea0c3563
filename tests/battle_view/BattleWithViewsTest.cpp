// A complete offline battle of two bots with the real views attached: it runs to its end without
// errors, ends exactly as the same battle without views (the views never feed the model), and
// one rendered frame of it shows the board and its sounds play.

#include <filesystem>
#include <map>
#include <set>

#include "battle/BattleStateHash.h"
#include "battle/NetCtrlBattle.h"
#include "battle/headless/BattleRunner.h"
#include "client/app/audio/GameSounds.h"
#include "client/battle_view/BattleViewTemplates.h"
#include "client/battle_view/ItemComponent.h"
#include "client/battle_view/UnitComponent.h"
#include "client/battle_view/ViewAssets.h"
#include "engine/audio/SilentPlayLog.h"
#include "engine/audio/SoundFiles.h"
#include "tests/battle_view/ViewTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Engine::GameObject;
using Engine::Ref;

constexpr std::int32_t kSeed = 11;
constexpr double kFrameMs = 120;
constexpr double kStartClock = 1.7e12;
constexpr std::int32_t kMaxFrames = 20000;

class BattleWithViews : public ::testing::Test {
protected:
    BattleWithViews() {
        runner.SetFrameSeconds(kFrameMs / 1000.0);
        RegisterBattleViewTemplates(engine);
        Ref<GameObject> camera = engine.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform().SetLocalPosition({6.5f, 4.6f, -10});  // the board spans x -1..14, y 0..9.25
        auto& cam = camera->AddComponent<Engine::Camera>();
        cam.SetOrthographicSize(5.2f);
        this->camera = &cam;
        cam.SetBackgroundColor(Engine::Color::Hex(0x0e2a40ff));
        view.SetHighlightTemplates(ViewAssets::TargetableHighlight, ViewAssets::SelectableHighlight);
    }

    // Plays the battle as the headless runner does, with the views attached and the engine
    // stepped once per battle frame. Returns the frames played; `probe` runs after each.
    int Play(const std::function<void(int)>& probe = {}) {
        services.view = &view;
        services.board = &board;
        services.log = &log;
        services.clock = &clock;
        state = std::make_unique<BattleState>(ViewTestParam(), services);
        BattleScope scope(*state);
        CxShared::Random botSeeds(kSeed ^ 0x5bd1e995);
        OfflineBot ours(Owner::ours), theirs(Owner::theirs);
        ours.seedSource = [&botSeeds] { return botSeeds.Next(); };
        theirs.seedSource = [&botSeeds] { return botSeeds.Next(); };
        board.enemyBot = &theirs;
        view.initView();
        DressHullBars(engine, view);
        CxShared::StartBattleResponse start;
        start.yourProfile = ViewTestProfile(Owner::ours);
        start.theirProfile = ViewTestProfile(Owner::theirs);
        start.mode = CxShared::GameMode::PVE;
        NetCtrlBattle::startBattleFromServer(start);
        PlaceStartingItems(engine, view);
        int frame = 0;
        for (; frame < kMaxFrames && state->events.inBattle; ++frame) {
            clock.Advance(kFrameMs);
            ours.UpdateBot();
            theirs.UpdateBot();
            NetCtrlBattle::Update();
            runner.Step();
            if (probe)
                probe(frame);
        }
        finalHash = HashText(HashBattleState(*state));
        runner.RunFor(1.0);  // the delayed removals of the last units
        return frame;
    }

    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    Engine::Presentation presentation{engine, std::make_unique<Engine::OffscreenRenderer>(960, 540)};
    View view{engine};
    SceneBoard board{engine, view};
    CollectingLog log;
    VirtualClock clock{kStartClock, kSeed};
    BattleServices services;
    std::unique_ptr<BattleState> state;
    std::string finalHash;
    Engine::Camera* camera = nullptr;
};

TEST_F(BattleWithViews, RunsToItsEndWithoutErrorsAndEndsAsWithoutViews) {
    std::vector<std::string> headlessLog;
    BattleRunner headless(ViewTestParam(), ViewTestProfile(Owner::ours), ViewTestProfile(Owner::theirs));
    BotRunOptions options;
    options.seed = kSeed;
    options.frameMs = kFrameMs;
    options.startClock = kStartClock;
    options.maxFrames = kMaxFrames;
    options.hashEvery = 0;
    const BattleRecording expected = headless.RunBots(options, &headlessLog);
    ASSERT_TRUE(expected.result.ended);

    std::size_t mostUnits = 0;
    int boundItems = 0;
    const int frames = Play([&](int) {
        mostUnits = std::max(mostUnits, view.Ship(Owner::ours)->pirateObjects.size() +
                                            view.Ship(Owner::theirs)->pirateObjects.size());
    });
    for (Owner o : {Owner::ours, Owner::theirs}) {
        for (int i = 0; i < View::kItemSlots; ++i)
            boundItems += view.HasItemObject(o, i) ? 1 : 0;
    }
    EXPECT_TRUE(state->outcome.ended);
    EXPECT_EQ(frames, expected.result.frames);
    EXPECT_EQ(finalHash, expected.result.finalHash);
    EXPECT_EQ(log.lines, headlessLog);
    EXPECT_GT(mostUnits, 0u);  // units were shown
    EXPECT_GT(boundItems, 3);
    EXPECT_EQ(board.losers.size(), 1u);
    // A unit view stays exactly while its unit is in the model's tables (plus the removal wait,
    // over by now).
    for (Owner o : {Owner::ours, Owner::theirs}) {
        BattleScope scope(*state);
        for (const auto& [id, object] : view.Ship(o)->pirateObjects) {
            EXPECT_NE(Battle::ship(o).pirates.Find(id), nullptr) << "unit " << id;
            EXPECT_TRUE(object);
        }
    }
}

TEST_F(BattleWithViews, AFrameOfTheBattleIsDrawn) {
    Engine::Image frame;
    bool captured = false;
    Play([&](int f) {
        if (captured || f < 300)
            return;
        if (view.Ship(Owner::ours)->pirateObjects.empty() && view.Ship(Owner::theirs)->pirateObjects.empty())
            return;
        frame = presentation.Renderer().ReadPixels();
        captured = true;
    });
    ASSERT_TRUE(captured);
    ASSERT_EQ(frame.Width(), 960);
    const Engine::Rgba8 background = frame.At(2, 2);
    int drawn = 0;
    for (int y = 0; y < frame.Height(); y += 2) {
        for (int x = 0; x < frame.Width(); x += 2) {
            const Engine::Rgba8 p = frame.At(x, y);
            if (p.r != background.r || p.g != background.g || p.b != background.b)
                ++drawn;
        }
    }
    EXPECT_GT(drawn, 2000);  // items, units and bars cover part of the view
    // Our base is drawn where the model has it.
    {
        BattleScope scope(*state);
        const Point base = Battle::ship(Owner::ours).item(0).realPosition;
        const Engine::Vec2 at = camera->WorldToScreenPoint({base.x, base.y, 0});
        const Engine::Rgba8 p = frame.At(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_FALSE(p.r == background.r && p.g == background.g && p.b == background.b);
    }
    // Saved in the build directory (the tests' working directory) to look at.
    const std::string path = (std::filesystem::current_path() / "battle_view_frame.png").string();
    EXPECT_EQ(frame.SavePng(path), "");
    EXPECT_TRUE(std::filesystem::exists(path));
}

// The battle's shots, hits, releases, deaths and explosions play their clips on the effects
// group while the battle runs.
TEST_F(BattleWithViews, ShotsHitsReleasesAndDeathsAreHeard) {
    Engine::SoundLibrary library(std::filesystem::path(CX_SOURCE_DIR) / "assets");
    Sounds::SetLibrary(&library);
    std::map<const Engine::AudioClip*, std::string> names;
    for (std::string_view name : Sounds::kEffects)
        names[Sounds::Effect(name).get()] = name;
    presentation.Mixer().SetVolume("Master/SFX", 0.5f);
    Engine::ClearSilentPlayLog();
    std::map<std::string, int> heard;
    std::set<float> volumes;
    Play([&](int) {
        for (const auto& started : Engine::SilentPlayLog()) {
            ++heard[names.count(started.clip.get()) ? names[started.clip.get()] : "?"];
            volumes.insert(started.volume);
        }
        Engine::ClearSilentPlayLog();
    });
    Sounds::SetLibrary(nullptr);
    EXPECT_EQ(heard.count("?"), 0u) << "every clip is one of the game's effects";
    EXPECT_EQ(volumes, std::set<float>{0.5f}) << "all on the effects group";
    int shots = 0;
    for (const char* shot : {"Battle/CannonShot", "Battle/GatlingShot", "Battle/LaserBeam", "Battle/Flame",
                             "Battle/FreezeShot", "Battle/RocketLaunch", "Battle/TeslaZap"})
        shots += heard[shot];
    EXPECT_GT(shots, 10);
    EXPECT_GT(heard["Battle/Hit"], 10);
    EXPECT_GT(heard["Battle/CampSpawn"], 0);
    EXPECT_GT(heard["Battle/UnitDeath"] + heard["Battle/SmallExplosion"] + heard["Battle/Explosion"], 0);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
