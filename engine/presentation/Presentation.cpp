/*
 * Ties one engine instance to its renderer, input, UI, tweens, audio and toasts, and drives them
 * from the engine's frame hooks. BeginFrame turns window events into input and then UI events,
 * AfterUpdate advances time-based state and lays out the UI, and Render sorts what the scenes hold
 * and draws it. Drawing has two passes: the world through each camera, then an overlay pass with
 * full-resolution layers, screen-space canvases and toasts. Two maps keyed by engine are shared
 * between instances, each behind its own mutex: one finds the presentation of an engine, the other
 * holds window state changes until the next BeginFrame.
 */
#include "engine/presentation/Presentation.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Toasts.h"
#include "engine/presentation/UiTree.h"
#include "engine/render/FullResolutionLayers.h"
#include "engine/render/SdlWindowRenderer.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/RendererComponent.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ControlClicks.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine {
namespace {
// Engine instance -> its presentation. Entries live exactly as long as their Presentation.
std::mutex registryMutex;
// Returns the map without locking, so callers take registryMutex first and hold it while they use
// an iterator.
std::map<const GameEngine*, Presentation*>& Registry() {
    static std::map<const GameEngine*, Presentation*> registry;
    return registry;
}

// The window's focus and pause changes (focus, minimise, the system's background), collected as
// SDL adds them to its queue and raised on the components after the frame's event pump.
enum class AppState { FocusGained, FocusLost, Paused, Resumed };
std::mutex appStateMutex;
// Same rule as Registry: hold appStateMutex for as long as the map or an entry of it is in use.
std::map<const GameEngine*, std::vector<AppState>>& PendingAppStates() {
    static std::map<const GameEngine*, std::vector<AppState>> pending;
    return pending;
}

// SDL calls an event watch as the event is queued, possibly on another thread. For that reason it
// just records the state under the lock and leaves the engine alone. SDL ignores the return value
// of a watch.
int WatchAppState(void* engine, SDL_Event* e) {
    AppState state;
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        state = AppState::FocusGained;
    else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        state = AppState::FocusLost;
    else if ((e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_MINIMIZED) ||
             e->type == SDL_APP_WILLENTERBACKGROUND)
        state = AppState::Paused;
    else if ((e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_RESTORED) ||
             e->type == SDL_APP_DIDENTERFOREGROUND)
        state = AppState::Resumed;
    else
        return 0;
    std::lock_guard lock(appStateMutex);
    PendingAppStates()[static_cast<const GameEngine*>(engine)].push_back(state);
    return 0;
}

// Only real changes reach the components: a window may report a focus it already has.
void ApplyAppStates(GameEngine& engine) {
    std::vector<AppState> states;
    {
        std::lock_guard lock(appStateMutex);
        auto it = PendingAppStates().find(&engine);
        if (it == PendingAppStates().end())
            return;
        // Taking the list out empties the pending entry and lets the lock go before the components
        // are called. A callback that makes SDL report another change would otherwise wait for a
        // mutex its own thread holds.
        states.swap(it->second);
    }
    for (AppState state : states) {
        // Each flag has a meaning just for its own pair of states: for Paused, focus is false too,
        // which is why the tests below check the state first.
        const bool focus = state == AppState::FocusGained, pause = state == AppState::Paused;
        if ((state == AppState::FocusGained || state == AppState::FocusLost) && engine.HasFocus() != focus)
            engine.SetApplicationFocus(focus);
        if ((state == AppState::Paused || state == AppState::Resumed) && engine.IsPaused() != pause)
            engine.SetApplicationPause(pause);
    }
}
}  // namespace

