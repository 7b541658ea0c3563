/*
 * Builds the deck screen, its cards and its slots in code, as builder functions that the template
 * registry knows by name. A builder receives an empty root object, adds components and children to
 * it, and wires them together through public pointers. In the deck screen one DeckSelectionHandler
 * and one scroll view are shared by the slot row, filters, mini deck and initializer, so they are
 * made before the parts that point at them. Cards and slots are not placed here: the initializer
 * is given their template names and the parents they belong under.
 */
#include "client/collection/deck/DeckScreenTemplates.h"

#include <memory>
#include <string>

#include "client/app/audio/GameSounds.h"
#include "client/app/data/SOMaps.h"
#include "client/app/data/SpriteSource.h"
#include "client/collection/deck/DeckSelectionAllCardsPanel.h"
#include "client/collection/deck/DeckSelectionBars.h"
#include "client/collection/deck/DeckSelectionCard.h"
#include "client/collection/deck/DeckSelectionCardOptions.h"
#include "client/collection/deck/DeckSelectionFilter.h"
#include "client/collection/deck/DeckSelectionHandler.h"
#include "client/collection/deck/DeckSelectionSFX.h"
#include "client/collection/deck/DeckSelectionScreen.h"
#include "client/collection/deck/DeckSelectionScrollView.h"
#include "client/collection/deck/DeckSelectionSlot.h"
#include "client/collection/deck/DeckSelectionTutorialAgent.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::DeckScreenTemplates {

using namespace UI::TemplateParts;
using namespace DeckSelectionV2;
using CxShared::ItemClass;

namespace {

// The screen's canvas size. With centred coordinates the edges lie at 480 to either side and 270
// above and below, which is what the hand-placed offsets further down are measured against.
constexpr float kWidth = 960, kHeight = 540;
// The card template, the grid and slot cells, the placing container and the popup share this card
// size, so a card fits each of them without rescaling. With the 16 unit gap, at most seven columns
// fit the 960 width: 7 * 120 + 6 * 16 = 936.
constexpr Engine::Vec2 kCardSize{120, 160}, kGridSpacing{16, 16};
// Height of the empty block that opens the list. It pushes the first row of the grid down, leaving
// room for the slot row, which is not itself part of the list.
constexpr float kDeckArea = 420;
constexpr float kSelectionRange = 230;  // the spacer before the grid: the deck's place in the list

// Makes a controller with the given parameters but a single clipless state and no transitions.
// Components can set those parameters by name, yet setting them moves nothing; an effect needs
// states and transitions added here.
std::shared_ptr<Engine::AnimatorController> Controller(
    std::initializer_list<std::pair<const char*, Engine::AnimatorParameterType>> parameters) {
    auto controller = std::make_shared<Engine::AnimatorController>();
    Engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.states.push_back({"Idle", nullptr, 1});
    // The layer is copied in, so its states must be filled in before this push; later changes to
    // the local variable would not reach the controller.
    controller->layers.push_back(layer);
    for (const auto& [name, type] : parameters)
        controller->parameters.push_back({name, type, 0});
    return controller;
}

// States "Normal" and "Use" of the list's content: the grid child "AllCards" is shown, or hidden.
std::shared_ptr<Engine::AnimatorController> GridUseModeController() {
    auto controller = std::make_shared<Engine::AnimatorController>();
    auto shown = std::make_shared<Engine::AnimationClip>("Normal", 0.1f, true);
    // The track finds its target by child name, so this string must match the name given to the
    // grid object in BuildDeckScreen. A rename on one side only would leave the grid shown in use
    // mode.
    shown->AddActiveTrack("AllCards", {{0.0f, true}});
    auto hidden = std::make_shared<Engine::AnimationClip>("Use", 0.1f, true);
    // Only the grid is switched off. The spacer before it has no track, so the deck area keeps its
    // place in the list while the cards below it are gone.
    hidden->AddActiveTrack("AllCards", {{0.0f, false}});
    Engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.states.push_back({"Normal", shown, 1});
    layer.states.push_back({"Use", hidden, 1});
    Engine::AnimatorTransition toUse;
    toUse.from = "Normal";
    toUse.to = "Use";
    toUse.exitTime = 0;
    toUse.boolCondition = "Use";
    toUse.boolValue = true;
    // Copied from the first transition so that both share the exit time and the condition's
    // parameter; only the end states and the expected value are turned round. A setting added to
    // toUse above this line applies to both directions.
    Engine::AnimatorTransition back = toUse;
    back.from = "Use";
    back.to = "Normal";
    back.boolValue = false;
    layer.transitions = {toUse, back};
    controller->layers.push_back(layer);
    // The condition refers to this parameter by name. It starts at 0, that is false, so the list
    // opens in "Normal" with the grid shown.
    controller->parameters.push_back({"Use", Engine::AnimatorParameterType::Bool, 0});
    return controller;
}

// The picture and the button sit on one object, and the picture is also the button's target
// graphic. Callers use that object as the parent for captions and icons and to add their own
// component beside the button.
Engine::Button& PlainButton(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                            Engine::Vec2 size, Engine::Color color) {
    Engine::UiImage& image = Image(parent, std::move(name), centre, size, color);
    auto& button = image.GetGameObject().AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    return button;
}

// The caption's font size follows the button's height at 45 percent, cut to a whole number: a 36
// unit button gets 16 (from 16.2) and a 48 unit one 21 (from 21.6).
Engine::Button& CaptionButton(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                              Engine::Vec2 size, Engine::Color color, const char* term) {
    Engine::Button& button = PlainButton(parent, std::move(name), centre, size, color);
    Label(button.GetGameObject(), "Caption", {0, 0}, size, static_cast<int>(size.y * 0.45f)).SetTerm(term);
    return button;
}

// Looks an asset up by its type alone, so two fields of the same map type ask for the same asset.
// The result is kept as a plain pointer that the widgets do not own.
template <class T>
const T* Map(Engine::GameEngine& engine) {
    return engine.DataAssets().Single<T>();
}

}  // namespace

