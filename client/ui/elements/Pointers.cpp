/*
 * Shows the player where to tap or drag. PointerSinglePoint moves a hand, a dim with a cut-out and
 * an invisible button onto one target; a tap on the button locks it and runs the caller's action.
 * PointerDragging loops a fading hint between two points while a full-size area passes the
 * player's real drags to the caller's callbacks. Both place their objects through PlaceAtWorld.
 * Drag animates nothing until OnShown has run, because the hint's CanvasGroup is looked up there;
 * OnHidden stops the loop and drops the callbacks.
 */
#include "client/ui/elements/Pointers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/ui/elements/TemplateParts.h"
#include "client/ui/widgets/CxEventHandler.h"
#include "engine/art/ShapePainter.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/presentation/UiTree.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI {

namespace {

// Puts an object's pivot on a world point; a laid-out rectangle keeps the place at the next layout.
void PlaceAtWorld(Engine::GameObject& object, Engine::Vec3 world) {
    world.z = 0;
    // An element shown this frame has not been laid out yet: lay its canvas out first, so that
    // the rectangle's place and the transform agree before the step is taken.
    Engine::Canvas* outermost = nullptr;
    // No break on purpose: the last canvas found on the way up is the outermost one.
    for (Engine::GameObject* o = &object; o; o = o->Parent())
        if (auto* c = o->GetComponent<Engine::Canvas>())
            outermost = c;
    if (Engine::Presentation* p = Engine::Presentation::Of(object.GetEngine()); p && outermost)
        Engine::LayoutCanvas(*p, *outermost);
    Engine::Transform& t = object.GetTransform();
    // The world move is measured as a step in local space and added to the anchored position. If
    // the local position goes from (10, 20) to (110, -30), the anchored position moves by (100,
    // -50), whatever the anchors are.
    Engine::Vec3 before = t.LocalPosition();
    t.SetPosition(world);
    if (auto* rect = object.GetComponent<Engine::RectTransform>()) {
        Engine::Vec3 after = t.LocalPosition();
        rect->SetAnchoredPosition(rect->AnchoredPosition() +
                                  Engine::Vec2{after.x - before.x, after.y - before.y});
    }
}

// A palm with a finger above it: the finger spans y 4 to 38, and the circle of radius 18 around y
// 40 overlaps its lower end.
Engine::SpritePtr HandSprite() {
    return Engine::RenderSprite(64, 64, [](Engine::ShapePainter& p) {
        p.Circle({32, 40}, 18, {Engine::Color::White()});
        p.RoundedRect({24, 4, 16, 34}, 8, {Engine::Color::White()});
    });
}

// The spotlight's cut-out: clear inside an ellipse that fills the picture and shading smoothly to
// full at its rim, where the dim around it takes over, so the spotlight has a soft, round edge.
Engine::SpritePtr SpotlightSprite() {
    // Rendered on the first call and shared afterwards, as the picture does not depend on the
    // target.
    static const Engine::SpritePtr sprite = [] {
        constexpr int kSize = 128;
        constexpr float kClear = 0.6f, kRim = 0.95f;  // of the half-size: no dim inside, full outside
        auto image = std::make_shared<Engine::Image>(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Pixel centres mapped to -1..1, so distance 1 is the middle of a picture edge;
                // column 127 gives about 0.99, already past kRim.
                const float u = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
                const float v = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
                const float t = std::clamp((std::hypot(u, v) - kClear) / (kRim - kClear), 0.0f, 1.0f);
                // Smoothstep, flat at both ends, so no visible ring forms where the shading starts
                // or stops. At distance 0.6875, t is 0.25 and a is 0.15625, which is stored as
                // alpha 40.
                const float a = t * t * (3 - 2 * t);
                image->Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
            }
        }
        return Engine::Sprite::FromImage(std::move(image), 100, "Spotlight");
    }();
    return sprite;
}

}  // namespace

// Moves the hand and the cut-out but leaves the button, its action and the sizes as they were; the
// overload with a target object sets those as well.
void PointerSinglePoint::PointTo(Engine::Vec3 target) {
    if (Engine::GameObject* hand = _pointerTransform.Get())
        PlaceAtWorld(*hand, target);
    if (Engine::RectTransform* mask = _maskArea.Get())
        PlaceAtWorld(mask->GetGameObject(), target);
}

