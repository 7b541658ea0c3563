#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/FrameHooks.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"

namespace Korvane::Engine {

class GameEngine;
class Camera;
class EventSystem;
class FontLibrary;
class TextRenderer;
class TweenManager;
class Animator;
class ParticleSystem;
class SdlWindowRenderer;
class ToastPresenter;
class LocalNotificationCenter;

struct PresentationOptions {
    Color background = {0.08f, 0.1f, 0.14f, 1};
    // Where the term tables are; empty: <assets root>/localization.
    std::string localizationDirectory;
    std::string language = "en";
    // Open the SDL2_mixer device (true) or play silently on the frame clock.
    bool audioDevice = false;
};

// The presentation layer of one engine instance: the renderer backend, input, the UI event system,
// tweens, animation, text, localization and audio. It hooks itself into the engine's frame:
//   BeginFrame  input (window events) and the UI event system
//   EndOfFrame  the input frame ends: what is fed afterwards is read in the next frame
//   AfterUpdate animators, tweens, the UI layout, audio
//   Render      cameras, world renderers and canvases into the renderer
// Components reach it through Presentation::Of(engine); without one they keep their state and draw nothing.
class Presentation {
public:
    Presentation(GameEngine& engine, std::unique_ptr<IRenderer> renderer, PresentationOptions options = {});
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    static Presentation* Of(const GameEngine& engine);

    GameEngine& Engine() const { return engine_; }
    IRenderer& Renderer() const { return *renderer_; }
    // The window backend when the renderer is one (it pumps events at BeginFrame), else null.
    SdlWindowRenderer* Window() const { return window_; }
    Input& GetInput() { return input_; }
    SortingLayers& Layers() { return layers_; }
    Localization& Texts() { return localization_; }
    FontLibrary& Fonts();
    TextRenderer& Text();
    TweenManager& Tweens() { return *tweens_; }
    EventSystem& Events() { return *events_; }
    IAudioBackend& Audio() { return *audio_; }
    AudioMixer& Mixer() { return mixer_; }
    ToastPresenter& Toasts() { return *toasts_; }
    // Scheduled local notifications, kept in the engine's data folder; shown as toasts when due.
    LocalNotificationCenter* Notifications();
    // The system clipboard through the window backend; a private one without a window.
    bool SetClipboardText(const std::string& text);
    std::string ClipboardText() const;
    const PresentationOptions& Options() const { return options_; }
    void SetBackground(Color c) { options_.background = c; }

    // The internal render resolution as a share of the output (the graphics controller's render scale).
    void SetRenderScale(float scale) { renderer_->SetRenderScale(scale); }
    float RenderScale() const { return renderer_->RenderScale(); }
    void SetVSync(bool on) { renderer_->SetVSync(on); }
    // The camera that world-space drawing and screen-to-world use: the first enabled camera tagged
    // "MainCamera", else the first enabled camera.
    Camera* MainCamera() const;
    // The window was closed (the engine was then asked to quit).
    bool WindowClosed() const { return windowClosed_; }

    // Draws one frame now (the Render hook does this every frame).
    void Render();

    // Registration by components (OnEnable / OnDisable).
    void Register(Animator* animator);
    void Unregister(Animator* animator);
    void Register(Camera* camera);
    void Unregister(Camera* camera);

private:
    void BeginFrame();
    void AfterUpdate();

    GameEngine& engine_;
    std::unique_ptr<IRenderer> renderer_;
    SdlWindowRenderer* window_ = nullptr;
    PresentationOptions options_;
    Input input_;
    SortingLayers layers_;
    Localization localization_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<IAudioBackend> audio_;
    AudioMixer mixer_;
    std::unique_ptr<ToastPresenter> toasts_;
    std::unique_ptr<LocalNotificationCenter> notifications_;
    std::string clipboard_;
    std::vector<Animator*> animators_;
    std::vector<Camera*> cameras_;
    std::vector<HookId> hooks_;
    bool windowClosed_ = false;
};

}  // namespace Korvane::Engine
