#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Korvane::Engine {

// The editor-authored tweens of a scene object: each entry builds its tween (with an optional id)
// once the object is awake; the set plays them forward or backward, restarts and rewinds them. The
// tweens are kept after they complete so they can be replayed; every tween with an id is also
// reached across the application through the tween manager's ...ById operations.
class TweenSet : public Component {
public:
    struct Entry {
        std::string id;
        std::function<TweenPtr(TweenManager&, GameObject&)> make;
        bool autoPlay = false;
    };

    // Builds the entry's tween now when the object has already awoken, else when it awakes.
    void Add(Entry entry);
    const std::vector<TweenPtr>& Tweens() const { return tweens_; }

    void Play();
    void PlayBackwards();
    void Restart();
    void Rewind();
    // The same, limited to the tweens of this set with the id.
    void Play(const std::string& id);
    void Restart(const std::string& id);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <class F>
    void Each(const std::string* id, F f);
    void Build(const Entry& entry);
    bool awoken_ = false;
    std::vector<Entry> entries_;
    std::vector<TweenPtr> tweens_;
};

}  // namespace Korvane::Engine
