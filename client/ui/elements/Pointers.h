#pragma once

#include <functional>
#include <memory>

#include "client/ui/elements/CxUIElementBase.h"
#include "client/ui/widgets/CxEventHandler.h"
#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI {

// The tapping hand of the tutorial: a hand over the target, a mask hole of the target's size and a
// transparent click catcher over it that runs the caller's action once.
class PointerSinglePoint : public PointerBase {
public:
    static constexpr const char* kElementType = "PointerSinglePoint";

    // Moves the hand and the mask to a world point.
    void PointTo(Engine::Vec3 target);
    // Over a target object: with sizeDelta -1 the catcher and the mask are twice the target
    // rectangle's size, else squares of that side. A tap stops the catcher and runs the action.
    void PointTo(Engine::GameObject& targetImg, std::function<void()> targetAction, float sizeDelta = -1,
                 bool maskTargetOnOtherStuff = true);

    Engine::Button* ClickButton() const { return _btn.Get(); }
    Engine::GameObject* Hand() const { return _pointerTransform.Get(); }
    Engine::RectTransform* MaskArea() const { return _maskArea.Get(); }
    Engine::UiImage* Background() const { return _backgroundTargettableImage.Get(); }

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    Engine::Ref<Engine::Button> _btn;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _maskArea;
    Engine::Ref<Engine::UiImage> _backgroundTargettableImage;
};

// The looping drag hint of the tutorial: fades in at one point, moves to another and fades out,
// again and again, while the player's real drags go to the caller's callbacks.
class PointerDragging : public PointerBase {
public:
    static constexpr const char* kElementType = "PointerDragging";
    static constexpr float kFadeIn = 0.6f, kMove = 0.75f, kFadeOut = 0.2f;
    using DragCallback = std::function<void(Engine::Vec2 screenPosition)>;

    void Drag(Engine::Vec3 from, Engine::Vec3 to, DragCallback onDrag = {}, DragCallback onBeginDrag = {},
              DragCallback onEndDrag = {});

    Engine::GameObject* Hint() const { return _pointerTransform.Get(); }
    Engine::CanvasGroup* HintGroup() const { return _pointerImg.Get(); }
    CxEventHandler* Trigger() const { return _eventTrigger.Get(); }
    bool IsLooping() const;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void Unsubscribe();

    Engine::Ref<Engine::CanvasGroup> _pointerImg;
    Engine::Ref<CxEventHandler> _eventTrigger;
    DragCallback _onBeginDrag, _onDrag, _onEndDrag;
    std::shared_ptr<Engine::Sequence> _seq;
    std::uint64_t beginToken_ = 0, dragToken_ = 0, endToken_ = 0;
};

}  // namespace Korvane::CxClient::UI
