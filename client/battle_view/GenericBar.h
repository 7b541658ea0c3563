#pragma once
// The value bars of the battle: a fraction 0..1 shown as a fill, and a number that is the
// fraction times the multiplier times 1000. Item, tower, unit and facade views push values in;
// the bars never read the battle.

#include <string>

#include "battle/ItemController.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"
#include "shared/model/Owner.h"

namespace Korvane::CxClient {

class BarFill;

class GenericBar : public Engine::Component {
public:
    // Editor data of the bar's template.
    Engine::Ref<Engine::GameObject> barTransform;        // the main fill's node (a BarFill)
    Engine::Ref<Engine::GameObject> LevelTextTransform;  // the number or level text (may be empty)
    Engine::Ref<Engine::GameObject> ImgDiffFill;         // the trailing damage fill (a BarFill)
    float GlowLightValue = 1.5f;
    float GlowTime = 0.3f;
    float DiffTime = 0.5f;
    Engine::Ease DiffEase = Engine::Ease::OutQuad;
    Engine::Ease GlowEase = Engine::Ease::OutQuad;

    Owner owner = Owner::ours;
    Engine::Ref<Engine::GameObject> bar;  // the child "Bar" once found
    float barValue = 1;
    float barMultiplier = 1;
    const ItemController* iController = nullptr;  // only compared, never read after binding

    virtual void SetLevel(int /*level*/) {}
    virtual void updateValue(bool triggerGlow);
    virtual void activateText() {}

    void SetItemController(const ItemController* item) { iController = item; }
    void setOwner(Owner o) { owner = o; }
    void setValue(float value, float multiplier, bool triggerGlow) {
        barValue = value;
        barMultiplier = multiplier;
        updateValue(triggerGlow);
    }

    // What the number or level text shows (also written to a UiText on LevelTextTransform).
    const std::string& Text() const { return text_; }
    bool TextShown() const { return textShown_; }

protected:
    void SetText(std::string text);
    void ShowText();
    BarFill* MainFill() const;
    BarFill* DiffFill() const;
    // The trailing fill restarts from the main fill's share and runs to the value; then the main
    // fill takes the value, its private material glows when asked.
    void UpdateFillsWithTrail(bool triggerGlow, bool& materialInstantiated);

    std::string text_;
    bool textShown_ = false;
};

// Item bars with a fill and a number: rounded to the nearest integer, halves to even.
class HealthBar : public GenericBar {
public:
    void updateValue(bool triggerGlow) override;
    void activateText() override { ShowText(); }
};

// The hull bar of a ship: the fill material's "_Health" and the trailing "_HealthDiff" with a
// damage pulse; the number is rounded up.
class ShipHealthBar : public GenericBar {
public:
    Engine::Ref<Engine::GameObject> _fillImage;  // renderers with HealthPulse materials
    Engine::Ref<Engine::GameObject> _diffImage;

    void Start() override;
    void updateValue(bool triggerGlow) override;
    void activateText() override { ShowText(); }

private:
    void OwnMaterials();
    bool ownMaterials_ = false;
};

// The bar with level badge over a tower.
class TowerBar : public GenericBar {
public:
    void SetLevel(int level) override;
    void updateValue(bool triggerGlow) override;
    void activateText() override { ShowText(); }

    bool _materialInstantiated = false;
};

// The small bar over a unit: hidden until the unit's first damage, never hidden again.
class UnitBar : public GenericBar {
public:
    Engine::Ref<Engine::GameObject> BarAndFrameTransform;

    void SetLevel(int level) override;
    void updateValue(bool triggerGlow) override;

    bool _materialInstantiated = false;
};

// The charge display under our weapons and systems. Nothing in a battle moves its recorded item
// state away from ReadyForAction, in which it keeps its drawn look.
class EnergyBattery : public GenericBar {
public:
    void SetLevel(int) override {}
    void updateValue(bool triggerGlow) override;

    ItemController::ItemState _lastItemState = ItemController::ItemState::ReadyForAction;
};

// The ring variant of the charge display: it shows the item's level as well.
class EnergyRing : public GenericBar {
public:
    void SetLevel(int level) override;
    void updateValue(bool triggerGlow) override;

    ItemController::ItemState _lastItemState = ItemController::ItemState::ReadyForAction;
};

// A circular timer hung on a tower bar by the systems and freezes acting on the tower; its fill
// is a BarFill on the node "Fill" (x scale) so the same fill code serves.
class InGameIndicator : public Engine::Component {
public:
    int indicatorIndexInTowerStack = -1;
    Engine::Ref<Engine::GameObject> _circleFill;

    void SetFill(float f);
    // Runs the fill to 0 over `seconds` - 0.1 s and destroys the indicator after `seconds` + 0.1 s.
    void SetTimeout(float seconds);
    float Fill() const;
};

// The level badge of weapons and systems: 1 below level 2, else the level.
class WeaponsSystemsLevel : public Engine::Component {
public:
    Engine::Ref<Engine::UiText> LevelNumber;  // the number's text, when the template has one

    void SetLevelNumber(int n) {
        number_ = n < 2 ? 1 : n;
        if (LevelNumber)
            LevelNumber->SetText(std::to_string(number_));
    }
    int Number() const { return number_; }

private:
    int number_ = 1;
};

// The level text of tower, unit and ring bars: "1" for a level of 0 or less.
std::string BarLevelText(int level);
// The hull number: ceiling(value x multiplier x 1000); the item number: nearest, halves to even.
int ShipHealthNumber(float value, float multiplier);
int HealthNumber(float value, float multiplier);

}  // namespace Korvane::CxClient
