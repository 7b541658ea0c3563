#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient {
class SOTutorialEventHandler;
}

namespace Korvane::CxClient::UI {

// A button that shrinks by 1 % a frame while pressed (to at most 0.92 of its size) and grows back
// by 1 % a frame once released.
class ButtonVisual : public Engine::Button {
public:
    float currentScale = 1;
    float clickScale = 1;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

protected:
    void Update() override;
};

// Lays its canvas out again at the end of the frame when shown and when asked.
class UILayoutRebuilder : public Engine::Component {
public:
    void Rebuild();

protected:
    void OnEnable() override { Rebuild(); }

private:
    Engine::Routine RebuildAtEndOfFrame();
};

// The sliding frame of a tutorial text: the background opens to the content's size, then the
// content shows; closing slides the background shut.
class TutDialogOverlay : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> _rectBG, _rectFG;
    float _duration = 0.3f;
    Engine::Ease _ease = Engine::Ease::OutQuad;

    void OpenDialog();
    void CloseDialog();

protected:
    void OnDisable() override;

private:
    Engine::CanvasGroup* Content() const;
    // Hides the content and slides the background over it: open from no width to the content's size,
    // then shows the content; close back to no width. The background hides when the slide ends.
    void Slide(bool open);
    Engine::TweenPtr slide_;
};

// The coin or gem burst of a shop item.
class PanelShopItemCurrencyParticle : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    CxShared::RewardType _rewardType{};
    CxShared::RewardType RewardType() const { return _rewardType; }

    void Play(Engine::Vec3 worldPosition);
};

// Hides its object when shown during the tutorial.
class HideInTutorial : public Engine::Component {
public:
    SOTutorialEventHandler* tutorial = nullptr;

protected:
    void OnEnable() override;
};

// One animation of a float material property of an image.
struct MaterialFloatTweenData {
    std::string Id;
    Engine::Ref<Engine::Graphic> Target;
    Engine::MaterialPtr TargetMaterial;  // filled at run time when empty
    std::string MatProperty;
    float StartValue = 0;
    float EndValue = 1;
    bool UseCurve = false;  // the ease is unset: the curve shapes the animation
    Engine::Ease Ease = Engine::Ease::Linear;
    Engine::EaseCurve Curve = Engine::EaseCurve::Linear();
    float Duration = 1;
    int Loop = 0;  // -1: without end
    Engine::LoopType LoopType = Engine::LoopType::Restart;
    bool PlayOnEnable = false;
};

// Animates float material properties of images; entries on one image share its material copy.
class MaterialFloatAnimator : public Engine::Component {
public:
    std::vector<MaterialFloatTweenData> _data;

    // Throws std::out_of_range when no entry has the id.
    void StartTween(const std::string& Id);

protected:
    void OnEnable() override;

private:
    std::map<std::size_t, Engine::TweenPtr> running_;  // by entry index
};

}  // namespace Korvane::CxClient::UI
