/*
 * Lets a button ask for a class filter and show whether that filter is the current one. A tap goes
 * to the screen and changes nothing on the button itself; the look follows from the controller's
 * OnFilterChanged, which the button hears only while enabled. On a match it grows and slides the
 * shared indicator to its own x position, otherwise it returns to normal size.
 */
#include "client/collection/deck/DeckSelectionFilter.h"

#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/deck/DeckSelectionScreen.h"
#include "client/collection/deck/RectPlacement.h"
#include "engine/presentation/Presentation.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::CxClient::DeckSelectionV2 {

// Order counts: a button holding two classes does not match a filter with the same two the other
// way round.
bool ThisOneIsSelected(const std::vector<CxShared::ItemClass>& selected,
                       const std::vector<CxShared::ItemClass>& value) {
    return selected == value;
}

void DeckSelectionFilter::Awake() {
    if (Engine::Button* b = button.Get())
        b->OnClick.Subscribe([this] { Clicked(); });
}

void DeckSelectionFilter::OnEnable() {
    // The id doubles as a flag, so enabling twice cannot subscribe twice. Without a controller the
    // id stays zero and the next enable tries again.
    if (DeckSelectionHandler* h = handler.Get(); h && !filterChanged_)
        filterChanged_ =
            h->OnFilterChanged.Subscribe([this](std::vector<ItemClass> f) { TargetFilterChanged(f); });
}

void DeckSelectionFilter::OnDisable() {
    if (DeckSelectionHandler* h = handler.Get(); h && filterChanged_)
        h->OnFilterChanged.Unsubscribe(filterChanged_);
    filterChanged_ = 0;
}

void DeckSelectionFilter::Clicked() {
    if (DeckSelectionScreen* s = screen.Get())
        s->FilterClicked(itemClasses);
}

void DeckSelectionFilter::TargetFilterChanged(const std::vector<ItemClass>& itemClass) {
    if (!ThisOneIsSelected(itemClass, itemClasses)) {
        NormalMode();
        return;
    }
    StartRoutine(MoveIndicator());
    ShineMode();
}

// Slides the indicator horizontally from wherever it is now, so a change of filter in mid-slide
// continues without a jump.
Engine::Routine DeckSelectionFilter::MoveIndicator() {
    // At the end of the frame the layout has placed this button for the frame.
    co_await Engine::EndOfFrame{};
    Engine::GameObject* indicator = _selectIndicator.Get();
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    if (!indicator || !presentation)
        co_return;
    Engine::Transform& target = indicator->GetTransform();
    // Read only after the wait above; an earlier value could be the position from before the
    // layout ran.
    const float x = GetTransform().Position().x;
    Engine::Ref<Engine::GameObject> moving(indicator);
    // The indicator is shared, so a slide started by another button may still be running and would
    // pull it towards the old place.
    presentation->Tweens().Kill(&target);
    auto tween =
        presentation->Tweens().Value([moving] { return moving ? moving->GetTransform().Position().x : 0.0f; },
                                     [moving](float value) {
                                         // The tween runs over several frames and the indicator
                                         // may be destroyed meanwhile, so the reference is checked
                                         // at each step.
                                         Engine::GameObject* o = moving.Get();
                                         if (!o)
                                             return;
                                         // The tween gives an absolute x, while MoveByWorldOffset
                                         // takes a difference: at x 100 with a value of 130 the
                                         // offset is 30. Height and depth stay as they are.
                                         const Engine::Vec3 p = o->GetTransform().Position();
                                         if (auto* rect = o->GetComponent<Engine::RectTransform>())
                                             MoveByWorldOffset(*rect, {value - p.x, 0, 0});
                                         else
                                             o->GetTransform().SetPosition({value, p.y, p.z});
                                     },
                                     x, kTweenSeconds);
    // Registers the tween under the transform that Kill is given above, so that the next slide can
    // find and stop this one.
    tween->SetTarget(&target, Engine::Ref<Engine::Object>(indicator));
}

void DeckSelectionFilter::NormalMode() {
    // Without a presentation there is nothing to run a tween, so the scale is set at once;
    // ShineMode does the same.
    if (Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine()))
        presentation->Tweens().Scale(GetTransform(), {1, 1, 1}, kTweenSeconds);
    else
        GetTransform().SetLocalScale({1, 1, 1});
}

void DeckSelectionFilter::ShineMode() {
    if (Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine()))
        presentation->Tweens().Scale(GetTransform(), {kSelectedScale, kSelectedScale, kSelectedScale},
                                     kTweenSeconds);
    else
        GetTransform().SetLocalScale({kSelectedScale, kSelectedScale, kSelectedScale});
}

}  // namespace Korvane::CxClient::DeckSelectionV2
