#pragma once
// The headless output for unattended runs: an offscreen renderer that, while thinned, draws only
// every n-th frame (the UI driver's fast frames spend their time on the game, not on pixels), and
// draws the next frame whole when asked (before a screenshot).

#include <memory>

#include "engine/render/Renderer.h"

namespace Korvane::CxClient::Main {

class ThinningRenderer final : public Engine::IRenderer {
public:
    explicit ThinningRenderer(std::unique_ptr<Engine::IRenderer> inner) : inner_(std::move(inner)) {}

    // 1: every frame is drawn.
    void SetDrawEvery(int frames) { every_ = frames < 1 ? 1 : frames; }
    // The next frame is drawn whatever the count.
    void DrawNext() { frame_ = 0; }

    int Width() const override { return inner_->Width(); }
    int Height() const override { return inner_->Height(); }
    void BeginFrame(Engine::Color clear) override {
        drawing_ = frame_++ % every_ == 0;
        if (drawing_)
            inner_->BeginFrame(clear);
    }
    void Draw(const Engine::DrawCommand& cmd) override {
        if (drawing_)
            inner_->Draw(cmd);
    }
    void ClearMask() override {
        if (drawing_)
            inner_->ClearMask();
    }
    void BeginOverlay() override {
        if (drawing_)
            inner_->BeginOverlay();
    }
    float DrawScale() const override { return inner_->DrawScale(); }
    void EndFrame() override {
        if (drawing_)
            inner_->EndFrame();
    }
    Engine::Image ReadPixels() const override { return inner_->ReadPixels(); }
    void SetRenderScale(float scale) override { inner_->SetRenderScale(scale); }
    float RenderScale() const override { return inner_->RenderScale(); }
    void SetVSync(bool on) override { inner_->SetVSync(on); }
    bool VSync() const override { return inner_->VSync(); }
    int RefreshRate() const override { return inner_->RefreshRate(); }

private:
    std::unique_ptr<Engine::IRenderer> inner_;
    int every_ = 1;
    long long frame_ = 0;
    bool drawing_ = true;
};

}  // namespace Korvane::CxClient::Main
