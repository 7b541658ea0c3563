// One frame of the battle view at 1280x720 (and at 640x360) through the offscreen backend with its
// raster threads:
// two bots fight with every view attached, on the arena's sea, with the art set's hulls and units
// and the hull bars, from the busiest stretch of the battle on. Each iteration is one engine frame
// (the battle's tick, the views, their tweens and effects, the drawing).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "battle/BoardModel.h"
#include "battle/NetCtrlBattle.h"
#include "battle/OfflineBot.h"
#include "battle/headless/BattleRunner.h"
#include "battle/headless/HeadlessServices.h"
#include "client/app/data/FileSprites.h"
#include "client/battle/BoardScene.h"
#include "client/battle_view/BattleHudTemplates.h"
#include "client/battle_view/BattleViewTemplates.h"
#include "client/battle_view/ShipSkins.h"
#include "client/battle_view/View.h"
#include "client/battle_view/ViewAssets.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

using namespace Korvane;
using namespace Korvane::CxClient;

namespace {

// About 33.3 ms. The battle clock and the engine's step both derive from it, so they advance at
// the same rate.
constexpr double kFrameMs = 1000.0 / 30.0;
// Both ships carry most of their cards and a wave of units crosses (this seed's busiest stretch).
constexpr double kBusyFromSeconds = 108;

std::string DataPath(const std::string& name) {
    return std::string(CX_SOURCE_DIR) + "/tests/battle/data/" + name;
}

// What the battle scene controller does for a placed item: its object from the template, bound.
class StandInBoard final : public IBoard {
public:
    // Keeps references only, so the engine and the view must outlive the board.
    StandInBoard(Engine::GameEngine& engine, View& view) : engine_(engine), view_(view) {}
    void OnItemInstantiated(Owner owner, int index, const ItemController& item) override {
        // A tower gets the opposite table to its owner argument: ours gives true, theirs false.
        // Other items follow the owner: ours false, theirs true.
        const bool enemyTable = (owner == Owner::theirs) != (item.getItemClass() == ItemClass::Tower);
        Bind(owner, index, item, enemyTable);
    }
    // Ignored until enemyBot is set, which the BusyBattle constructor does before the battle
    // starts.
    void EnqueueItem(int deckIndex) override {
        if (enemyBot != nullptr)
            enemyBot->EnqueueItem(deckIndex);
    }
    // Nothing to do at the end of a battle; the benchmark watches events.inBattle instead.
    void EndBattle(Owner, bool) override {}
    void Bind(Owner owner, int index, const ItemController& item, bool enemyTable) {
        Engine::Ref<Engine::GameObject> object =
            engine_.Instantiate(ItemTemplate(enemyTable, static_cast<int>(item.weaponType)),
                                {item.realPosition.x, item.realPosition.y, 0}, 0);
        // The slot is cleared before the new object is bound to it, as an item placed later can
        // reuse an index.
        view_.resetItemView(owner, index);
        view_.initObjects(owner, index, item, item.owner, object.Get(), IView::pToV2(item.realPosition),
                          enemyTable);
    }
    OfflineBot* enemyBot = nullptr;

private:
    Engine::GameEngine& engine_;
    View& view_;
};

// Member order matters here: members are built top to bottom and destroyed in reverse. The engine
// reference needs the runner, and the view and board need the engine.
struct BusyBattle {
    Engine::HeadlessRunner runner{Engine::HeadlessRunner::DefaultOptions(), kFrameMs / 1000.0};
    Engine::GameEngine& engine = runner.Engine();
    Engine::OffscreenRenderer* renderer;  // owned by the presentation
    Engine::Presentation presentation;
    UI::FileSprites files{std::filesystem::path(CX_SOURCE_DIR) / "assets"};
    GameParam param;
    View view{engine};
    StandInBoard board{engine, view};
    CollectingLog log;
    VirtualClock clock{1.7e12, 11};
    BattleServices services;
    std::unique_ptr<BattleState> state;
    std::unique_ptr<BattleScope> scope;
    // A fixed seed, so every BusyBattle gives its bots the same series of seeds and frames of
    // separate runs can be compared.
    CxShared::Random botSeeds{11 ^ 0x5bd1e995};
    OfflineBot ours{Owner::ours}, theirs{Owner::theirs};

