#pragma once
// The graphics benchmark's parts in the running client: the frame-rate meter the render-scale
// controller follows (both directions of scaling on), the benchmark's progress panel, and the heavy
// test scenery it shows for a few seconds on the first start.

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {
class GraphicController;
namespace Tools {
class PerformanceTester;
}
}  // namespace Korvane::CxClient

namespace Korvane::CxClient::Main {

// Registers the test scenery templates at their addresses.
void RegisterBenchmarkScenery(Engine::GameEngine& engine);
// Gives the controller its meter and the tester its panel and scenery.
void DressBenchmark(Tools::PerformanceTester& tester, GraphicController& graphics);

}  // namespace Korvane::CxClient::Main
