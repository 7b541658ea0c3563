/*
 * Builds the factory's screens, tiles and pictures in code and registers a builder for them under
 * their template addresses. A builder adds the visual objects to an empty root, stores references
 * to them in the component that will fill them, and subscribes the taps to that component's
 * methods. Screens point at one another by address, not by object, so the order of registration
 * among them does not matter. The factory screen holds the five tabs; the tabs and pop-ups then
 * open the other templates from the addresses written here. Tile sizes are shared between a tile's
 * builder and the grid that lays it out.
 */
#include "client/factory/FactoryTemplates.h"

#include <string>
#include <utility>

#include "client/app/data/SpriteSource.h"
#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/factory/Factory.h"
#include "client/factory/craft/FactoryCraft.h"
#include "client/factory/craft/FactoryCraftItem.h"
#include "client/factory/craft/FactoryCraftSelectionPanel.h"
#include "client/factory/crafting/CardCraftTemplates.h"
#include "client/factory/crafting/FactoryCards.h"
#include "client/factory/harbor/FactoryHarbor.h"
#include "client/factory/harbor/FactoryHarborIslandSelection.h"
#include "client/factory/harbor/FactoryHarborItem.h"
#include "client/factory/harbor/FactoryHarborReportLine.h"
#include "client/factory/harbor/FactoryHarborReportPanel.h"
#include "client/factory/harbor/HarborMenuShip.h"
#include "client/factory/harbor/HarborMissions.h"
#include "client/factory/market/FactoryMarket.h"
#include "client/factory/market/FactoryRepository.h"
#include "client/ui/elements/FloatingMessagePart.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "engine/core/GameEngine.h"
#include "engine/render/Material.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxClient::FactoryTemplates {

using namespace UI::TemplateParts;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;

namespace {

// Shared by the whole factory: kPanel backs the screens, kTile the tiles and idle tabs, and
// kButton also colours the active tab's header and the progress bars, so changing it changes more
// than buttons.
const Color kPanel = Color::Hex(0x243447ff);
const Color kTile = Color::Hex(0x35506bff);
const Color kButton = Color::Hex(0x3f9b4bff);

// The tiles' sizes, which are also their grids' cells.
constexpr Vec2 kHarborSlotSize{150, 190}, kCraftLineSize{200, 190}, kPartTileSize{110, 130},
    kPartEntrySize{160, 120}, kPriceEntrySize{160, 110}, kBoostCardSize{90, 120}, kReportTileSize{64, 78};

// The harbor slot's template of each mission state; a state not named uses the trip's look.
const std::pair<CxShared::MissionState, const char*> kHarborSlots[] = {
    {CxShared::MissionState::Locked, "Prefabs/Factory/Locked/HarborSlot"},
    {CxShared::MissionState::Unlocked, "Prefabs/Factory/Unlocked/HarborSlot"},
    {CxShared::MissionState::WaitingForCommand, "Prefabs/Factory/Waiting/HarborSlot"},
    {CxShared::MissionState::Traveling, kHarborSlot},
    {CxShared::MissionState::Preparing, "Prefabs/Factory/Preparing/HarborSlot"},
    {CxShared::MissionState::Failed, "Prefabs/Factory/Failed/HarborSlot"},
    {CxShared::MissionState::Successful, "Prefabs/Factory/Successful/HarborSlot"}};

// Both sides of the harbor slot go through kHarborSlots: BuildFactory asks here for the address to
// store in the tab, and Register walks the same table to register the builders. Changing an
// address in the table therefore keeps the two in step.
std::string HarborSlotAddress(CxShared::MissionState state) {
    for (const auto& [s, address] : kHarborSlots) {
        if (s == state)
            return address;
    }
    // A state without a row gets the address of the Traveling look, so the tab still has a slot
    // template to show.
    return kHarborSlot;
}

// Looks up the one data asset of type T through the root's engine. The builders call this while
// they run, not at registration, so the tables have to be in place by the time a template is
// built.
template <class T>
const T* Table(GameObject& root) {
    return root.GetEngine().DataAssets().Single<T>();
}

// Gives a root what a screen needs: a stretched rectangle, a canvas, the UIComponent and its order
// setter, then a background. The UIComponent is what FactoryScreenLinks gets back from loading a
// template, so a screen opened that way cannot do without this call. Run it first in a builder, so
// that the background lies beneath whatever is added later.
void ScreenRoot(GameObject& root, bool fullScreen) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    root.AddComponent<UIComponent>().fullScreen = fullScreen;
    root.AddComponent<UIOrderSetterNormal>();
    // A full-screen screen covers the whole output (nothing of the menu below shows at its edges);
    // a pop-up is a panel over the dim.
    if (fullScreen)
        Fill(root, "Background").AddComponent<Engine::UiImage>().SetColor(kPanel);
    else
        Image(root, "Background", {0, 0}, {900, 500}, kPanel);
}

// A translated caption with its alignment in its box.
Engine::LocalizedLabel& Caption(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size,
                                int fontSize, const std::string& term,
                                Engine::TextAlignment alignment = Engine::TextAlignment::MiddleCenter) {
    // Starts from the shared Label and changes two things: the alignment, which sits on the UiText
    // beside the label, and the term. An empty term, as for a slot's island title, leaves the
    // wording to the component that gets the label.
    Engine::LocalizedLabel& label = Label(parent, name, centre, size, fontSize);
    label.GetGameObject().GetComponent<Engine::UiText>()->SetAlignment(alignment);
    label.SetTerm(term);
    return label;
}

// A plain text for numbers and times that components write themselves, in contrast to the labels,
// which take a translation term. It does not take raycasts, so a price or amount drawn on a button
// does not catch the tap meant for that button.
Engine::UiText& Text(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size, int fontSize = 24) {
    auto& text = Rect(parent, name, centre, size).AddComponent<Engine::UiText>();
    text.SetFontSize(fontSize);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    text.SetRaycastTarget(false);
    return text;
}

// A plain button; `onClick` runs on a tap.
template <class F>
Engine::Button& TapArea(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size, Color color,
                        F onClick) {
    // The picture and the button sit on one object, so the coloured area is also the area that
    // reacts. Callers that want more on the button, such as a caption or price, add it as a child
    // of the returned button's object.
    auto& image = Image(parent, name, centre, size, color);
    auto& button = image.GetGameObject().AddComponent<Engine::Button>();
    button.OnClick.Subscribe(std::move(onClick));
    return button;
}

// A tab's tiles: a grid of cells the size of one tile, as many columns as fit, rows growing
// downwards inside a clipped vertical scroll view, so that any number of tiles stays readable
// and none reaches over the tab headers above.
GameObject& ScrollGrid(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size, Vec2 cell) {
    GameObject& view = Rect(parent, name + "View", centre, size);
    // A fully clear image: it gives the view a surface of its own without drawing anything over
    // the panel behind it.
    view.AddComponent<Engine::UiImage>().SetColor(Color{0, 0, 0, 0});
    view.AddComponent<Engine::RectMask>();
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    scroll.horizontal = false;
    GameObject& grid = Rect(view, name, {0, 0}, {size.x, size.y});
    // The grid hangs from the view's top edge and spans its width: with both anchors at y 1 and
    // the pivot at the top, extra height can only go downwards. The zero in the size delta means
    // no width beyond the view's own, while size.y is just the starting height.
    auto& rect = *grid.GetComponent<Engine::RectTransform>();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, size.y});
    auto& layout = grid.AddComponent<Engine::GridLayoutGroup>();
    // The number of columns follows from the cell and the gap. Harbor slots are 150 wide in a view
    // of 880: five take 5 * 150 + 4 * 14 = 806, while six would need 970, so five stand in a row.
    // Craft lines, 200 wide, come to four (842).
    layout.cellSize = cell;
    constexpr float kGap = 14;
    layout.spacing = {kGap, kGap};
    layout.padding.top = layout.padding.bottom = 8;
    layout.childAlignment = Engine::TextAlignment::UpperCenter;
    // Lets the grid's height follow its tiles. Without it the content would keep the view's
    // height, and rows past the lower edge could not be scrolled to.
    layout.fitContent = true;
    // The scroll view moves this rectangle, so it is set once anchors, pivot and layout are in
    // place. The grid is returned, not the view, because tiles have to become children of the
    // content.
    scroll.SetContent(&rect);
    return grid;
}

// Lets the compiler find the component type, so the lists of references below can be written
// without spelling it out. It takes the address of the object and does not create or own anything.
template <class C>
Engine::Ref<C> Ref(C& c) {
    return Engine::Ref<C>(&c);
}

