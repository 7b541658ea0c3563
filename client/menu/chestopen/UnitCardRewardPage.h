#pragma once
// One reward page of the chest-opening screen: picture, title, rarity and amount, each element
// held twice (the second one, ending in "En", belongs to the page's second layout) and both filled.

#include <string>

#include "client/app/data/AssetReferences.h"
#include "engine/animation/Animator.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "shared/model/config/ConfigEnums.h"

class UnitCardRewardPage : public Korvane::Engine::Component {
public:
    static constexpr const char* kHide = "Hide";
    static constexpr const char* kGridEntrance = "GridEntrance";
    static constexpr const char* kFadeOut = "FadeOut";
    static constexpr const char* kNewCard = "NewCard";

    Korvane::Engine::Ref<Korvane::Engine::LocalizedLabel> Title, TitleEn;
    Korvane::Engine::Ref<Korvane::Engine::LocalizedLabel> Rarity, RarityEn;
    Korvane::Engine::Ref<Korvane::Engine::UiText> XCard, XCardEn;
    Korvane::Engine::Ref<Korvane::Engine::UiImage> Img, ImgEn;
    Korvane::Engine::Ref<Korvane::Engine::GameObject> NewCardRibbon, NewCardRibbonEn;
    float RibbonDelay = 1.0f;
    Korvane::Engine::Ref<Korvane::Engine::Animator> Anim, AnimEn;

    // The rarity's term: Rare, Epic and Legendary by name, Common for every other value.
    static std::string RarityTerm(Korvane::CxShared::RarityType rarity);

    void SetX(int amount);
    // The picture's address (the client has no sprite catalogue yet, so the page keeps it).
    void SetSprite(const Korvane::CxClient::SpriteReference& sprite);
    void SetTitle(const std::string& term);
    void SetRarity(Korvane::CxShared::RarityType rarity);
    // Fires the trigger on each of the two state machines that is active, enabled and has it.
    void SetAnimTrigger(const std::string& trigger);
    void SetNewCardRibbon();

    const Korvane::CxClient::SpriteReference& Sprite() const { return sprite_; }
    // Set once the screen has sent the page off (it is destroyed a little later).
    bool leaving = false;

private:
    Korvane::Engine::Routine _activateRibbon();

    Korvane::CxClient::SpriteReference sprite_;
};