// The order matters: the first entry is both the screen's starting filter and the leftmost button.
// An entry with exactly one class gets that class's icon and name. TrainingCamp appears only in
// the first entry, so its cards are reached through that button and not through one of their own.
std::vector<std::vector<ItemClass>> FilterButtons() {
    return {
        {ItemClass::Tower, ItemClass::Weapon, ItemClass::System, ItemClass::TrainingCamp, ItemClass::Unit},
        {ItemClass::Tower},
        {ItemClass::Weapon},
        {ItemClass::System},
        {ItemClass::Unit}};
}

// Builds one card: the root carries the tap target and the logic, and the children are the face.
// The face's images have raycasts turned off so that a tap on them reaches the root's button.
// DeckSelectionCardInfoSetter holds the face's parts and maps, and DeckSelectionCard reaches them
// through infoSetter.
void BuildCard(Engine::GameObject& root) {
    Engine::GameEngine& engine = root.GetEngine();
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kCardSize);
    Engine::UiImage& background = root.AddComponent<Engine::UiImage>();
    background.SetColor(Engine::Color::Hex(0x2d4a66ff));
    auto& button = root.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&background);
    auto& animator = root.AddComponent<Engine::Animator>();
    // Here "Use" is a trigger, while the slot and grid controllers declare a bool of the same
    // name. Code that drives a card's animator must therefore use the trigger call, not the bool
    // one.
    animator.SetController(Controller({{"Use", Engine::AnimatorParameterType::Trigger},
                                       {"Shake", Engine::AnimatorParameterType::Bool},
                                       {"Locked", Engine::AnimatorParameterType::Bool},
                                       {"Selected", Engine::AnimatorParameterType::Bool}}));
    auto& face = root.AddComponent<DeckSelectionCardInfoSetter>();
    face.boarder = &Image(root, "Boarder", {0, 0}, kCardSize, Engine::Color::White());
    face.boarder->SetRaycastTarget(false);
    face.itemImage = &Image(root, "ItemImage", {0, 16}, {92, 92}, Engine::Color::White());
    face.itemImage->SetRaycastTarget(false);
    face.itemTypeImage = &Image(root, "ItemTypeImage", {-44, 64}, {24, 24}, Engine::Color::White());
    face.itemTypeImage->SetRaycastTarget(false);
    face.manaText = &Text(root, "ManaText", {44, 64}, {28, 28}, 20);
    // Bands down the card, each clear of the next: picture, name, level, copies.
    face.itemName = &Label(root, "ItemName", {0, -39}, {116, 20}, 15);
    // With the card's bottom edge at -80, the level band covers -65 to -49 and the count bar -78
    // to -66, so one unit separates them. Moving or enlarging either needs this sum done again.
    face.levelBackImage = &Image(root, "LevelBack", {0, -57}, {80, 16}, Engine::Color::White());
    face.levelBackImage->SetRaycastTarget(false);
    // A child of the level background, so hiding or moving the background takes the text with it.
    face.levelText = &Label(face.levelBackImage->GetGameObject(), "LevelText", {0, 0}, {80, 16}, 13);
    // The longest names ("Rocket Launcher") take a smaller size on their one line.
    face.itemName->GetGameObject().GetComponent<Engine::UiText>()->SetMinFontSize(10);
    face.levelText->SetTerm("UI/DeckSelection/Level");
    face.cardAmountFill = &Image(root, "CardAmountFill", {0, -72}, {110, 12}, Engine::Color::Hex(0x3f9b4bff));
    // The Filled type lets the bar be drawn in part, so it can show a share of the required copies
    // without its rectangle changing. The count text has the same rectangle and stays centred over
    // the bar however full it is.
    face.cardAmountFill->SetType(Engine::ImageType::Filled);
    face.cardAmountFill->SetRaycastTarget(false);
    face.cardAmountText = &Text(root, "CardAmountText", {0, -72}, {110, 12}, 11);
    face.readyToUpgradeIndicator =
        &Image(root, "ReadyToUpgrade", {50, -72}, {12, 12}, Engine::Color::Hex(0x7ed957ff)).GetGameObject();
    // The border and the level background both ask for the rarity sprite map, so they draw on the
    // same asset; the other maps are keyed by card type or item class.
    face.itemsImageMap = Map<SOMapSpriteWeaponType>(engine);
    face.boarderImageMap = Map<SOMapSpriteRarity>(engine);
    face.levelBackImageMap = Map<SOMapSpriteRarity>(engine);
    face.itemTypesImageMap = Map<SOMapSpriteItemClass>(engine);
    face.itemNamesMap = Map<SOMapLocalizeWeaponType>(engine);
    auto& card = root.AddComponent<DeckSelectionCard>();
    // This canvas's world unit is one canvas unit, so the reach is given in canvas units.
    card.selectionRange = kSelectionRange;
    card.animator = &animator;
    card.infoSetter = &face;
    card.canvas = &root.AddComponent<DeckSelectionCardCanvas>();
    // The screens' own layer: a shining card sorts just above its screen there.
    card.canvas->overlaySortingName = UIOrderSetterBase::kLayer;
    card.button = &button;
}