// Builds the factory screen: a panel per tab with its component and grid, then the tab buttons,
// the close mark and the floating message. The five panels share one place and size, so just one
// of them should show at a time; that is SwitchPanel's work, and its call at the end relies on the
// lists of panels and headers being complete.
void BuildFactory(GameObject& root) {
    ScreenRoot(root, true);
    auto& factory = root.AddComponent<Factory>();
    factory.messageCaller = &root.AddComponent<Tools::SimpleFloatingMessageCaller>();

    GameObject& harborPanel = Rect(root, "Harbor", {0, -40}, {900, 420});
    auto& harbor = harborPanel.AddComponent<FactoryHarbor>();
    harbor.itemGrid = &ScrollGrid(harborPanel, "Slots", {0, 0}, {880, 400}, kHarborSlotSize);
    using CxShared::MissionState;
    // Pairs the tab's reference fields with the states whose look they stand for. The field names
    // do not match the state names one to one (harborItemSelectTemplate is WaitingForCommand,
    // harborItemConcludedTemplate is Successful), so this list is the place to check which is
    // which.
    const std::pair<TemplateReference*, MissionState> slots[] = {
        {&harbor.harborItemLockedTemplate, MissionState::Locked},
        {&harbor.harborItemUnLockedTemplate, MissionState::Unlocked},
        {&harbor.harborItemSelectTemplate, MissionState::WaitingForCommand},
        {&harbor.harborItemTemplate, MissionState::Traveling},
        {&harbor.harborItemPreparingTemplate, MissionState::Preparing},
        {&harbor.harborItemDamagedTemplate, MissionState::Failed},
        {&harbor.harborItemConcludedTemplate, MissionState::Successful}};
    for (const auto& [reference, state] : slots)
        reference->address = HarborSlotAddress(state);
    harbor.soFactoryIslandMap = Table<SOFactoryIslandsMap>(root);
    harbor.soFactoryShipMap = Table<SOFactoryShipsMap>(root);
    harbor.islandSelectionMenu = {kIslandSelection};
    harbor.shipReportMenu = {kShipReport};
    // The texts have no key but their position, so their order is part of the contract with the
    // tab: first the locked ship, then the failed unlock.
    harbor.localiedString = {Engine::LocalizedString{"UI/Factory/Harbor/ShipLocked"},
                             Engine::LocalizedString{"UI/Factory/Harbor/UnlockFailed"}};

    GameObject& craftPanel = Rect(root, "Craft", {0, -40}, {900, 420});
    auto& craft = craftPanel.AddComponent<FactoryCraft>();
    craft.itemGrid = &ScrollGrid(craftPanel, "Lines", {0, 0}, {880, 400}, kCraftLineSize);
    // Locked and buyable lines use one template. They look alike, and the tile decides at the tap
    // which of the two it is, from the type of the line it holds.
    craft.itemUnlockedTemplate = craft.itemLockedTemplate = {kCraftLineLocked};
    craft.itemAddTemplate = {kCraftLineEmpty};
    craft.itemTemplate = {kCraftLine};
    craft.sOFactoryItemsMap = Table<SOFactoryItemsMap>(root);
    craft.selectionPanel = {kPartList};
    craft.localiedString = {Engine::LocalizedString{"UI/Factory/Craft/LineLocked"},
                            Engine::LocalizedString{"UI/Factory/Craft/UnlockFailed"},
                            Engine::LocalizedString{"UI/Factory/Craft/GemNotEnough"}};

    GameObject& cardPanel = Rect(root, "CardCraft", {0, -40}, {900, 420});
    auto& cards = cardPanel.AddComponent<FactoryCards>();
    // The cell size comes from the card crafting templates, which build these tiles themselves, so
    // the grid follows a change made there.
    cards.itemGrid = &ScrollGrid(cardPanel, "Cards", {0, 0}, {880, 400}, kCardCraftTileSize);
    cards.storageItemTemplate = {kCardCraftTileTemplate};
    cards.sOFactoryItemsMap = Table<SOFactoryItemsMap>(root);

    GameObject& storePanel = Rect(root, "Repository", {0, -40}, {900, 420});
    auto& store = storePanel.AddComponent<FactoryRepository>();
    store.itemGrid = &ScrollGrid(storePanel, "Parts", {0, 0}, {880, 400}, kPartTileSize);
    store.storageItemTemplate = {kPartTile};
    store.sOFactoryItemsMap = Table<SOFactoryItemsMap>(root);

    GameObject& marketPanel = Rect(root, "Market", {0, -40}, {900, 420});
    auto& market = marketPanel.AddComponent<FactoryMarket>();
    market.itemGrid = &ScrollGrid(marketPanel, "Slots", {0, 0}, {880, 400}, kCraftLineSize);
    // The market has no slot templates of its own: it shows craft line tiles, and its grid uses
    // their size. A change to BuildCraftLine, in looks or in taps, therefore reaches this tab too.
    market.itemUnlockedTemplate = market.itemLockedTemplate = {kCraftLineLocked};
    market.itemAddTemplate = {kCraftLineEmpty};
    market.itemTemplate = {kCraftLine};
    market.sOFactoryItemsMap = Table<SOFactoryItemsMap>(root);
    market.marketSelectionPanel = {kPriceList};
    // Taken from the craft tab, so this has to come after craft.localiedString is filled; moved
    // above it, the market would be left with an empty list.
    market.localiedString = craft.localiedString;

    // The position in this list is the panel's number, in the order of Factory::PanelName: harbor
    // 0, craft 1, card crafting 2, repository 3, market 4. The tab loop below pushes headers and
    // buttons in the same order, and its index is what a tap passes to SwitchPanel. The laboratory
    // gets neither a panel nor a tab here.
    factory.panels = {Ref(harborPanel), Ref(craftPanel), Ref(cardPanel), Ref(storePanel), Ref(marketPanel)};
    static constexpr const char* kTabTerms[] = {"UI/Factory/Tab/Harbor", "UI/Factory/Tab/Craft",
                                                "UI/Factory/Tab/Cards", "UI/Factory/Tab/Repository",
                                                "UI/Factory/Tab/Market"};
    Engine::Ref<Factory> self(&factory);
    // Five tabs from the left edge, the close mark right of them.
    constexpr Vec2 kTabSize{158, 60};
    for (int i = 0; i < 5; ++i) {
        // Tabs are 158 wide at a step of 166, which leaves gaps of 8. Their centres run from -368
        // to -368 + 4 * 166 = 296, so the last one ends at 296 + 79 = 375, short of the close mark
        // centred on 425.
        const Vec2 centre{-368.0f + 166.0f * static_cast<float>(i), 210};
        auto& button =
            TapArea(root, std::string("Tab") + std::to_string(i), centre, kTabSize, kTile, [self, i] {
                if (self)
                    self->SwitchPanel(i);
            });
        // Both headers lie on the button at its full size, the idle one below and the active one
        // above it, and the caption is added after them so that it stays readable over either.
        // They are kept in two lists so that SwitchPanel can treat them apart.
        GameObject& header = Image(button.GetGameObject(), "Header", {0, 0}, kTabSize, kTile).GetGameObject();
        GameObject& active =
            Image(button.GetGameObject(), "HeaderActive", {0, 0}, kTabSize, kButton).GetGameObject();
        Label(button.GetGameObject(), "Caption", {0, 0}, {150, 50}, 22).SetTerm(kTabTerms[i]);
        factory.headers.push_back(Ref(header));
        factory.headersActive.push_back(Ref(active));
        factory.headerButtons.push_back(Ref(button));
    }
    CloseButton(root, {425, 210});
    // Last, so that a message stands over the panels.
    factory.messageCaller->floatingMessage = &FloatingMessage(root);
    // Has to stay the last step: it works on the panels and headers gathered above. It also means
    // that a freshly built factory begins on the harbor tab.
    factory.SwitchPanel(static_cast<int>(Factory::PanelName::Harbor));
}

// A bar of a harbor slot: a dark track and the fill the slot's timer sets.
Engine::UiImage& SlotBar(GameObject& root, const std::string& name, Vec2 centre, Vec2 size) {
    // The track comes first and has the same box as the fill, so it shows through wherever the
    // fill is short. Just the fill is returned, since the track does not change.
    Image(root, name + "Track", centre, size, Color::Hex(0x1b2838ff));
    Engine::UiImage& fill = Image(root, name, centre, size, kButton);
    fill.SetType(Engine::ImageType::Filled);
    fill.SetRaycastTarget(false);
    return fill;
}

