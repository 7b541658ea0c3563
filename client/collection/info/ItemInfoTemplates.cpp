/*
 * Builds the object trees of the information panel and its stat row in code and registers both
 * builders under their template addresses. BuildItemInfoPanel creates the widgets and stores
 * references to them in the components that later fill them; no card data is set here. The row is
 * a template of its own because the stat initializer instantiates one per stat. Registration has
 * to come before the first panel is opened.
 */
#include "client/collection/info/ItemInfoTemplates.h"

#include "client/app/audio/GameSounds.h"
#include "client/collection/deck/DeckSelectionTutorialAgent.h"
#include "client/collection/info/ItemInfoPanel.h"
#include "client/collection/info/ItemInfoPanelStat.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel {

using namespace UI::TemplateParts;

// A centred text for figures set directly, such as mana, counts and prices, where Label is used
// for texts set by a localization term.
Engine::UiText& PlainText(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                          Engine::Vec2 size, int fontSize) {
    auto& text = Rect(parent, std::move(name), centre, size).AddComponent<Engine::UiText>();
    text.SetFontSize(fontSize);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    // Keeps the text from catching taps, which matters for the price, a child of the upgrade
    // button.
    text.SetRaycastTarget(false);
    return text;
}

// Expects a bare root, since it adds the root's components itself. UIComponent has to be added
// before the close button is wired below, which fetches it from the root.
void BuildItemInfoPanel(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    auto& panel = root.AddComponent<ItemInfoPanel>();
    panel.audioSource = &Sounds::AddEffectSource(root);
    panel.upgradeErrorSound = Sounds::Effect("Upgrade/Error");
    panel.tutorialHandler = SOTutorialEventHandler::Instance();

    // The 720 by 500 body reaches 360 to either side of its centre and 250 up and down. The close
    // button, 48 wide at 330, ends at 354 and so just fits.
    Engine::GameObject& body = Rect(root, "Body", {0, 0}, {720, 500});
    body.AddComponent<Engine::UiImage>().SetColor(Engine::Color::Hex(0x1d2b3aff));
    auto& setter = body.AddComponent<ItemInfoPanelDataSetter>();
    panel.dataSetter = &setter;
    // The link back to the panel lets the data setter initialize the upgrade button; without it
    // the button would be shown but get no card.
    setter.panel = &panel;
    setter.nameText = &Label(body, "TxtName", {0, 220}, {600, 44}, 30);
    setter.portraitImage = &Image(body, "Portrait", {-250, 120}, {150, 150}, Engine::Color::White());
    setter.portraitBoarderImage =
        &Image(body, "PortraitFrame", {-250, 120}, {160, 160}, Engine::Color::White());
    setter.descriptionText = &Label(body, "TxtDescription", {80, 150}, {440, 80}, 20);
    setter.typeText = &Label(body, "TxtType", {0, 90}, {160, 30}, 20);
    setter.typeImage = &Image(body, "TypeIcon", {-100, 90}, {30, 30}, Engine::Color::White());
    setter.rarityText = &Label(body, "TxtRarity", {180, 90}, {160, 30}, 20);
    setter.rarityImage = &Image(body, "RarityTitle", {180, 60}, {160, 24}, Engine::Color::White());
    setter.levelText = &Label(body, "TxtLevel", {-250, 30}, {150, 30}, 20);
    // The term is fixed here; the data setter later supplies just its "LEVEL" parameter.
    setter.levelText->SetTerm("UI/UIE_Level");
    setter.manaText = &PlainText(body, "TxtMana", {-320, 190}, {40, 40}, 24);
    // The indicator, the fill bar and the count text share one rectangle, so moving one means
    // moving all three.
    setter.readyToUpgradeIndicator = &Rect(body, "ReadyToUpgrade", {-250, 0}, {150, 24});
    setter.cardAmountFill =
        &Image(body, "CardAmountFill", {-250, 0}, {150, 24}, Engine::Color::Hex(0x4caf50ff));
    // The filled type is what lets the fill amount from the card count show as a partial bar.
    setter.cardAmountFill->SetType(Engine::ImageType::Filled);
    setter.cardAmountText = &PlainText(body, "TxtCardAmount", {-250, 0}, {150, 24}, 18);
    setter.video = &body.AddComponent<ItemInfoPanelVideo>();

    Engine::GameObject& preview = Rect(body, "Preview", {250, -60}, {180, 180});
    auto& itemPreview = preview.AddComponent<ItemInfoPanelItemPreview>();
    itemPreview.glow1Image = &Image(preview, "Glow1", {0, 0}, {180, 180}, Engine::Color::White());
    itemPreview.glow2Image = &Image(preview, "Glow2", {0, 0}, {150, 150}, Engine::Color::White());
    itemPreview.previewImage = &Image(preview, "PreviewImage", {0, 0}, {140, 140}, Engine::Color::White());
    itemPreview.previewsMap = MainMap<SOMapSpriteWeaponType>(root);
    // One rarity colour map serves the particles, both glows and the picture's tint, so a change
    // to it recolours them together.
    itemPreview.particleColorMap = itemPreview.glowColor1Map = itemPreview.glowColor2Map =
        itemPreview.previewColorMap = MainMap<SOMapColorRarity>(root);
    setter.itemPreview = &itemPreview;

    // The rows get a parent of their own because InitStats destroys every child of statParent
    // before building new ones; with the body as parent the rest of the panel would go too. The
    // layout group places the rows, and at 40 each five of them take 200 of the 220 height before
    // any spacing.
    Engine::GameObject& rows = Rect(body, "Stats", {-40, -110}, {380, 220});
    rows.AddComponent<Engine::VerticalLayoutGroup>();
    auto& stats = body.AddComponent<ItemInfoPanelStatInitializer>();
    stats.statParent = &rows;
    // No templates per language are entered, so the lookup falls back to this one for every
    // language.
    stats.defaultRowTemplate = kStatRowTemplate;
    setter.stats = &stats;

    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& upgrade =
        ButtonInRow(body, "BtnUpgrade", {0, -220}, {220, 56}, Engine::Color::Hex(0x3f8f3fff), caption);
    caption->SetTerm("UI/UIE_Upgrade");
    // The component sits on the button's parent, because the data setter hides the object that
    // carries it: the button and its price disappear together when no upgrade is offered. The
    // animator goes on the button itself. The price, 160 wide at 200 from the button's centre,
    // starts at 120, 10 beyond the button's edge at 110.
    auto& upgradeBtn = upgrade.GetGameObject().Parent()->AddComponent<ItemInfoPanelUpgradeBtn>();
    upgradeBtn.animator = &upgrade.GetGameObject().AddComponent<Engine::Animator>();
    // The price beside the button, inside the panel.
    upgradeBtn.prices.push_back(&PlainText(upgrade.GetGameObject(), "TxtPrice", {200, 0}, {160, 36}, 20));
    // The click handler holds a Ref and checks it, so a click after the component is gone does
    // nothing.
    Engine::Ref<ItemInfoPanelUpgradeBtn> button(&upgradeBtn);
    upgrade.OnClick.Subscribe([button] {
        if (ItemInfoPanelUpgradeBtn* b = button.Get())
            b->Clicked();
    });
    setter.upgradeBtn = &upgradeBtn;
    // On the tutorial's upgrade step, the pointer at the upgrade, whose tap moves the tutorial on.
    auto& tutorialAgent = root.AddComponent<ItemInfoPanelTutorialAgent>();
    // The agent gets the button itself, not the component on its parent, and the same tutorial
    // handler as the panel.
    tutorialAgent.upgradeBtn = &upgrade;
    tutorialAgent._tutorialHandler = SOTutorialEventHandler::Instance();

    setter.portraitsMap = MainMap<SOMapSpriteWeaponType>(root);
    // The portrait frame and the rarity title draw from one map, so both show the same sprite for
    // a given rarity.
    setter.portraitBoardersMap = setter.rarityTitlesImageMap = MainMap<SOMapSpriteRarity>(root);
    setter.typeTextMap = MainMap<SOMapLocalizeItemClass>(root);
    setter.typeImagesMap = MainMap<SOMapSpriteItemClass>(root);
    setter.raritiesMap = MainMap<SOMapLocalizeRarity>(root);

    // The panel is a popup over the deck editor: its own close button takes it off the stack.
    Engine::LocalizedLabel* closeCaption = nullptr;
    Engine::Button& close =
        ButtonInRow(body, "CloseButton", {330, 220}, {48, 48}, Engine::Color::Hex(0x7f8c8dff), closeCaption);
    CloseMark(close.GetGameObject());
    // Held as a Ref for the same reason as the upgrade button above.
    Engine::Ref<UIComponent> screen(root.GetComponent<UIComponent>());
    close.OnClick.Subscribe([screen] {
        if (UIComponent* s = screen.Get())
            s->Close();
    });

    // A child of the root, not of the body: 50 high at 280, it spans 255 to 305 and clears the
    // body's top edge at 250.
    Engine::GameObject& message = Rect(root, "FloatingMessage", {0, 280}, {600, 50});
    auto& floating = message.AddComponent<Tools::SimpleFloatingMessage>();
    floating.messageText = &Label(message, "TxtMessage", {0, 0}, {600, 50}, 24);
    floating.animator = &message.AddComponent<Engine::Animator>();
    panel.floatingMessage = &floating;
}

