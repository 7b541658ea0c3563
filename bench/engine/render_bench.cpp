// One frame of 2,000 sprites and 300 UI elements at 1280x720 through the offscreen backend.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

using namespace Korvane::Engine;

namespace {

// The scene the three benchmarks in this file share, built whole in the constructor so that none
// of the setup is timed. runner is declared before presentation because members initialise in that
// order and presentation is built from runner.Engine(); it is also destroyed after it.
struct BenchScene {
    HeadlessRunner runner;
    Presentation presentation;

    explicit BenchScene(int threads)
        : presentation(runner.Engine(), std::make_unique<OffscreenRenderer>(1280, 720, threads)) {
        GameEngine& engine = runner.Engine();
        auto cam = engine.CreateObject("Main Camera");
        cam->AddComponent<Camera>().SetOrthographicSize(3.6f);  // 100 pixels per unit
        // A fixed seed repeats the same layout on each run. All distributions draw from this one
        // engine, so an added draw shifts every later position.
        std::mt19937 rng(7);
        // The ranges span 12.8 by 7.2 units, the 1280x720 output at 100 pixels per unit.
        std::uniform_real_distribution<float> x(-6.4f, 6.4f), y(-3.6f, 3.6f), turn(0, 360);
        std::vector<SpritePtr> sprites;
        const Color colors[] = {Color::Red(), Color::Green(), Color::Blue(), {1, 1, 0, 1}};
        for (int i = 0; i < 4; ++i)
            sprites.push_back(RenderSprite(32, 32, [&](ShapePainter& p) {
                p.Circle({16, 16}, 15, {colors[i]});
            }));
        SpriteStrip turret = RenderRotationStrip(48, 48, 36, 0, [](ShapePainter& p, Vec2 c) {
            p.Circle(c, 12, {Color::White()});
            p.RoundedRect({c.x, c.y - 4, 22, 8}, 3, {{0.6f, 0.6f, 0.7f, 1}});
        });
        for (int i = 0; i < 2000; ++i) {
            auto o = engine.CreateObject("Sprite");
            o->GetTransform().SetPosition({x(rng), y(rng), 0});
            // i is a multiple of 5 here and 5 shares no factor with 36, so the turrets pass
            // through all 36 indices; the strip must hold at least that many frames.
            auto& sr = o->AddComponent<SpriteRenderer>(i % 5 == 0 ? turret.frames[static_cast<size_t>(i) % 36]
                                                                  : sprites[static_cast<size_t>(i) % 4]);
            sr.SetSortingOrder(i % 7);
            if (i % 3 == 0)
                o->GetTransform().SetLocalRotation(turn(rng));
        }
        auto canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        // With the 64x28 size set below, the far corner stays under 1264 by 688, inside the
        // output.
        std::uniform_real_distribution<float> ux(0, 1200), uy(0, 660);
        for (int i = 0; i < 300; ++i) {
            auto o = engine.CreateObject("Ui", canvas.Get());
            auto& rt = o->AddComponent<RectTransform>();
            rt.SetAnchors({0, 0}, {0, 0});
            rt.SetPivot({0, 0});
            rt.SetAnchoredPosition({ux(rng), uy(rng)});
            rt.SetSizeDelta({64, 28});
            // Of every ten elements one is a label, eight are plain images and one is a filled
            // image: 30, 240 and 30 in all.
            if (i % 10 == 0) {
                auto& t = o->AddComponent<UiText>();
                t.SetText("Label " + std::to_string(i));
                t.SetFontSize(16);
            } else {
                auto& image = o->AddComponent<UiImage>();
                image.SetColor({0.2f, 0.3f, 0.5f, 0.8f});
                if (i % 10 == 5) {
                    image.SetType(ImageType::Filled);
                    image.SetFillAmount(0.6f);
                }
            }
        }
        runner.Step();  // texts rasterised once, as in a running game
    }
};

// Argument: raster threads (0: one per core, at most 8).
void BM_RenderFrame(benchmark::State& state) {
    BenchScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.presentation.Render();
    // The cast is unchecked and holds because BenchScene always passes an OffscreenRenderer.
    auto& out = static_cast<OffscreenRenderer&>(scene.presentation.Renderer());
    state.counters["pixels"] =
        static_cast<double>(out.PixelsTouched()) / static_cast<double>(state.iterations());
    state.SetLabel("2000 sprites + 300 UI elements, 1280x720");
}
// Wall time is reported because work on raster threads would not show in the main thread's CPU
// time.
BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with the world at a reduced render scale (the argument, in percent): the world
// rasterised smaller, stretched to the output, the UI drawn over it at full resolution.
void BM_RenderFrameAtRenderScale(benchmark::State& state) {
    BenchScene scene(0);
    // 75 becomes 0.75; the run at 100 is the baseline.
    scene.presentation.SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
    scene.runner.Step();  // the texts again, at full resolution
    for (auto _ : state)
        scene.presentation.Render();
    state.SetLabel("2000 sprites + 300 UI elements, 1280x720, world at the render scale");
}
BENCHMARK(BM_RenderFrameAtRenderScale)->Arg(100)->Arg(75)->Unit(benchmark::kMillisecond)->UseRealTime();

// The constructor has already stepped once, so the components' Start calls are not timed.
void BM_EngineFrame(benchmark::State& state) {
    BenchScene scene(0);
    for (auto _ : state)
        scene.runner.Step();
    state.SetLabel("the same scene, a whole engine frame");
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
