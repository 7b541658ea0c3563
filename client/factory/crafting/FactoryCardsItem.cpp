/*
 * Fills one card tile and runs its craft from the tap to the rebuilt list. SetData copies the
 * entry into c, and the later steps work from that copy, so the counters can start at the old
 * stock even after the command has run. OnProduceClicked starts the forward movement and the Craft
 * routine side by side. Craft sends the command, plays the timed steps and finally asks the tab
 * for new tiles. The two remaining click handlers pass their request to the tab's links.
 */
#include "client/factory/crafting/FactoryCardsItem.h"

#include <cmath>
#include <memory>
#include <string>

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/factory/crafting/FactoryCards.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/tween/Tween.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

using Utility::Cache::KCache;

namespace {

// The stock comes first, then the need for a single copy: 13 owned at 5 per copy reads "13/5".
std::string Stock(int available, int perCopy) {
    return std::to_string(available) + "/" + std::to_string(perCopy);
}

void SetText(const Engine::Ref<Engine::UiText>& text, std::string value) {
    if (text)
        text->SetText(std::move(value));
}

}  // namespace

void FactoryCardsItem::SetData(const CxShared::CardCraftItem& p, const Engine::SpritePtr& /*cardSprite*/,
                               const Engine::SpritePtr& in1, const Engine::SpritePtr& in2,
                               FactoryCards& parent) {
    handler = Engine::Ref<FactoryCards>(&parent);
    c = p;
    const bool can = c.numCard > 0;
    // The overlays are either full or empty here; partial fills appear only while Craft drains
    // them.
    for (const auto& image : activeStateObjects) {
        if (image)
            image->SetFillAmount(can ? 1.0f : 0.0f);
    }
    if (activeStateButton)
        activeStateButton->SetActive(can);
    if (deactiveStateButton)
        deactiveStateButton->SetActive(!can);
    if (const auto& profile = KCache::OurProfile().Value(); profile && cardUI)
        cardUI->Set(c.cardType, *profile);
    if (ingredient1Image)
        ingredient1Image->SetSprite(in1);
    if (ingredient2Image)
        ingredient2Image->SetSprite(in2);
    SetText(cardAmount, std::to_string(c.numCard) + "X");
    SetText(ingredient1Amount, Stock(c.availableIngredient1, c.numIngredient1));
    SetText(ingredient2Amount, Stock(c.availableIngredient2, c.numIngredient2));
}

void FactoryCardsItem::OnProduceClicked() {
    if (Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine())) {
        Engine::Transform& transform = GetGameObject().GetTransform();
        Engine::Ref<Engine::Object> owner(this);
        presentation->Tweens()
            .Scale(transform, {kProducedScale, kProducedScale, kProducedScale}, 1)
            ->SetEase(Engine::Ease::OutBack)
            .SetTarget(&transform, owner);
        // Runs together with the scaling but ends sooner, after 0.3 of its 1 second.
        presentation->Tweens().Move(transform, {0, 0, 0}, 0.3f)->SetTarget(&transform, owner);
    }
    StartRoutine(Craft());
}

// Runs a stock text from one number to another within a second. Without a presentation layer the
// final number is written at once, so the text still ends up right.
void FactoryCardsItem::CountDown(const Engine::Ref<Engine::UiText>& text, int from, int to, int perCopy) {
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    if (presentation == nullptr || !text) {
        SetText(text, Stock(to, perCopy));
        return;
    }
    // Shared by both callbacks, because the tween goes on reading and writing the value after this
    // function has returned.
    auto shown = std::make_shared<float>(static_cast<float>(from));
    Engine::Ref<Engine::UiText> target = text;
    presentation->Tweens()
        .Value([shown] { return *shown; },
               [shown, target, perCopy](float v) {
                   *shown = v;
                   // The text is looked up at each step, as it may be gone before the tween ends.
                   // Rounding to the nearest whole number shows 3.6 as 4.
                   if (Engine::UiText* t = target.Get())
                       t->SetText(Stock(static_cast<int>(std::lround(v)), perCopy));
               },
               static_cast<float>(to), 1)
        ->SetEase(Engine::Ease::Linear)
        .SetTarget(text.Get(), Engine::Ref<Engine::Object>(this));
}

// The waits add up to 5.4 seconds (0.9, 1, 2.5 and 1), after which the tab is rebuilt. The command
// goes first and takes c with its full numCard.
Engine::Routine FactoryCardsItem::Craft() {
    // The status is not read: the show and the rebuild follow the cached record whatever it did.
    Command::Execute("CraftCard", c);
    if (FactoryCards* tab = handler.Get())
        tab->CraftStarted(c.cardType);
    if (animator)
        animator->SetTrigger("CardCraft");
    // Both buttons go off, so the tile offers no second craft during the show.
    if (activeStateButton)
        activeStateButton->SetActive(false);
    if (deactiveStateButton)
        deactiveStateButton->SetActive(false);
    co_await Engine::WaitForSeconds{0.9f};

    // With 13 parts, 5 per copy and 2 copies the text runs from 13 to 3. It can't pass below zero,
    // since numCard is the smaller of the two whole quotients.
    CountDown(ingredient1Amount, c.availableIngredient1,
              c.availableIngredient1 - c.numIngredient1 * c.numCard, c.numIngredient1);
    CountDown(ingredient2Amount, c.availableIngredient2,
              c.availableIngredient2 - c.numIngredient2 * c.numCard, c.numIngredient2);
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    for (std::size_t i = 0; i < activeStateObjects.size(); ++i) {
        Engine::UiImage* image = activeStateObjects[i].Get();
        if (image == nullptr)
            continue;
        if (presentation != nullptr)
            presentation->Tweens()
                .FillAmount(*image, 0, i < 2 ? 1.0f : 2.0f)
                ->SetTarget(image, Engine::Ref<Engine::Object>(this));
        else
            image->SetFillAmount(0);
    }
    // Cleared only now, because both countdowns above need the number of copies made.
    c.numCard = 0;
    co_await Engine::WaitForSeconds{1};

    // The cached profile is fetched anew after the wait, so the card counts up to what the record
    // holds at this moment.
    if (const auto& profile = KCache::OurProfile().Value(); profile && cardUI)
        cardUI->SetCardAmountWithAnimation(c.cardType, *profile);
    co_await Engine::WaitForSeconds{2.5f};

    // The drop takes 0.4 seconds and so fits inside the wait that follows, before the tile is
    // replaced.
    if (presentation != nullptr) {
        Engine::Transform& transform = GetGameObject().GetTransform();
        presentation->Tweens()
            .Move(transform, {0, -15, 0}, 0.4f)
            ->SetEase(Engine::Ease::InBack)
            .SetTarget(&transform, Engine::Ref<Engine::Object>(this));
    }
    co_await Engine::WaitForSeconds{1};

    // Must stay the last step: the rebuild destroys this very tile along with the others.
    if (FactoryCards* tab = handler.Get())
        tab->UpdateData();
}

void FactoryCardsItem::OnMaterialClicked(int index) {
    if (FactoryCards* tab = handler.Get())
        tab->Links().OpenPartPreview(*tab, partPreview, index == 0 ? c.ingredient1 : c.ingredient2);
}

void FactoryCardsItem::OnResourceNotEnough() {
    if (FactoryCards* tab = handler.Get())
        tab->Links().ShowFloatingMessage(resourceNotEnoughMessage);
}

}  // namespace Korvane::CxClient
