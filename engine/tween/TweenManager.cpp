/*
 * Keeps the list of managed tweens, steps them each frame and builds the common property tweens. A
 * builder wraps a getter and a setter in a ValueTween, gives it a target key and hands it to Add;
 * Update then drives it until it is killed or nested in a sequence. Operations that can run
 * callbacks loop over a copy of the list, because a callback may change tweens_.
 */
#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene2d/Camera.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine {
namespace {

// The lambdas hold the component by reference, so it is also set as the owner: Advance checks that
// before it runs them. The component's address is the key to pass to Kill, Complete or IsTweening.
template <class T, class C>
TweenPtr Bind(TweenManager& m, C& component, std::function<T()> get, std::function<void(T)> set, T to,
              float d) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, d);
    tween->SetTarget(&component, Ref<Object>(static_cast<Object*>(&component)));
    return m.Add(tween);
}

}  // namespace

TweenPtr TweenManager::Add(TweenPtr tween) {
    // A tween listed twice would advance twice per frame, so a repeated Add changes nothing; null
    // is passed through.
    if (tween && std::find(tweens_.begin(), tweens_.end(), tween) == tweens_.end())
        tweens_.push_back(tween);
    return tween;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    // The copy also keeps the tweens alive during the loop. IsPlaying is asked at each one's turn,
    // so a tween killed by an earlier callback is skipped, and one added by a callback gets its
    // first step in the next frame.
    std::vector<TweenPtr> running = tweens_;  // callbacks may add or kill tweens
    for (const TweenPtr& t : running)
        if (t->IsPlaying() && !t->IsNested())
            t->Advance(t->IsUnscaled() ? unscaledDelta : scaledDelta);
    // Paused and completed tweens stay listed while not killed, so they can be replayed. Nested
    // ones leave, since their sequence drives them; from then on the operations by target or id no
    // longer reach them here.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); }),
                  tweens_.end());
}

// Killed tweens remain in tweens_ until the next Update removes them; the IsActive test keeps them
// from being counted twice. A null target matches tweens without a key, such as those from Value.
int TweenManager::Kill(const void* target, bool complete) {
    int n = 0;
    std::vector<TweenPtr> copy = tweens_;
    for (const TweenPtr& t : copy)
        if (t->TargetKey() == target && t->IsActive()) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenManager::Complete(const void* target) {
    int n = 0;
    std::vector<TweenPtr> copy = tweens_;
    // Tweens kept after completing are passed over, so onComplete_ doesn't run again for them.
    for (const TweenPtr& t : copy)
        if (t->TargetKey() == target && t->IsActive() && !t->IsComplete()) {
            t->Complete();
            ++n;
        }
    return n;
}

bool TweenManager::IsTweening(const void* target) const {
    // A tween still waiting out its delay counts as playing; a paused one doesn't.
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const TweenPtr& t) { return t->TargetKey() == target && t->IsPlaying(); });
}

void TweenManager::KillAll() {
    std::vector<TweenPtr> copy = tweens_;
    // Kills without completing, so the animated values stay where they are.
    for (const TweenPtr& t : copy)
        t->Kill();
    tweens_.clear();
}

namespace {
// Returns how many active tweens had the id, even where the command changed nothing, as with
// PlayForward on a completed one.
template <class F>
int ForId(std::vector<TweenPtr>& tweens, const std::string& id, F f) {
    int n = 0;
    std::vector<TweenPtr> copy = tweens;
    for (const TweenPtr& t : copy)
        if (t->IsActive() && t->Id() == id) {
            f(*t);
            ++n;
        }
    return n;
}
}  // namespace

int TweenManager::PlayById(const std::string& id) {
    return ForId(tweens_, id, [](Tween& t) { t.PlayForward(); });
}
int TweenManager::PlayBackwardsById(const std::string& id) {
    return ForId(tweens_, id, [](Tween& t) { t.PlayBackwards(); });
}
// Uses the default of Restart, so the delay runs again.
int TweenManager::RestartById(const std::string& id) {
    return ForId(tweens_, id, [](Tween& t) { t.Restart(); });
}
// Leaves the tweens paused with their delay restored; PlayById then sets them going.
int TweenManager::RewindById(const std::string& id) {
    return ForId(tweens_, id, [](Tween& t) { t.Rewind(); });
}

TweenPtr TweenManager::Value(std::function<float()> get, std::function<void(float)> set, float to,
                             float duration) {
    // No target is set, so whatever the getter and setter refer to must outlive the tween, or the
    // caller must bind or kill it.
    return Add(std::make_shared<ValueTween<float>>(std::move(get), std::move(set), to, duration));
}

TweenPtr TweenManager::Move(Transform& t, Vec3 to, float d) {
    auto tween = std::make_shared<ValueTween<Vec3>>([&t] { return t.Position(); },
                                                    [&t](Vec3 v) { t.SetPosition(v); }, to, d);
    // The key is the transform but the owner is its game object. Move, LocalMove, Scale and Rotate
    // share this key, so Kill on the transform ends them all.
    tween->SetTarget(&t, Ref<Object>(&t.GetGameObject()));
    return Add(tween);
}

