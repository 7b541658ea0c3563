/*
 * Runs a one-time load test and remembers the render scale it ends with. The preference key
 * doubles as the "already done" mark: Run applies the stored scale if the key exists and otherwise
 * awaits RunBenchmark. The tester measures nothing itself; it reads the scale that
 * GraphicController lowers meanwhile, if its decreaseScale is on. Progress both paces the steps
 * and starts the bar animation, which Update advances frame by frame.
 */
#include "client/app/graphics/PerformanceTester.h"

#include <algorithm>
#include <cmath>

#include "client/app/GameController.h"
#include "client/app/graphics/GraphicController.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::Tools {

bool PerformanceTester::Benchmarked() const {
    return GetEngine().Prefs().HasKey(kBenchmarkKey);
}

Engine::Task<void> PerformanceTester::Run() {
    GraphicController& graphics = GameController::GetService<GraphicController>();
    if (Benchmarked()) {
        // A stored 1.0 is above the 0.99 that the controller accepts, so it leaves the
        // controller's scale as it is.
        graphics.SetResolutionScaleFactor(GetEngine().Prefs().GetFloat(kBenchmarkKey, 1.0f));
        SetPanelActive(false);
        co_return;
    }
    co_await RunBenchmark(graphics);
}

Engine::Task<void> PerformanceTester::RunBenchmark(GraphicController& graphics) {
    Engine::Preferences& prefs = GetEngine().Prefs();
    // Stored first, so that a benchmark cut short by closing the application is not repeated.
    prefs.SetFloat(kBenchmarkKey, 1.0f);
    prefs.Save();

    ShowFill(0.0f);
    if (Engine::GameObject* indicator = completedIndicator.Get())
        indicator->SetActive(false);
    SetPanelActive(true);

    const int n = static_cast<int>(testObjects.size());
    std::vector<Engine::Ref<Engine::GameObject>> placed;
    for (int i = 0; i < n; ++i) {
        // Placing the scenery takes about 3 seconds however many objects there are: three objects
        // give 0, 0.1 and 0.2 with 1000 ms each. With no objects the loop is skipped, so n is
        // never zero in the divisions.
        co_await Progress(static_cast<float>(i) * 0.3f / static_cast<float>(n), 3000 / n);
        Engine::Ref<Engine::GameObject> copy =
            GetEngine().Instantiate(testObjects[static_cast<std::size_t>(i)], &GetGameObject());
        if (copy) {
            if (auto* canvas = copy->GetComponent<Engine::Canvas>())
                canvas->SetSortingOrder(-1000);
        }
        // A failed copy is stored too, which keeps the indexes in step with testObjects; the
        // removal loop skips it.
        placed.push_back(copy);
    }
    // With all the scenery in place, this wait gives the controller 5 more seconds to lower the
    // scale.
    co_await Progress(0.8f, 5000);
    // Read before the scenery is removed, while the load still acts on the scale. The stored value
    // has a floor of 0.8, so a scale of 0.75 is saved as 0.8.
    prefs.SetFloat(kBenchmarkKey, std::max(graphics.CurrentScale(), 0.8f));
    prefs.Save();
    for (int i = 0; i < n; ++i) {
        // Fills the last fifth of the bar over about 2 seconds: four objects give 0.8, 0.85, 0.9
        // and 0.95 at 500 ms each.
        co_await Progress(static_cast<float>(i) * 0.2f / static_cast<float>(n) + 0.8f, 2000 / n);
        if (placed[static_cast<std::size_t>(i)])
            GetEngine().Destroy(placed[static_cast<std::size_t>(i)]);
    }
    if (Engine::GameObject* indicator = completedIndicator.Get())
        indicator->SetActive(true);
    co_await Progress(1.0f, 500);
    SetPanelActive(false);
}

Engine::Task<void> PerformanceTester::Progress(float amount, int time) {
    // Starts from the fill shown now, so the bar does not jump. The factor 0.0008 turns
    // milliseconds into 80 % of the wait in seconds: 5000 ms animates for 4 s.
    animation_ = {Fill(), amount, GetEngine().Time().Time(), time * 0.0008, true};
    co_await GetEngine().Delay(time / 1000.0);
    // The exact comparison works because `to` was copied from amount; it keeps this call from
    // ending an animation that has since been given another target.
    if (animation_.running && animation_.to == amount) {
        // The wait outlasts the animation; make sure the bar shows its end.
        animation_.running = false;
        ShowFill(amount);
    }
}

void PerformanceTester::Update() {
    if (!animation_.running)
        return;
    const double elapsed = GetEngine().Time().Time() - animation_.start;
    // A zero duration counts as finished, which avoids a division by zero, and the cap at 1 stops
    // a late frame from overshooting the target.
    const double t = animation_.duration > 0 ? std::min(1.0, elapsed / animation_.duration) : 1.0;
    ShowFill(animation_.from + (animation_.to - animation_.from) * static_cast<float>(t));
    if (t >= 1.0)
        animation_.running = false;
}

void PerformanceTester::SetPanelActive(bool active) {
    if (Engine::GameObject* panel = parentObject.Get())
        panel->SetActive(active);
}

float PerformanceTester::Fill() const {
    if (const Engine::UiImage* image = progressFill.Get())
        return image->FillAmount();
    return fill_;
}

void PerformanceTester::ShowFill(float fill) {
    // Kept as well as shown, so that Fill still has a starting point when there is no image.
    fill_ = fill;
    if (Engine::UiImage* image = progressFill.Get())
        image->SetFillAmount(fill);
    if (Engine::UiText* text = progressText.Get())
        text->SetText(std::to_string(std::lround(fill * 100.0f)) + "%");
}

}  // namespace Korvane::CxClient::Tools
