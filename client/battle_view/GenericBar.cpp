/*
 * Turns a pushed fraction into drawing: setValue stores value and multiplier, then the virtual
 * updateValue lets each kind of bar redraw its fill, number and effects. Tower and unit bars share
 * UpdateFillsWithTrail, where a second fill lags behind the main one; the ship's bar makes its
 * trail from material values instead. Bars that animate a material first give their renderer one
 * of its own. The in-game indicator stands apart from these bars and is driven by tweens on its
 * fill.
 */
#include "client/battle_view/GenericBar.h"

#include <cfenv>
#include <cmath>

#include "client/battle_view/BarFill.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

using Engine::GameObject;
using Engine::MaterialPtr;
using Engine::Ref;

namespace {

Engine::SpriteRenderer* RendererOf(const Ref<GameObject>& node) {
    return node ? node->GetComponent<Engine::SpriteRenderer>() : nullptr;
}

// Sets a material value at once, then runs it to `to` (at once without a presentation).
void PulseMaterial(GameObject& owner, const MaterialPtr& material, const std::string& name, float from,
                   float to, float seconds, Engine::Ease ease) {
    if (!material)
        return;
    material->SetFloat(name, from);
    Engine::TweenManager* tweens = TweensOf(owner.GetEngine());
    if (tweens == nullptr || seconds <= 0) {
        material->SetFloat(name, to);
        return;
    }
    // Earlier tweens on this material are stopped first, so that an older pulse does not keep
    // writing against the new one.
    tweens->Kill(material.get());
    tweens->MaterialFloat(material, name, to, seconds)->SetEase(ease);
}

}  // namespace

std::string BarLevelText(int level) {
    return level <= 0 ? "1" : std::to_string(level);
}

// Rounding up keeps a nearly lost hull from reading 0: a value of 0.0002 with multiplier 1 gives
// 0.2 and shows 1.
int ShipHealthNumber(float value, float multiplier) {
    return static_cast<int>(std::ceil(value * multiplier * 1000.0f));
}

// A product of 2.5 shows 2 and one of 3.5 shows 4.
int HealthNumber(float value, float multiplier) {
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(value * multiplier * 1000.0f));
}

void GenericBar::SetText(std::string text) {
    // Kept even when there is no label, so that Text() answers for bars without a text node.
    text_ = std::move(text);
    if (LevelTextTransform) {
        if (auto* label = LevelTextTransform->GetComponent<Engine::UiText>())
            label->SetText(text_);
    }
}

void GenericBar::ShowText() {
    textShown_ = true;
    if (LevelTextTransform)
        LevelTextTransform->SetActive(true);
}

BarFill* GenericBar::MainFill() const {
    return barTransform ? barTransform->GetComponent<BarFill>() : nullptr;
}
BarFill* GenericBar::DiffFill() const {
    return ImgDiffFill ? ImgDiffFill->GetComponent<BarFill>() : nullptr;
}

void GenericBar::updateValue(bool) {
    // The child is looked up on first use and kept; while none is found, each call tries again and
    // draws nothing.
    if (!bar) {
        Engine::Transform* child = GetTransform().Find("Bar");
        if (child != nullptr)
            bar = Ref<GameObject>(child->GetGameObject());
    }
    if (bar)
        bar->GetTransform().SetLocalScale({barValue, 1, 0});
}

void GenericBar::UpdateFillsWithTrail(bool triggerGlow, bool& materialInstantiated) {
    BarFill* main = MainFill();
    if (BarFill* diff = DiffFill()) {
        diff->StopTween();
        // The trail must read the main fill before that takes the new value below. Going from 0.8
        // to 0.5, the trail restarts at 0.8 and runs down while the main fill jumps to 0.5.
        // Without a main fill it runs on from its own share.
        diff->SetFill(main != nullptr ? main->Fill() : diff->Fill());
        diff->TweenTo(barValue, DiffTime, DiffEase);
    }
    if (main != nullptr)
        main->SetFill(barValue);
    Engine::SpriteRenderer* image = RendererOf(barTransform);
    if (image == nullptr)
        return;
    // Copied once per bar, so that a glow does not light up other bars drawn with the same
    // material. The flag stays false while there is no renderer, so a later call can still make
    // the copy.
    if (!materialInstantiated) {
        image->SetMaterial(image->GetMaterial() ? image->GetMaterial()->Clone()
                                                : Engine::Material::Make(Engine::MaterialKind::Glow));
        materialInstantiated = true;
    }
    if (triggerGlow) {
        PulseMaterial(GetGameObject(), image->GetMaterial(), "_GlowAmount", GlowLightValue, 0, GlowTime,
                      GlowEase);
    }
}

