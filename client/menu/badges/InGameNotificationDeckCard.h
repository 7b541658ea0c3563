#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::InGameNotification {
class SOInGameNotificationItemList;
}

namespace Korvane::CxClient::InGameNotification::Deck {

// The badges on one card of the deck editor, for the card kind given by Init; hidden until then.
class InGameNotificationDeckCardBase : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> indicator;
    SOInGameNotificationItemList* itemsListCache = nullptr;

    bool Initialized() const { return _initialized; }
    CxShared::WeaponType Type() const { return _type; }

protected:
    void Awake() override;
    void SetIndicator(bool shown);
    // The owned card of the kind goes into the store; false when the card is not owned.
    bool MarkSeen();

    bool _initialized = false;
    CxShared::WeaponType _type = CxShared::WeaponType::None;
};

// A card the player has not looked at since it was first owned.
class InGameNotificationNewCard : public InGameNotificationDeckCardBase {
public:
    void Init(CxShared::WeaponType type);
    void ClickedRemoveNotification();
};

// A card with at least the cards its next level needs; it follows the record, not the store.
class InGameNotificationUpgrade : public InGameNotificationDeckCardBase {
public:
    void Init(CxShared::WeaponType type);
    void SetStatus();
    void ClickedRemoveNotification();
};

}  // namespace Korvane::CxClient::InGameNotification::Deck
