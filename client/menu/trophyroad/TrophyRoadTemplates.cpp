/*
 * Builds the trophy road screen and its two list items in code and registers the builders under
 * their template addresses. BuildScreen makes the list first, because the prize handler, the
 * constructor, the bars and the screen handler all refer to it. It then links these components to
 * each other, so that at run time the screen handler drives the constructor, and the constructor
 * hands the prize handler to each prize the list creates. The arena and prize builders put the
 * list item component and the road component on the same root object, where each can be found from
 * the other.
 */
#include "client/menu/trophyroad/TrophyRoadTemplates.h"

#include <memory>

#include "client/app/audio/GameSounds.h"
#include "client/app/data/SOMapArenaBase.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/menu/ScreenTemplateParts.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/menu/trophyroad/TrophyRoadHandler.h"
#include "client/menu/trophyroad/TrophyRoadUIArena.h"
#include "client/menu/trophyroad/TrophyRoadUIPrize.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/animation/Animator.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::TrophyRoadTemplates {

using namespace UI::TemplateParts;
using namespace UI::TrophyRoad;

namespace {

// The number of card slots in an arena item. TrophyRoadUIArena fills no more than these, so if an
// arena unlocks five cards, the first three are shown.
constexpr int kArenaCards = 3;
// Canvas units per road unit: the road's widths (36 a prize) are too narrow for readable tiles.
constexpr float kRoadScale = 1.6f;

// The entrance: the road slides in, and the clip's last moment raises the end event.
std::shared_ptr<Engine::AnimatorController> EntranceController() {
    // The clip does not loop. Its two tracks grow the scale from 0.9 to 1 over the whole length.
    auto clip = std::make_shared<Engine::AnimationClip>("Entrance", kEntranceSeconds, false);
    clip->AddTransformTrack("", Engine::TransformProperty::ScaleX, {{0, 0.9f}, {kEntranceSeconds, 1}});
    clip->AddTransformTrack("", Engine::TransformProperty::ScaleY, {{0, 0.9f}, {kEntranceSeconds, 1}});
    // The name must be the one TrophyRoadEntranceAnimationEventHelper compares with. With another
    // name the entrance object would stay active and the scroll to the target would never start.
    clip->AddEvent({kEntranceSeconds, TrophyRoadEntranceAnimationEventHelper::kEvent, 0, 0, {}});
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->layers.push_back({"Base", 1, {{"Entrance", clip, 1}}, "Entrance", {}});
    return controller;
}

}  // namespace