// Aims everything at the target's pivot and arms the button for one tap. The button is a separate
// object over the target, so the target's own handlers are not called from here.
void PointerSinglePoint::PointTo(Engine::GameObject& targetImg, std::function<void()> targetAction,
                                 float sizeDelta, bool maskTargetOnOtherStuff) {
    const Engine::Vec3 at = targetImg.GetTransform().Position();
    PointTo(at);
    Engine::Button* button = _btn.Get();
    if (button)
        PlaceAtWorld(button->GetGameObject(), at);

    Engine::Vec2 size{sizeDelta, sizeDelta};
    // -1 asks for twice the target's own size. An 80 x 40 target gives a 160 x 80 mask and,
    // through the layer's anchors, a 240 x 120 cut-out. The target's corner then lies a third of
    // the way out on both axes, at distance 0.47, inside the clear 0.6.
    if (sizeDelta == -1) {
        auto* rect = targetImg.GetComponent<Engine::RectTransform>();
        if (!rect)
            throw std::invalid_argument("A pointer sized by its target needs a rectangle target: " +
                                        targetImg.Name());
        size = rect->Size() * 2.0f;
    }
    if (Engine::RectTransform* mask = _maskArea.Get())
        mask->SetSizeDelta(size);
    if (button) {
        if (auto* rect = button->GetGameObject().GetComponent<Engine::RectTransform>())
            rect->SetSizeDelta(size);
        if (auto* picture = button->GetGameObject().GetComponent<Engine::Graphic>())
            picture->SetColor(Engine::Color{0, 0, 0, 0});
        // Removes the previous target's action and undoes the lock its tap left behind. The new
        // lock is subscribed ahead of the action, so an action that points at the next target does
        // not have its freshly enabled button locked again.
        button->OnClick.Clear();
        button->SetInteractable(true);
        Engine::Ref<Engine::Button> self(button);
        button->OnClick.Subscribe([self] {
            if (Engine::Button* b = self.Get())
                b->SetInteractable(false);
        });
        button->OnClick.Subscribe([action = std::move(targetAction)] {
            if (action)
                action();
        });
    }
    if (Engine::UiImage* background = _backgroundTargettableImage.Get()) {
        // The dim's pieces around the cut-out go together.
        if (Engine::Transform* layer = background->GetGameObject().GetTransform().Parent())
            for (std::size_t i = 0; i < layer->ChildCount(); ++i)
                layer->GetChild(i)->GetGameObject().SetActive(maskTargetOnOtherStuff);
        // Also covers a background that has no parent, where the loop above does not run.
        background->GetGameObject().SetActive(maskTargetOnOtherStuff);
    }
}

// Restores full opacity, so a fade left over from an earlier showing does not carry into this one.
void PointerSinglePoint::OnShown() {
    _canvasGroup = GetGameObject().GetComponent<Engine::CanvasGroup>();
    if (Engine::CanvasGroup* group = _canvasGroup.Get())
        group->SetAlpha(1);
}

void PointerSinglePoint::OnHidden() {
    PointerBase::OnHidden();
    // Callers may animate the hand; nothing of it may run on while the pointer is hidden.
    if (Engine::GameObject* hand = _pointerTransform.Get())
        if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine()))
            p->Tweens().Kill(&hand->GetTransform());
}