// Registers itself before it builds the subsystems, so Of(engine) already finds this object while
// they are constructed. A second presentation for the same engine throws here, before it has added
// a watch or a hook that would need undoing.
Presentation::Presentation(GameEngine& engine, std::unique_ptr<IRenderer> renderer,
                           PresentationOptions options)
    : engine_(engine), renderer_(std::move(renderer)), options_(std::move(options)) {
    {
        std::lock_guard lock(registryMutex);
        auto [it, inserted] = Registry().emplace(&engine, this);
        if (!inserted)
            throw std::logic_error("this engine already has a presentation");
    }
    // Null for a renderer without a window; event pumping, focus tracking and the system clipboard
    // all depend on this pointer.
    window_ = dynamic_cast<SdlWindowRenderer*>(renderer_.get());
    if (window_)
        SDL_AddEventWatch(&WatchAppState, &engine_);
    engine.Device().SetRefreshRate(static_cast<float>(renderer_->RefreshRate()));
    tweens_ = std::make_unique<TweenManager>(engine);
    events_ = std::make_unique<EventSystem>(*this);
    audio_ = MakeAudioBackend(options_.audioDevice, &engine_.Log());
    toasts_ = std::make_unique<ToastPresenter>(*this);
    std::string dir = options_.localizationDirectory;
    if (dir.empty())
        dir = (engine.AssetsRoot() / "localization").string();
    if (!dir.empty()) {
        // A term table that fails to load is logged and does not stop the start.
        for (const std::string& error : localization_.LoadDirectory(dir))
            engine.Log().Warning("Localization: " + error);
        localization_.SetLanguage(options_.language);
    }
    // The hooks capture this, so their ids are kept and the destructor removes them; the object
    // must not move meanwhile.
    hooks_.push_back(engine.Hooks().Add(FramePhase::BeginFrame, 0, [this] { BeginFrame(); }));
    hooks_.push_back(engine.Hooks().Add(FramePhase::AfterUpdate, 0, [this] { AfterUpdate(); }));
    hooks_.push_back(engine.Hooks().Add(FramePhase::Render, 0, [this] { Render(); }));
    // Input fed between frames (window events, or a test's touches) belongs to the next frame.
    hooks_.push_back(engine.Hooks().Add(FramePhase::EndOfFrame, 0, [this] { input_.NewFrame(); }));
}

Presentation::~Presentation() {
    ForgetControlClicks(*this);
    if (window_) {
        // The watch goes first: an event arriving after the erase would otherwise create the entry
        // again, under the key of an engine that may soon be gone.
        SDL_DelEventWatch(&WatchAppState, &engine_);
        std::lock_guard lock(appStateMutex);
        PendingAppStates().erase(&engine_);
    }
    for (HookId id : hooks_)
        engine_.Hooks().Remove(id);
    // Done before the members are destroyed, so Of no longer hands out this object while its parts
    // are being torn down.
    std::lock_guard lock(registryMutex);
    Registry().erase(&engine_);
}

Presentation* Presentation::Of(const GameEngine& engine) {
    std::lock_guard lock(registryMutex);
    auto it = Registry().find(&engine);
    return it == Registry().end() ? nullptr : it->second;
}

// Built on first use, so a run that shows no text never creates a font library. Warnings go to the
// engine's log.
FontLibrary& Presentation::Fonts() {
    if (!fonts_) {
        fonts_ = std::make_unique<FontLibrary>();
        fonts_->SetWarningSink([this](std::string_view line) { engine_.Log().Warning(line); });
    }
    return *fonts_;
}

// Holds on to the library from Fonts(). text_ is declared after fonts_ and is therefore destroyed
// before it.
TextRenderer& Presentation::Text() {
    if (!text_)
        text_ = std::make_unique<TextRenderer>(Fonts());
    return *text_;
}

// Created at the first call, which the toast update makes in the first AfterUpdate at the latest.
LocalNotificationCenter* Presentation::Notifications() {
    if (!notifications_)
        notifications_ = std::make_unique<LocalNotificationCenter>(engine_.Data(), engine_.Clock());
    return notifications_.get();
}

