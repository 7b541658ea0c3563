#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::Engine::Testing {

// A headless engine with an offscreen presentation of 200 x 100 pixels and a main camera of 100
// pixels per world unit at the origin.
class PresentationTest : public ::testing::Test {
protected:
    static constexpr int kW = 200, kH = 100;
    HeadlessRunner runner;
    GameEngine& engine = runner.Engine();
    Presentation presentation{engine, std::make_unique<OffscreenRenderer>(kW, kH, 2)};
    Camera* camera = nullptr;

    void SetUp() override {
        auto cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = &cam->AddComponent<Camera>();
        camera->SetOrthographicSize(0.5f);
        camera->SetBackgroundColor(Color::Black());
    }

    Image Frame() { return presentation.Renderer().ReadPixels(); }
    Rgba8 WorldPixel(const Image& f, float x, float y) {
        Vec2 p = camera->WorldToScreenPoint({x, y, 0});
        return f.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static SpritePtr Square(int size, Color c, float ppu = 100) {
        return RenderSprite(
            size, size,
            [&](ShapePainter& p) {
                p.RoundedRect({0, 0, float(size), float(size)}, 0, {c});
            },
            ppu);
    }
    // A screen canvas with one rectangle child placed by its bottom-left corner in pixels.
    GameObject& Canvas0() {
        if (!canvas_) {
            canvas_ = engine.CreateObject("Canvas");
            canvas_->AddComponent<RectTransform>();
            canvas_->AddComponent<Canvas>();
        }
        return *canvas_;
    }
    GameObject& UiRect(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
        auto o = engine.CreateObject(name, &parent);
        auto& rt = o->AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return *o;
    }
    // A tap (down and up in one frame) at a point of the output, then a frame.
    void Tap(Vec2 screen) {
        presentation.GetInput().PointerDown(0, screen);
        presentation.GetInput().PointerUp(0, screen);
        runner.Step();
    }

private:
    Ref<GameObject> canvas_;
};

inline bool Near(Rgba8 p, Color c, int tolerance = 12) {
    Rgba8 e = ToRgba8(c);
    return std::abs(p.r - e.r) <= tolerance && std::abs(p.g - e.g) <= tolerance &&
           std::abs(p.b - e.b) <= tolerance;
}

}  // namespace Korvane::Engine::Testing
