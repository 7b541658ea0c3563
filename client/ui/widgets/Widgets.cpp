/*
 * Gives small, mostly independent UI components their behaviour: press scaling on buttons, a
 * delayed layout pass, a sliding dialog background, a particle burst, hiding during the tutorial
 * and material float animations. The dialog and the material animator run on the tweens of the
 * engine's Presentation and start none without it. Both keep their running tween, so a new start
 * can stop the previous one.
 */
#include "client/ui/widgets/Widgets.h"

#include <stdexcept>

#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/presentation/UiTree.h"

namespace Korvane::CxClient::UI {

void ButtonVisual::OnPointerDown(Engine::PointerEventData& e) {
    Button::OnPointerDown(e);
    clickScale = 0.9f;
}

void ButtonVisual::OnPointerUp(Engine::PointerEventData& e) {
    Button::OnPointerUp(e);
    clickScale = 1;
}

void ButtonVisual::Update() {
    float factor = 0;
    if (currentScale > clickScale + 0.02f)
        factor = 0.99f;
    else if (clickScale > currentScale)
        factor = 1.01f;
    else
        return;
    Engine::Vec3 s = GetTransform().LocalScale();
    GetTransform().SetLocalScale({s.x * factor, s.y * factor, s.z * factor});
    currentScale *= factor;
}

void UILayoutRebuilder::Rebuild() {
    if (IsActiveAndEnabled())
        StartRoutine(RebuildAtEndOfFrame());
}

Engine::Routine UILayoutRebuilder::RebuildAtEndOfFrame() {
    // Waiting for the end of the frame lets the layout take in changes made later in the same
    // frame.
    co_await Engine::EndOfFrame{};
    Engine::Canvas* outermost = nullptr;
    // Each canvas found on the way up replaces the one before, so the last one left is the
    // outermost.
    for (Engine::GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Engine::Canvas>())
            outermost = c;
    if (Engine::Presentation* p = Engine::Presentation::Of(GetEngine()); p && outermost)
        Engine::LayoutCanvas(*p, *outermost);
}

Engine::CanvasGroup* TutDialogOverlay::Content() const {
    return _rectFG ? _rectFG->GetGameObject().GetComponent<Engine::CanvasGroup>() : nullptr;
}

void TutDialogOverlay::OpenDialog() {
    Slide(true);
}

void TutDialogOverlay::CloseDialog() {
    Slide(false);
}

// The width slides while the height stays: for a foreground of 600 by 200, opening goes from (0,
// 200) to (600, 200). The content is transparent during the slide and returns only after opening.
// The background is switched off at the end in both directions. Closing starts from the
// background's current size.
void TutDialogOverlay::Slide(bool open) {
    Engine::RectTransform* bg = _rectBG.Get();
    Engine::RectTransform* fg = _rectFG.Get();
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    if (!bg || !fg || !p)
        return;
    if (Engine::CanvasGroup* content = Content())
        content->SetAlpha(0);
    const Engine::Vec2 size = fg->SizeDelta();
    const Engine::Vec2 closed{0, size.y};
    if (open)
        bg->SetSizeDelta(closed);
    bg->GetGameObject().SetActive(true);
    // Two tweens would otherwise drive the same size at once.
    if (slide_)
        slide_->Kill();
    // The tween may finish after this component is gone, so the callback goes through a Ref and
    // checks it.
    Engine::Ref<TutDialogOverlay> self(this);
    slide_ = p->Tweens().SizeDelta(*bg, open ? size : closed, _duration);
    slide_->SetEase(_ease).OnComplete([self, open] {
        TutDialogOverlay* o = self.Get();
        if (!o)
            return;
        if (Engine::CanvasGroup* content = o->Content(); open && content)
            content->SetAlpha(1);
        if (o->_rectBG)
            o->_rectBG->GetGameObject().SetActive(false);
    });
}

void TutDialogOverlay::OnDisable() {
    if (Engine::CanvasGroup* content = Content())
        content->SetAlpha(0);
}

void PanelShopItemCurrencyParticle::Play(Engine::Vec3 worldPosition) {
    GetGameObject().SetActive(true);
    if (Engine::ParticleSystem* particles = _particleSystem.Get()) {
        particles->GetTransform().SetPosition(worldPosition);
        particles->Play();
    }
}

// Checked only on enabling: nothing here shows the object again when the tutorial ends. Without a
// linked tutorial it stays visible.
void HideInTutorial::OnEnable() {
    if (tutorial && tutorial->IsInTutorial())
        GetGameObject().SetActive(false);
}

void MaterialFloatAnimator::StartTween(const std::string& Id) {
    auto entry =
        std::find_if(_data.begin(), _data.end(), [&](const MaterialFloatTweenData& d) { return d.Id == Id; });
    if (entry == _data.end())
        throw std::out_of_range("There is no material animation with the id " + Id);
    Engine::Graphic* target = entry->Target.Get();
    if (!target)
        return;
    if (!entry->TargetMaterial) {
        // Entries with the same target can share one material, so several properties animate
        // together. The search cannot fail, because the entry itself matches. Cloning keeps the
        // animation off other graphics that use the original material.
        auto first = std::find_if(_data.begin(), _data.end(),
                                  [&](const MaterialFloatTweenData& d) { return d.Target.Get() == target; });
        if (first->TargetMaterial)
            entry->TargetMaterial = first->TargetMaterial;
        else
            entry->TargetMaterial = target->GetMaterial()
                                        ? target->GetMaterial()->Clone()
                                        : Engine::Material::Make(Engine::MaterialKind::Default);
        target->SetMaterial(entry->TargetMaterial);
    }
    // Set before the Presentation check, so the graphic shows its start value even when no tween
    // can run.
    entry->TargetMaterial->SetFloat(entry->MatProperty, entry->StartValue);
    Engine::Presentation* p = Engine::Presentation::Of(GetEngine());
    if (!p)
        return;
    const std::size_t index = static_cast<std::size_t>(entry - _data.begin());
    if (Engine::TweenPtr& old = running_[index])
        old->Kill();
    Engine::TweenPtr tween = p->Tweens().MaterialFloat(entry->TargetMaterial, entry->MatProperty,
                                                       entry->EndValue, entry->Duration);
    if (entry->UseCurve)
        tween->SetEase(entry->Curve);
    else
        tween->SetEase(entry->Ease);
    tween->SetLoops(entry->Loop, entry->LoopType);
    tween->Restart();
    running_[index] = tween;
}

// Starting goes by Id and takes the first match, so Ids must be unique for each entry to play.
void MaterialFloatAnimator::OnEnable() {
    for (std::size_t i = 0; i < _data.size(); ++i)
        if (_data[i].PlayOnEnable)
            StartTween(_data[i].Id);
}

}  // namespace Korvane::CxClient::UI