bool Presentation::SetClipboardText(const std::string& text) {
    if (window_)
        return SdlWindowRenderer::SetClipboardText(text);
    // Without a window the text stays in this object, and ClipboardText reads it back from there.
    clipboard_ = text;
    return true;
}

std::string Presentation::ClipboardText() const {
    return window_ ? SdlWindowRenderer::ClipboardText() : clipboard_;
}

// The list does not own its animators and does not look for duplicates: one registered twice would
// advance twice a frame. Unregister removes all copies.
void Presentation::Register(Animator* a) {
    animators_.push_back(a);
}
void Presentation::Unregister(Animator* a) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}
// The order of registration counts: it decides which camera MainCamera falls back to and which of
// two cameras of equal depth draws first.
void Presentation::Register(Camera* c) {
    cameras_.push_back(c);
}
void Presentation::Unregister(Camera* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

Camera* Presentation::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->GetGameObject().CompareTag("MainCamera"))
            return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void Presentation::BeginFrame() {
    // Pumping comes first, because it fills input_ and, through the watch, the pending state
    // changes. Both are then used in this same frame.
    if (window_) {
        if (!window_->PumpEvents(input_))
            windowClosed_ = true;
        ApplyAppStates(engine_);
    }
    events_->Process(input_);
}

void Presentation::AfterUpdate() {
    float dt = engine_.Time().DeltaTime();
    // Copy: an animation event may enable or disable animators.
    std::vector<Ref<Animator>> animators(animators_.begin(), animators_.end());
    // Each handle is resolved again right before use, since an earlier animator's events may have
    // destroyed or disabled this one.
    for (const Ref<Animator>& a : animators)
        if (Animator* animator = a.Get(); animator && animator->IsActiveAndEnabled())
            animator->Advance(dt);
    // Runs after the animators and before the layout, so the layout works with the positions and
    // sizes that both have set this frame.
    tweens_->Update(engine_.Time().DeltaTime(), engine_.Time().UnscaledDeltaTime());
    // Lay the UI out before LateUpdate, where scroll views read their content's bounds.
    std::vector<CanvasEntry> world, overlay;
    SortedCanvases(*this, world, overlay);
    for (auto* list : {&world, &overlay})
        for (const CanvasEntry& e : *list)
            LayoutCanvas(*this, *e.canvas);
    audio_->Update(engine_.Time().UnscaledDeltaTime());
    toasts_->Update();
}

