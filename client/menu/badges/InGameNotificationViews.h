#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxShared {
struct PlayerProfile;
}

namespace Korvane::CxClient::InGameNotification {

class SOInGameNotificationItemList;
class SOInGameNotificationBadgeCounter;

// A badge on a menu button: recomputed whenever it is shown and whenever the own record changes.
class InGameNotificationBaseObject : public Engine::Component {
public:
    static const std::shared_ptr<CxShared::PlayerProfile>& Profile();

    virtual void Init() = 0;

protected:
    void OnEnable() override { OnShown(); }
    void OnDisable() override { OnHidden(); }
    virtual void OnShown();
    virtual void OnHidden();

private:
    Engine::SubscriptionId profileChanged_ = 0;
};

// The shop button: a free daily deal is waiting.
class InGameNotificationShop : public InGameNotificationBaseObject {
public:
    Engine::Ref<Engine::GameObject> indicator;

    void Init() override;
};

// The profile button: achievements gained since the profile was last opened.
class InGameNotificationProfile : public InGameNotificationBaseObject {
public:
    Engine::Ref<Engine::GameObject> indicator;
    SOInGameNotificationBadgeCounter* counter = nullptr;

    void Init() override;
    // Bound to the control that opens the profile.
    void ProfileOpened();
};

// New and upgradable cards of some item classes; `countText` holds the number of new cards.
class InGameNotificationCardCount : public InGameNotificationBaseObject {
public:
    Engine::Ref<Engine::GameObject> countObject, upgradeObject;
    Engine::Ref<Engine::UiText> countText;

protected:
    void Show(const SOInGameNotificationItemList* store, const std::vector<CxShared::ItemClass>& classes);
};

// A deck tab: its classes' cards; a tap on the tab marks their card counts as seen.
class InGameNotificationDeckPart : public InGameNotificationCardCount {
public:
    std::vector<CxShared::ItemClass> targetClasses;
    SOInGameNotificationItemList* itemsListCache = nullptr;

    void Init() override;
    // Bound to the deck tab.
    void ClickedUpdateCache();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    Engine::SubscriptionId storeUpdated_ = 0;
};

// The main menu's deck button: every class; recounted when a screen closes.
class InGameNotificationMainMenuDeck : public InGameNotificationCardCount {
public:
    SOInGameNotificationItemList* itemListCache = nullptr;

    void Init() override;

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    Engine::SubscriptionId panelClosed_ = 0;
};

}  // namespace Korvane::CxClient::InGameNotification
