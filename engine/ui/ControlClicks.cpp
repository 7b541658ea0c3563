#include "engine/ui/ControlClicks.h"

#include <map>
#include <memory>

namespace Korvane::Engine {

namespace {
// Kept beside the presentation rather than in it: presentations are made and dropped on the main
// thread only.
std::map<const Presentation*, std::unique_ptr<Event<GameObject&>>>& Announcers() {
    static std::map<const Presentation*, std::unique_ptr<Event<GameObject&>>> announcers;
    return announcers;
}
}  // namespace

Event<GameObject&>& ControlClicked(Presentation& presentation) {
    auto& slot = Announcers()[&presentation];
    if (!slot)
        slot = std::make_unique<Event<GameObject&>>();
    return *slot;
}

void ForgetControlClicks(const Presentation& presentation) {
    Announcers().erase(&presentation);
}

}  // namespace Korvane::Engine
