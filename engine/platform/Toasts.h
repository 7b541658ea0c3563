#pragma once
#include <deque>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace Korvane::Engine {

class Presentation;

// Short messages shown over everything near the bottom of the screen, one at a time, each for its
// duration of real time (the platform's toasts, and local notifications that fall due while the
// client runs).
class ToastPresenter {
public:
    explicit ToastPresenter(Presentation& presentation) : presentation_(presentation) {}
    void Show(std::string text, float seconds = 2.5f);
    bool Showing() const { return !queue_.empty(); }
    const std::string& Current() const;
    size_t Queued() const { return queue_.size(); }
    void Update();
    void Draw(IRenderer& out);

private:
    struct Toast {
        std::string text;
        float seconds;
        float shown = 0;
    };
    Presentation& presentation_;
    std::deque<Toast> queue_;
    std::string cachedText_;
    int cachedWidth_ = 0;
    Image cached_;
};

}  // namespace Korvane::Engine