void BuildScreen(Engine::GameObject& root) {
    Engine::GameEngine& engine = root.GetEngine();
    UIComponent& screen = ScreenParts::ScreenRoot(root, Engine::Color::Hex(0x1b2838ff));
    ScreenParts::CloseButton(root, screen, {430, 235});

    ScreenParts::ListView list = ScreenParts::HorizontalList(root, "Road", {0, -10}, {940, 380});
    list.scroll->loadOffset = 560;
    // A prize 36 road units wide gets 57.6 canvas units, which leaves 3.6 between tiles that are
    // 54 wide. The bars read the same scale from the list, so their ends keep in step with the
    // items.
    list.scroll->scale = kRoadScale;
    auto& prizes = root.AddComponent<TrophyRoadPrizeHandler>();
    prizes.scroll = list.scroll;
    prizes.floatingMessage = &ScreenParts::FloatingMessage(root);
    prizes.audioSource = &Sounds::AddEffectSource(root);
    prizes.audioClaimCoin = Sounds::Effect("Rewards/ClaimCoin");
    prizes.audioClaimGem = Sounds::Effect("Rewards/ClaimGem");
    prizes.audioClaimCard = Sounds::Effect("Rewards/ClaimCard");
    prizes.audioClaimChest = Sounds::Effect("Rewards/ClaimChest");
    prizes.audioErrorAlreadyClaimed = Sounds::Effect("Rewards/ErrorAlreadyClaimed");
    prizes.audioErrorFirstClaimPrevious = Sounds::Effect("Rewards/ErrorClaimPrevious");
    prizes.audioErrorCannotClaim = Sounds::Effect("Rewards/ErrorCannotClaim");
    prizes.claimParticle = &ScreenParts::Effect(root, "ClaimParticle");
    prizes.coinParticle = &ScreenParts::Effect(root, "CoinParticle");
    prizes.gemParticle = &ScreenParts::Effect(root, "GemParticle");
    prizes.messageAlreadyClaimed = {"UI/UIE_Prize_AlreadyClaimed"};
    prizes.messageFirstClaimPrevious = {"UI/UIE_Prize_FirstClaimPrevious"};
    prizes.messageCannotClaim = {"UI/UIE_TrophyRoad_CannotClaim"};

    auto& constructor = root.AddComponent<TrophyRoadUIConstructor>();
    constructor.scroll = list.scroll;
    constructor.prizeHandler = &prizes;
    // The list makes its items from these addresses, so both must be registered by the time the
    // constructor's Set adds data.
    constructor.arenaTemplate = {kArena};
    constructor.prizeTemplate = {kPrize};
    // Both bars have the same place and height, so sibling order decides which one covers the
    // other. The bar of the best count is made first and the player's own bar after it.
    for (bool best : {true, false}) {
        // The bars lie on the road, from its start.
        Engine::GameObject& bar =
            Rect(*list.content, best ? "HighestTrophyBar" : "TrophyBar", {0, -176}, {10, 16});
        auto& barRect = *bar.GetComponent<Engine::RectTransform>();
        // With anchor and pivot at the left edge, a change of width moves only the right end, and
        // the bar keeps starting where the road starts.
        barRect.SetAnchors({0, 0.5f}, {0, 0.5f});
        barRect.SetPivot({0, 0.5f});
        bar.AddComponent<Engine::UiImage>().SetColor(best ? Engine::Color::Hex(0x7f6a2aff)
                                                          : Engine::Color::Hex(0xf2c14eff));
        // The bar resizes its own rectangle. Its width of 10 lasts until Set replaces it, while
        // the height of 16 is kept.
        auto& trophyBar = bar.AddComponent<TrophyRoadTrophyBar>();
        trophyBar.fillImage = &barRect;
        trophyBar.scroll = list.scroll;
        (best ? constructor.highestTrophyBar : constructor.trophyBar) = &trophyBar;
    }
    auto& trophies = Rect(root, "CurrentTrophy", {-380, 235}, {160, 40}).AddComponent<Engine::UiText>();
    trophies.SetFontSize(28);
    constructor.currentTrophyText = &trophies;

    auto& handler = root.AddComponent<TrophyRoadHandler>();
    handler.constructor = &constructor;
    handler.scroll = list.scroll;
    handler.currentArenaImage = &Image(root, "CurrentArena", {-440, 235}, {44, 44}, Engine::Color::White());
    // If this map is null, the handler's Start leaves the current arena's picture alone.
    handler.arenaPreviewMap = engine.DataAssets().Get<SOMapArenaSprite>("Main");
    // The animator and the receiver of its event share one object, which the receiver switches off
    // when the clip ends.
    Engine::Ref<Engine::GameObject> entrance = engine.CreateObject("Entrance", list.view);
    entrance->AddComponent<Engine::RectTransform>();
    entrance->AddComponent<Engine::Animator>().SetController(EntranceController());
    entrance->AddComponent<TrophyRoadEntranceAnimationEventHelper>().handler = &handler;
    // Inactive until the handler's Start switches it on, so that the entrance begins with the
    // screen's own start.
    entrance->SetActive(false);
    handler.entranceAnimationObject = entrance;
}

