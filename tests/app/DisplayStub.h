/*
 * Stands in for a real display in tests: it accepts each request, records it and changes nothing
 * outside itself.
 */
#pragma once

#include <vector>

#include "client/app/graphics/DisplaySettings.h"

namespace Korvane::CxClient::Testing {

// A display that records what is asked of it.
class DisplayStub final : public IDisplaySettings {
public:
    ScreenResolution CurrentResolution() const override { return current; }
    void SetResolution(int width, int height, FullScreenMode mode, int refreshRate) override {
        set.push_back({width, height, refreshRate});
        modes.push_back(mode);
        // The new size is taken at once, so code that reads the resolution back sees its own
        // request.
        current = {width, height, refreshRate};
    }
    void SetVSync(bool on) override { vsync = on; }
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    void SetRenderScale(float scale) override { renderScales.push_back(scale); }

    ScreenResolution current{1920, 1080, 60};
    std::vector<ScreenResolution> set;
    // Grows together with set: entry i belongs to the resolution at i.
    std::vector<FullScreenMode> modes;
    bool vsync = true;
    int targetFrameRate = 0;
    std::vector<float> renderScales;
};

}  // namespace Korvane::CxClient::Testing
