#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"

namespace Korvane::Engine {

class GameEngine;
class Object;
class Transform;
class RectTransform;
class SpriteRenderer;
class Graphic;
class UiImage;
class CanvasGroup;
class Camera;
class AudioSource;

enum class LoopType { Restart, Yoyo };

// A timed change: a delay, then `loops` passes of `duration` seconds (-1: forever), each eased.
// Played forward or backward by the tween manager on scaled time unless unscaled. A tween bound to
// a target (a scene object or component, or a material) is killed once the target is gone.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease) {
        ease_ = ease;
        curve_ = {};
        return *this;
    }
    Tween& SetEase(EaseCurve curve) {
        curve_ = std::move(curve);
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = delayLeft_ = seconds < 0 ? 0 : seconds;
        return *this;
    }
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops == 0 ? 1 : loops;
        loopType_ = type;
        return *this;
    }
    Tween& SetUnscaled(bool unscaled = true) {
        unscaled_ = unscaled;
        return *this;
    }
    Tween& SetId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    // Kept after completing (editor-style tweens that are replayed) when false.
    Tween& SetAutoKill(bool autoKill) {
        autoKill_ = autoKill;
        return *this;
    }
    Tween& OnStart(std::function<void()> f) {
        onStart_ = std::move(f);
        return *this;
    }
    Tween& OnUpdate(std::function<void()> f) {
        onUpdate_ = std::move(f);
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    Tween& OnKill(std::function<void()> f) {
        onKill_ = std::move(f);
        return *this;
    }
    // Binds the tween to a scene object or component (killed when it is destroyed) or to any key.
    Tween& SetTarget(const void* key, Ref<Object> owner = {});

    const std::string& Id() const { return id_; }
    const void* TargetKey() const { return targetKey_; }
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    // Seconds into the passes (delay excluded).
    float Position() const { return position_; }
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return playing_ && !killed_; }
    bool IsComplete() const { return complete_; }
    bool IsBackwards() const { return backwards_; }
    bool IsUnscaled() const { return unscaled_; }
    bool AutoKill() const { return autoKill_; }
    bool TargetAlive() const;
    // Driven by a sequence rather than by the manager.
    bool IsNested() const { return nested_; }

    void Play();
    void Pause() { playing_ = false; }
    void PlayForward();
    void PlayBackwards();
    // From the start (with its delay), playing forward.
    void Restart(bool includeDelay = true);
    // Back to the start, showing the start values, paused.
    void Rewind();
    // Jumps to the end, applies the end values and completes.
    void Complete();
    void Kill(bool complete = false);
    // Moves to `position` seconds (delay excluded) and applies the values there.
    void Goto(float position);

    // The manager's step.
    void Advance(float seconds);

protected:
    // Applies the eased share of the current pass (0..1); `share` is already eased.
    virtual void Apply(float share) = 0;
    // Called once before the first Apply of a run: captures start values that were not given.
    virtual void Capture() {}
    float TotalDuration() const;

private:
    void Evaluate();
    void Finish();

    float duration_, delay_ = 0, delayLeft_ = 0, position_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    EaseCurve curve_;
    bool unscaled_ = false, autoKill_ = true;
    bool playing_ = true, backwards_ = false, started_ = false, captured_ = false, complete_ = false,
         killed_ = false;
    std::string id_;
    const void* targetKey_ = nullptr;
    Ref<Object> owner_;
    bool hasOwner_ = false;
    bool nested_ = false;
    std::function<void()> onStart_, onUpdate_, onComplete_, onKill_;
    friend class Sequence;
};
using TweenPtr = std::shared_ptr<Tween>;

// A tween of any value through a getter and a setter; the start value is read when the tween
// first runs unless From() gave one.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T to, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), to_(to) {}
    ValueTween& From(T from) {
        from_ = from;
        hasFrom_ = true;
        return *this;
    }
    T StartValue() const { return from_; }
    T EndValue() const { return to_; }

protected:
    void Capture() override {
        if (!hasFrom_ && get_)
            from_ = get_();
        hasFrom_ = true;
    }
    void Apply(float share) override {
        if (set_)
            set_(Lerp(from_, to_, share));
    }

private:
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
    std::function<T()> get_;
    std::function<void(T)> set_;
    T from_{}, to_;
    bool hasFrom_ = false;
};

// Tweens and waits on one timeline: appended one after another, joined to the last one's start or
// inserted at a time. The children are driven by the sequence, not by the manager.
class Sequence : public Tween {
public:
    Sequence() : Tween(0) { SetEase(Ease::Linear); }
    Sequence& Append(TweenPtr tween);
    Sequence& Join(TweenPtr tween);
    Sequence& Insert(float at, TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

protected:
    void Apply(float share) override;

private:
    struct Entry {
        float start;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
    };
    void Grow(float end);
    std::vector<Entry> entries_;
    float lastStart_ = 0, length_ = 0, lastTime_ = -1;
};

// Runs the tweens of one engine, every frame after Update; and builds the usual property tweens.
class TweenManager {
public:
    explicit TweenManager(GameEngine& engine) : engine_(engine) {}

    // Starts managing a tween (the builders below do this); returns it.
    TweenPtr Add(TweenPtr tween);
    void Update(float scaledDelta, float unscaledDelta);
    size_t ActiveCount() const { return tweens_.size(); }

    // By target key (a component, object or material pointer); return how many were affected.
    int Kill(const void* target, bool complete = false);
    int Complete(const void* target);
    bool IsTweening(const void* target) const;
    void KillAll();
    // Editor-style sets: every managed tween with the id, in the whole application.
    int PlayById(const std::string& id);
    int PlayBackwardsById(const std::string& id);
    int RestartById(const std::string& id);
    int RewindById(const std::string& id);

    // Builders. Each returns the managed tween, bound to its target.
    TweenPtr Value(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    TweenPtr Move(Transform& t, Vec3 to, float duration);       // world position
    TweenPtr LocalMove(Transform& t, Vec3 to, float duration);  // local position
    TweenPtr Scale(Transform& t, Vec3 to, float duration);
    TweenPtr Rotate(Transform& t, float degrees, float duration);
    TweenPtr AnchorPos(RectTransform& r, Vec2 to, float duration);
    TweenPtr SizeDelta(RectTransform& r, Vec2 to, float duration);
    TweenPtr Fade(SpriteRenderer& s, float alpha, float duration);
    TweenPtr Fade(Graphic& g, float alpha, float duration);
    TweenPtr Fade(CanvasGroup& g, float alpha, float duration);
    TweenPtr ColorTo(SpriteRenderer& s, Color to, float duration);
    TweenPtr ColorTo(Graphic& g, Color to, float duration);
    TweenPtr FillAmount(UiImage& image, float to, float duration);
    TweenPtr MaterialFloat(const MaterialPtr& material, const std::string& name, float to, float duration);
    TweenPtr OrthoSize(Camera& camera, float to, float duration);
    TweenPtr Volume(AudioSource& source, float to, float duration);
    // A mixer group's own volume (a fade of all music, say); bound to the mixer.
    TweenPtr GroupVolume(class AudioMixer& mixer, const std::string& group, float to, float duration);
    std::shared_ptr<Sequence> NewSequence();

private:
    GameEngine& engine_;
    std::vector<TweenPtr> tweens_;
};

}  // namespace Korvane::Engine