Engine::UiImage& SlotIcon(GameObject& root, const std::string& name, Vec2 centre, const char* sprite) {
    Engine::UiImage& icon = Image(root, name, centre, {18, 18}, Color::White());
    // The path goes through ShowSprite as a sprite reference. The icon then stops taking raycasts,
    // so it does not get in the way of the slot or button it decorates.
    UI::ShowSprite(&icon, {sprite});
    icon.SetRaycastTarget(false);
    return icon;
}

// A captioned button along a slot's lower edge.
template <class F>
GameObject& SlotButton(GameObject& root, const std::string& name, const std::string& term, F onClick) {
    // Centred at -72 and 30 high, the button ends at -87, which leaves 8 above the slot's lower
    // edge at -95. The slot looks put their own content above it.
    GameObject& button =
        TapArea(root, name, {0, -72}, {124, 30}, kButton, std::move(onClick)).GetGameObject();
    Caption(button, "Caption", {0, 0}, {118, 26}, 16, term);
    return button;
}

// A harbor slot in the look of its mission's state: the ship and its name, and below them what
// that state asks for (the unlock price, the ship's health and trip time, the trip under way, the
// load to claim, the wreck to repair, or the preparation and its skip price).
void BuildHarborSlot(GameObject& root, CxShared::MissionState state) {
    using CxShared::MissionState;
    // The root has exactly the size of the harbor grid's cell. From here the build splits by
    // state: the price looks, the waiting ship and the preparation finish inside the switch, while
    // a trip, a return and a wreck go on to the shared part after it. Fields that a look has no
    // object for are left unset, so the slot's code cannot count on them.
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kHarborSlotSize);
    Image(root, "Background", {0, 0}, kHarborSlotSize, kTile);
    auto& slot = root.AddComponent<FactoryHarborItem>();
    slot.sOFactoryItems = Table<SOFactoryItemsMap>(root);
    slot.shipTitle = &Label(root, "ShipTitle", {0, 80}, {140, 26}, 18);
    slot.shipSocket = &Rect(root, "Ship", {0, 42}, {120, 56});
    slot.resourceNotEoughLocalize = {"UI/Factory/Harbor/GemNotEnough"};
    Engine::Ref<FactoryHarborItem> self(&slot);
    // Shared by the send, repair and claim buttons. They all call Clicked, so what happens depends
    // on the mission the slot holds and not on which of these buttons was tapped.
    const auto open = [self] {
        if (self)
            self->Clicked();
    };
    // A tap anywhere on the slot does what its state asks for.
    root.AddComponent<Engine::Button>().OnClick.Subscribe([self, state] {
        // The handler holds a reference to the slot and not the slot itself, and tests it before
        // use, because the subscription is separate from the component's own life.
        if (!self)
            return;
        // The state is the one this template was built for, fixed when the handler was made. A
        // slot whose mission moves to another state needs the template of that state, not just new
        // texts, for its taps to match.
        if (state == MissionState::Locked)
            self->OnLockItemClicked();
        else if (state == MissionState::Unlocked)
            self->OnUnlockItemClicked();
        else
            self->Clicked();
    });
    constexpr const char* kHealthIcon = "Assets/Sprites/ItemStat/Health.png";
    constexpr const char* kTimeIcon = "Assets/Sprites/ItemStat/Duration.png";
    switch (state) {
        case MissionState::Locked:
        case MissionState::Unlocked:
            // The price: each part's picture over "owned/required".
            for (int k = 0; k < 3; ++k) {
                // Three columns at x -45, 0 and 45, with the amount 26 below its picture.
                const float x = -45.0f + 45.0f * static_cast<float>(k);
                auto& picture =
                    Image(root, "RequiredImage" + std::to_string(k), {x, 0}, {30, 30}, Color::White());
                picture.SetRaycastTarget(false);
                // Picture and amount are pushed in the same pass, so index k means the same
                // required part in both lists. Keep the two pushes together when changing this
                // loop.
                slot.unlockRequiredImages.push_back(&picture);
                slot.unlockRequiredAmounts.push_back(
                    &Text(root, "Required" + std::to_string(k), {x, -26}, {44, 20}, 14));
            }
            // The two price looks differ just here: a locked ship shows a lock and a caption that
            // does not react by itself, a ship that can be unlocked gets a button. That button
            // calls the same method as a tap on the rest of the slot.
            if (state == MissionState::Locked) {
                SlotIcon(root, "Lock", {-34, -68}, "Assets/Sprites/Factory/Parts/Locked.png");
                Caption(root, "LockedCaption", {14, -68}, {80, 24}, 16, "UI/Factory/Parts/Locked",
                        Engine::TextAlignment::MiddleLeft);
            } else {
                SlotButton(root, "Unlock", "UI/Factory/Harbor/Unlock", [self] {
                    if (self)
                        self->OnUnlockItemClicked();
                });
            }
            return;
        // A ship ready to be sent shows health and trip time as plain texts side by side, without
        // bars, because there is no progress to show yet.
        case MissionState::WaitingForCommand:
            SlotIcon(root, "HealthIcon", {-62, -4}, kHealthIcon);
            slot.shipHealth = &Text(root, "Health", {-34, -4}, {36, 22}, 16);
            SlotIcon(root, "TimeIcon", {-8, -4}, kTimeIcon);
            slot.missionDuration = &Text(root, "Duration", {39, -4}, {72, 22}, 16);
            SlotButton(root, "Choose", "UI/Factory/Harbor/Send", open);
            return;
        // The braces are needed: the case declares a reference, and the language does not let the
        // later label jump past its initialisation.
        case MissionState::Preparing: {
            SlotIcon(root, "TimeIcon", {-60, -6}, kTimeIcon);
            slot.skipPrepareBar = &SlotBar(root, "PrepareBar", {10, -6}, {110, 8});
            slot.missionDuration = &Text(root, "Duration", {0, -32}, {130, 22}, 16);
            // Made with TapArea and not SlotButton, since the caption has to move left to leave
            // room for the price and the gem. Its tap calls OnSkipPrepareClicked, while a tap
            // elsewhere on the slot still calls Clicked.
            GameObject& skip = TapArea(root, "SkipPrepare", {0, -72}, {124, 30}, kButton, [self] {
                                   if (self)
                                       self->OnSkipPrepareClicked();
                               }).GetGameObject();
            Caption(skip, "Caption", {-22, 0}, {70, 26}, 16, "UI/Factory/Harbor/Skip",
                    Engine::TextAlignment::MiddleLeft);
            slot.skipPrepareCost = &Text(skip, "SkipCost", {28, 0}, {36, 26}, 16);
            slot.skipPrepareCost->SetAlignment(Engine::TextAlignment::MiddleRight);
            SlotIcon(skip, "Gem", {52, 0}, "Assets/Sprites/Currency/Gem.png");
            return;
        }
        // Traveling, Successful and Failed arrive here, as would a state added later without a
        // case of its own.
        default:
            break;
    }
    // A ship on a trip, back from one, or wrecked: the island it went to, then its state.
    slot.islandSocket = &Rect(root, "Island", {-56, 2}, {32, 26});
    // The placeholder covers the same box as the socket and is made after it. It is handed over as
    // an object, so the slot can switch it as a whole.
    slot.islandPlaceHolderImage =
        &Image(root, "IslandPlaceHolder", {-56, 2}, {32, 26}, kPanel).GetGameObject();
    slot.islandTitle =
        &Caption(root, "IslandTitle", {17, 2}, {110, 24}, 14, "", Engine::TextAlignment::MiddleLeft);
    // A wreck shows nothing more until it is repaired or given up (on its report).
    if (state == MissionState::Failed) {
        SlotButton(root, "Repair", "UI/Factory/Harbor/Repair", open);
        return;
    }
    // Two rows, 20 apart: health with its bar and number, then the trip's time with its bar alone.
    // The slot's code sets how full the bars are.
    SlotIcon(root, "HealthIcon", {-60, -24}, kHealthIcon);
    slot.shipHealthBar = &SlotBar(root, "HealthBar", {-6, -24}, {80, 8});
    slot.shipHealth = &Text(root, "Health", {50, -24}, {36, 20}, 14);
    SlotIcon(root, "TimeIcon", {-60, -44}, kTimeIcon);
    slot.missionEnduranceBar = &SlotBar(root, "EnduranceBar", {-6, -44}, {80, 8});
    // The claim button at -72 takes the place of the remaining time at -70, so a returned ship
    // leaves here before that text is made and its missionDuration stays unset.
    if (state == MissionState::Successful) {
        SlotButton(root, "Claim", "UI/Factory/Harbor/Claim", open);
        return;
    }
    slot.missionDuration = &Text(root, "Duration", {0, -70}, {130, 22}, 16);
}

