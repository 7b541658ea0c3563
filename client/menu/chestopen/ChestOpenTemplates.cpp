/*
 * Builds the chest-opening screen, the chest model and the reward page as object trees and
 * registers them by address. The screen holds no chest or page itself: it gives PanelChestOpen the
 * containers and the lists of template addresses. A tap on the background goes to the panel's
 * panelClicked. Chest and page carry the components and animator parameters that their own code
 * looks for by name, so names here and there must agree.
 */
#include "client/menu/chestopen/ChestOpenTemplates.h"

#include <memory>

#include "client/app/audio/GameSounds.h"
#include "client/menu/ScreenTemplateParts.h"
#include "client/menu/chestopen/Chest.h"
#include "client/menu/chestopen/PanelChestOpen.h"
#include "client/menu/chestopen/UnitCardRewardPage.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::ChestOpenTemplates {

using namespace UI::TemplateParts;

namespace {

// Used both for the addresses given to the panel and for those registered, so the two cannot drift
// apart. The order here is the order of cardTemplates.
constexpr const char* kRarities[] = {"Common", "Rare", "Epic", "Legendary"};
constexpr int kChestTypes = 8;  // Bronze .. BattlePassChest_1

Engine::UiText& Text(Engine::GameObject& parent, const char* name, Engine::Vec2 centre, Engine::Vec2 size,
                     int fontSize) {
    auto& text = Rect(parent, name, centre, size).AddComponent<Engine::UiText>();
    text.SetFontSize(fontSize);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    // Needed because the card amount mixes two sizes in one text.
    text.SetRichText(true);
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace

void BuildScreen(Engine::GameObject& root) {
    // Comes first because it puts the UIComponent on the root, which selfUiComponent reads below
    // and ChestOpenScreens::Close relies on.
    ScreenParts::ScreenRoot(root);
    auto& background = Image(root, "TapArea", {0, 0}, {960, 540}, Engine::Color::Hex(0x101820f0));
    // The button sits on the full 960 x 540 background, so a tap on free space anywhere in that
    // area counts.
    auto& tap = background.GetGameObject().AddComponent<Engine::Button>();
    auto& panel = root.AddComponent<UI::PanelChestOpen>();
    panel.selfUiComponent = root.GetComponent<UIComponent>();
    panel.cardOutAudio = &Sounds::AddEffectSource(root);
    panel.cardOutAudio->SetClip(Sounds::Effect("Chest/CardOut"));
    panel._tutorialHandler = SOTutorialEventHandler::Instance();
    panel._chestSocket = &Rect(root, "ChestSocket", {0, -150}, {220, 180});
    panel.rewardsContainerSingle = &Rect(root, "RewardSingle", {0, 60}, {300, 360});
    Engine::GameObject& grid = Rect(root, "RewardGrid", {0, 40}, {900, 380});
    grid.AddComponent<Engine::HorizontalLayoutGroup>();
    panel.rewardsContainerGrid = &grid;
    Engine::GameObject& keys = Rect(root, "ConsumedKeys", {380, 230}, {160, 50});
    panel.consumedKeysObject = &keys;
    panel.KeysCount = &Text(keys, "KeysCount", {20, 0}, {100, 44}, 28);
    Engine::GameObject& keysEn = Rect(keys, "LayoutEn", {0, 0}, {160, 50});
    // The second layout starts hidden, yet its text is handed to the panel as well, so both can be
    // filled.
    keysEn.SetActive(false);
    panel.KeysCountEn = &Text(keysEn, "KeysCountEn", {20, 0}, {100, 44}, 28);
    // Eight entries with the same address: one registered model serves them all, and a type can
    // get its own look by changing its entry.
    for (int i = 0; i < kChestTypes; ++i)
        panel._chestTemplates.push_back({kChestModel});
    for (const char* rarity : kRarities)
        panel.cardTemplates.push_back({std::string(kPage) + rarity});
    panel.cardPortraits = root.GetEngine().DataAssets().Get<SOMapSpriteWeaponType>("Main");
    panel.currencySprites = root.GetEngine().DataAssets().Get<SOMapSpriteCurrency>("Main");
    // The callback keeps a Ref, so a tap that arrives after the panel is gone is ignored.
    Engine::Ref<UI::PanelChestOpen> self(&panel);
    tap.OnClick.Subscribe([self] {
        if (UI::PanelChestOpen* p = self.Get())
            p->panelClicked();
    });
}

void BuildChestModel(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({200, 160});
    root.AddComponent<Engine::UiImage>().SetColor(Engine::Color::Hex(0x8a5a2bff));
    // The names must match the hashes in Chest, and the kinds its SetBool and SetTrigger calls.
    // Chest skips a parameter it does not find, so a misspelt name would show up only as a missing
    // animation.
    root.AddComponent<Engine::Animator>().SetController(
        ScreenParts::Controller({{"Filled", Engine::AnimatorParameterType::Bool},
                                 {"Jump", Engine::AnimatorParameterType::Trigger},
                                 {"ScaleDown", Engine::AnimatorParameterType::Trigger}}));
    Engine::GameObject& counterParent =
        Image(root, "RemainingCount", {90, 70}, {70, 44}, Engine::Color::Hex(0xc0392bff)).GetGameObject();
    // The counter sits on the root and switches a child, so hiding the badge does not deactivate
    // the component that has to show it again.
    auto& counter = root.AddComponent<UI::ChestRemaningCardCount>();
    counter.remainingCardCountParentObject = &counterParent;
    counter.remainingCardCountText = &Text(counterParent, "Count", {0, 0}, {70, 44}, 26);
    auto& chest = root.AddComponent<UI::Chest>();
    // Set here, so Chest::Awake has no need to search.
    chest.animator = root.GetComponent<Engine::Animator>();
    chest.cardCounter = &counter;
    chest.openSound = &Sounds::AddEffectSource(root);
    chest.openSound->SetClip(Sounds::Effect("Chest/Open"));
}

void BuildPage(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({160, 240});
    auto& page = root.AddComponent<UnitCardRewardPage>();
    // One controller for both layouts, so each layout's animator knows the same four triggers. The
    // names come from the page's own constants, which keeps them equal to those the page uses.
    const auto controller =
        ScreenParts::Controller({{UnitCardRewardPage::kHide, Engine::AnimatorParameterType::Trigger},
                                 {UnitCardRewardPage::kGridEntrance, Engine::AnimatorParameterType::Trigger},
                                 {UnitCardRewardPage::kFadeOut, Engine::AnimatorParameterType::Trigger},
                                 {UnitCardRewardPage::kNewCard, Engine::AnimatorParameterType::Trigger}});
    // The second layout (right-to-left texts) starts hidden; both are filled.
    for (int layout = 0; layout < 2; ++layout) {
        // Pass 0 builds the layout that starts visible and fills the plain fields; pass 1 builds
        // the hidden one and fills the fields ending in En.
        const bool en = layout == 1;
        Engine::GameObject& l = Rect(root, en ? "LayoutEn" : "Layout", {0, 0}, {160, 240});
        l.SetActive(!en);
        auto& anim = l.AddComponent<Engine::Animator>();
        anim.SetController(controller);
        auto& img = Image(l, "Img", {0, 30}, {130, 130}, Engine::Color::White());
        auto& title = Label(l, "Title", {0, -60}, {150, 30}, 22);
        // A long card name ("Anti-Air Tower") keeps to its line at a smaller size.
        title.GetGameObject().GetComponent<Engine::UiText>()->SetMinFontSize(14);
        auto& rarity = Label(l, "Rarity", {0, -90}, {150, 26}, 18);
        // The amount's digits are larger than its "x" (written at size 30), and the box holds the taller.
        auto& x = Text(l, "XCard", {0, 90}, {150, 58}, 36);
        Engine::GameObject& ribbon = Rect(l, "NewCardRibbon", {50, 100}, {60, 24});
        // Off from the start, so a page shows no ribbon unless it is switched on.
        ribbon.SetActive(false);
        (en ? page.AnimEn : page.Anim) = &anim;
        (en ? page.ImgEn : page.Img) = &img;
        (en ? page.TitleEn : page.Title) = &title;
        (en ? page.RarityEn : page.Rarity) = &rarity;
        (en ? page.XCardEn : page.XCard) = &x;
        (en ? page.NewCardRibbonEn : page.NewCardRibbon) = &ribbon;
    }
}

void Register(Engine::GameEngine& engine) {
    engine.Templates().Register(kScreen, &BuildScreen);
    engine.Templates().Register(kChestModel, &BuildChestModel);
    // The four page addresses share one builder, so the rarities differ in address but not in
    // layout. These strings must equal the ones BuildScreen puts into cardTemplates.
    for (const char* rarity : kRarities)
        engine.Templates().Register(std::string(kPage) + rarity, &BuildPage);
}

}  // namespace Korvane::CxClient::ChestOpenTemplates
