#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace Korvane::Engine {

class GameObject;

// A moment of a clip that calls a method by name on the components of the animated object, with
// an int, a float and a string argument.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

// Receives clip events; the animator calls it on every component of its object that implements it.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

enum class TransformProperty { PositionX, PositionY, Rotation, ScaleX, ScaleY };

// Keyframed tracks over `length` seconds. A track names its target by a path of child names from
// the animated object ("" is the object itself). Sprite and active tracks hold a key until the next;
// transform tracks interpolate linearly.
class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop)
        : name_(std::move(name)), length_(length > 0 ? length : 0.0001f), loop_(loop) {}

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loop() const { return loop_; }

    void AddSpriteTrack(std::string path, std::vector<std::pair<float, SpritePtr>> keys);
    void AddTransformTrack(std::string path, TransformProperty property,
                           std::vector<std::pair<float, float>> keys);
    void AddActiveTrack(std::string path, std::vector<std::pair<float, bool>> keys);
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& Events() const { return events_; }

    // Applies every track at `time` seconds (0..length) to the object tree under `root`; transform
    // tracks blend toward their value by `weight`.
    void Sample(GameObject& root, float time, float weight = 1) const;

    // A flip-book of a strip's frames spread evenly over the length, on the object itself or a child.
    static std::shared_ptr<AnimationClip> FromStrip(std::string name, const SpriteStrip& strip, float length,
                                                    bool loop, std::string path = {});

private:
    struct SpriteTrack {
        std::string path;
        std::vector<std::pair<float, SpritePtr>> keys;
    };
    struct FloatTrack {
        std::string path;
        TransformProperty property;
        std::vector<std::pair<float, float>> keys;
    };
    struct ActiveTrack {
        std::string path;
        std::vector<std::pair<float, bool>> keys;
    };
    std::string name_;
    float length_;
    bool loop_;
    std::vector<SpriteTrack> sprites_;
    std::vector<FloatTrack> floats_;
    std::vector<ActiveTrack> actives_;
    std::vector<AnimationEvent> events_;
};
using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace Korvane::Engine
