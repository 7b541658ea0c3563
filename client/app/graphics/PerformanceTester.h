#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/app/IGameService.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class GameObject;
class UiImage;
class UiText;
}  // namespace Korvane::Engine

namespace Korvane::CxClient {
class GraphicController;
}

namespace Korvane::CxClient::Tools {

// The graphics benchmark. On the first start it places heavy test scenery for a few seconds while
// the graphics controller lowers the render scale under the load, and stores the resulting scale;
// every later start applies the stored scale at once. An application service.
class PerformanceTester final : public Engine::Component, public IGameService {
public:
    static constexpr std::string_view kBenchmarkKey = "PerformansBenchmark";

    // The benchmark panel and its parts (set by the scene that builds the root object).
    Engine::Ref<Engine::GameObject> parentObject;
    Engine::Ref<Engine::UiImage> progressFill;
    Engine::Ref<Engine::GameObject> completedIndicator;
    Engine::Ref<Engine::UiText> progressText;
    // Template addresses of the test scenery, placed one after another below the tester.
    std::vector<std::string> testObjects;

    bool Benchmarked() const;

    Engine::Task<void> Run() override;
    void Shutdown() override { SetPanelActive(false); }

    // Moves the bar from its fill to `amount` over time x 0.0008 seconds, the text following as a
    // whole percentage; completes after `time` milliseconds.
    Engine::Task<void> Progress(float amount, int time);

protected:
    void Update() override;

private:
    Engine::Task<void> RunBenchmark(GraphicController& graphics);
    void SetPanelActive(bool active);
    void ShowFill(float fill);
    float Fill() const;

    struct Animation {
        float from = 0;
        float to = 0;
        double start = 0;
        double duration = 0;
        bool running = false;
    };
    Animation animation_;
    float fill_ = 0;
};

}  // namespace Korvane::CxClient::Tools