void Presentation::Render() {
    IRenderer& out = *renderer_;
    // Sorted as a copy, because MainCamera depends on the registration order of cameras_. The
    // camera with the lowest depth draws first and supplies the background colour.
    std::vector<Camera*> cameras = cameras_;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    out.BeginFrame(cameras.empty() ? options_.background : cameras.front()->BackgroundColor());
    const float time = static_cast<float>(engine_.Time().Time());

    // One walk in scene order: world renderers, masks and world-space canvases with their hierarchy index.
    struct WorldItem {
        int layer, order;
        size_t index;
        RendererComponent* renderer;
        Canvas* canvas;
    };
    std::vector<WorldItem> items;
    std::vector<SpriteMask*> masks;
    std::vector<CanvasEntry> worldCanvases, overlay;
    SortedCanvases(*this, worldCanvases, overlay);
    // The values point into worldCanvases, which must not grow or be reordered while this map is
    // used.
    std::map<const GameObject*, const CanvasEntry*> worldCanvasAt;
    for (const CanvasEntry& e : worldCanvases)
        worldCanvasAt[&e.canvas->GetGameObject()] = &e;
    size_t index = 0;
    for (Scene* scene : engine_.Scenes().AllScenes()) {
        for (size_t r = 0; r < scene->RootCount(); ++r) {
            scene->RootAt(r).Walk(false, [&](const GameObject& o) {
                // Counts objects across all scenes, so a later scene draws over an earlier one at
                // equal layer and order. A canvas and the renderers on one object share the
                // number, and the stable sort keeps them in the order they were added.
                ++index;
                // A world-space canvas sorts among the sprites by its layer, order and place in the walk.
                if (!worldCanvasAt.empty())
                    if (auto it = worldCanvasAt.find(&o); it != worldCanvasAt.end())
                        items.push_back(
                            {it->second->layerRank, it->second->order, index, nullptr, it->second->canvas});
                for (size_t i = 0; i < o.ComponentCount(); ++i) {
                    Component& c = o.ComponentAt(i);
                    if (!c.IsActiveAndEnabled())
                        continue;
                    if (auto* rc = dynamic_cast<RendererComponent*>(&c))
                        items.push_back(
                            {layers_.Rank(rc->SortingLayer()), rc->SortingOrder(), index, rc, nullptr});
                    else if (auto* m = dynamic_cast<SpriteMask*>(&c))
                        masks.push_back(m);
                }
                return true;
            });
        }
    }
    // Layer outranks order, and order outranks the place in the walk: layer 0 with order 5 is
    // drawn before layer 1 with order 0.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        return a.index < b.index;
    });
    // The second layout of the frame, as LateUpdate may have changed the tree since AfterUpdate.
    for (const CanvasEntry& e : worldCanvases)
        LayoutCanvas(*this, *e.canvas);
    for (const CanvasEntry& e : overlay)
        LayoutCanvas(*this, *e.canvas);

    // One buffer serves all canvases, so drawUi clears it before each use.
    std::vector<UiItem> ui;
    auto drawUi = [&](Canvas& canvas) {
        ui.clear();
        CollectCanvas(*this, canvas, ui);
        for (UiItem& item : ui) {
            // Resolved per item, since drawing an earlier graphic could have removed this one.
            Graphic* g = item.graphic.Get();
            if (!g)
                continue;
            UiDrawContext ctx{out, item.localToScreen, item.alpha, item.clip, time, this};
            g->Draw(ctx);
        }
    };

    // The items of full-resolution layers wait for the overlay pass.
    std::vector<bool> fullResolution;
    for (const std::string& name : layers_.Names())
        fullResolution.push_back(FullResolutionLayers::Contains(name));
    std::vector<WorldItem> sharp;
    for (auto it = items.begin(); it != items.end();) {
        // A rank outside the table, negative or past its end, keeps its item in the world pass.
        if (it->layer >= 0 && static_cast<std::size_t>(it->layer) < fullResolution.size() &&
            fullResolution[static_cast<std::size_t>(it->layer)]) {
            sharp.push_back(*it);
            // Moving items one by one keeps both lists in sorted order, so neither needs sorting
            // again.
            it = items.erase(it);
        } else {
            ++it;
        }
    }
    // Draws the list once per camera, so without a camera no world item appears, while the overlay
    // canvases still do. The output size is read inside, so the second pass uses what the renderer
    // reports after BeginOverlay.
    auto drawWorld = [&](const std::vector<WorldItem>& list) {
        for (Camera* camera : cameras) {
            RenderContext ctx{out, camera->WorldToScreen(out.Width(), out.Height()), time, this};
            // Each camera places the masks differently, so those of the previous camera or pass
            // must go first.
            out.ClearMask();
            for (SpriteMask* m : masks)
                m->DrawMask(ctx);
            for (const WorldItem& item : list) {
                if (item.renderer)
                    item.renderer->Draw(ctx);
                else
                    drawUi(*item.canvas);
            }
        }
    };
    drawWorld(items);
    // The screen-space UI at full resolution, whatever the world's render scale.
    out.BeginOverlay();
    if (!sharp.empty())
        drawWorld(sharp);
    // Already sorted from back to front; the toasts follow last and so cover everything.
    for (const CanvasEntry& e : overlay)
        drawUi(*e.canvas);
    toasts_->Draw(out);
    out.EndFrame();
}

}  // namespace Korvane::Engine