// The stat component has to be on the root, where InitStats looks for it; a row without it is
// skipped. The columns fit the 380 width without overlap: icon -186 to -154, title -150 to 10,
// value 20 to 120, increase 120 to 180.
void BuildItemInfoPanelStat(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({380, 40});
    auto& stat = root.AddComponent<ItemInfoPanelStat>();
    stat.icon = &Image(root, "Icon", {-170, 0}, {32, 32}, Engine::Color::White());
    stat.title = &Label(root, "TxtTitle", {-70, 0}, {160, 36}, 18);
    stat.amount = &PlainText(root, "TxtAmount", {70, 0}, {100, 36}, 18);
    stat.increasingAmount = &PlainText(root, "TxtIncrease", {150, 0}, {60, 36}, 18);
    stat.statNameMap = MainMap<SOMapLocalizeItemStat>(root);
    stat.statImageMap = MainMap<SOMapSpriteItemStat>(root);
}

// The addresses must match those used to instantiate: the panel's own constant, and the row
// address given to the stat initializer as its default.
void RegisterItemInfoTemplates(Engine::GameEngine& engine) {
    engine.Templates().Register(ItemInfoPanel::kTemplateAddress, &BuildItemInfoPanel);
    engine.Templates().Register(kStatRowTemplate, &BuildItemInfoPanelStat);
}

}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel
