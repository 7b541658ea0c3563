/*
 * Provides the load and the display for the graphics benchmark. The scenery templates are
 * registered under numbered addresses, and DressBenchmark gives the tester the same addresses
 * along with a progress panel, while the graphics controller gets a frame-rate counter. Both
 * functions build the addresses from the same prefix and count, so every address in the tester's
 * list has a template once both have run.
 */
#include "client/main/BenchmarkScenery.h"

#include <string>

#include "client/app/graphics/FPSCounter.h"
#include "client/app/graphics/GraphicController.h"
#include "client/app/graphics/PerformanceTester.h"
#include "client/main/ClientScenes.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Main {

using namespace UI::TemplateParts;

namespace {

// Shared by the registration and the tester's list. Raising it adds a scenery to both.
constexpr int kSceneries = 3;
const std::string kScenery = "Prefabs/Benchmark/Scenery";

// A full canvas of overlapping translucent layers and a dense particle cloud: a fill-rate and
// blending load of the kind the battle puts on the screen.
void BuildScenery(Engine::GameObject& root, int index) {
    root.AddComponent<Engine::RectTransform>();
    root.AddComponent<Engine::Canvas>();
    root.AddComponent<Engine::CanvasScaler>().referenceResolution = kLayoutResolution;
    for (int layer = 0; layer < 3; ++layer) {
        // Runs from 0.2 (layer 0, index 0) to 0.2 + 0.4 + 0.2 = 0.8 (layer 2, index 2), so shade
        // and 1 - shade both stay within 0 to 1. More layers or sceneries could push it past 1.
        const float shade = 0.2f + 0.2f * static_cast<float>(layer) + 0.1f * static_cast<float>(index);
        Fill(root, "Layer" + std::to_string(layer))
            .AddComponent<Engine::UiImage>()
            .SetColor(Engine::Color{shade, 0.3f, 1 - shade, 0.08f});
    }
    Engine::Ref<Engine::GameObject> cloud = root.GetEngine().CreateObject("Particles", &root);
    cloud->AddComponent<Engine::RectTransform>();
    auto& particles = cloud->AddComponent<Engine::ParticleSystem>();
    auto& main = particles.Main();
    main.looping = true;
    main.playOnAwake = true;
    // At 100 particles a second living 2 seconds each, about 200 are alive at once, which is just
    // the limit set by maxParticles. Raising the rate or lifetime alone would not make the cloud
    // denser.
    main.rateOverTime = 100;
    main.startLifetime = 2;
    main.startSpeed = 3;
    main.startSize = 0.3f;
    main.shapeRadius = 4;
    main.maxParticles = 200;
    // A fixed seed for each scenery makes its cloud repeatable from run to run, yet different from
    // the others.
    main.seed = static_cast<unsigned>(index + 1);
}

}  // namespace

void RegisterBenchmarkScenery(Engine::GameEngine& engine) {
    for (int i = 0; i < kSceneries; ++i)
        engine.Templates().Register(kScenery + std::to_string(i),
                                    [i](Engine::GameObject& root) { BuildScenery(root, i); });
}

void DressBenchmark(Tools::PerformanceTester& tester, GraphicController& graphics) {
    graphics.fpsCounter = &graphics.GetGameObject().AddComponent<Tools::FPSCounter>();
    graphics.decreaseScale = true;
    graphics.increaseScale = true;

    // A child of the tester's object, so the panel goes away with it.
    Engine::Ref<Engine::GameObject> panel =
        tester.GetEngine().CreateObject("BenchmarkPanel", &tester.GetGameObject());
    panel->AddComponent<Engine::RectTransform>();
    panel->AddComponent<Engine::Canvas>().SetSortingOrder(500);
    panel->AddComponent<Engine::CanvasScaler>().referenceResolution = kLayoutResolution;
    Engine::GameObject& box =
        Image(*panel, "Box", {0, -200}, {420, 70}, Engine::Color{0, 0, 0, 0.6f}).GetGameObject();
    Label(box, "Caption", {0, 18}, {400, 26}, 18).SetTerm("UI/UIE_Benchmark_Text");
    Image(box, "Track", {-30, -14}, {300, 12}, Engine::Color{1, 1, 1, 0.2f});
    // Has the same rectangle as the track and is created after it, so the filled part covers the
    // track from one end as progress grows.
    tester.progressFill = &Image(box, "Fill", {-30, -14}, {300, 12}, Engine::Color::Hex(0x3fa0ffff));
    tester.progressFill->SetType(Engine::ImageType::Filled);
    tester.progressText = &Text(box, "TxtProgress", {160, -14}, {70, 24}, 16);
    tester.completedIndicator =
        &Image(box, "Done", {195, -14}, {14, 14}, Engine::Color::Hex(0x7ed957ff)).GetGameObject();
    tester.parentObject = panel;
    // Hidden once built. The tester holds it as parentObject and can show it from there.
    panel->SetActive(false);
    // Appends to the list, so dressing the same tester twice would list each scenery twice.
    for (int i = 0; i < kSceneries; ++i)
        tester.testObjects.push_back(kScenery + std::to_string(i));
}

}  // namespace Korvane::CxClient::Main
