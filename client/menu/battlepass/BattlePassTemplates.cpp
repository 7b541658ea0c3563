/*
 * Builds the battle pass screen and its step item as object trees in code and registers both
 * builders under their template addresses. BuildScreen hands the claim handler, the list builder
 * and the limit marker the same scroll list; the widgets read the cached season data themselves
 * once they start. The list builder gets only the step's address, and that address leads to
 * BuildStep. A step finds the claim handler through its singleton access, so no reference between
 * the two is set here.
 */
#include "client/menu/battlepass/BattlePassTemplates.h"

#include "client/app/audio/GameSounds.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/app/data/SpriteSource.h"
#include "client/menu/ScreenTemplateParts.h"
#include "client/menu/battlepass/BattlePassPrizeHandler.h"
#include "client/menu/battlepass/BattlePassUIPrizeSection.h"
#include "client/menu/battlepass/BattlePassWidgets.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::BattlePassTemplates {

using namespace UI::TemplateParts;
using namespace UI::BattlePass;

namespace {

// Ignores raycasts, so a text lying over a cell does not take the tap meant for the cell's button.
Engine::UiText& Text(Engine::GameObject& parent, const char* name, Engine::Vec2 centre, Engine::Vec2 size,
                     int fontSize) {
    auto& text = Rect(parent, name, centre, size).AddComponent<Engine::UiText>();
    text.SetFontSize(fontSize);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    text.SetRaycastTarget(false);
    return text;
}

// Wires every reference BattlePassUIPrizeDataSetter holds. The step section's Awake skips a cell
// whose button is null, so without the button the cell would still show its prize but never answer
// a tap.
BattlePassUIPrizeDataSetter& Cell(Engine::GameObject& parent, const char* name, Engine::Vec2 centre,
                                  Engine::Color colour) {
    Engine::GameObject& cell = Image(parent, name, centre, {104, 120}, colour).GetGameObject();
    auto& setter = cell.AddComponent<BattlePassUIPrizeDataSetter>();
    setter.button = &cell.AddComponent<Engine::Button>();
    setter.animator = &ScreenParts::PrizeAnimator(cell);
    setter.rewardImage = &Image(cell, "RewardImage", {0, 12}, {70, 70}, Engine::Color::White());
    setter.mapSpritePrize = cell.GetEngine().DataAssets().Get<SOMapSpritePrize>("Main");
    // The card view and the plain picture share the centre (0, 12); PrizeDisplay::ShowCell is
    // handed both for each prize.
    setter.cardUi = &Rect(cell, "CardUI", {0, 12}, {60, 84});
    PrizeDisplay::DressCardView(*setter.cardUi);
    setter.infoText = &Text(cell, "InfoText", {0, -42}, {100, 26}, 20);
    // The glow is 8 pixels wider and taller than the 104 x 120 cell, which leaves a rim of 4
    // pixels on each side. SetData switches both objects together.
    setter.readyToClaimIndicators = {
        &Image(cell, "ReadyGlow", {0, 0}, {112, 128}, Engine::Color{0.25f, 0.6f, 0.3f, 0.4f}).GetGameObject(),
        &Image(cell, "ReadyBadge", {40, 50}, {20, 20}, Engine::Color::Hex(0x3f9b4bff)).GetGameObject()};
    // Covers the whole cell lightly (alpha 0.25); the claimed shade below is the darker one
    // (0.55).
    setter.canBeClaimedIndicator =
        &Image(cell, "Later", {0, 0}, {104, 120}, Engine::Color{0, 0, 0, 0.25f}).GetGameObject();
    setter.claimedIndicator =
        &Image(cell, "Claimed", {0, 0}, {104, 120}, Engine::Color{0, 0, 0, 0.55f}).GetGameObject();
    return setter;
}

}  // namespace

