/*
 * Queues short messages and draws the front one as a rounded box that fades in and out. Show
 * appends, Update adds due notifications and ages the front entry, and Draw paints it without
 * changing the queue. The finished box is kept as an image, so later frames of the same toast just
 * draw it.
 */
#include "engine/platform/Toasts.h"

#include <algorithm>

#include "engine/art/ShapePainter.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/presentation/Presentation.h"
#include "engine/text/TextRenderer.h"

namespace Korvane::Engine {

void ToastPresenter::Show(std::string text, float seconds) {
    if (text.empty())
        return;
    // The front entry is the one on screen, so with 16 queued a new message ends the current one
    // early.
    if (queue_.size() >= 16)
        queue_.pop_front();  // a flood of toasts keeps only the latest
    queue_.push_back({std::move(text), std::max(0.5f, seconds)});
}

const std::string& ToastPresenter::Current() const {
    static const std::string none;
    return queue_.empty() ? none : queue_.front().text;
}

void ToastPresenter::Update() {
    if (LocalNotificationCenter* center = presentation_.Notifications())
        for (const LocalNotification& n : center->TakeDue())
            Show(n.title.empty() ? n.body : n.title + "\n" + n.body, 4);
    if (queue_.empty())
        return;
    // Unscaled time keeps toasts running while game time is slowed or stopped. Entries behind the
    // front do not age.
    queue_.front().shown += presentation_.Engine().Time().UnscaledDeltaTime();
    if (queue_.front().shown >= queue_.front().seconds)
        queue_.pop_front();
}

void ToastPresenter::Draw(IRenderer& out) {
    if (queue_.empty())
        return;
    const Toast& t = queue_.front();
    int width = std::max(120, out.Width() * 7 / 10);
    if (cached_.Empty() || cachedText_ != t.text || cachedWidth_ != width) {
        TextStyle style;
        style.size = std::max(12, out.Height() / 30);
        style.alignment = TextAlignment::MiddleCenter;
        // 32 and 24 are the padding in pixels: 16 on each side, 12 above and below, matching the
        // offset given to Composite.
        Vec2 size = presentation_.Text().Measure(t.text, style, width - 32);
        int h = static_cast<int>(size.y) + 24;
        Image box(width, h);
        ShapePainter painter(box);
        painter.RoundedRect({0, 0, static_cast<float>(width), static_cast<float>(h)}, 12,
                            {{0.1f, 0.1f, 0.12f, 0.85f}});
        Image text = presentation_.Text().Render(t.text, style, width - 32, h - 24);
        box.Composite(text, 16, 12);
        cached_ = std::move(box);
        cachedText_ = t.text;
        cachedWidth_ = width;
    }
    // The smallest term wins. A 2.5 s toast has 0.1 / 0.2 = 0.5 after 0.1 s, and 0.15 / 0.3 = 0.5
    // again at 2.35 s.
    float fade = std::min({1.0f, t.shown / 0.2f, (t.seconds - t.shown) / 0.3f});
    DrawCommand cmd;
    cmd.texture = &cached_;
    cmd.source = {0, 0, cached_.Width(), cached_.Height()};
    cmd.transform =
        Affine2::Translate(static_cast<float>((out.Width() - cached_.Width()) / 2),
                           static_cast<float>(out.Height() - cached_.Height() - out.Height() / 12));
    cmd.tint = Color::White().WithAlpha(std::clamp(fade, 0.0f, 1.0f));
    out.Draw(cmd);
}

}  // namespace Korvane::Engine
