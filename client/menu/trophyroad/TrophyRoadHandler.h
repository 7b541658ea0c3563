#pragma once
// The trophy-road screen: the road built on one horizontal recycling list (every arena and every
// prize), the bars of the own and best trophies, the entrance animation and the scroll to the
// target trophy after it. The main menu's indicator gives the target (ITrophyRoadView).

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapArenaBase.h"
#include "client/menu/MainMenuViewTrophyRoadIndicator.h"
#include "client/menu/trophyroad/TrophyRoadPrizeHandler.h"
#include "client/menu/trophyroad/TrophyRoadTrophyBar.h"
#include "client/ui/widgets/PoolScrollRect.h"
#include "engine/animation/AnimationClip.h"
#include "engine/async/Routine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::UI::TrophyRoad {

class TrophyRoadUIConstructor : public Engine::Component {
public:
    TemplateReference arenaTemplate, prizeTemplate;  // list items with TrophyRoadUIArena / TrophyRoadUIPrize
    Engine::Ref<PoolScrollRect> scroll;
    Engine::Ref<TrophyRoadPrizeHandler> prizeHandler;
    Engine::Ref<TrophyRoadTrophyBar> trophyBar, highestTrophyBar;
    Engine::Ref<Engine::UiText> currentTrophyText;

    void Set();

protected:
    void OnDestroy() override;

private:
    Engine::SubscriptionId created_ = 0;
};

class TrophyRoadHandler : public Engine::Component, public MainMenu::ITrophyRoadView {
public:
    static constexpr float kFirstJumpSeconds = 0.03f;
    static constexpr float kScrollSeconds = 0.5f;

    Engine::Ref<Engine::GameObject> entranceAnimationObject;
    Engine::Ref<Engine::UiImage> currentArenaImage;
    Engine::Ref<TrophyRoadUIConstructor> constructor;
    Engine::Ref<PoolScrollRect> scroll;
    const SOMapArenaSprite* arenaPreviewMap = nullptr;

    void JumpToTrophy(int trophy) { _targetTrophyToScroll = trophy; }
    void SetTargetTrophy(int trophy) override { JumpToTrophy(trophy); }
    int TargetTrophy() const { return _targetTrophyToScroll; }
    void EntranceAnimationCompletedScrollToTargetTrophy();
    const SpriteReference& CurrentArenaSprite() const { return currentArenaSprite_; }

protected:
    void Start() override;

private:
    Engine::Routine JumpToArenaStart(int trophy);

    int _targetTrophyToScroll = -1;
    SpriteReference currentArenaSprite_;
};

// Receives the entrance animation's end event (the clip event "EntranceAnimationCompleted").
class TrophyRoadEntranceAnimationEventHelper : public Engine::Component,
                                               public Engine::IAnimationEventReceiver {
public:
    static constexpr const char* kEvent = "EntranceAnimationCompleted";

    Engine::Ref<TrophyRoadHandler> handler;

    void EntranceAnimationCompleted();
    void OnAnimationEvent(const Engine::AnimationEvent& event) override {
        if (event.functionName == kEvent)
            EntranceAnimationCompleted();
    }
};

// One background picture per arena, made from the template under the parent.
class TrophyRoadUIBackgroundHandler : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> backgroundParent;
    TemplateReference backgroundTemplate;  // an object with a UiImage
    const SOMapArenaSprite* arenaImageMap = nullptr;

    // Shows the pictures of the arena and of the one before it; the arena's picture (null for an
    // index without one).
    Engine::UiImage* SetActiveAndGet(int index);
    const std::vector<SpriteReference>& Sprites() const { return sprites_; }

protected:
    void Start() override;

private:
    std::vector<Engine::Ref<Engine::UiImage>> _images;
    std::vector<SpriteReference> sprites_;
};

}  // namespace Korvane::CxClient::UI::TrophyRoad
