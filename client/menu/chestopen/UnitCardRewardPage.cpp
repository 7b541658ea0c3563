/*
 * Fills both layouts of a reward page with the same content, skipping text, label and animator
 * elements that are not set. Animation goes through SetAnimTrigger, which the ribbon uses too,
 * after a delay.
 */
#include "client/menu/chestopen/UnitCardRewardPage.h"

#include "client/app/data/SpriteSource.h"

namespace Engine = Korvane::Engine;
using Korvane::CxShared::RarityType;

std::string UnitCardRewardPage::RarityTerm(RarityType rarity) {
    switch (rarity) {
        case RarityType::Rare:
            return "UI/UIE_Rarity_Rare";
        case RarityType::Epic:
            return "UI/UIE_Rarity_Epic";
        case RarityType::Legendary:
            return "UI/UIE_Rarity_Legendary";
        default:
            return "UI/UIE_Rarity_Common";
    }
}

void UnitCardRewardPage::SetX(int amount) {
    // The size tag covers only the x, so an amount of 25 reads as an x of size 30 followed by 25
    // in the text's own size.
    const std::string text = "<size=30>x</size>" + std::to_string(amount);
    for (Engine::UiText* t : {XCard.Get(), XCardEn.Get()})
        if (t)
            t->SetText(text);
}

void UnitCardRewardPage::SetSprite(const Korvane::CxClient::SpriteReference& sprite) {
    sprite_ = sprite;
    for (Engine::UiImage* image : {Img.Get(), ImgEn.Get()})
        Korvane::CxClient::UI::ShowSprite(image, sprite);
}

void UnitCardRewardPage::SetTitle(const std::string& term) {
    for (Engine::LocalizedLabel* l : {Title.Get(), TitleEn.Get()})
        if (l)
            l->SetTerm(term);
}

void UnitCardRewardPage::SetRarity(RarityType rarity) {
    const std::string term = RarityTerm(rarity);
    for (Engine::LocalizedLabel* l : {Rarity.Get(), RarityEn.Get()})
        if (l)
            l->SetTerm(term);
}

void UnitCardRewardPage::SetAnimTrigger(const std::string& trigger) {
    for (Engine::Animator* a : {Anim.Get(), AnimEn.Get()})
        if (a && a->IsActiveAndEnabled() && a->HasParameter(trigger))
            a->SetTrigger(trigger);
}

void UnitCardRewardPage::SetNewCardRibbon() {
    StartRoutine(_activateRibbon());
}

// SetAnimTrigger checks the animators after the delay, not when the ribbon was asked for, so a
// page switched off in the meantime gets no trigger.
Engine::Routine UnitCardRewardPage::_activateRibbon() {
    co_await Engine::WaitForSeconds{RibbonDelay};
    SetAnimTrigger(kNewCard);
}
