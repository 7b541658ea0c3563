/*
 * Keeps keyframe tracks sorted by time and writes their values at a given time onto an object
 * tree. The Add methods sort on entry because HeldKey and Interpolate rely on that order to stop
 * at the right key. Sample looks its targets up by path on each call, so children may come and go
 * between calls, and a track whose target is absent is skipped. Events are only stored here in
 * time order; Sample does not fire them.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine {
namespace {

GameObject* Resolve(GameObject& root, const std::string& path) {
    if (path.empty())
        return &root;
    Transform* t = root.GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

template <class V>
const V* HeldKey(const std::vector<std::pair<float, V>>& keys, float time) {
    const V* held = nullptr;
    for (const auto& [t, v] : keys) {
        if (t > time)
            break;
        held = &v;
    }
    if (!held && !keys.empty())
        held = &keys.front().second;
    return held;
}

float Interpolate(const std::vector<std::pair<float, float>>& keys, float time) {
    if (keys.empty())
        return 0;
    if (time <= keys.front().first)
        return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].first) {
            float t0 = keys[i - 1].first, t1 = keys[i].first;
            float s = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * s;
        }
    }
    return keys.back().second;
}

template <class K>
void SortKeys(std::vector<K>& keys) {
    // Stability keeps keys of equal time in the order given, so HeldKey lands on the last of them.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.first < b.first; });
}

}  // namespace

void AnimationClip::AddSpriteTrack(std::string path, std::vector<std::pair<float, SpritePtr>> keys) {
    SortKeys(keys);
    sprites_.push_back({std::move(path), std::move(keys)});
}

void AnimationClip::AddTransformTrack(std::string path, TransformProperty property,
                                      std::vector<std::pair<float, float>> keys) {
    SortKeys(keys);
    floats_.push_back({std::move(path), property, std::move(keys)});
}

void AnimationClip::AddActiveTrack(std::string path, std::vector<std::pair<float, bool>> keys) {
    SortKeys(keys);
    actives_.push_back({std::move(path), std::move(keys)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    events_.push_back(std::move(event));
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void AnimationClip::Sample(GameObject& root, float time, float weight) const {
    for (const SpriteTrack& track : sprites_) {
        GameObject* target = Resolve(root, track.path);
        const SpritePtr* sprite = target ? HeldKey(track.keys, time) : nullptr;
        if (!sprite)
            continue;
        if (auto* sr = target->GetComponent<SpriteRenderer>())
            sr->SetSprite(*sprite);
        else if (auto* image = target->GetComponent<UiImage>())
            image->SetSprite(*sprite);
    }
    for (const FloatTrack& track : floats_) {
        GameObject* target = Resolve(root, track.path);
        if (!target || track.keys.empty())
            continue;
        Transform& t = target->GetTransform();
        float v = Interpolate(track.keys, time);
        // Blending starts from the object's present value: at weight 0.25 a current 10 and a track
        // value 20 give 12.5, and a second call moves on to 14.375 unless something resets the
        // value in between.
        auto blend = [&](float current) { return current + (v - current) * weight; };
        // Read anew for each track, so an X and a Y track on one object keep each other's result.
        Vec3 p = t.LocalPosition(), s = t.LocalScale();
        switch (track.property) {
            case TransformProperty::PositionX:
                t.SetLocalPosition({blend(p.x), p.y, p.z});
                break;
            case TransformProperty::PositionY:
                t.SetLocalPosition({p.x, blend(p.y), p.z});
                break;
            case TransformProperty::Rotation:
                t.SetLocalRotation(blend(t.LocalRotation()));
                break;
            case TransformProperty::ScaleX:
                t.SetLocalScale({blend(s.x), s.y, s.z});
                break;
            case TransformProperty::ScaleY:
                t.SetLocalScale({s.x, blend(s.y), s.z});
                break;
        }
    }
    for (const ActiveTrack& track : actives_) {
        GameObject* target = Resolve(root, track.path);
        const bool* active = target ? HeldKey(track.keys, time) : nullptr;
        if (active && target->ActiveSelf() != *active)
            target->SetActive(*active);
    }
}

// Four frames over 1 second get keys at 0, 0.25, 0.5 and 0.75, the last held to the end. The times
// use the clip's own length because the constructor replaces a length of zero or less. An empty
// strip yields a track without keys, which Sample skips.
std::shared_ptr<AnimationClip> AnimationClip::FromStrip(std::string name, const SpriteStrip& strip,
                                                        float length, bool loop, std::string path) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop);
    std::vector<std::pair<float, SpritePtr>> keys;
    for (size_t i = 0; i < strip.Count(); ++i)
        keys.emplace_back(clip->Length() * static_cast<float>(i) / static_cast<float>(strip.Count()),
                          strip.frames[i]);
    clip->AddSpriteTrack(std::move(path), std::move(keys));
    return clip;
}

}  // namespace Korvane::Engine
