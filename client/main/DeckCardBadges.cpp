/*
 * Builds the deck card in two layers: the deck screen's own builder makes the card, then two
 * hidden badge images and the components that drive them are added to the same root.
 * DeckCardBadges joins the sides: the card's face calls its Init methods through the
 * IDeckCardBadges interface, and a tap on the card's button reaches Tapped. Registration reuses
 * the key of the plain card, so code that asks for that template needs no change.
 */
#include "client/main/DeckCardBadges.h"

#include "client/collection/deck/DeckScreenLinks.h"
#include "client/collection/deck/DeckScreenTemplates.h"
#include "client/collection/deck/DeckSelectionCard.h"
#include "client/menu/badges/InGameNotificationDeckCard.h"
#include "client/menu/badges/SOInGameNotificationStores.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Main {

namespace {

using namespace UI::TemplateParts;
using DeckSelectionV2::DeckSelectionCard;

// The face's badges, on the card itself.
class DeckCardBadges final : public Engine::Component, public DeckSelectionV2::IDeckCardBadges {
public:
    Engine::Ref<InGameNotification::Deck::InGameNotificationNewCard> newCard;
    Engine::Ref<InGameNotification::Deck::InGameNotificationUpgrade> upgrade;

    void InitNewCard(CxShared::WeaponType type) override {
        if (newCard)
            newCard->Init(type);
    }
    void InitUpgrade(CxShared::WeaponType type) override {
        if (upgrade)
            upgrade->Init(type);
    }
    // A look at the card: it is new no more, and its card count is seen.
    void Tapped() {
        // A badge the face never initialised, as on an unowned card, has no notification to clear,
        // so the tap leaves it alone.
        if (newCard && newCard->Initialized())
            newCard->ClickedRemoveNotification();
        if (upgrade && upgrade->Initialized())
            upgrade->ClickedRemoveNotification();
    }
};

void BuildCardWithBadges(Engine::GameObject& root) {
    // Has to come first: the face and the button looked up further down are components this call
    // puts on the root.
    DeckScreenTemplates::BuildCard(root);
    auto* store = root.GetEngine().DataAssets().Single<InGameNotification::SOInGameNotificationItemList>();
    auto& badges = root.AddComponent<DeckCardBadges>();
    Engine::UiImage& fresh = Image(root, "NewCardBadge", {-44, 64}, {30, 18}, Engine::Color::Hex(0xd9463bff));
    // The badge lies over the card, so it must not take the taps meant for the card's button.
    fresh.SetRaycastTarget(false);
    Text(fresh.GetGameObject(), "TxtNew", {0, 0}, {30, 18}, 12).SetText("NEW");
    auto& newCard = root.AddComponent<InGameNotification::Deck::InGameNotificationNewCard>();
    newCard.indicator = &fresh.GetGameObject();
    // Both badges share one store, so what a tap marks as seen and what the badges show come from
    // the same list.
    newCard.itemsListCache = store;
    Engine::UiImage& ready = Image(root, "UpgradeBadge", {50, 40}, {16, 16}, Engine::Color::Hex(0x7ed957ff));
    ready.SetRaycastTarget(false);
    auto& upgrade = root.AddComponent<InGameNotification::Deck::InGameNotificationUpgrade>();
    upgrade.indicator = &ready.GetGameObject();
    upgrade.itemsListCache = store;
    // Hidden until the face initialises them: an unowned card shows neither.
    fresh.GetGameObject().SetActive(false);
    ready.GetGameObject().SetActive(false);
    badges.newCard = &newCard;
    badges.upgrade = &upgrade;
    if (auto* face = root.GetComponent<DeckSelectionV2::DeckSelectionCardInfoSetter>())
        face->SetBadges(&badges);
    if (auto* card = root.GetComponent<DeckSelectionCard>(); card && card->button) {
        // The handler holds a Ref and tests it at each tap instead of capturing a bare reference
        // to the component.
        Engine::Ref<DeckCardBadges> self(&badges);
        card->button->OnClick.Subscribe([self] {
            if (self)
                self->Tapped();
        });
    }
}

}  // namespace

void RegisterDeckCardWithBadges(Engine::GameEngine& engine) {
    engine.Templates().Register(DeckScreenTemplates::kCard, &BuildCardWithBadges);
}

}  // namespace Korvane::CxClient::Main