void BuildArena(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({240, 340});
    // TrophyRoadUIArena looks for this component on its own object in Awake, listens to it for new
    // data and reads the road position from it.
    root.AddComponent<UI::PoolScrollRectItem>();
    Image(root, "Frame", {0, 0}, {240, 340}, Engine::Color::Hex(0x2c4a66ff));
    auto& positionText = Rect(root, "PositionText", {0, 140}, {220, 40}).AddComponent<Engine::UiText>();
    positionText.SetFontSize(30);
    positionText.SetAlignment(Engine::TextAlignment::MiddleCenter);
    Engine::GameObject& cards = Rect(root, "Cards", {0, -104}, {240, 110});
    for (int j = 0; j < kArenaCards; ++j) {
        // The slots are centred at -76, 0 and 76. At 70 wide they leave gaps of 6 and span 222 of
        // the 240 available.
        Engine::GameObject& slot =
            Rect(cards, "Card" + std::to_string(j), {-76.0f + 76.0f * static_cast<float>(j), 0}, {70, 96});
        auto& card = slot.AddComponent<TrophyRoadUIArenaCard>();
        card.cardUI = &Rect(slot, "CardUI", {0, 0}, {70, 96});
        PrizeDisplay::DressCardView(*card.cardUI);
        card.button = &slot.AddComponent<Engine::Button>();
    }
    Engine::GameObject& info = Rect(root, "ArenaInfo", {0, 100}, {220, 40});
    auto& arena = root.AddComponent<TrophyRoadUIArena>();
    arena.positionText = &positionText;
    arena.arenaPreview = &Image(root, "ArenaPreview", {0, 20}, {200, 140}, Engine::Color::White());
    arena.arenaPreviewMap = root.GetEngine().DataAssets().Get<SOMapArenaSprite>("Main");
    // Must be set before the arena's Awake, which collects the card slots once from the direct
    // children of this object.
    arena.cardsParent = &cards;
    arena.arenaInfo = &info;
}

void BuildPrize(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({54, 170});
    root.AddComponent<UI::PoolScrollRectItem>();
    // The constructor looks for this component on the list item itself, so it has to sit on the
    // root and not on a child.
    auto& prize = root.AddComponent<TrophyRoadUIPrize>();
    prize.background = &root.AddComponent<Engine::UiImage>();
    // Four tile pictures, in line with the four states that PrizeClicked tells apart.
    prize.bgImageClaimed = {"Assets/Sprites/Prizes/Tile_Claimed.png"};
    prize.bgImageReadyToClaim = {"Assets/Sprites/Prizes/Tile_Claimable.png"};
    prize.bgImageReadyToClaimButNotYet = {"Assets/Sprites/Prizes/Tile_NotYet.png"};
    prize.bgImageNotAvailable = {"Assets/Sprites/Prizes/Tile_Locked.png"};
    prize.button = &root.AddComponent<Engine::Button>();
    prize.animator = &ScreenParts::PrizeAnimator(root);
    // The tile's pictures keep their lower part for the lock: the texts stay above it.
    prize.rewardImage = &Image(root, "RewardImage", {0, 50}, {46, 46}, Engine::Color::White());
    prize.mapSpritePrize = root.GetEngine().DataAssets().Get<SOMapSpritePrize>("Main");
    prize.cardUi = &Rect(root, "CardUI", {0, 44}, {46, 64});
    PrizeDisplay::DressCardView(*prize.cardUi);
    // This text reaches from 16 down to -12 and the position text from -12 to -36. The rest of the
    // tile, down to -85, stays free for the lower part of the picture.
    auto& info = Rect(root, "InfoText", {0, 2}, {54, 28}).AddComponent<Engine::UiText>();
    info.SetFontSize(20);
    info.SetAlignment(Engine::TextAlignment::MiddleCenter);
    prize.infoText = &info;
    auto& position = Rect(root, "PositionText", {0, -24}, {54, 24}).AddComponent<Engine::UiText>();
    position.SetFontSize(17);
    position.SetAlignment(Engine::TextAlignment::MiddleCenter);
    prize.positionText = &position;
    prize.readyToClaimIndicator =
        &Image(root, "ReadyToClaim", {0, 78}, {46, 8}, Engine::Color::Hex(0x3f9b4bff)).GetGameObject();
    // Half-transparent black over the full 54 by 170 tile. It is the last child because it has to
    // darken everything made before it.
    prize.claimedIndicator =
        &Image(root, "Claimed", {0, 0}, {54, 170}, Engine::Color{0, 0, 0, 0.5f}).GetGameObject();
}

void Register(Engine::GameEngine& engine) {
    engine.Templates().Register(kScreen, &BuildScreen);
    engine.Templates().Register(kArena, &BuildArena);
    engine.Templates().Register(kPrize, &BuildPrize);
}

}  // namespace Korvane::CxClient::TrophyRoadTemplates