// A craft line's tile in one of its states: a locked or buyable line shows only what unlocking it
// takes, an empty one its title and picture, a line at work its progress and the skip or claim
// button.
enum class CraftLineLook { Working, Empty, Locked };

// Builds one tile in three looks over the same component. The picture exists in all of them; the
// locked look adds the price and returns, the empty look adds the title and returns, and the
// working look goes on to amounts, time, bar and buttons. The component's references stay unset
// for what a look leaves out, so code that fills a line has to test them.
void BuildCraftLine(GameObject& root, CraftLineLook look) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kCraftLineSize);
    Image(root, "Background", {0, 0}, kCraftLineSize, kTile);
    auto& line = root.AddComponent<FactoryCraftItem>();
    line.itemImage = &Image(root, "Part", {0, 30}, {60, 60}, Color::White());
    Engine::Ref<FactoryCraftItem> self(&line);
    if (look == CraftLineLook::Locked) {
        // The price: each part's picture over "owned/required".
        line.sOFactoryItems = Table<SOFactoryItemsMap>(root);
        for (int k = 0; k < 3; ++k) {
            const float x = -60.0f + 60.0f * static_cast<float>(k);
            auto& picture =
                Image(root, "RequiredImage" + std::to_string(k), {x, -36}, {30, 30}, Color::White());
            picture.SetRaycastTarget(false);
            // As in the harbor slot, the picture and the amount at index k belong to the same
            // required part. Here the columns are 60 apart, at x -60, 0 and 60, since the tile is
            // wider.
            line.unlockRequiredImages.push_back(&picture);
            line.unlockRequiredAmounts.push_back(
                &Text(root, "Required" + std::to_string(k), {x, -66}, {56, 22}, 14));
        }
        // A tap on a locked line says so; on a buyable one it buys the line.
        root.AddComponent<Engine::Button>().OnClick.Subscribe([self] {
            // The type is read at the tap and not when the tile is built, because this template
            // stands for both locked and buyable lines and its builder does not know which one it
            // will be.
            if (self && self->Line().type == CxShared::PartType::Locked)
                self->OnLockItemClicked();
            else if (self)
                self->OnUnlockItemClicked();
        });
        return;
    }
    line.title = &Label(root, "Title", {0, 75}, {190, 26}, 18);
    if (look == CraftLineLook::Empty) {
        // An empty line has no separate button: the whole tile opens the choice of a part.
        root.AddComponent<Engine::Button>().OnClick.Subscribe([self] {
            if (self)
                self->OpenSelectionPanel();
        });
        return;
    }
    line.amount = &Text(root, "Amount", {-50, -10}, {80, 24}, 16);
    line.claimableAmount = &Text(root, "Claimable", {50, -10}, {80, 24}, 16);
    line.remainingTime = &Text(root, "Remaining", {0, -35}, {180, 24}, 16);
    line.barFill = &Image(root, "Bar", {0, -52}, {180, 6}, kButton);
    line.barFill->SetType(Engine::ImageType::Filled);
    // Working and Ready are two groups on the same spot at the lower edge, one with the skip
    // button and its gem price, the other with the claim button. Just one of them should be
    // visible at a time.
    auto& working = Rect(root, "Working", {0, -75}, {190, 30});
    line.skipPrice = &Text(working, "SkipPrice", {32, 0}, {56, 26}, 16);
    line.skipPrice->SetAlignment(Engine::TextAlignment::MiddleRight);
    UI::ShowSprite(&Image(working, "Gem", {74, 0}, {22, 22}, Color::White()),
                   {"Assets/Sprites/Currency/Gem.png"});
    auto& skip = TapArea(working, "Skip", {-40, 0}, {80, 26}, kButton, [self] {
        if (self)
            self->OnSkipTimeClicked();
    });
    Caption(skip.GetGameObject(), "Caption", {0, 0}, {76, 24}, 16, "UI/Factory/Craft/Skip");
    auto& ready = Rect(root, "Ready", {0, -75}, {190, 30});
    auto& claim = TapArea(ready, "Claim", {0, 0}, {120, 26}, kButton, [self] {
        if (self)
            self->OnClaimClicked();
    });
    Caption(claim.GetGameObject(), "Caption", {0, 0}, {116, 24}, 16, "UI/Factory/Craft/Claim");
    // The tile starts out as a line still at work, with the claim button hidden, until the
    // component switches the groups.
    ready.SetActive(false);
    // In these lists the active state is the one with something to claim: it shows Ready, the
    // opposite state shows Working. Swapping them would offer the claim button while the line is
    // still busy.
    line.activeStateObjects = {Ref(ready)};
    line.deactieStateObjects = {Ref(working)};
}

// The pop-up with the parts a line can make. Entries are not built here; the panel makes them from
// kPartEntry and puts them in the grid, where 860 holds five to a row (5 * 160 + 4 * 14 = 856).
// The tab that receives the choice is set after opening, through SetHandler.
void BuildPartList(GameObject& root) {
    ScreenRoot(root, false);
    auto& list = root.AddComponent<FactoryCraftSelectionPanel>();
    list.sOFactoryItemsMap = Table<SOFactoryItemsMap>(root);
    list.selectionGrid = &ScrollGrid(root, "Entries", {0, 0}, {860, 460}, kPartEntrySize);
    // Both variants use one template, so an entry that cannot be chosen does not get a look of its
    // own from its template.
    list.itemSelectTemplate = list.itemSelectTemplateDeactive = {kPartEntry};
}

// One choice in the part list: title, the two ingredient amounts and the time. The tile holds the
// address of the amount panel, and a tap goes to OnClick, so the way from list to amount runs
// through the entry and not through the list.
void BuildPartEntry(GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kPartEntrySize);
    Image(root, "Background", {0, 0}, kPartEntrySize, kTile);
    auto& entry = root.AddComponent<FactoryCraftItemSelection>();
    entry.verifyPanel = {kPartAmount};
    entry.title = &Label(root, "Title", {0, 45}, {150, 24}, 16);
    entry.amountGradient1 = &Text(root, "Gradient1", {-40, 0}, {60, 24}, 16);
    entry.amountGradient2 = &Text(root, "Gradient2", {40, 0}, {60, 24}, 16);
    entry.remainingTime = &Text(root, "Time", {0, -40}, {150, 24}, 16);
    Engine::Ref<FactoryCraftItemSelection> self(&entry);
    root.AddComponent<Engine::Button>().OnClick.Subscribe([self] {
        if (self)
            self->OnClick();
    });
}

// Serves two purposes: choosing how many to make from the part list, and a plain preview opened
// from a repository tile, an island card or a report tile. The upper part shows the ingredients in
// two columns, needed above owned. What comes below depends on the purpose, and the panel's own
// code switches it.
void BuildPartAmount(GameObject& root) {
    ScreenRoot(root, false);
    auto& panel = root.AddComponent<FactoryCraftSelectionVerifyPanel>();
    panel.soItems = Table<SOFactoryItemsMap>(root);
    panel.title = &Label(root, "Title", {0, 200}, {600, 40}, 28);
    panel.requiredMaterialsTitle = &Label(root, "RequiredTitle", {0, 140}, {400, 30}, 20).GetGameObject();
    panel.grandient1Name = &Label(root, "Gradient1Name", {-150, 100}, {240, 30}, 20);
    panel.grandient2Name = &Label(root, "Gradient2Name", {150, 100}, {240, 30}, 20);
    panel.gradient1Image = &Image(root, "Gradient1", {-150, 50}, {60, 60}, Color::White()).GetGameObject();
    panel.gradient2Image = &Image(root, "Gradient2", {150, 50}, {60, 60}, Color::White()).GetGameObject();
    panel.amountGradient1 = &Text(root, "Need1", {-150, 0}, {120, 26});
    panel.amountGradient2 = &Text(root, "Need2", {150, 0}, {120, 26});
    panel.availableGradient1 = &Text(root, "Have1", {-150, -30}, {120, 26});
    panel.availableGradient2 = &Text(root, "Have2", {150, -30}, {120, 26});
    panel.remainingTime = &Text(root, "Time", {0, -70}, {200, 26});
    panel.applicationsTitle = &Label(root, "UsesTitle", {0, -120}, {400, 30}, 20).GetGameObject();
    panel.horizontalLayout = &Rect(root, "Uses", {0, -170}, {800, 70});
    // Places the uses side by side, so the panel can add as many kPartUse tiles as a part has
    // without positioning them.
    panel.horizontalLayout->AddComponent<Engine::HorizontalLayoutGroup>();
    panel.applicationMatTemplate = {kPartUse};
    Engine::Ref<FactoryCraftSelectionVerifyPanel> self(&panel);
    // Active, Inactive and the title of the uses are all centred on y -120. They would cover one
    // another if shown together, which is why the first two are separate groups that can be
    // hidden.
    auto& active = Rect(root, "Active", {0, -120}, {600, 60});
    panel.amount = &Text(active, "Amount", {0, 0}, {100, 40}, 28);
    // The buttons pass a step of one down or up and check no limit here; the range of the amount
    // is up to ChangeProductionAmount.
    TapArea(active, "Minus", {-120, 0}, {60, 50}, kTile, [self] {
        if (self)
            self->ChangeProductionAmount(-1);
    });
    TapArea(active, "Plus", {120, 0}, {60, 50}, kTile, [self] {
        if (self)
            self->ChangeProductionAmount(+1);
    });
    // Kept in a field, unlike the minus and plus buttons, so that the panel can reach the confirm
    // button later.
    panel.verifyButon = &TapArea(active, "Verify", {240, 0}, {120, 50}, kButton, [self] {
        if (self)
            self->VerifyClicked();
    });
    auto& inactive = Rect(root, "Inactive", {0, -120}, {600, 60});
    Label(inactive, "NotEnough", {0, 0}, {500, 40}, 22).SetTerm("UI/Factory/Craft/NotEnoughParts");
    panel.activeStateObjects = {Ref(active)};
    panel.deactiveStateObjects = {Ref(inactive)};
    // As the preview of a part neither look shows.
    active.SetActive(false);
    // Hidden after both groups are filled and listed. The panel has to switch one of them on when
    // it is opened to make a choice.
    inactive.SetActive(false);
}