void HealthBar::updateValue(bool) {
    SetText(std::to_string(HealthNumber(barValue, barMultiplier)));
    if (BarFill* main = MainFill())
        main->SetFill(barValue);
}

void ShipHealthBar::Start() {
    OwnMaterials();
}

void ShipHealthBar::OwnMaterials() {
    for (const Ref<GameObject>* node : {&_fillImage, &_diffImage}) {
        Engine::SpriteRenderer* r = RendererOf(*node);
        if (r == nullptr)
            continue;
        // The first pass gives both renderers their own material; later passes only fill in a
        // missing one. Start and updateValue can therefore both call this in either order.
        if (!ownMaterials_) {
            r->SetMaterial(r->GetMaterial() ? r->GetMaterial()->Clone()
                                            : Engine::Material::Make(Engine::MaterialKind::HealthPulse));
        } else if (!r->GetMaterial()) {
            // A renderer left without a material later on (its picture set anew) gets one again,
            // rather than the next value reading through nothing.
            r->SetMaterial(Engine::Material::Make(Engine::MaterialKind::HealthPulse));
        }
    }
    ownMaterials_ = true;
}

void ShipHealthBar::updateValue(bool) {
    OwnMaterials();  // a value may arrive before the first frame
    // Without a text node Text() keeps its former value, unlike in HealthBar, which sets the text
    // regardless.
    if (LevelTextTransform)
        SetText(std::to_string(ShipHealthNumber(barValue, barMultiplier)));
    Engine::SpriteRenderer* fill = RendererOf(_fillImage);
    Engine::SpriteRenderer* diff = RendererOf(_diffImage);
    // Read before "_Health" is overwritten, because the trail starts from the old value. With no
    // fill renderer the trail starts at the new value and so does not move. The material is used
    // unchecked since OwnMaterials has just ensured one.
    const float previous = fill != nullptr ? fill->GetMaterial()->GetFloat("_Health", 1) : barValue;
    if (fill != nullptr)
        fill->GetMaterial()->SetFloat("_Health", barValue);
    if (diff != nullptr) {
        PulseMaterial(GetGameObject(), diff->GetMaterial(), "_HealthDiff", previous, barValue, DiffTime,
                      DiffEase);
    }
    if (fill != nullptr) {
        // The pulse restarts at 0.6 for every value pushed, whether it fell, rose or stayed;
        // triggerGlow plays no part.
        PulseMaterial(GetGameObject(), fill->GetMaterial(), "_DamagePulseIntesity", 0.6f, 0, DiffTime,
                      DiffEase);
    }
}

void TowerBar::SetLevel(int level) {
    SetText(BarLevelText(level));
}

void TowerBar::updateValue(bool triggerGlow) {
    UpdateFillsWithTrail(triggerGlow, _materialInstantiated);
}

void UnitBar::SetLevel(int level) {
    SetText(BarLevelText(level));
}

void UnitBar::updateValue(bool triggerGlow) {
    if (barValue < 1 && BarAndFrameTransform)
        BarAndFrameTransform->SetActive(true);
    UpdateFillsWithTrail(triggerGlow, _materialInstantiated);
}

void EnergyBattery::updateValue(bool) {
    // setValue has already stored barValue, so this skips the drawing and not the value.
    if (_lastItemState == ItemController::ItemState::ReadyForAction)
        return;
    if (BarFill* main = MainFill())
        main->SetFill(barValue);
}

void EnergyRing::SetLevel(int level) {
    SetText(BarLevelText(level));
}

void EnergyRing::updateValue(bool) {
    if (_lastItemState == ItemController::ItemState::ReadyForAction)
        return;
    if (BarFill* main = MainFill())
        main->SetFill(barValue);
}

void InGameIndicator::SetFill(float f) {
    // The short tween smooths frequent calls, such as the parasite's in each of its updates.
    if (BarFill* fill = _circleFill ? _circleFill->GetComponent<BarFill>() : nullptr)
        fill->TweenTo(f, 0.1f);
}

float InGameIndicator::Fill() const {
    BarFill* fill = _circleFill ? _circleFill->GetComponent<BarFill>() : nullptr;
    return fill != nullptr ? fill->Fill() : 0.0f;
}

void InGameIndicator::SetTimeout(float seconds) {
    if (BarFill* fill = _circleFill ? _circleFill->GetComponent<BarFill>() : nullptr) {
        // For 3 seconds the fill is empty at 2.9 and the object goes at 3.1, so the run to 0
        // finishes before the indicator disappears.
        fill->TweenTo(0, seconds - 0.1f);
    }
    GetEngine().Destroy(&GetGameObject(), seconds + 0.1f);
}

}  // namespace Korvane::CxClient
