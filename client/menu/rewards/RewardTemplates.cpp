/*
 * Builds the reward screens' object trees in code and registers the builders with the engine under
 * their addresses. A builder takes a root object, adds rectangles, pictures and texts, and stores
 * pointers to them in the fields of the screen component, which works on them later. Nesting goes
 * by address, not by object: the view names the group template, the group names the item template,
 * and copies are made when a screen is filled. Register therefore has to run before a reward
 * screen is instantiated.
 */
#include "client/menu/rewards/RewardTemplates.h"

#include "client/app/data/SOMapSpritePrize.h"
#include "client/menu/ScreenTemplateParts.h"
#include "client/menu/rewards/ConsumedRewardView.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/menu/rewards/UnconsumedRewardItem.h"
#include "client/menu/rewards/UnconsumedRewardsGroup.h"
#include "client/menu/rewards/UnconsumedRewardsView.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::RewardTemplates {

using namespace UI::TemplateParts;

namespace {

// Both item kinds use this label, so their amounts look alike. It takes no raycasts, so a tap on
// the number does not stop at the text and can reach the button on the item's root.
Engine::UiText& AmountText(Engine::GameObject& parent, Engine::Vec2 centre) {
    auto& text = Rect(parent, "TxtAmount", centre, {120, 36}).AddComponent<Engine::UiText>();
    text.SetFontSize(26);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace

void BuildUnconsumedView(Engine::GameObject& root) {
    ScreenParts::ScreenRoot(root);
    auto& view = root.AddComponent<UI::UnconsumedRewards::UnconsumedRewardsView>();
    // The groups behind the front one sit higher, each a step smaller, so that their titles show
    // above it: the player sees what waits after the front group. The stack is centred a little
    // low to leave them room.
    view.parent = &Rect(root, "Groups", {0, -40}, {720, 420});
    // PositionAt multiplies this by a downward unit vector, so the negative value moves deeper
    // groups up: depth 1 lands at y = 90, depth 2 at y = 180.
    view.groupsSpace = -90;
    view.groupTemplate = {kUnconsumedGroup};
    view.selfUI = root.GetComponent<UIComponent>();
}

void BuildUnconsumedGroup(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({680, 380});
    // The view fades a whole group through this component as the group changes depth or leaves.
    root.AddComponent<Engine::CanvasGroup>();
    Image(root, "Background", {0, 0}, {680, 380}, Engine::Color::Hex(0x243447ff));
    auto& group = root.AddComponent<UI::UnconsumedRewards::UnconsumedRewardsGroup>();
    auto& title = Rect(root, "TxtGroupName", {0, 150}, {600, 48}).AddComponent<Engine::UiText>();
    title.SetFontSize(30);
    title.SetAlignment(Engine::TextAlignment::MiddleCenter);
    group.txtGroupName = &title;
    Engine::GameObject& items = Rect(root, "Rewards", {0, -20}, {640, 260});
    // The layout group places the items as they are added, so the code that fills the row sets no
    // positions.
    items.AddComponent<Engine::HorizontalLayoutGroup>();
    group.rewardsParent = &items;
    group.rewardTemplate = {kUnconsumedItem};
}

void BuildUnconsumedItem(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({140, 200});
    root.AddComponent<Engine::UiImage>().SetColor(Engine::Color::Hex(0x35506bff));
    auto& item = root.AddComponent<UI::UnconsumedRewards::UnconsumedRewardItem>();
    // The button sits on the item's root, which is also where Awake looks when this field is
    // unset.
    item.button = &root.AddComponent<Engine::Button>();
    item.prizeImage = &Image(root, "PrizeImage", {0, 20}, {110, 110}, Engine::Color::White());
    item.cardUI = &Rect(root, "CardUI", {0, 20}, {110, 150});
    PrizeDisplay::DressCardView(*item.cardUI);
    item.txtAmount = &AmountText(root, {0, -70});
    item.mapSpritePrize = root.GetEngine().DataAssets().Get<SOMapSpritePrize>("Main");
    item.readyToClaimIndicator =
        &Image(root, "ReadyToClaim", {0, 90}, {120, 12}, Engine::Color::Hex(0x3f9b4bff)).GetGameObject();
    // Added last, so the half-transparent black lies over the picture, card and amount; at 140 by
    // 200 it is exactly the item's size.
    item.claimedIndicator =
        &Image(root, "Claimed", {0, 0}, {140, 200}, Engine::Color{0, 0, 0, 0.5f}).GetGameObject();
}

void BuildConsumedView(Engine::GameObject& root) {
    ScreenParts::ScreenRoot(root);
    auto& view = root.AddComponent<UI::ConsumedRewardView>();
    Engine::GameObject& items = Rect(root, "Rewards", {0, 0}, {720, 260});
    items.AddComponent<Engine::HorizontalLayoutGroup>();
    view.rewardsParent = &items;
    view.rewardTemplate = {kConsumedItem};
}

void BuildConsumedItem(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({140, 200});
    root.AddComponent<Engine::Animator>();
    auto& item = root.AddComponent<UI::ConsumedRewardItem>();
    // Unlike in the unconsumed item, the picture, card and amount hang under one child, so
    // objectsParent reaches them together, apart from the root that holds the Animator.
    Engine::GameObject& visuals = Rect(root, "Objects", {0, 0}, {140, 200});
    item.objectsParent = &visuals;
    item.prizeImage = &Image(visuals, "PrizeImage", {0, 20}, {110, 110}, Engine::Color::White());
    item.cardUI = &Rect(visuals, "CardUI", {0, 20}, {110, 150});
    PrizeDisplay::DressCardView(*item.cardUI);
    item.txtAmount = &AmountText(visuals, {0, -70});
    item.mapSpritePrize = root.GetEngine().DataAssets().Get<SOMapSpritePrize>("Main");
    item._animator = root.GetComponent<Engine::Animator>();
}

// The order of these calls is free: the templates refer to one another by address, and an address
// is looked up only when a copy is made.
void Register(Engine::GameEngine& engine) {
    engine.Templates().Register(kUnconsumedView, &BuildUnconsumedView);
    engine.Templates().Register(kUnconsumedGroup, &BuildUnconsumedGroup);
    engine.Templates().Register(kUnconsumedItem, &BuildUnconsumedItem);
    engine.Templates().Register(kConsumedView, &BuildConsumedView);
    engine.Templates().Register(kConsumedItem, &BuildConsumedItem);
}

}  // namespace Korvane::CxClient::RewardTemplates