// A part's tile of `size` that opens the part's preview when tapped; its texts and picture are
// the caller's.
FactoryRepositoryItem& PartTileOf(GameObject& root, Vec2 size) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(size);
    Image(root, "Background", {0, 0}, size, kTile);
    auto& tile = root.AddComponent<FactoryRepositoryItem>();
    // The tile opens the shared amount panel as its preview, so the address is set here once for
    // repository and report tiles alike.
    tile.partPreview = {kPartAmount};
    Engine::Ref<FactoryRepositoryItem> self(&tile);
    root.AddComponent<Engine::Button>().OnClick.Subscribe([self] {
        if (self)
            self->OnPartClicked();
    });
    return tile;
}

// The repository's version of the part tile, with title, picture and amount. At 110 wide, seven
// stand in a row of the 880 view (7 * 110 + 6 * 14 = 854).
void BuildPartTile(GameObject& root) {
    FactoryRepositoryItem& tile = PartTileOf(root, kPartTileSize);
    tile.title = &Label(root, "Title", {0, 50}, {100, 24}, 14);
    tile.itemImage = &Image(root, "Part", {0, 5}, {60, 60}, Color::White());
    tile.amount = &Text(root, "Amount", {0, -45}, {100, 24}, 16);
}

// Fills a card for an island component that the caller has already added. It is used for the three
// choices and again for the chosen island beside the ship. The card itself gets no tap here,
// because just the choice screen wants one; the caller adds it.
void BuildIslandCard(GameObject& card, FactoryHarborIslandItem& island) {
    island.soIslands = Table<SOFactoryIslandsMap>(card);
    island.soMaterial = Table<SOFactoryItemsMap>(card);
    island.title = &Label(card, "Title", {0, 150}, {250, 30}, 20);
    island.islandSocket = &Rect(card, "Island", {0, 80}, {200, 100});
    // Each grade beside its caption: the caption on the left, the value on the right.
    Engine::Ref<Engine::LocalizedLabel>* values[] = {&island.overallResource, &island.overallDanger,
                                                     &island.overallTreasure, &island.monsterName};
    static constexpr const char* kNames[] = {"Resource", "Danger", "Treasure", "Monster"};
    for (int k = 0; k < 4; ++k) {
        // Four rows, 30 apart, at y 10, -20, -50 and -80. Name k labels the field at values[k], so
        // the two arrays above have to keep the same order, or a grade would appear beside the
        // wrong caption.
        const float y = 10.0f - 30.0f * static_cast<float>(k);
        Caption(card, std::string(kNames[k]) + "Caption", {-62, y}, {120, 26}, 16,
                std::string("UI/Factory/Islands/Caption/") + kNames[k], Engine::TextAlignment::MiddleLeft);
        // The caption gets its term here, the value does not: its wording depends on the island
        // and is left to the card's component.
        Engine::LocalizedLabel& value = Label(card, kNames[k], {62, y}, {120, 26}, 16);
        value.GetGameObject().GetComponent<Engine::UiText>()->SetAlignment(
            Engine::TextAlignment::MiddleRight);
        *values[k] = &value;
    }
    island.partPreview = {kPartAmount};
    Engine::Ref<FactoryHarborIslandItem> self(&island);
    for (int k = 0; k < 6; ++k) {
        // Six pictures, 36 wide at a step of 40, run from x -100 to 100 with gaps of 4.
        auto& image = Image(card, "Resource" + std::to_string(k), {-100.0f + 40.0f * k, -130}, {36, 36},
                            Color::White());
        // The index is captured by value, so a picture keeps its own number after the loop ends.
        // It equals the picture's position in resourceImages, which is how OnMaterialClicked can
        // tell which material was meant.
        image.GetGameObject().AddComponent<Engine::Button>().OnClick.Subscribe([self, k] {
            if (self)
                self->OnMaterialClicked(k);
        });
        island.resourceImages.push_back(Ref(image));
    }
}

// Three island cards side by side in one pop-up. Cards of 270 at a step of 290 span from -425 to
// 425, inside the panel's 900. The screen knows the address of the equip panel, which is the next
// step once an island is chosen.
void BuildIslandSelection(GameObject& root) {
    ScreenRoot(root, false);
    auto& panel = root.AddComponent<FactoryHarborIslandSelectionPanel>();
    panel.shipEquipPanel = {kShipEquip};
    for (int k = 0; k < 3; ++k) {
        GameObject& card =
            Image(root, "Island" + std::to_string(k), {-290.0f + 290.0f * k, 0}, {270, 380}, kTile)
                .GetGameObject();
        auto& island = card.AddComponent<FactoryHarborIslandItem>();
        BuildIslandCard(card, island);
        Engine::Ref<FactoryHarborIslandItem> self(&island);
        // The card as a whole chooses the island, while the material pictures on it have buttons
        // of their own that open a part's preview.
        card.AddComponent<Engine::Button>().OnClick.Subscribe([self] {
            if (self)
                self->OnClicked();
        });
        panel.islands.push_back(Ref(island));
    }
}