void BuildScreen(Engine::GameObject& root) {
    UIComponent& screen = ScreenParts::ScreenRoot(root, Engine::Color::Hex(0x1d2a3aff));
    ScreenParts::CloseButton(root, screen, {430, 235});

    ScreenParts::ListView list = ScreenParts::HorizontalList(root, "Steps", {0, -20}, {940, 320});
    // Turns list positions into pixels. Steps lie 10 units apart, so 10 x 12 = 120 pixels, which
    // leaves a gap of 10 between items 110 wide.
    list.scroll->scale = kListScale;
    list.scroll->loadOffset = 50;
    // Steps look this component up when tapped and do nothing if it is absent, so it lives on the
    // screen's root.
    auto& handler = root.AddComponent<BattlePassPrizeHandler>();
    handler.scroll = list.scroll;
    handler.floatingMessage = &ScreenParts::FloatingMessage(root);
    handler.audioSource = &Sounds::AddEffectSource(root);
    handler.audioClaimCoin = Sounds::Effect("Rewards/ClaimCoin");
    handler.audioClaimGem = Sounds::Effect("Rewards/ClaimGem");
    handler.audioClaimCard = Sounds::Effect("Rewards/ClaimCard");
    handler.audioClaimChest = Sounds::Effect("Rewards/ClaimChest");
    handler.claimParticle = &ScreenParts::Effect(root, "ClaimParticle");
    handler.coinParticle = &ScreenParts::Effect(root, "CoinParticle");
    handler.gemParticle = &ScreenParts::Effect(root, "GemParticle");
    handler.messageTrackLocked = {"UI/UIE_BattlePass_TrackLocked"};
    handler.messageNotAvailable = {"UI/UIE_BattlePass_NotAvailable"};
    handler.messageFirstClaimPrevious = {"UI/UIE_Prize_FirstClaimPrevious"};
    handler.messageAlreadyClaimed = {"UI/UIE_Prize_AlreadyClaimed"};

    // The limit marker and the cover over the steps beyond it, on the list.
    Engine::GameObject& marker =
        Image(*list.content, "LimitIndicator", {0, 0}, {4, 300}, Engine::Color::Hex(0xf2c14eff))
            .GetGameObject();
    auto* markerRect = marker.GetComponent<Engine::RectTransform>();
    // Anchored to the left edge of the content, at half height, because the limit indicator sets x
    // as a distance from that edge and y as 0.
    markerRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    Engine::GameObject& cover =
        Image(*list.content, "LimitCover", {0, 0}, {0, 0}, Engine::Color{0, 0, 0, 0.45f}).GetGameObject();
    auto& limit = root.AddComponent<BattlePassUILimitIndicator>();
    limit.scroll = list.scroll;
    limit.indicator = markerRect;
    // Built without a size; BattlePassUILimitIndicator::Start stretches it from the limit to the
    // content's right end.
    limit.cover = cover.GetComponent<Engine::RectTransform>();

    auto& constructor = root.AddComponent<BattlePassUIConstructor>();
    constructor.scroll = list.scroll;
    // Must be an address that Register has filled, since the list creates its items from it.
    constructor.stepTemplate = {kStep};

    Engine::GameObject& crowns = Rect(root, "CrownCounter", {-300, 230}, {260, 40});
    auto& counter = crowns.AddComponent<BattlePassUICrownCounter>();
    counter.autoSet = true;
    auto& fill = Image(crowns, "Fill", {0, 0}, {260, 40}, Engine::Color::Hex(0xf2c14eff));
    // SetFillAmount cuts the picture only for the Filled type.
    fill.SetType(Engine::ImageType::Filled);
    counter.fill = &fill;
    counter.txtProgresses = {&Text(crowns, "Progress", {0, 0}, {260, 40}, 24)};

    auto& timer = root.AddComponent<BattlePassUISeasonTimer>();
    timer.textTimer = &Text(root, "SeasonTimer", {120, 230}, {220, 40}, 24);

    Engine::GameObject& gold = Rect(root, "GoldTrack", {-420, 160}, {120, 40});
    Label(gold, "Text", {0, 0}, {120, 40}, 20).SetTerm("Shop/BattlePass_Gold");
    gold.AddComponent<BattlePassUIGoldIndicator>().statusWhenGold = true;
    // Without the gold pass its track shows a lock.
    Engine::UiImage& lock = Image(root, "FreeTrackLock", {-420, 160}, {40, 40}, Engine::Color::White());
    lock.SetSprite(
        UI::DefaultSprites().GetSprite(SpriteReference{"Assets/Sprites/Factory/Parts/Locked.png"}));
    // Same place as the Gold label but the opposite condition, so exactly one of the two stays
    // active after Start.
    lock.GetGameObject().AddComponent<BattlePassUIGoldIndicator>().statusWhenGold = false;
}

void BuildStep(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({110, 300});
    // The section's scrollItem is not set here; its Awake finds this component on the same object
    // and takes the step index from it.
    root.AddComponent<UI::PoolScrollRectItem>();
    auto& section = root.AddComponent<BattlePassUIPrizeSection>();
    // Cells are 120 high, so Gold spans 10 to 130 and Free -130 to -10, within the item's height
    // of 300.
    section.prizeGold = &Cell(root, "Gold", {0, 70}, Engine::Color::Hex(0x7f6a2aff));
    section.prizeFree = &Cell(root, "Free", {0, -70}, Engine::Color::Hex(0x35506bff));
}

void Register(Engine::GameEngine& engine) {
    engine.Templates().Register(kScreen, &BuildScreen);
    engine.Templates().Register(kStep, &BuildStep);
}

}  // namespace Korvane::CxClient::BattlePassTemplates
