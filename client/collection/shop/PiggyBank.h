#pragma once
// The piggy bank of the main menu: its button, shown only in the bank's active window, and its
// screen with how full the bank is, the gem threshold, the capacity and the time left.

#include "client/app/tools/SimpleFloatingMessage.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::UI::Shop {

class MainMenuPiggyBank : public Engine::Component {
protected:
    void Start() override;
};

class PiggyBankView : public Engine::Component {
public:
    Engine::Ref<Engine::UiText> textCurrentAmount, textThreshold, textCapacity, textTimer, textPrice;
    Engine::Ref<Engine::UiImage> imageAmountFill;
    Engine::Ref<Tools::SimpleFloatingMessageCaller> errorBankIsNotFull;

    // The buy button: below the gem threshold only the floating message answers. The bank is sold
    // for real money, which this client cannot take, so nothing else happens either way.
    void PurchaseButton();

protected:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool placeMarker_ = false;
};

}  // namespace Korvane::CxClient::UI::Shop