// The last screen before a ship leaves: the ship and its stats on the left, the chosen island on
// the right, four places for boost cards and two ways to send it. From here the boost picker and
// the report are opened by address.
void BuildShipEquip(GameObject& root) {
    ScreenRoot(root, false);
    auto& equip = root.AddComponent<FactoryHarborShipEquipPanel>();
    equip.title = &Label(root, "Title", {0, 210}, {600, 36}, 26);
    equip.sOFactoryShipsMap = Table<SOFactoryShipsMap>(root);
    GameObject& card = Image(root, "Island", {300, 20}, {270, 380}, kTile).GetGameObject();
    // The component has to be added and stored before the next line, which dereferences
    // equip.island to fill the card.
    equip.island = &card.AddComponent<FactoryHarborIslandItem>();
    BuildIslandCard(card, *equip.island);
    equip.shipReportPanel = {kShipReport};
    equip.selectBoostCardPanel = {kBoostCardPicker};
    equip.shipSocket = &Rect(root, "Ship", {-200, 120}, {240, 120});
    GameObject& stats = Rect(root, "Stats", {-200, -20}, {360, 140});
    auto& shipStats = stats.AddComponent<FactoryHarborShipStats>();
    // The caption term, the object's name and the field all come from position k, so this list and
    // the one after it must stay in the same order. A stat added to one needs its partner in the
    // other.
    const char* names[] = {"Speed", "Damage", "Radar", "Luck", "Endurance", "Health", "Capacity"};
    Engine::Ref<Engine::UiText>* fields[] = {&shipStats.speed,   &shipStats.damage,    &shipStats.radar,
                                             &shipStats.luck,    &shipStats.endurance, &shipStats.health,
                                             &shipStats.capacity};
    // Two columns of a caption and its value.
    for (int k = 0; k < 7; ++k) {
        // k % 2 picks the column and k / 2 the row: k = 3 (Luck) gives x 90 and y 25, and k = 6
        // (Capacity) stands alone in the fourth row at x -90 and y -35. The caption is then set 38
        // left of that point and the value 50 right of it.
        const Vec2 cell{-90.0f + 180.0f * static_cast<float>(k % 2),
                        55.0f - 30.0f * static_cast<float>(k / 2)};
        Caption(stats, std::string(names[k]) + "Caption", {cell.x - 38, cell.y}, {100, 26}, 16,
                std::string("UI/Factory/Stats/") + names[k], Engine::TextAlignment::MiddleLeft);
        Engine::UiText& value = Text(stats, names[k], {cell.x + 50, cell.y}, {72, 26}, 16);
        value.SetAlignment(Engine::TextAlignment::MiddleRight);
        *fields[k] = &value;
    }
    equip.shipStats = &shipStats;
    Engine::Ref<FactoryHarborShipEquipPanel> self(&equip);
    for (int k = 0; k < 4; ++k) {
        // Four places, 70 wide at a step of 80, from x -320 to -80. The captured k tells the panel
        // which place the card picked next is meant for, and matches the order of boostCards.
        auto& place = TapArea(root, "Boost" + std::to_string(k), {-320.0f + 80.0f * k, -140}, {70, 90}, kTile,
                              [self, k] {
                                  if (self)
                                      self->OpenSelectBoostCardPanel(k);
                              });
        auto& slot = place.GetGameObject().AddComponent<HarborBoostSlot>();
        slot.cardFace = &Rect(place.GetGameObject(), "Card", {0, 0}, {66, 86});
        slot.cardName = &Label(*slot.cardFace, "Name", {0, 0}, {66, 40}, 12);
        // Empty to begin with: the place shows its bare tile until a card is put in and its face
        // is switched on.
        slot.cardFace->SetActive(false);
        equip.boostCards.push_back(Ref(slot));
    }
    // The normal trip goes straight to OpenReportPanel with false, while the turbo button goes
    // through OnTuroboDispatch. Just the normal button is kept in a field.
    equip.sendShipButton = &TapArea(root, "Send", {-100, -220}, {160, 50}, kButton, [self] {
        if (self)
            self->OpenReportPanel(false);
    });
    Caption(equip.sendShipButton->GetGameObject(), "Caption", {0, 0}, {150, 40}, 22,
            "UI/Factory/Harbor/Send");
    // The turbo trip: its caption, then its price in gems.
    auto& turbo = TapArea(root, "Turbo", {100, -220}, {180, 50}, kButton, [self] {
        if (self)
            self->OnTuroboDispatch();
    });
    Caption(turbo.GetGameObject(), "Caption", {-38, 0}, {96, 40}, 22, "UI/Factory/Harbor/Turbo",
            Engine::TextAlignment::MiddleRight);
    // A field of its own so that the panel can write the price, which is not known here.
    equip.turboAmount = &Text(turbo.GetGameObject(), "Price", {32, 0}, {56, 40}, 20);
    equip.turboAmount->SetAlignment(Engine::TextAlignment::MiddleRight);
    UI::ShowSprite(&Image(turbo.GetGameObject(), "Gem", {74, 0}, {26, 26}, Color::White()),
                   {"Assets/Sprites/Currency/Gem.png"});
    equip.gemNotEnough = {"UI/Factory/Harbor/GemNotEnough"};
}

// The pop-up that lists boost cards. It starts with an empty grid, and 860 holds eight cards of 90
// to a row (8 * 90 + 7 * 14 = 818). The panel creates the cards from kBoostCard.
void BuildBoostCardPicker(GameObject& root) {
    ScreenRoot(root, false);
    auto& picker = root.AddComponent<FactoryHarborSelectBoostCardPanel>();
    picker.gridOfCards = &ScrollGrid(root, "Cards", {0, 0}, {860, 460}, kBoostCardSize);
    picker.cardObject = {kBoostCard};
}

void BuildBoostCard(GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kBoostCardSize);
    Image(root, "Background", {0, 0}, kBoostCardSize, kTile);
    auto& card = root.AddComponent<FactoryHarborBoostCard>();
    // Two components share the card's root: one takes the tap, the other shows the name just as it
    // does in the equip panel and the report. In this use cardFace stays unset, so code working on
    // a HarborBoostSlot has to allow for that.
    auto& face = root.AddComponent<HarborBoostSlot>();
    face.cardName = &Label(root, "Name", {0, 0}, {86, 40}, 12);
    Engine::Ref<FactoryHarborBoostCard> self(&card);
    root.AddComponent<Engine::Button>().OnClick.Subscribe([self] {
        if (self)
            self->OnClick();
    });
}

