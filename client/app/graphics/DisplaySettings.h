#pragma once

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {

struct ScreenResolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;  // Hz

    bool operator==(const ScreenResolution&) const = default;
};

enum class FullScreenMode { ExclusiveFullScreen, FullScreenWindow, Windowed };

// The render pipeline and display controls the graphics controller drives.
class IDisplaySettings {
public:
    virtual ~IDisplaySettings() = default;
    virtual ScreenResolution CurrentResolution() const = 0;
    virtual void SetResolution(int width, int height, FullScreenMode mode, int refreshRate) = 0;
    virtual void SetVSync(bool on) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    // The internal render resolution as a share of the output.
    virtual void SetRenderScale(float scale) = 0;
};

// The engine's display: the presentation's renderer (output size, refresh rate, vertical sync,
// render scale) and the frame loop's pace. Without a presentation the output is 0 x 0 at the
// device's refresh rate and the render scale has nowhere to go. The engine's window keeps the
// size it was opened with, so a resolution change other than to the current size is reported to
// the log and not applied.
class EngineDisplaySettings final : public IDisplaySettings {
public:
    explicit EngineDisplaySettings(Engine::GameEngine& engine) : engine_(engine) {}

    ScreenResolution CurrentResolution() const override;
    void SetResolution(int width, int height, FullScreenMode mode, int refreshRate) override;
    void SetVSync(bool on) override;
    void SetTargetFrameRate(int framesPerSecond) override;
    void SetRenderScale(float scale) override;

private:
    Engine::GameEngine& engine_;
};

}  // namespace Korvane::CxClient
