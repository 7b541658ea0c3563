#pragma once
// The one option popup of the deck screen, moved under the selected card: Remove for a deck card,
// Use for an owned card outside the deck, Info or Upgrade (both open the item information panel,
// where the upgrade is made) as the owned cards allow.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionHandler;
class DeckSelectionCard;

class DeckSelectionCardOptions : public Engine::Component {
public:
    using WeaponType = CxShared::WeaponType;
    inline static const int kShow = Engine::Animator::StringToHash("Show");

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Button> removeBtn, useBtn, infoBtn, upgradeBtn;
    // The screen template of the item information panel (its address).
    std::string infoPanel;

    void Init(DeckSelectionHandler* handler);
    void Show(DeckSelectionCard& target);
    void Hide();
    // Which buttons the card of `type` offers; throws when `type` is not the card the popup is open for.
    void SetButtonsActiveStatus(WeaponType type);

    void Use();
    void Remove();
    void Info() { OpenInfoPanel(_target); }
    void Upgrade() { OpenInfoPanel(_target); }
    // Opens the information panel on the screen stack for the card; false (logged) when the panel
    // cannot be opened.
    bool OpenInfoPanel(WeaponType target);

    WeaponType Target() const { return _target; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    Engine::Ref<DeckSelectionHandler> _handler;
    WeaponType _target = WeaponType::None;
    Engine::SubscriptionId itemUpdated_ = 0;
};

}  // namespace Korvane::CxClient::DeckSelectionV2