// The screen of one voyage: ship, island, boosts and stats in the left column, the log and the
// load on the right, and the actions below. It is the largest builder because the panel covers all
// outcomes at once. Lines and load tiles are made later by the panel from the templates named
// here, and groups of buttons are listed by mission state so that the panel can show the fitting
// ones.
void BuildShipReport(GameObject& root) {
    ScreenRoot(root, false);
    auto& report = root.AddComponent<FactoryHarborReportPanel>();
    // The ship's name over its column on the left; the log and the load fill the right.
    report.title = &Label(root, "Title", {-300, 212}, {260, 36}, 26);
    report.sOFactoryShipsMap = Table<SOFactoryShipsMap>(root);
    report.sOFactoryIslandsMap = Table<SOFactoryIslandsMap>(root);
    report.sOFactoryItemsMap = Table<SOFactoryItemsMap>(root);
    report.soLineMap = Table<SOFactoryHarborEventsMap>(root);
    report.soLineResourceMap = Table<SOFactoryHarborResourceEventsMap>(root);
    report.shipSocket = &Rect(root, "Ship", {-300, 135}, {200, 90});
    report.islandSocket = &Rect(root, "Island", {-300, 40}, {200, 80});
    // The field takes the whole object, not the label, so the mark can be shown or hidden for a
    // voyage. Its wording is fixed on the next line.
    report.turboDispatchBoost = &Label(root, "Turbo", {-300, -10}, {200, 26}, 16).GetGameObject();
    report.turboDispatchBoost->GetComponent<Engine::LocalizedLabel>()->SetTerm("UI/Factory/Harbor/Turbo");
    for (int k = 0; k < 4; ++k) {
        // Four places, 54 wide at a step of 60, from x -390 to -210, centred over the column at
        // -300. They just display: no tap is attached, unlike in the equip panel.
        GameObject& place =
            Image(root, "Boost" + std::to_string(k), {-390.0f + 60.0f * k, -60}, {54, 70}, kTile)
                .GetGameObject();
        auto& slot = place.AddComponent<HarborBoostSlot>();
        slot.cardName = &Label(place, "Name", {0, 0}, {54, 40}, 10);
        report.boostCards.push_back(Ref(slot));
    }
    GameObject& stats = Rect(root, "Stats", {-300, -140}, {260, 100});
    // The same stats component as in the equip panel, but with three texts and two bars. Speed,
    // damage, radar and luck stay unset here and the bars stay unset there, so its code has to
    // accept missing references.
    auto& shipStats = stats.AddComponent<FactoryHarborShipStats>();
    // A caption and its value a row.
    Engine::Ref<Engine::UiText>* reportFields[] = {&shipStats.endurance, &shipStats.health,
                                                   &shipStats.capacity};
    static constexpr const char* kReportStats[] = {"Endurance", "Health", "Capacity"};
    for (int k = 0; k < 3; ++k) {
        // Rows at y 38, 14 and -10, which leaves the lower edge of the box for the two bars at -32
        // and -42.
        const float y = 38.0f - 24.0f * static_cast<float>(k);
        Caption(stats, std::string(kReportStats[k]) + "Caption", {-60, y}, {120, 24}, 16,
                std::string("UI/Factory/Stats/") + kReportStats[k], Engine::TextAlignment::MiddleLeft);
        Engine::UiText& value = Text(stats, kReportStats[k], {60, y}, {120, 24}, 16);
        value.SetAlignment(Engine::TextAlignment::MiddleRight);
        *reportFields[k] = &value;
    }
    shipStats.healthFillImage = &Image(stats, "HealthBar", {0, -32}, {240, 6}, kButton);
    shipStats.enduranceFillImage = &Image(stats, "EnduranceBar", {0, -42}, {240, 6}, kButton);
    report.shipStats = &shipStats;
    // The log scrolls inside its own box (the newest line kept in view), above the load.
    GameObject& lines = ScrollColumn(root, "Lines", {140, 45}, {560, 280});
    report.reportLayoutRoot = &lines;
    // The column returned is the scroll view's content, so the view itself is its parent. This
    // relies on how ScrollColumn nests its objects; another level in between would break the
    // lookup.
    report.logScroll = lines.Parent()->GetComponent<Engine::ScrollRect>();
    // The fields allow a template for each kind of line, but several share one. Giving a kind its
    // own look means registering a new template and changing its field here.
    report.reportLineTemplate = report.reportLineTemplateWithoutAnimation = {kReportLine};
    report.reportLineValueResourceTemplate = report.reportLineValueTrapTemplate =
        report.reportLineValueToolTemplate = {kReportValueLine};
    report.reportLineValueHealTemplate = report.reportLineValueDamagedTemplate = {kReportHealthLine};
    // The load and the hold's empty places: one row that scrolls sideways when the hold is large.
    GameObject& hold = Rect(root, "RewardsView", {140, -145}, {560, 86});
    hold.AddComponent<Engine::UiImage>().SetColor(Color{0, 0, 0, 0.25f});
    hold.AddComponent<Engine::RectMask>();
    auto& holdScroll = hold.AddComponent<Engine::ScrollRect>();
    holdScroll.vertical = false;
    GameObject& rewards = Rect(hold, "Rewards", {0, 0}, {560, 86});
    auto& rewardsRect = *rewards.GetComponent<Engine::RectTransform>();
    // The sideways counterpart of ScrollGrid: anchored to the view's left edge over its full
    // height, with the pivot on that edge, so that added tiles extend the row to the right. The
    // zero in the size delta keeps the height equal to the view's.
    rewardsRect.SetAnchors({0, 0}, {0, 1});
    rewardsRect.SetPivot({0, 0.5f});
    rewardsRect.SetSizeDelta({560, 0});
    auto& row = rewards.AddComponent<Engine::HorizontalLayoutGroup>();
    // Lets the row become wider than the view. Seven tiles fit whole (7 * 64 + 6 * 6 + 8 = 492 of
    // 560); an eighth brings the row to 562, and from there it scrolls.
    row.fitContent = true;
    row.spacing = 6;
    // Tiles are 78 high in a view of 86, so 4 at the top leaves 4 at the bottom as well.
    row.padding.left = row.padding.right = row.padding.top = 4;
    holdScroll.SetContent(&rewardsRect);
    report.rewardLayoutRoot = &rewards;
    // Filled and empty places are both built at kReportTileSize, so the spacing of the row stays
    // even as the hold fills.
    report.rewardItemTemplate = {kReportPartTile};
    report.rewardItemEmptyTemplate = {kReportEmptyTile};
    report.loadingObject = &Label(root, "Loading", {140, -215}, {300, 30}, 20).GetGameObject();
    report.loadingObject->GetComponent<Engine::LocalizedLabel>()->SetTerm("UI/UIE_Loading_Text");
    GameObject& buttons = Rect(root, "Buttons", {140, -218}, {600, 50});
    report.buttons = &buttons;
    // The loading text and the buttons lie on nearly the same spot (y -215 and -218). The buttons
    // therefore start hidden, and the panel shows them when there is something to act on.
    buttons.SetActive(false);
    Engine::Ref<FactoryHarborReportPanel> self(&report);
    // Builds one action button from a name, a term and a method of the panel. The helper may
    // capture by reference, since it is used just inside this function; the tap handler inside it
    // outlives the call, so it copies the reference and the method pointer.
    auto action = [&](const char* name, const char* term,
                      void (FactoryHarborReportPanel::*act)()) -> GameObject& {
        auto& b = TapArea(buttons, name, {0, 0}, {150, 46}, kButton, [self, act] {
            if (self)
                (self.Get()->*act)();
        });
        Label(b.GetGameObject(), "Caption", {0, 0}, {140, 40}, 16).SetTerm(term);
        return b.GetGameObject();
    };
    GameObject& ongoing =
        action("Return", "UI/Factory/Harbor/Return", &FactoryHarborReportPanel::OnReturnClicked);
    GameObject& repair =
        action("Repair", "UI/Factory/Harbor/Repair", &FactoryHarborReportPanel::OnRecoverShipClicked);
    // Sits on the repair button, so the price appears and disappears with it.
    report.recoveryCost = &Text(repair, "Cost", {60, 0}, {40, 30}, 14);
    GameObject& abandon =
        action("Abandon", "UI/Factory/Harbor/Abandon", &FactoryHarborReportPanel::OnMissionFailureClicked);
    GameObject& claim =
        action("Claim", "UI/Factory/Harbor/Claim", &FactoryHarborReportPanel::OnClaimResourcesClicked);
    // One list per outcome: a voyage under way can be called back, a wreck repaired or given up, a
    // finished one claimed. A button in none of these lists would not be switched with the
    // mission's state.
    report.missionOnGoingObjects = {Ref(ongoing)};
    report.missionFailedObjects = {Ref(repair), Ref(abandon)};
    report.missionSuccesfulObjects = {Ref(claim)};
    // Not the ready-made CloseButton of the factory screen: closing goes through the panel's own
    // OnCloseClicked, so the panel decides what a tap on it does.
    report.closeButton = &TapArea(root, "Close", {425, 215}, {48, 48}, kTile, [self] {
        if (self)
            self->OnCloseClicked();
    });
    CloseMark(report.closeButton->GetGameObject());
    // The report has its own message caller, as it is a separate screen over the factory. The
    // message object is added after the panel's other children so that it stands over them.
    report.messageCaller = &root.AddComponent<Tools::SimpleFloatingMessageCaller>();
    report.messageCaller->floatingMessage = &FloatingMessage(root);
    report.messageCaller->message = {"UI/Factory/Harbor/GemNotEnough"};
    report.sureToLoseItems = {"UI/Factory/Harbor/SureToLoseItems"};
    report.sureToStopMission = {"UI/Factory/Harbor/SureToStopMission"};
    // Gives the report a way back to the island choice, which closes the circle of the harbor's
    // screens.
    report.selectIslandPanel = {kIslandSelection};
}

// A plain log entry, as wide as the log's column: text on the left, time on the right, where the
// box of 100 centred on 230 ends at 280, half of 560.
void BuildReportLine(GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({560, 30});
    auto& line = root.AddComponent<FactoryHarborReportLine>();
    line.line = &Label(root, "Line", {-60, 0}, {440, 28}, 16);
    line.time = &Text(root, "Time", {230, 0}, {100, 28}, 16);
}

void BuildReportValueLine(GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({560, 30});
    auto& line = root.AddComponent<FactoryHarborReportLine>();
    // The picture shows once a line has one (a part's, a trap's or a tool's).
    line.image = &Image(root, "Image", {-250, 0}, {26, 26}, Color::White());
    line.image->GetGameObject().SetActive(false);
    line.line = &Label(root, "Line", {-60, 0}, {340, 28}, 16);
    // The line component has no separate field for a value, so the right-hand text goes into time,
    // here and in the health line.
    line.time = &Text(root, "Value", {230, 0}, {100, 28}, 16);
    // Speed, damage, radar and luck, in the same order as the pictures below: an index has to mean
    // the same stat in both lists.
    line.trapNToolLocalization = {"UI/Factory/Stats/Speed", "UI/Factory/Stats/Damage",
                                  "UI/Factory/Stats/Radar", "UI/Factory/Stats/Luck"};
    static constexpr const char* kTrapNToolSprites[] = {
        "Assets/Sprites/ItemStat/Speed.png", "Assets/Sprites/ItemStat/Damage.png",
        "Assets/Sprites/Factory/Parts/Radar.png", "Assets/Sprites/Icons/Star.png"};
    // The loop runs over the component's array and not over the paths, so that array must not be
    // longer than the four paths listed, or the index would run past them.
    for (std::size_t k = 0; k < line.trapNToolSprites.size(); ++k)
        line.trapNToolSprites[k] = UI::DefaultSprites().GetSprite(SpriteReference{kTrapNToolSprites[k]});
}

// Health lost or healed on a voyage: the health picture and caption, then the change.
void BuildReportHealthLine(GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({560, 30});
    auto& line = root.AddComponent<FactoryHarborReportLine>();
    // In contrast to the value line, the picture is fixed and visible from the start, since this
    // template is used for health alone.
    line.image = &Image(root, "Image", {-250, 0}, {26, 26}, Color::White());
    UI::ShowSprite(line.image.Get(), {"Assets/Sprites/ItemStat/Health.png"});
    line.line = &Caption(root, "Line", {-60, 0}, {340, 28}, 16, "UI/Factory/Stats/Health");
    line.time = &Text(root, "Value", {230, 0}, {100, 28}, 16);
}