void PointerSinglePoint::BuildTemplate(Engine::GameObject& root) {
    using namespace TemplateParts;
    ElementRoot(root);
    root.AddComponent<Engine::CanvasGroup>();
    auto& pointer = root.AddComponent<PointerSinglePoint>();
    // The dim with a cut-out: four panels around the mask area, which moves and sizes with the
    // target, so the target shows undimmed through the hole.
    Engine::GameObject& maskArea = Rect(root, "MaskArea", {0, 0}, {100, 100});
    // PointTo moves and resizes this rectangle alone; the dim layer, its four panels and the
    // cut-out follow as its descendants.
    pointer._maskArea = maskArea.GetComponent<Engine::RectTransform>();
    // The dim's cut-out spans half as much again as the mask area, so its soft rim falls outside
    // the target.
    Engine::GameObject& dim = Rect(maskArea, "BackgroundLayer", {0, 0}, {0, 0});
    auto* dimRect = dim.GetComponent<Engine::RectTransform>();
    // The anchors reach a quarter beyond the mask area on each side: a mask 100 wide gives a layer
    // 150 wide.
    dimRect->SetAnchors({-0.25f, -0.25f}, {1.25f, 1.25f});
    dimRect->SetSizeDelta({0, 0});
    const Engine::Color shade{0, 0, 0, 0.5f};
    constexpr float kFar = 8000;
    struct Piece {
        const char* name;
        Engine::Vec2 anchorMin, anchorMax, pivot, size;
    };
    // The panels meet the layer's edges without overlapping, since two half-transparent panels on
    // top of each other would look darker. Those above and below are wide enough to cover the
    // corners, while the left and right ones stretch to the layer's height.
    const Piece pieces[] = {
        {"Background", {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {2 * kFar, kFar}},  // above, full width
        {"BackgroundBelow", {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {2 * kFar, kFar}},
        {"BackgroundLeft", {0, 0}, {0, 1}, {1, 0.5f}, {kFar, 0}},
        {"BackgroundRight", {1, 0}, {1, 1}, {0, 0.5f}, {kFar, 0}},
    };
    // The cut-out itself, over the mask area, inverted: dim at its rim, clear at its middle.
    Engine::UiImage& hole = Image(dim, "Spotlight", {0, 0}, {0, 0}, shade);
    hole.GetGameObject().GetComponent<Engine::RectTransform>()->Stretch();
    hole.SetSprite(SpotlightSprite());
    // Leaves taps in the opening to what lies beneath the cut-out's picture.
    hole.SetRaycastTarget(false);
    for (const Piece& piece : pieces) {
        Engine::UiImage& image = Image(dim, piece.name, {0, 0}, piece.size, shade);
        auto* rect = image.GetGameObject().GetComponent<Engine::RectTransform>();
        // The anchors and pivot are set before the position and size, which are measured against
        // them.
        rect->SetAnchors(piece.anchorMin, piece.anchorMax);
        rect->SetPivot(piece.pivot);
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta(piece.size);
        // Keeps the first panel as the handle to the dim; PointTo reaches the rest through its
        // parent.
        if (pointer._backgroundTargettableImage.Get() == nullptr)
            pointer._backgroundTargettableImage = &image;
    }
    // Added after the dim and so drawn over it; the hand comes last and ignores raycasts, so a tap
    // on the hand still reaches the button.
    Engine::UiImage& catcher = Image(root, "BtnTarget", {0, 0}, {100, 100}, Engine::Color{0, 0, 0, 0});
    pointer._btn = &catcher.GetGameObject().AddComponent<Engine::Button>();
    Engine::UiImage& hand = Image(root, "Hand", {0, 0}, {64, 64}, Engine::Color::White());
    hand.SetSprite(HandSprite());
    hand.SetRaycastTarget(false);
    pointer._pointerTransform = &hand.GetGameObject();
}

// False before the first Drag that starts an animation and after hiding, when _seq is empty.
bool PointerDragging::IsLooping() const {
    return _seq && _seq->IsPlaying();
}

void PointerDragging::Drag(Engine::Vec3 from, Engine::Vec3 to, DragCallback onDrag, DragCallback onBeginDrag,
                           DragCallback onEndDrag) {
    // Stored before the early return, so the player's drags are reported even when no hint can be
    // animated.
    _onDrag = std::move(onDrag);
    _onBeginDrag = std::move(onBeginDrag);
    _onEndDrag = std::move(onEndDrag);
    Engine::GameObject* hint = _pointerTransform.Get();
    Engine::CanvasGroup* group = _pointerImg.Get();
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    if (!hint || !group || !p)
        return;
    // The old sequence repeats without end and would compete with the new one for the same hint
    // and alpha.
    if (_seq)
        _seq->Kill();
    from.z = 0;
    to.z = 0;
    // Must come before anchoredTo is computed, which starts from the anchored position this sets.
    // For a drag from (100, 50) to (300, -50) the end is that position plus (200, -100).
    PlaceAtWorld(*hint, from);
    group->SetAlpha(0);
    Engine::TweenManager& tweens = p->Tweens();
    _seq = tweens.NewSequence();
    Engine::Vec2 anchoredTo{};
    if (auto* rect = hint->GetComponent<Engine::RectTransform>()) {
        // The element canvas is unscaled and unrotated: a world step is the same anchored step.
        anchoredTo = rect->AnchoredPosition() + Engine::Vec2{to.x - from.x, to.y - from.y};
        _seq->Append(tweens.Fade(*group, 1, kFadeIn)->SetEase(Engine::Ease::InSine).shared_from_this());
        _seq->Append(
            tweens.AnchorPos(*rect, anchoredTo, kMove)->SetEase(Engine::Ease::InOutSine).shared_from_this());
        _seq->Append(tweens.Fade(*group, 0, kFadeOut)->SetEase(Engine::Ease::InSine).shared_from_this());
    }
    // Restart jumps back to the start point; the hint has faded to 0 by then, so the jump is not
    // seen.
    _seq->SetLoops(-1, Engine::LoopType::Restart);
    _seq->Play();
}

void PointerDragging::OnShown() {
    PointerBase::OnShown();
    Engine::GameObject* hint = _pointerTransform.Get();
    _pointerImg = hint ? hint->GetComponent<Engine::CanvasGroup>() : nullptr;
    CxEventHandler* trigger = _eventTrigger.Get();
    if (!trigger)
        return;
    // A second showing without a hide in between would otherwise leave two sets of handlers, and
    // each drag would be reported twice.
    Unsubscribe();
    Engine::Ref<PointerDragging> self(this);
    // The handlers look up the callback when the event arrives, so a new Drag call swaps the
    // callbacks without subscribing again. They pass on the event's own position unconverted,
    // whereas Drag takes world points.
    beginToken_ = trigger->OnBeginDragEvent.Subscribe([self](Engine::PointerEventData& e) {
        if (PointerDragging* d = self.Get(); d && d->_onBeginDrag)
            d->_onBeginDrag(e.position);
    });
    dragToken_ = trigger->OnDragEvent.Subscribe([self](Engine::PointerEventData& e) {
        if (PointerDragging* d = self.Get(); d && d->_onDrag)
            d->_onDrag(e.position);
    });
    endToken_ = trigger->OnEndDragEvent.Subscribe([self](Engine::PointerEventData& e) {
        if (PointerDragging* d = self.Get(); d && d->_onEndDrag)
            d->_onEndDrag(e.position);
    });
}

void PointerDragging::Unsubscribe() {
    if (CxEventHandler* trigger = _eventTrigger.Get()) {
        trigger->OnBeginDragEvent.Unsubscribe(beginToken_);
        trigger->OnDragEvent.Unsubscribe(dragToken_);
        trigger->OnEndDragEvent.Unsubscribe(endToken_);
    }
    // Cleared even when the trigger is gone, so no old token is used against another one.
    beginToken_ = dragToken_ = endToken_ = 0;
}

void PointerDragging::OnHidden() {
    PointerBase::OnHidden();
    Unsubscribe();
    // Releases what the callbacks captured, and a later showing starts without them until Drag is
    // called.
    _onBeginDrag = {};
    _onDrag = {};
    _onEndDrag = {};
    if (_seq)
        _seq->Kill();
    _seq.reset();
}

void PointerDragging::BuildTemplate(Engine::GameObject& root) {
    using namespace TemplateParts;
    ElementRoot(root);
    auto& pointer = root.AddComponent<PointerDragging>();
    // The drag area takes the player's real drags over the whole screen.
    Engine::UiImage& area =
        Image(Fill(root, "DragLayer"), "DragArea", {0, 0}, {0, 0}, Engine::Color{0, 0, 0, 0});
    area.GetGameObject().GetComponent<Engine::RectTransform>()->Stretch();
    pointer._eventTrigger = &area.GetGameObject().AddComponent<CxEventHandler>();
    Engine::UiImage& hint = Image(root, "Hint", {0, 0}, {64, 64}, Engine::Color::White());
    hint.SetSprite(HandSprite());
    // The hint lies over the drag area and would otherwise take the drags that start on it.
    hint.SetRaycastTarget(false);
    // OnShown looks for this group on the hint itself; alpha 0 keeps the hint unseen until Drag
    // fades it in.
    hint.GetGameObject().AddComponent<Engine::CanvasGroup>().SetAlpha(0);
    pointer._pointerTransform = &hint.GetGameObject();
}

}  // namespace Korvane::CxClient::UI
