/*
 * Builds a scene object's tweens from stored entries and plays them as a set. Entries added before
 * Awake wait in entries_; later ones are built at once. The tweens are shared with the manager,
 * which steps them, while the commands here go through Each.
 */
#include "engine/tween/TweenSet.h"

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::Engine {

void TweenSet::Add(Entry entry) {
    entries_.push_back(std::move(entry));
    if (awoken_)
        Build(entries_.back());
}

void TweenSet::Build(const Entry& e) {
    Presentation* p = Presentation::Of(GetEngine());
    // An entry that can't be built is skipped and not tried again.
    if (!p || !e.make)
        return;
    TweenPtr t = e.make(p->Tweens(), GetGameObject());
    if (!t)
        return;
    t->SetAutoKill(false);
    if (!e.id.empty())
        t->SetId(e.id);
    if (!e.autoPlay)
        t->Pause();
    tweens_.push_back(std::move(t));
}

void TweenSet::Awake() {
    awoken_ = true;
    for (const Entry& e : entries_)
        Build(e);
}

void TweenSet::OnDestroy() {
    // The manager holds these tweens too, so clearing the list alone would leave them running.
    for (const TweenPtr& t : tweens_)
        t->Kill();
    tweens_.clear();
}

template <class F>
void TweenSet::Each(const std::string* id, F f) {
    // A null id selects the whole set.
    for (const TweenPtr& t : tweens_)
        if (t->IsActive() && (!id || t->Id() == *id))
            f(*t);
}

void TweenSet::Play() {
    Each(nullptr, [](Tween& t) { t.PlayForward(); });
}
void TweenSet::PlayBackwards() {
    Each(nullptr, [](Tween& t) { t.PlayBackwards(); });
}
void TweenSet::Restart() {
    Each(nullptr, [](Tween& t) { t.Restart(); });
}
void TweenSet::Rewind() {
    Each(nullptr, [](Tween& t) { t.Rewind(); });
}
void TweenSet::Play(const std::string& id) {
    Each(&id, [](Tween& t) { t.PlayForward(); });
}
void TweenSet::Restart(const std::string& id) {
    Each(&id, [](Tween& t) { t.Restart(); });
}

}  // namespace Korvane::Engine