TweenPtr TweenManager::LocalMove(Transform& t, Vec3 to, float d) {
    auto tween = std::make_shared<ValueTween<Vec3>>([&t] { return t.LocalPosition(); },
                                                    [&t](Vec3 v) { t.SetLocalPosition(v); }, to, d);
    tween->SetTarget(&t, Ref<Object>(&t.GetGameObject()));
    return Add(tween);
}

TweenPtr TweenManager::Scale(Transform& t, Vec3 to, float d) {
    auto tween = std::make_shared<ValueTween<Vec3>>([&t] { return t.LocalScale(); },
                                                    [&t](Vec3 v) { t.SetLocalScale(v); }, to, d);
    tween->SetTarget(&t, Ref<Object>(&t.GetGameObject()));
    return Add(tween);
}

TweenPtr TweenManager::Rotate(Transform& t, float degrees, float d) {
    // Angles are mixed as plain numbers, with no shortest way round: from 350 to 10, the halfway
    // value is 180.
    auto tween = std::make_shared<ValueTween<float>>([&t] { return t.LocalRotation(); },
                                                     [&t](float v) { t.SetLocalRotation(v); }, degrees, d);
    tween->SetTarget(&t, Ref<Object>(&t.GetGameObject()));
    return Add(tween);
}

TweenPtr TweenManager::AnchorPos(RectTransform& r, Vec2 to, float d) {
    // The value type is spelled out because it can't be deduced from lambdas passed as
    // std::function.
    return Bind<Vec2>(
        *this, r, [&r] { return r.AnchoredPosition(); }, [&r](Vec2 v) { r.SetAnchoredPosition(v); }, to, d);
}

TweenPtr TweenManager::SizeDelta(RectTransform& r, Vec2 to, float d) {
    return Bind<Vec2>(
        *this, r, [&r] { return r.SizeDelta(); }, [&r](Vec2 v) { r.SetSizeDelta(v); }, to, d);
}

TweenPtr TweenManager::Fade(SpriteRenderer& s, float a, float d) {
    return Bind<float>(
        *this, s, [&s] { return s.Alpha(); }, [&s](float v) { s.SetAlpha(v); }, a, d);
}

TweenPtr TweenManager::Fade(Graphic& g, float a, float d) {
    return Bind<float>(
        *this, g, [&g] { return g.Alpha(); }, [&g](float v) { g.SetAlpha(v); }, a, d);
}

TweenPtr TweenManager::Fade(CanvasGroup& g, float a, float d) {
    // SetAlpha of the group limits values to 0..1, so the overshoot of a back or elastic ease is
    // cut off there.
    return Bind<float>(
        *this, g, [&g] { return g.Alpha(); }, [&g](float v) { g.SetAlpha(v); }, a, d);
}

TweenPtr TweenManager::ColorTo(SpriteRenderer& s, Color to, float d) {
    // Has the same key as Fade on this renderer, so Kill on the renderer stops both.
    return Bind<Color>(
        *this, s, [&s] { return s.GetColor(); }, [&s](Color v) { s.SetColor(v); }, to, d);
}

TweenPtr TweenManager::ColorTo(Graphic& g, Color to, float d) {
    return Bind<Color>(
        *this, g, [&g] { return g.GetColor(); }, [&g](Color v) { g.SetColor(v); }, to, d);
}

TweenPtr TweenManager::FillAmount(UiImage& image, float to, float d) {
    return Bind<float>(
        *this, image, [&image] { return image.FillAmount(); }, [&image](float v) { image.SetFillAmount(v); },
        to, d);
}

TweenPtr TweenManager::MaterialFloat(const MaterialPtr& material, const std::string& name, float to,
                                     float d) {
    // A weak pointer, so the tween doesn't keep the material alive. Once it is gone the getter
    // gives 0 and the setter does nothing.
    std::weak_ptr<Material> weak = material;
    auto tween = std::make_shared<ValueTween<float>>(
        [weak, name] {
            auto m = weak.lock();
            return m ? m->GetFloat(name) : 0.0f;
        },
        [weak, name](float v) {
            if (auto m = weak.lock())
                m->SetFloat(name, v);
        },
        to, d);
    tween->SetTarget(material.get());
    return Add(tween);
}

TweenPtr TweenManager::OrthoSize(Camera& c, float to, float d) {
    return Bind<float>(
        *this, c, [&c] { return c.OrthographicSize(); }, [&c](float v) { c.SetOrthographicSize(v); }, to, d);
}

TweenPtr TweenManager::Volume(AudioSource& s, float to, float d) {
    return Bind<float>(
        *this, s, [&s] { return s.Volume(); }, [&s](float v) { s.SetVolume(v); }, to, d);
}

TweenPtr TweenManager::GroupVolume(AudioMixer& mixer, const std::string& group, float to, float d) {
    auto tween =
        std::make_shared<ValueTween<float>>([&mixer, group] { return mixer.Volume(group); },
                                            [&mixer, group](float v) { mixer.SetVolume(group, v); }, to, d);
    // The mixer is the key for fades of every group, so Kill on it ends them together. No owner is
    // given, so the mixer must outlive the tween.
    tween->SetTarget(&mixer);
    return Add(tween);
}

std::shared_ptr<Sequence> TweenManager::NewSequence() {
    auto s = std::make_shared<Sequence>();
    // The sequence is managed while still empty: fill or pause it before the next Update, as a
    // length of 0 would complete and auto-kill it on its first step.
    Add(s);
    return s;
}

}  // namespace Korvane::Engine