// Builds an empty deck place: a faint plate the size of a card that is also the button to tap. The
// slot reaches its animator only through the triggerer, the same component type that switches the
// grid in use mode.
void BuildSlot(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kCardSize);
    Engine::UiImage& image = root.AddComponent<Engine::UiImage>();
    image.SetColor(Engine::Color{1, 1, 1, 0.15f});
    auto& button = root.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    auto& animator = root.AddComponent<Engine::Animator>();
    animator.SetController(Controller({{"Use", Engine::AnimatorParameterType::Bool}}));
    auto& triggerer = root.AddComponent<DeckSelectionUseModeAnimationTriggerer>();
    triggerer.animator = &animator;
    auto& slot = root.AddComponent<DeckSelectionSlot>();
    slot.button = &button;
    slot.animatorTriggerer = &triggerer;
}

// Builds the whole screen in dependency order: handler and sounds, the scrolling list, the bars
// that follow the scroll, the popup, then the initializer, screen and tutorial agent that tie them
// together. Parts made later receive pointers to earlier ones, so moving a block up can leave it
// without something it needs.
void BuildDeckScreen(Engine::GameObject& root) {
    Engine::GameEngine& engine = root.GetEngine();
    root.AddComponent<Engine::RectTransform>().Stretch();
    auto& canvas = root.AddComponent<Engine::Canvas>();
    // Added early because the back button and the tutorial agent fetch this component from the
    // root at the end of the builder.
    root.AddComponent<UIComponent>().fullScreen = true;
    root.AddComponent<UIOrderSetterNormal>();
    Image(root, "Background", {0, 0}, {kWidth, kHeight}, Engine::Color::Hex(0x16222eff))
        .SetRaycastTarget(false);

    auto& handler = root.AddComponent<DeckSelectionHandler>();
    handler.canvas = &canvas;
    handler.showDeckStartDelay = 0.3f;
    // Taken from the same list that makes the filter buttons, so the starting filter matches the
    // first button. front() requires that list to hold at least one entry.
    handler.defaultFilter = FilterButtons().front();
    auto& sfx = root.AddComponent<DeckSelectionSFX>();
    sfx.source = &Sounds::AddEffectSource(root);
    sfx.cardClickSound = Sounds::Effect("Deck/CardClick");
    sfx.cardRemoveSound = Sounds::Effect("Deck/CardRemove");
    sfx.cardUsingSound = Sounds::Effect("Deck/CardUsing");
    sfx.placingCardOnSlotSound = Sounds::Effect("Deck/CardPlace");

    // The list: the deck area (the spacer) and then the grid.
    Engine::GameObject& scrollArea = Fill(root, "Scroll");
    // Fully transparent, so the area shows nothing itself but still has a graphic for touches to
    // land on between the cards.
    scrollArea.AddComponent<Engine::UiImage>().SetColor(Engine::Color{0, 0, 0, 0});
    scrollArea.AddComponent<Engine::RectMask>();
    auto& scrollRect = scrollArea.AddComponent<Engine::ScrollRect>();
    scrollRect.horizontal = false;
    // Pivoted at its top, like the list in it: the list's local height is then its scroll, and the
    // filter bar, placed from it, starts under the slot row rather than over it.
    Engine::GameObject& contentParent = Fill(scrollArea, "ContentParent");
    contentParent.GetComponent<Engine::RectTransform>()->SetPivot({0.5f, 1});
    Engine::GameObject& content = Fill(contentParent, "Content");
    auto& contentRect = *content.GetComponent<Engine::RectTransform>();
    // Anchored across the top edge and pivoted there, the list takes its parent's width and grows
    // downwards as fitContent adapts its height to the rows. A centred pivot would make it grow
    // both ways and shift the first row.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    content.AddComponent<Engine::VerticalLayoutGroup>().fitContent = true;
    scrollRect.SetContent(&contentRect);
    // The vertical layout stacks children in the order they are made, so the spacer must come
    // before the grid. The scroll view also receives its rectangle as spaceBeforeList.
    Engine::GameObject& space = Rect(content, "SpaceBeforeList", {0, 0}, {kWidth, kDeckArea});
    Engine::GameObject& gridObject = Rect(content, "AllCards", {0, 0}, {kWidth, kCardSize.y});
    auto& grid = gridObject.AddComponent<Engine::GridLayoutGroup>();
    grid.cellSize = kCardSize;
    grid.spacing = kGridSpacing;
    grid.fixedColumnCount = kGridColumns;
    grid.padding.top = 16;
    grid.childAlignment = Engine::TextAlignment::UpperCenter;
    auto& cardsPanel = gridObject.AddComponent<DeckSelectionAllCardsPanel>();
    cardsPanel.layoutGroup = &grid;
    // In use mode the grid is hidden, so that only deck cards can be tapped.
    auto& gridAnimator = content.AddComponent<Engine::Animator>();
    // The animator belongs on the grid's parent: its clips address the grid as a child, and an
    // animator on the grid would be switched off together with it, unable to show it again.
    gridAnimator.SetController(GridUseModeController());
    auto& gridUseMode = content.AddComponent<DeckSelectionUseModeAnimationTriggerer>();
    gridUseMode.animator = &gridAnimator;
    auto& scroll = scrollArea.AddComponent<DeckSelectionScrollView>();
    scroll.handler = &handler;
    scroll.scrollRect = &scrollRect;
    scroll.spaceBeforeList = space.GetComponent<Engine::RectTransform>();
    scroll.contentParent = contentParent.GetComponent<Engine::RectTransform>();
    scroll.layoutGroup = &grid;

    // The slot row above the list.
    Engine::GameObject& slotRow = Rect(root, "SlotRow", {0, 0}, {kWidth, 360});
    // Hung from the top like the filter bar, so that it ends above the bar's place at the list's top
    // (its container moves it up from there as the list scrolls).
    auto& slotRect = *slotRow.GetComponent<Engine::RectTransform>();
    slotRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    slotRect.SetPivot({0.5f, 1});
    auto& slotContainer = slotRow.AddComponent<DeckSelectionSlotContainer>();
    slotContainer.handler = &handler;
    slotContainer.scrollView = &scroll;
    slotContainer.rectTransform = slotRow.GetComponent<Engine::RectTransform>();
    slotContainer.mainCanvasGroup = &slotRow.AddComponent<Engine::CanvasGroup>();
    slotContainer.scaleAnimationCurve = Engine::EaseCurve({{0, 1}, {1, 0.8f}});
    // Exactly two rows of five cards with 12 unit gaps: 5 * 120 + 4 * 12 = 648 wide and 2 * 160 +
    // 12 = 332 high. The cell size, spacing and column count below must agree with this sum.
    Engine::GameObject& slotsParent =
        Rect(slotRow, "Slots", {0, -20}, {5 * kCardSize.x + 4 * 12, 2 * kCardSize.y + 12});
    auto& slotsGrid = slotsParent.AddComponent<Engine::GridLayoutGroup>();
    slotsGrid.cellSize = kCardSize;
    slotsGrid.spacing = {12, 12};
    slotsGrid.fixedColumnCount = 5;
    slotsGrid.childAlignment = Engine::TextAlignment::UpperCenter;
    slotContainer.meanMana = &Text(slotRow, "MeanMana", {-400, 0}, {80, 40}, 28);
    Engine::GameObject& deckOptions = Rect(slotRow, "DeckOptions", {300, 150}, {180, 48});
    deckOptions.AddComponent<Engine::HorizontalLayoutGroup>().spacing = 12;
    slotContainer.deckOptionsParent = &deckOptions;
    for (int k = 0; k < kDeckOptions; ++k) {
        // The position is only a placeholder, since the horizontal layout on the parent arranges
        // the buttons.
        Engine::Button& optionButton = PlainButton(deckOptions, "DeckOption" + std::to_string(k), {0, 0},
                                                   {48, 48}, Engine::Color::Hex(0x35506bff));
        auto& option = optionButton.GetGameObject().AddComponent<DeckSelectionDeckOption>();
        option.selectedIndicator = &Image(optionButton.GetGameObject(), "Selected", {0, -28}, {40, 6},
                                          Engine::Color::Hex(0xf2c14eff))
                                        .GetGameObject();
        option.numbers.emplace_back(&Text(optionButton.GetGameObject(), "Number", {0, 0}, {48, 48}, 24));
        // The option lives on the same object as the button that holds this subscription, so the
        // plain pointer lasts as long as the clicks that use it.
        DeckSelectionDeckOption* o = &option;
        optionButton.OnClick.Subscribe([o] { o->Clicked(); });
    }

    // The filter bar, which follows the list and sticks at the top.
    Engine::GameObject& filterBar = Rect(root, "FilterBar", {0, 0}, {kWidth, 56});
    auto& filterRect = *filterBar.GetComponent<Engine::RectTransform>();
    filterRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    filterRect.SetPivot({0.5f, 1});
    auto& filterContainer = filterBar.AddComponent<DeckSelectionFilterContainer>();
    filterContainer.scrollView = &scroll;
    filterContainer.rectTransform = &filterRect;
    // The buttons get a row object of their own so that the layout group arranges only them. The
    // select indicator is a child of the bar instead; inside the row it would be laid out like one
    // more button.
    Engine::GameObject& buttons = Rect(filterBar, "Buttons", {0, 0}, {kWidth, 56});
    // The row is centred, so the chosen button's growth stays on the output.
    auto& row = buttons.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = 16;
    row.childAlignment = Engine::TextAlignment::MiddleCenter;
    filterContainer.selectIndicator =
        &Image(filterBar, "SelectIndicator", {0, -24}, {60, 6}, Engine::Color::Hex(0xf2c14eff))
             .GetGameObject();
    const auto filters = FilterButtons();
    // Either lookup may give null. The loop reads the maps only when both are there, and otherwise
    // falls back to the plain caption without an icon.
    const auto* classIcons = Map<SOMapSpriteItemClass>(engine);
    const auto* classNames = Map<SOMapLocalizeItemClass>(engine);
    for (std::size_t i = 0; i < filters.size(); ++i) {
        Engine::Button& b = PlainButton(buttons, "Filter" + std::to_string(i), {0, 0}, {96, 44},
                                        Engine::Color::Hex(0x35506bff));
        // A button of one class shows its picture and name; the first, of every class, says so.
        if (filters[i].size() == 1 && classIcons && classNames) {
            Engine::UiImage& icon =
                Image(b.GetGameObject(), "Icon", {-32, 0}, {26, 26}, Engine::Color::White());
            icon.SetSprite(UI::DefaultSprites().GetSprite(classIcons->GetValue(filters[i].front())));
            icon.SetRaycastTarget(false);
            Label(b.GetGameObject(), "Caption", {12, 0}, {64, 40}, 15)
                .SetTerm(classNames->GetValue(filters[i].front()).TermKey);
        } else {
            Label(b.GetGameObject(), "Caption", {0, 0}, {90, 40}, 18).SetTerm("UI/DeckSelection/All");
        }
        auto& filter = b.GetGameObject().AddComponent<DeckSelectionFilter>();
        filter.handler = &handler;
        filter.itemClasses = filters[i];
        filter.button = &b;
    }

    // The mini deck, shown once the slot row has gone.
    Engine::GameObject& mini = Rect(root, "MiniDeck", {0, 0}, {kWidth, 64});
    auto& miniRect = *mini.GetComponent<Engine::RectTransform>();
    miniRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    // An opaque strip, so the cards scrolled under the mini deck do not show through its slots.
    mini.AddComponent<Engine::UiImage>().SetColor(Engine::Color::Hex(0x16222eff));
    auto& miniRow = mini.AddComponent<Engine::HorizontalLayoutGroup>();
    miniRow.spacing = 6;
    miniRow.childAlignment = Engine::TextAlignment::MiddleCenter;
    auto& miniDeck = mini.AddComponent<MiniDeck::DeckSelectionMiniDeck>();
    miniDeck.scrollView = &scroll;
    miniDeck.rectTransform = &miniRect;
    miniDeck.mainCanvasGroup = &mini.AddComponent<Engine::CanvasGroup>();
    miniDeck.handler = &handler;
    // Taken as offsets from the top anchor with a centred pivot, 64 puts the 64 unit strip 32 to
    // 96 above the screen's edge, out of sight, and -40 puts it 8 to 72 below. The scale curve
    // rises from 0.8 to 1 while the slot row's falls from 1 to 0.8, so one shrinks as the other
    // grows.
    miniDeck.positionAnimationCurve = Engine::EaseCurve({{0, 64}, {1, -40}});
    miniDeck.scaleAnimationCurve = Engine::EaseCurve({{0, 0.8f}, {1, 1}});
    for (int k = 0; k < kMiniDeckSlots; ++k) {
        Engine::Button& b =
            PlainButton(mini, "MiniSlot" + std::to_string(k), {0, 0}, {48, 64}, Engine::Color{1, 1, 1, 0.1f});
        auto& slot = b.GetGameObject().AddComponent<MiniDeck::DeckSelectionMiniDeckSlot>();
        slot.miniDeck = &miniDeck;
        Engine::GameObject& face = Rect(b.GetGameObject(), "CardUI", {0, 0}, {48, 64});
        // Only the portrait is provided. The widget's has-flags stay false, so the frame, name,
        // mana, level and count references can remain unset; turning a flag on means supplying its
        // element and map too.
        auto& cardUi = face.AddComponent<UI::Card::CardUI>();
        cardUi.imagePortrait = &Image(face, "Portrait", {0, 0}, {44, 60}, Engine::Color::White());
        cardUi.imagePortrait->SetRaycastTarget(false);
        cardUi.mapPortrait = Map<SOMapSpriteWeaponType>(engine);
        slot.cardUi = &cardUi;
        MiniDeck::DeckSelectionMiniDeckSlot* s = &slot;
        b.OnClick.Subscribe([s] { s->Clicked(); });
    }

    // The card waiting in use mode.
    Engine::GameObject& placing = Rect(root, "PlacingCardContainer", {0, -180}, {kCardSize.x, kCardSize.y});
    auto& placingContainer = placing.AddComponent<DeckSelectionPlacingCardContainer>();
    placingContainer.container = &Rect(placing, "Container", {0, 0}, kCardSize);

    // The option popup shared by the cards.
    Engine::GameObject& popup = Rect(root, "CardOptions", {0, 0}, {kCardSize.x, kCardSize.y});
    auto& popupAnimator = popup.AddComponent<Engine::Animator>();
    popupAnimator.SetController(Controller({{"Show", Engine::AnimatorParameterType::Trigger}}));
    auto& options = popup.AddComponent<DeckSelectionCardOptions>();
    options.animator = &popupAnimator;
    // Use and Remove share one place, as do Info and Upgrade below, so only one of each pair
    // should be active at a time. Measured from the popup's centre, the upper pair covers -118 to
    // -82, just under a card's bottom edge at -80, and the lower pair -158 to -122.
    options.useBtn = &CaptionButton(popup, "UseBtn", {0, -100}, {110, 36}, Engine::Color::Hex(0x3f9b4bff),
                                    "UI/DeckSelection/Use");
    options.removeBtn = &CaptionButton(popup, "RemoveBtn", {0, -100}, {110, 36},
                                       Engine::Color::Hex(0xb5473aff), "UI/DeckSelection/Remove");
    options.infoBtn = &CaptionButton(popup, "InfoBtn", {0, -140}, {110, 36}, Engine::Color::Hex(0x35506bff),
                                     "UI/DeckSelection/Info");
    options.upgradeBtn = &CaptionButton(popup, "UpgradeBtn", {0, -140}, {110, 36},
                                        Engine::Color::Hex(0xf2c14eff), "UI/DeckSelection/Upgrade");
    // Only a template name: the panel is a separate screen opened from the popup. Register below
    // does not cover this name, so it needs its own registration before the Info button can open
    // it.
    options.infoPanel = kItemInfoPanel;

    // The grid and the slots parent have no children when this builder ends. The initializer gets
    // both parents and the two template names, which must be the names passed to Register.
    auto& initializer = root.AddComponent<DeckSelectionInitializer>();
    initializer.handler = &handler;
    initializer.scroll = &scroll;
    initializer.optionsObject = &options;
    initializer.allCardsContainer = &cardsPanel;
    initializer.cardTemplate = kCard;
    initializer.slotsParent = &slotsParent;
    initializer.slotTemplate = kSlot;

    auto& screen = root.AddComponent<DeckSelectionScreen>();
    screen.handler = &handler;
    screen.initializer = &initializer;
    screen.allCardsContainer = &cardsPanel;
    screen.placingCardContainer = &placingContainer;
    screen.scroll = &scroll;
    screen.options = &options;
    screen.sfx = &sfx;
    screen.useModeAnimators.emplace_back(&gridUseMode);
    // The filters are made before the screen component exists, so their link to it is filled in
    // here. A filter button added outside the "Buttons" row would be missed by this search.
    for (DeckSelectionFilter* filter : buttons.GetComponentsInChildren<DeckSelectionFilter>(true))
        filter->screen = &screen;

    // During the tutorial a blocker over everything but the back button keeps taps to the pointer's.
    Engine::UiImage& blocker = Image(root, "Blocker", {0, 0}, {kWidth, kHeight}, Engine::Color{0, 0, 0, 0});
    // Off from the start, because an enabled blocker would swallow taps on the screen outside the
    // tutorial. The tutorial agent holds the pointer to it.
    blocker.SetEnabled(false);

    // The back button closes the screen.
    Engine::Button& back = CaptionButton(root, "BackButton", {-420, 230}, {100, 48},
                                         Engine::Color::Hex(0x35506bff), "UI/DeckSelection/Back");
    UIComponent* self = root.GetComponent<UIComponent>();
    // The click handler keeps a Ref and checks it on each click, so a click that comes after the
    // component has gone does nothing instead of following a dangling pointer.
    Engine::Ref<UIComponent> selfRef(self);
    back.OnClick.Subscribe([selfRef] {
        if (UIComponent* s = selfRef.Get())
            s->Close();
    });

    // Comes last because it points at parts from the whole screen: the popup's buttons, the deck
    // options, the scroll view, the blocker and the back button. It uses the very same objects, so
    // replacing one of them above means passing the new one here.
    auto& agent = root.AddComponent<DeckSelectionTutorialAgent>();
    agent.handler = &handler;
    agent.screen = &screen;
    agent.optionUpgradeBtn = options.upgradeBtn;
    agent.optionRemoveBtn = options.removeBtn;
    agent.deckSelector = &deckOptions;
    agent.scrollRect = &scrollRect;
    agent.deckScroll = &scroll;
    agent.blocker = &blocker;
    agent.backButton = &back.GetGameObject();
    agent.parentView = self;
    agent.tutorialHandler = SOTutorialEventHandler::Instance();
}

// Hands over the builder functions without building anything, so the map lookups inside them wait
// until a builder runs; the data assets must be available by then. The screen names the card and
// slot templates, so the three belong together.
void Register(Engine::GameEngine& engine) {
    engine.Templates().Register(kDeckScreen, BuildDeckScreen);
    engine.Templates().Register(kCard, BuildCard);
    engine.Templates().Register(kSlot, BuildSlot);
}

}  // namespace Korvane::CxClient::DeckScreenTemplates
