// Costs of the engine's object model: making, updating and destroying scene objects.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

using namespace Korvane::Engine;

struct Mover : Component {
    float speed = 1.0f;
    void Update() override {
        Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Vec3{speed * GetEngine().Time().DeltaTime(), 0.0f, 0.0f});
    }
};

// 10,000 objects with one component each: created, stepped through one frame (Start and the
// first Update), then destroyed at the end of the next frame.
void BM_CreateUpdateDestroy10k(benchmark::State& state) {
    HeadlessRunner runner;
    GameEngine& engine = runner.Engine();
    std::vector<Ref<GameObject>> objects;
    objects.reserve(10000);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            Ref<GameObject> o = engine.CreateObject("unit");
            o->AddComponent<Mover>();
            objects.push_back(std::move(o));
        }
        runner.Step();
        for (const auto& o : objects)
            engine.Destroy(o);
        runner.Step();
        objects.clear();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CreateUpdateDestroy10k)->Unit(benchmark::kMillisecond);

// One frame with 5,000 components updating.
void BM_Frame5kUpdates(benchmark::State& state) {
    HeadlessRunner runner;
    GameEngine& engine = runner.Engine();
    for (int i = 0; i < 5000; ++i)
        engine.CreateObject("unit")->AddComponent<Mover>();
    runner.Step();  // Start
    for (auto _ : state)
        runner.Step();
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_Frame5kUpdates)->Unit(benchmark::kMicrosecond);

// The same frame when the objects sit three levels deep and the update reads world positions.
struct Follower : Component {
    void Update() override { benchmark::DoNotOptimize(GetTransform().Position()); }
};
void BM_Frame5kUpdatesInHierarchy(benchmark::State& state) {
    HeadlessRunner runner;
    GameEngine& engine = runner.Engine();
    for (int i = 0; i < 50; ++i) {
        auto ship = engine.CreateObject("ship");
        for (int j = 0; j < 10; ++j) {
            auto slot = engine.CreateObject("slot", ship.Get());
            for (int k = 0; k < 10; ++k)
                engine.CreateObject("item", slot.Get())->AddComponent<Follower>();
        }
    }
    runner.Step();
    for (auto _ : state)
        runner.Step();
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_Frame5kUpdatesInHierarchy)->Unit(benchmark::kMicrosecond);

// Handle resolution, the price of every Ref dereference.
void BM_HandleResolve(benchmark::State& state) {
    HeadlessRunner runner;
    Ref<GameObject> o = runner.Engine().CreateObject("x");
    for (auto _ : state)
        benchmark::DoNotOptimize(o.Get());
}
BENCHMARK(BM_HandleResolve);

}  // namespace