// The market's counterpart of the part list, with the same grid and the same use of one template
// for both variants. It opens without prices; they arrive through
// FactoryScreens::MarketOnConfigRecieved and fill it then.
void BuildPriceList(GameObject& root) {
    ScreenRoot(root, false);
    auto& list = root.AddComponent<FactoryMarketSelectionPanel>();
    list.sOFactoryItemsMap = Table<SOFactoryItemsMap>(root);
    list.selectionGrid = &ScrollGrid(root, "Entries", {0, 0}, {860, 460}, kPriceEntrySize);
    list.itemSelectTemplate = list.itemSelectTemplateDeactive = {kPriceEntry};
}

void BuildPriceEntry(GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kPriceEntrySize);
    Image(root, "Background", {0, 0}, kPriceEntrySize, kTile);
    auto& entry = root.AddComponent<FactoryMarketItemSelection>();
    entry.verifyPanel = {kPriceAmount};
    entry.title = &Label(root, "Title", {0, 35}, {150, 24}, 16);
    // The market entry shows one figure where a craft entry shows two ingredient amounts, so just
    // the first amount field is bound.
    entry.amountGradient1 = &Text(root, "Count", {0, 0}, {150, 24}, 16);
    entry.remainingTime = &Text(root, "Time", {0, -35}, {150, 24}, 16);
    Engine::Ref<FactoryMarketItemSelection> self(&entry);
    root.AddComponent<Engine::Button>().OnClick.Subscribe([self] {
        if (self)
            self->OnClick();
    });
}

// Confirms a choice from the price list. It is simpler than the craft amount panel: no steps for
// an amount and no text for a refused choice, just the figures and one button. The button's group
// is visible from the start.
void BuildPriceAmount(GameObject& root) {
    ScreenRoot(root, false);
    auto& panel = root.AddComponent<FactoryMarketSelectionVerifyPanel>();
    panel.title = &Label(root, "Title", {0, 150}, {600, 40}, 28);
    panel.amountGradient1 = &Text(root, "Count", {0, 60}, {300, 30});
    panel.remainingTime = &Text(root, "Time", {0, 20}, {300, 30});
    panel.availableGradient1 = &Text(root, "Coins", {0, -20}, {300, 30});
    Engine::Ref<FactoryMarketSelectionVerifyPanel> self(&panel);
    auto& active = Rect(root, "Active", {0, -100}, {400, 60});
    TapArea(active, "Verify", {0, 0}, {160, 50}, kButton, [self] {
        if (self)
            self->VerifyClicked();
    });
    panel.activeStateObjects = {Ref(active)};
}

// A part of a voyage's load in the report's row: smaller than a repository tile.
void BuildReportPartTile(GameObject& root) {
    // Shares size handling and the preview tap with the repository tile, but has no room for a
    // title, so that field stays unset.
    FactoryRepositoryItem& tile = PartTileOf(root, kReportTileSize);
    tile.itemImage = &Image(root, "Part", {0, 10}, {46, 46}, Color::White());
    tile.amount = &Text(root, "Amount", {0, -28}, {60, 20}, 14);
}

// An empty place of the hold.
void BuildReportEmptyTile(GameObject& root) {
    // As large as a filled tile, but without a component or a button: there is nothing to fill in
    // and nothing to tap.
    root.AddComponent<Engine::RectTransform>().SetSizeDelta(kReportTileSize);
    root.AddComponent<Engine::UiImage>().SetColor(Color::Hex(0x2b3f55ff));
}

// A bare square of 60 used for two addresses, the empty tile and a part's use. It brings no
// component of its own.
void BuildPlain(GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({60, 60});
    root.AddComponent<Engine::UiImage>().SetColor(kTile);
}

}  // namespace

// The picture of a ship or an island, at the address the factory tables name: an image of the
// sprite at the matching sprite address, filling its socket.
void BuildPicture(GameObject& root, const std::string& sprite) {
    // Stretched, so the picture takes the size of the socket it is put in: the same ship fits the
    // small harbor slot and the larger report. It takes no raycasts, so taps go to what lies
    // beneath it.
    root.AddComponent<Engine::RectTransform>().Stretch();
    auto& image = root.AddComponent<Engine::UiImage>();
    image.SetSprite(UI::DefaultSprites().GetSprite(SpriteReference{sprite}));
    image.SetRaycastTarget(false);
}

// Registers one picture template for each member of the ship and island enums. A new member is
// picked up without a change here, but needs a sprite file of the same name in the matching
// folder.
void RegisterPictures(Engine::TemplateRegistry& t) {
    for (const auto& member : CxShared::Serialization::EnumMembers<CxShared::HarborShipType>()) {
        // The handler keeps its own copy of the name, because it runs after this loop has moved
        // on.
        const std::string name(member.name);
        t.Register(std::string(kShipPictures) + name, [name](GameObject& root) {
            BuildPicture(root, "Assets/Sprites/Factory/Ships/" + name + ".png");
            auto& ship = root.AddComponent<HarborMenuShip>();
            // Finds the image that BuildPicture has just added, so the two steps cannot be
            // swapped.
            ship.shipImage = root.GetComponent<Engine::UiImage>();
            // A ship still to unlock is grey; the next one to unlock blue; a wreck half grey.
            ship.grayscaleMat = Engine::Material::Make(Engine::MaterialKind::GreyScale, "HarborLocked");
            ship.bluescaleMat = Engine::Material::Make(Engine::MaterialKind::Freeze, "HarborUnlockable");
            // A second grey material of the same kind, made separately so that setting its amount
            // to 0.6 leaves the full grey of locked ships as it is.
            ship.damagedMat = Engine::Material::Make(Engine::MaterialKind::GreyScale, "HarborDamaged");
            ship.damagedMat->SetFloat("_Amount", 0.6f);
            // The report's component sits on the same picture as the harbor menu's, so one
            // template serves both the slot and the report.
            auto& report = root.AddComponent<HarborReportShip>();
            report.animator = &root.AddComponent<Engine::Animator>();
        });
    }
    // Islands need just the picture: they have no states to tint and nothing to animate, so no
    // component is added.
    for (const auto& member : CxShared::Serialization::EnumMembers<CxShared::HarborIslandType>()) {
        const std::string name(member.name);
        t.Register(std::string(kIslandPictures) + name, [name](GameObject& root) {
            BuildPicture(root, "Assets/Sprites/Factory/Islands/" + name + ".png");
        });
    }
}

// Hands the engine's registry a builder for each factory address. It has to run before one of
// these screens or tiles is loaded, since the references written by the builders are plain
// addresses that are looked up later.
void Register(Engine::GameEngine& engine) {
    Engine::TemplateRegistry& t = engine.Templates();
    RegisterPictures(t);
    t.Register(kFactory, &BuildFactory);
    RegisterCardCraftTemplates(engine);
    // The state is copied into the builder, so the one function can produce a different look for
    // each address in the table.
    for (const auto& [state, address] : kHarborSlots)
        t.Register(address, [state](GameObject& root) { BuildHarborSlot(root, state); });
    t.Register(kIslandSelection, &BuildIslandSelection);
    t.Register(kShipEquip, &BuildShipEquip);
    t.Register(kBoostCardPicker, &BuildBoostCardPicker);
    t.Register(kBoostCard, &BuildBoostCard);
    t.Register(kShipReport, &BuildShipReport);
    t.Register(kReportLine, &BuildReportLine);
    t.Register(kReportValueLine, &BuildReportValueLine);
    t.Register(kReportHealthLine, &BuildReportHealthLine);
    t.Register(kPartTile, &BuildPartTile);
    t.Register(kEmptyTile, &BuildPlain);
    t.Register(kReportPartTile, &BuildReportPartTile);
    t.Register(kReportEmptyTile, &BuildReportEmptyTile);
    // One builder under three addresses. The small lambdas are needed to pass the look, because a
    // registered builder receives just the root.
    t.Register(kCraftLine, [](GameObject& root) { BuildCraftLine(root, CraftLineLook::Working); });
    t.Register(kCraftLineEmpty, [](GameObject& root) { BuildCraftLine(root, CraftLineLook::Empty); });
    t.Register(kCraftLineLocked, [](GameObject& root) { BuildCraftLine(root, CraftLineLook::Locked); });
    t.Register(kPartList, &BuildPartList);
    t.Register(kPartEntry, &BuildPartEntry);
    t.Register(kPartAmount, &BuildPartAmount);
    t.Register(kPartUse, &BuildPlain);
    t.Register(kPriceList, &BuildPriceList);
    t.Register(kPriceEntry, &BuildPriceEntry);
    t.Register(kPriceAmount, &BuildPriceAmount);
}

}  // namespace Korvane::CxClient::FactoryTemplates