    // The raw renderer pointer is set first and then handed to the presentation, which owns it.
    // This works only while renderer is declared before presentation.
    BusyBattle(int width, int height)
        : renderer(new Engine::OffscreenRenderer(width, height)),
          presentation(engine, std::unique_ptr<Engine::OffscreenRenderer>(renderer)) {
        UI::SetDefaultSprites(&files);
        param = ReadJsonFile<GameParam>(DataPath("test_game_param.json"));
        // The enemy route is replaced by the mirror of ours, so the parameter file must contain
        // our route. Done before the scene and the battle state receive param.
        param.pirateRoutePointsTheirs = BoardModel::MirrorRoute(*param.pirateRoutePointsOurs);
        RegisterBattleViewTemplates(engine);
        Engine::Ref<Engine::GameObject> camera = engine.CreateObject("Battle Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>().SetOrthographicSize(7.15f);
        DressBattleCamera(*camera);
        Engine::Ref<Engine::GameObject> root = engine.CreateObject("BattleScene");
        const BoardScene scene = BuildDefaultBoardScene(engine, *root, param);
        ShipSkins::Dress(engine, scene);
        if (!scene.mapArenaEnv.empty())
            engine.Instantiate(scene.mapArenaEnv.begin()->second, scene.arenaEnvSocket.Get());
        view.SetHighlightTemplates(ViewAssets::TargetableHighlight, ViewAssets::SelectableHighlight);
        view.initView();
        for (Owner o : {Owner::ours, Owner::theirs}) {
            Engine::Ref<Engine::GameObject> bar = engine.CreateObject("HullBar");
            bar->GetTransform().SetLocalPosition({6.5f, o == Owner::ours ? -0.2f : 9.4f, 0});
            BuildShipHealthBar(*bar, o == Owner::theirs);
            view.SetHullBar(o, bar.Get());
        }
        services.view = &view;
        services.board = &board;
        services.log = &log;
        services.clock = &clock;
        // Built once the services are filled in. The battle calls further down take no state
        // argument, so the scope over this one has to be open before them.
        state = std::make_unique<BattleState>(param, services);
        scope = std::make_unique<BattleScope>(*state);
        // Both bots draw from one generator, so the order in which they ask decides who gets which
        // seed. The lambdas capture this, so a BusyBattle must stay where it was built.
        ours.seedSource = [this] { return botSeeds.Next(); };
        theirs.seedSource = [this] { return botSeeds.Next(); };
        board.enemyBot = &theirs;
        CxShared::StartBattleResponse start;
        start.yourProfile = ReadJsonFile<PlayerProfile>(DataPath("test_profile_ours.json"));
        start.theirProfile = ReadJsonFile<PlayerProfile>(DataPath("test_profile_theirs.json"));
        start.mode = CxShared::GameMode::PVE;
        // Starts the battle from a response put together here out of two profile files, in place
        // of one received from a server.
        NetCtrlBattle::startBattleFromServer(start);
        for (Owner o : {Owner::ours, Owner::theirs}) {
            Ship& s = Battle::ship(o);
            // Binds at most our first three items, but all of the enemy's: 5 of ours give 3, and 2
            // give 2.
            const int count = o == Owner::ours ? std::min(3, s.itemCount()) : s.itemCount();
            for (int i = 0; i < count; ++i)
                board.Bind(o, i, s.item(i), o == Owner::theirs);
        }
        // Plays up to the busy stretch, about 3240 frames for 108 s, and stops early if the battle
        // ends. Being in the constructor, it stays outside the measured time.
        for (double t = 0; t < kBusyFromSeconds * 1000 && state->events.inBattle; t += kFrameMs)
            Frame();
    }
    // Closes the scope before the state it refers to, and both while the view, board and bots
    // still exist. The default sprites are cleared because files is about to be destroyed.
    ~BusyBattle() {
        scope.reset();
        state.reset();
        UI::SetDefaultSprites(nullptr);
    }
    // Time moves first, then the bots act, then the battle ticks, and the engine step comes last
    // so that it draws the result of this frame.
    void Frame() {
        clock.Advance(kFrameMs);
        ours.UpdateBot();
        theirs.UpdateBot();
        NetCtrlBattle::Update();
        runner.Step();
    }
    std::size_t Units() const {
        return view.Ship(Owner::ours)->pirateObjects.size() + view.Ship(Owner::theirs)->pirateObjects.size();
    }
};

// The battle is set up before the timed loop, so only Frame and the unit count are measured. The
// units counter is an average per frame: 6000 counted over 300 frames gives 20.
void BattleViewFrame(benchmark::State& s, int width, int height) {
    BusyBattle battle(width, height);
    std::size_t units = 0;
    for (auto _ : s) {
        battle.Frame();
        units += battle.Units();
    }
    s.counters["units"] =
        benchmark::Counter(static_cast<double>(units) / static_cast<double>(s.iterations()));
    s.counters["threads"] = battle.renderer->Threads();
    // A 0 here means the battle was over by the last frame, so some of the measured frames may
    // have shown a finished battle.
    s.counters["inBattle"] = battle.state->events.inBattle ? 1 : 0;
}
void BM_BattleViewFrame1280x720(benchmark::State& s) {
    BattleViewFrame(s, 1280, 720);
}
void BM_BattleViewFrame640x360(benchmark::State& s) {
    BattleViewFrame(s, 640, 360);
}
// 10 s of battle at 30 frames a second, from the busy stretch on.
BENCHMARK(BM_BattleViewFrame1280x720)->Iterations(300)->Unit(benchmark::kMillisecond);
// The count is fixed so that both sizes draw the same number of frames from the same starting
// point, each on a battle of its own.
BENCHMARK(BM_BattleViewFrame640x360)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
