#include <gtest/gtest.h>

#include <stdexcept>

#include "client/collection/deck/DeckSelectionBars.h"
#include "client/collection/deck/DeckSelectionFilter.h"
#include "client/ui/daily/DailyTaskListener.h"
#include "engine/animation/Animator.h"
#include "tests/collection/DeckScreenTestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2::Testing {
namespace {

using CxShared::DailyTaskType;
using Utility::Cache::KCache;
constexpr WeaponType N = WeaponType::None;

TEST_F(DeckScreenTest, OpeningBuildsSlotsAndCardsAndLandsTheDeckCardsOneAfterAnother) {
    Open(false);
    ASSERT_EQ(screen_->SlotCount(), 9u);
    EXPECT_EQ(handler_->Cards().size(), 32u);
    EXPECT_EQ(screen_->GetCard(WeaponType::Base), nullptr);
    // The deck [Pirate, Minion, MiniCannon, Defence, Sniper] lands in slots 0..4.
    const std::vector<WeaponType> deck{kPirate, kMinion, kMini, kDefence, kSniper};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SlotOf(deck[static_cast<std::size_t>(i)]), i);
    EXPECT_TRUE(InGrid(kCannon));
    EXPECT_FALSE(Options().GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen_->placingCardContainer->GetGameObject().ActiveSelf());
    // Slot i starts after 0.3 s + 0.3 s x i: at 0.5 s slot 0's card is on its way, slot 2's still waits.
    auto scaleOf = [&](WeaponType t) { return Card(t).GetTransform().LocalScale().x; };
    runner_.RunFor(0.5);
    EXPECT_GT(scaleOf(kPirate), 0.8f);
    EXPECT_FLOAT_EQ(scaleOf(kMini), 0.8f);
    runner_.RunFor(2.0);
    for (WeaponType t : deck) {
        EXPECT_FLOAT_EQ(scaleOf(t), 1.0f);
        EXPECT_NEAR(Card(t).GetComponent<Engine::RectTransform>()->AnchoredPosition().x, 0.0f, 1e-4f);
        EXPECT_NEAR(Card(t).GetComponent<Engine::RectTransform>()->AnchoredPosition().y, 0.0f, 1e-4f);
    }
    // Filled slots refuse taps, empty ones take them.
    EXPECT_FALSE(Slot(0).button->Interactable());
    EXPECT_TRUE(Slot(5).button->Interactable());
    EXPECT_TRUE(commands_.sent.empty());
}

TEST_F(DeckScreenTest, TheGridShowsOwnedCardsFirstThenUnownedEachInTypeOrder) {
    Open();
    const auto& order = Grid().ItemsOrder();
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ((std::vector<WeaponType>(order.begin(), order.begin() + 5)),
              (std::vector<WeaponType>{kCannon, kFreeze, kRocket, kHealer, kGatling}));
    // Then the unowned, from the lowest type; no deck card, no Base, no BaseTower, no unavailable kind.
    EXPECT_EQ(order[5], WeaponType::BubbleShield);
    for (WeaponType t : {kPirate, kDefence, WeaponType::Base, WeaponType::BaseTower, WeaponType::Shutgun})
        EXPECT_EQ(Grid().GetIndex(t), -1);
    // The cards rest in their cells, in that order among the grid's children.
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(Card(order[i]).GetTransform().GetSiblingIndex(), static_cast<int>(i));
}

struct OrderCase {
    const char* name;
    std::vector<ItemClass> filter;
    std::vector<WeaponType> firstCards;
    std::vector<WeaponType> absent;
};

class GridOrderTest : public DeckScreenTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(GridOrderTest, FilterSelectsClasses) {
    const OrderCase& c = GetParam();
    const auto& param = *KCache::GameParam().Value();
    const std::vector<WeaponType> deck{kPirate, kDefence, N};
    const auto order = GridOrder(param, profile_.get(), deck, c.filter);
    ASSERT_GE(order.size(), c.firstCards.size());
    EXPECT_EQ(std::vector<WeaponType>(order.begin(), order.begin() + static_cast<long>(c.firstCards.size())),
              c.firstCards);
    for (WeaponType t : c.absent)
        EXPECT_EQ(std::count(order.begin(), order.end(), t), 0) << static_cast<int>(t);
}

INSTANTIATE_TEST_SUITE_P(Filters, GridOrderTest,
                         ::testing::Values(OrderCase{"All",
                                                     {ItemClass::All},
                                                     {kCannon, kFreeze, kRocket, kHealer, kSniper, kMinion},
                                                     {kPirate, kDefence, WeaponType::Base,
                                                      WeaponType::BaseTower}},
                                           OrderCase{"Towers",
                                                     {ItemClass::Tower},
                                                     {kSniper, WeaponType::BazookaTower},
                                                     {kCannon, kDefence, WeaponType::BaseTower}},
                                           OrderCase{"SystemsAndWeapons",
                                                     {ItemClass::System, ItemClass::Weapon},
                                                     {kCannon, kFreeze, kRocket, kHealer},
                                                     {kSniper}},
                                           OrderCase{"NoClass", {}, {}, {kCannon, kSniper, kHealer}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeckScreenTest, CellsFollowTheColumnsAndASingleShortRowIsCentred) {
    Start();
    // A configuration of seven towers and a grid of seven columns, 960 wide.
    auto param = std::make_shared<CxShared::GameParam>(*KCache::GameParam().Value());
    param->items->resize(7);
    for (auto& item : *param->items)
        item.itemClass = ItemClass::Tower;
    KCache::GameParam().SetValue(param);
    DeckSelectionProfile::Deck() = {WeaponType::Shutgun, WeaponType::Cannon, WeaponType::FastFreeze, N};
    Engine::GameObject& object = UI::TemplateParts::Rect(*canvas_, "Grid", {0, 0}, {960, 400});
    auto& grid = object.AddComponent<Engine::GridLayoutGroup>();
    grid.fixedColumnCount = 7;
    grid.cellSize = {100, 150};
    grid.spacing = {10, 20};
    grid.padding.top = 8;
    auto& panel = object.AddComponent<DeckSelectionAllCardsPanel>();
    panel.layoutGroup = &grid;
    runner_.Step();
    // Types 3, 4, 5 are ordered (6 is Base): one row of three, centred.
    panel.SetItemsOrder(std::vector<ItemClass>{ItemClass::Tower});
    ASSERT_EQ(panel.ItemsOrder().size(), 3u);
    EXPECT_FLOAT_EQ(panel.FirstCardPosition().x, 960.0f / 2 - (100.0f + 10.0f));
    EXPECT_FLOAT_EQ(panel.FirstCardPosition().y, -(8.0f + 75.0f));
    // Seven or more ordered cards fill the columns from the left; index 8 is row 1, column 1.
    DeckSelectionProfile::Deck() = {N};
    param->items->resize(12);
    for (auto& item : *param->items)
        item.itemClass = ItemClass::Tower;
    panel.SetItemsOrder(std::vector<ItemClass>{ItemClass::Tower});
    ASSERT_EQ(panel.ItemsOrder().size(), 11u);
    const float firstX = 480.0f - 3.0f * 110.0f;
    EXPECT_FLOAT_EQ(panel.FirstCardPosition().x, firstX);
    EXPECT_EQ(panel.GetPosition(8), (Engine::Vec3{firstX + 110.0f, -83.0f - 170.0f, 0}));
}

TEST_F(DeckScreenTest, ASelectedCardShinesAboveTheScreenWithItsPopupAndASecondTapPutsItBack) {
    Open();
    DeckSelectionCard& cannon = Card(kCannon);
    handler_->CardClicked(kCannon);
    EXPECT_EQ(cannon.State(), DeckSelectionElementState::Shining);
    EXPECT_TRUE(cannon.animator->GetBool("Selected"));
    EXPECT_TRUE(cannon.ScrollToThis());
    EXPECT_EQ(Options().GetTransform().Parent(), &cannon.GetTransform());
    EXPECT_TRUE(Options().GetGameObject().ActiveSelf());
    EXPECT_TRUE(Options().animator->GetFloat("Show") != 0);
    // Owned, outside the deck, without enough cards: Use and Info.
    EXPECT_TRUE(Shown(Options().useBtn));
    EXPECT_TRUE(Shown(Options().infoBtn));
    EXPECT_FALSE(Shown(Options().removeBtn));
    EXPECT_FALSE(Shown(Options().upgradeBtn));
    // Its own canvas takes the screen canvas's order + 1 at the end of the frame.
    Engine::Canvas* own = cannon.canvas->OwnCanvas();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->OverrideSorting());
    runner_.Step();
    const int screenOrder = handler_->Canvas()->SortingOrder();
    EXPECT_EQ(own->SortingOrder(), screenOrder + 1);
    // Another screen opens over it: the order is taken again at the end of that frame.
    handler_->Canvas()->SetSortingOrder(screenOrder + 40);
    KCache::PanelClosed.Invoke();
    EXPECT_EQ(own->SortingOrder(), screenOrder + 1);
    runner_.Step();
    EXPECT_EQ(own->SortingOrder(), screenOrder + 41);
    handler_->CardClicked(kCannon);
    EXPECT_EQ(cannon.State(), DeckSelectionElementState::Normal);
    EXPECT_EQ(cannon.canvas->OwnCanvas(), nullptr);
    EXPECT_FALSE(cannon.animator->GetBool("Selected"));
    EXPECT_FALSE(cannon.ScrollToThis());
    EXPECT_FALSE(Options().GetGameObject().ActiveSelf());
}

// A finger on the screen: the tapped card and its popup are drawn and hit where the card is, above
// the screen and its neighbours, and each popup button does its work.
TEST_F(DeckScreenTest, ATappedCardShowsItsPopupWhereItIsAndThePopupsButtonsTakeTaps) {
    Own(WeaponType::LazerGun, 50);
    Open();
    DeckSelectionCard& cannon = Card(kCannon);
    ASSERT_TRUE(InGrid(kCannon));
    TapOn(cannon.GetGameObject());
    ASSERT_EQ(handler_->SelectedCard(), kCannon);
    EXPECT_EQ(cannon.State(), DeckSelectionElementState::Shining);
    runner_.Step();
    // The card itself still takes the finger, and so does its popup's Use button.
    EXPECT_EQ(TopAt(cannon.GetGameObject()), &cannon.GetGameObject());
    ASSERT_TRUE(Shown(Options().useBtn));
    EXPECT_EQ(TopAt(Options().useBtn->GetGameObject()), &Options().useBtn->GetGameObject());
    // And the popup is on the output where the card is: the frame there changes when it closes.
    // (Beside the caption, near the button's lower edge.)
    const Engine::Vec2 useAt = ScreenCentre(Options().useBtn->GetGameObject()) + Engine::Vec2{-50, 14};
    auto colourAt = [&](Engine::Vec2 p) {
        presentation_.Render();
        return presentation_.Renderer().ReadPixels().At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Engine::Rgba8 withPopup = colourAt(useAt);
    Options().GetGameObject().SetActive(false);
    EXPECT_NE(colourAt(useAt), withPopup) << "the popup is not drawn";
    Options().GetGameObject().SetActive(true);
    EXPECT_EQ(colourAt(useAt), withPopup);
    // Use: the card goes to the first free slot and the deck is stored.
    TapOn(Options().useBtn);
    EXPECT_EQ(SlotOf(kCannon), 5);
    EXPECT_EQ(commands_.sent, (std::vector<std::string>{UpdateDeck(
                                  {kPirate, kMinion, kMini, kDefence, kSniper, kCannon, N, N, N})}));
    runner_.RunFor(1.0);
    // Selecting a grid card took the list to the grid: the player pulls it back down to the deck.
    const Engine::Vec2 from = ScreenCentre(Scroll().GetGameObject()) + Engine::Vec2{300, -150};
    presentation_.GetInput().PointerDown(1, from);
    runner_.Step();
    for (int k = 1; k <= 10; ++k) {
        presentation_.GetInput().PointerMove(1, from + Engine::Vec2{0, 40.0f * static_cast<float>(k)});
        runner_.Step();
    }
    presentation_.GetInput().PointerUp(1, from + Engine::Vec2{0, 400});
    runner_.RunFor(2.0);
    // Tapped in its slot it offers Remove, which puts it back in the grid.
    commands_.sent.clear();
    EXPECT_EQ(TopAt(cannon.GetGameObject()), &cannon.GetGameObject());
    TapOn(cannon.GetGameObject());
    ASSERT_EQ(handler_->SelectedCard(), kCannon);
    ASSERT_TRUE(Shown(Options().removeBtn));
    TapOn(Options().removeBtn);
    EXPECT_TRUE(InGrid(kCannon));
    EXPECT_EQ(
        commands_.sent,
        (std::vector<std::string>{UpdateDeck({kPirate, kMinion, kMini, kDefence, kSniper, N, N, N, N})}));
    runner_.RunFor(1.0);
    // Info opens the information panel for the card; Upgrade does the same for a card with enough copies.
    TapOn(Card(kFreeze).GetGameObject());
    ASSERT_EQ(handler_->SelectedCard(), kFreeze);
    ASSERT_TRUE(Shown(Options().infoBtn));
    TapOn(Options().infoBtn);
    EXPECT_EQ(InfoPanels().opened, (std::vector<WeaponType>{kFreeze}));
    screenObject_->Container()
        ->ParentNode()
        ->ChildAt(screenObject_->Container()->ParentNode()->ChildCount() - 1)
        .GetComponent<UIComponent>()
        ->Close();
    runner_.Step(2);
    TapOn(Card(kFreeze).GetGameObject());  // deselects
    TapOn(Card(WeaponType::LazerGun).GetGameObject());
    ASSERT_EQ(handler_->SelectedCard(), WeaponType::LazerGun);
    ASSERT_TRUE(Shown(Options().upgradeBtn));
    TapOn(Options().upgradeBtn);
    EXPECT_EQ(InfoPanels().opened, (std::vector<WeaponType>{kFreeze, WeaponType::LazerGun}));
}

// Switching decks while a card waits in use mode puts the card back and ends use mode: no deck
// ever stores an empty entry in its place.
TEST_F(DeckScreenTest, ChangingTheDeckInUseModePutsTheWaitingCardBack) {
    StoredDeck() = {kPirate, kMinion, kMini, kDefence, kSniper, kFreeze, kGatling, kRocket, kHealer};
    Open();
    TapOn(Card(kCannon).GetGameObject());
    TapOn(Options().useBtn);
    ASSERT_TRUE(handler_->IsInUsingMode());
    std::vector<DeckSelectionDeckOption*> options =
        root_->GetComponentsInChildren<DeckSelectionDeckOption>(true);
    ASSERT_GE(options.size(), 2u);
    TapOn(options[1]->GetGameObject());
    EXPECT_FALSE(handler_->IsInUsingMode());
    EXPECT_EQ(handler_->SelectedCard(), WeaponType::None);
    EXPECT_EQ(Card(kCannon).State(), DeckSelectionElementState::Normal);
    EXPECT_FALSE(screen_->placingCardContainer->GetGameObject().ActiveSelf());
    EXPECT_EQ(profile_->selectedDeck, 1);
    runner_.RunFor(1.0);
    // A deck card tapped now is selected as usual, and the new deck keeps all its cards.
    TapOn(Card(kPirate).GetGameObject());
    EXPECT_EQ(handler_->SelectedCard(), kPirate);
    for (const std::string& sent : commands_.sent)
        EXPECT_EQ(sent.find("UpdateDeck "), std::string::npos) << sent;
    EXPECT_EQ((*profile_->decks)[1], (std::vector<WeaponType>{kPirate, kMinion, kMini, kDefence, kSniper}));
}

TEST_F(DeckScreenTest, ADeckCardOffersRemoveAndAnUnownedCardOpensTheInformationPanelWithoutShining) {
    Open();
    handler_->CardClicked(kDefence);
    EXPECT_TRUE(Shown(Options().removeBtn));
    EXPECT_FALSE(Shown(Options().useBtn));
    const WeaponType unowned = WeaponType::BubbleShield;
    handler_->CardClicked(unowned);
    EXPECT_EQ(Card(unowned).State(), DeckSelectionElementState::Normal);
    EXPECT_FALSE(Card(unowned).ScrollToThis());
    EXPECT_FALSE(Options().GetGameObject().ActiveSelf());
    EXPECT_EQ(InfoPanels().opened, (std::vector<WeaponType>{unowned}));
    EXPECT_TRUE(Card(unowned).animator->GetBool("Locked"));
    EXPECT_FALSE(Card(kCannon).animator->GetBool("Locked"));
}

TEST_F(DeckScreenTest, AnUpgradeInThePanelTurnsUpgradeIntoInfoAndRefreshesTheFaceAtOnce) {
    Own(WeaponType::LazerGun, 50);
    Open();
    const WeaponType laser = WeaponType::LazerGun;
    DeckSelectionCardInfoSetter& face = *Card(laser).infoSetter;
    const int required = Owned(laser).getRequiredCards(*KCache::GameParam().Value());
    ASSERT_LE(required, 50);
    EXPECT_EQ(face.cardAmountText->Text(), "50/" + std::to_string(required));
    EXPECT_TRUE(face.readyToUpgradeIndicator->ActiveSelf());
    handler_->CardClicked(laser);
    EXPECT_TRUE(Shown(Options().upgradeBtn));
    EXPECT_FALSE(Shown(Options().infoBtn));
    Options().upgradeBtn->OnClick.Invoke();
    ASSERT_EQ(InfoPanels().opened, (std::vector<WeaponType>{laser}));
    // The panel spends the cards and reports the change.
    Owned(laser).level = 2;
    Owned(laser).cardAmount = 0;
    InfoPanels().onItemUpdated(laser);
    EXPECT_TRUE(Shown(Options().infoBtn));
    EXPECT_FALSE(Shown(Options().upgradeBtn));
    const int next = Owned(laser).getRequiredCards(*KCache::GameParam().Value());
    EXPECT_EQ(face.cardAmountText->Text(), "0/" + std::to_string(next));
    EXPECT_FALSE(face.readyToUpgradeIndicator->ActiveSelf());
    EXPECT_FLOAT_EQ(face.cardAmountFill->FillAmount(), 0.0f);
    // Another card's face is left alone.
    EXPECT_EQ(Card(kCannon).infoSetter->cardAmountText->Text(),
              "0/" + std::to_string(Owned(kCannon).getRequiredCards(*KCache::GameParam().Value())));
}

TEST_F(DeckScreenTest, ThePopupRefusesAnUpdateOfAnotherCard) {
    Open();
    handler_->CardClicked(kCannon);
    try {
        Options().SetButtonsActiveStatus(kFreeze);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "card option is open for Cannon but item FastFreeze changed! how does it possible?");
    }
    // A closed popup no longer follows updates.
    handler_->CardClicked(kCannon);
    EXPECT_NO_THROW(handler_->ItemUpdated(kFreeze));
}

TEST_F(DeckScreenTest, UseFillsTheLowestFreeSlotAndRemoveReturnsTheCardToItsPlaceInTheGrid) {
    Open();
    handler_->CardClicked(kCannon);
    Options().useBtn->OnClick.Invoke();
    EXPECT_EQ(SlotOf(kCannon), 5);
    EXPECT_FALSE(Slot(5).button->Interactable());
    EXPECT_EQ(Card(kCannon).State(), DeckSelectionElementState::Normal);
    EXPECT_EQ(commands_.sent, (std::vector<std::string>{UpdateDeck(
                                  {kPirate, kMinion, kMini, kDefence, kSniper, kCannon, N, N, N})}));
    runner_.RunFor(1.0);
    EXPECT_NEAR(Card(kCannon).GetComponent<Engine::RectTransform>()->AnchoredPosition().x, 0.0f, 1e-4f);
    // Remove: back to the grid at its ordered place (first, the owned Cannon), the slot usable again.
    commands_.sent.clear();
    handler_->CardClicked(kCannon);
    Options().removeBtn->OnClick.Invoke();
    EXPECT_TRUE(InGrid(kCannon));
    EXPECT_EQ(Grid().GetIndex(kCannon), 0);
    EXPECT_EQ(Card(kCannon).GetTransform().GetSiblingIndex(), 0);
    EXPECT_TRUE(Slot(5).button->Interactable());
    EXPECT_TRUE(Card(kCannon).GetGameObject().ActiveSelf());
    EXPECT_EQ(
        commands_.sent,
        (std::vector<std::string>{UpdateDeck({kPirate, kMinion, kMini, kDefence, kSniper, N, N, N, N})}));
    // While it flies back the grid's layout is off; it comes on again when the card has landed.
    EXPECT_FALSE(Grid().layoutGroup->Enabled());
    runner_.RunFor(0.5);
    EXPECT_TRUE(Grid().layoutGroup->Enabled());
    const Engine::Vec3 cell = Grid().GetPosition(0);
    const Engine::Vec2 at = Card(kCannon).GetComponent<Engine::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(at.x, cell.x, 0.01f);
    EXPECT_NEAR(at.y, cell.y, 0.01f);
}

TEST_F(DeckScreenTest, UseOnAFullDeckWaitsInThePlacingContainerAndATapOnADeckCardReplacesIt) {
    StoredDeck() = {kPirate, kMinion, kMini, kDefence, kSniper, kFreeze, kGatling, kRocket, kHealer};
    Open();
    handler_->CardClicked(kCannon);
    Options().useBtn->OnClick.Invoke();
    ASSERT_TRUE(handler_->IsInUsingMode());
    DeckSelectionCard& cannon = Card(kCannon);
    EXPECT_EQ(cannon.State(), DeckSelectionElementState::Using);
    EXPECT_EQ(cannon.GetTransform().Parent(), &screen_->placingCardContainer->container->GetTransform());
    EXPECT_TRUE(screen_->placingCardContainer->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Options().GetGameObject().ActiveSelf());
    EXPECT_TRUE(cannon.animator->GetFloat("Use") != 0);
    // Deck cards shake out of step; slots follow use mode.
    EXPECT_TRUE(Card(kPirate).animator->GetBool("Shake"));
    EXPECT_GE(Card(kPirate).animator->Speed(), 0.8f);
    EXPECT_LE(Card(kPirate).animator->Speed(), 1.2f);
    EXPECT_FALSE(Card(WeaponType::BubbleShield).animator->GetBool("Shake"));
    EXPECT_TRUE(Slot(0).animatorTriggerer->animator->GetBool("Use"));
    EXPECT_TRUE(commands_.sent.empty());
    // The grid is hidden while the card waits, so only deck cards take taps.
    runner_.Step(2);
    EXPECT_FALSE(Grid().GetGameObject().ActiveSelf());
    // The player taps the Minion in slot 1.
    Card(kMinion).button->OnClick.Invoke();
    EXPECT_FALSE(handler_->IsInUsingMode());
    EXPECT_EQ(SlotOf(kCannon), 1);
    EXPECT_TRUE(InGrid(kMinion));
    EXPECT_FALSE(Card(kPirate).animator->GetBool("Shake"));
    EXPECT_FLOAT_EQ(Card(kPirate).animator->Speed(), 1.0f);
    EXPECT_FALSE(Slot(0).animatorTriggerer->animator->GetBool("Use"));
    EXPECT_FALSE(screen_->placingCardContainer->GetGameObject().ActiveSelf());
    EXPECT_EQ(commands_.Count("UpdateDeck "), 2u);
    runner_.Step(2);
    EXPECT_TRUE(Grid().GetGameObject().ActiveSelf());
}

TEST_F(DeckScreenTest, FiltersHideOtherClassesButNeverDeckCardsAndASelectedFilterIsNotAppliedAgain) {
    Open();
    std::vector<std::vector<ItemClass>> raised;
    handler_->OnFilterChanged.Subscribe([&](std::vector<ItemClass> f) { raised.push_back(f); });
    std::vector<DeckSelectionFilter*> filters = root_->GetComponentsInChildren<DeckSelectionFilter>(true);
    ASSERT_EQ(filters.size(), DeckScreenTemplates::FilterButtons().size());
    filters[0]->button->OnClick.Invoke();  // the selected "every class" filter
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(Scroll().ScrollingToAllCards());
    filters[1]->button->OnClick.Invoke();  // towers
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], (std::vector<ItemClass>{ItemClass::Tower}));
    EXPECT_FALSE(Card(kCannon).GetGameObject().ActiveSelf());
    EXPECT_TRUE(Card(WeaponType::BazookaTower).GetGameObject().ActiveSelf());
    EXPECT_TRUE(Card(kPirate).GetGameObject().ActiveSelf()) << "a deck card stays shown";
    EXPECT_EQ(Grid().GetIndex(WeaponType::BazookaTower), 0);
    // The selected button grows, the others shrink back, the indicator moves under it.
    runner_.RunFor(0.5);
    EXPECT_NEAR(filters[1]->GetTransform().LocalScale().x, 1.3f, 1e-4f);
    EXPECT_NEAR(filters[0]->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    auto* container = root_->GetComponentInChildren<DeckSelectionFilterContainer>();
    EXPECT_NEAR(container->selectIndicator->GetTransform().Position().x,
                filters[1]->GetTransform().Position().x, 0.5f);
}

TEST_F(DeckScreenTest, PlacingACardCountsTheChangeDeckTaskThroughTheDailyTaskListener) {
    RegisterDailyTaskListenerTemplate(engine_);
    CxShared::ProfileDailyTaskData task;
    task.taskType = DailyTaskType::ChangeDeck;
    task.state = CxShared::DailyTaskState::TaskNotCompleted;
    profile_->dailyTaskPanelData->dailyTasks->push_back(task);
    Open();
    handler_->CardClicked(kCannon);
    Options().useBtn->OnClick.Invoke();
    EXPECT_EQ(commands_.Count("SetTheTaskAsDone"), 1u) << ::testing::PrintToString(commands_.sent);
    EXPECT_EQ((*profile_->dailyTaskPanelData->dailyTasks)[0].state, CxShared::DailyTaskState::Claimable);
}

TEST_F(DeckScreenTest, TheHarborLookShowsTheLevelOfAnOwnedCardButNoCount) {
    Open();
    DeckSelectionCardInfoSetter& face =
        *Card(WeaponType::BubbleShield).infoSetter;  // unowned: no count so far
    Owned(kCannon).level = 7;
    face.SetHarborBoost(kCannon);
    EXPECT_EQ(face.GetHarborBoost(), kCannon);
    EXPECT_EQ(face.levelText->Term(), "UI/DeckSelection/Level");
    EXPECT_EQ(face.levelText->Params().at("LEVEL"), "7");
    EXPECT_EQ(face.cardAmountText->Text(), "");
    EXPECT_EQ(face.manaText->Text(), "");
    face.SetHarborBoost(WeaponType::None);
    EXPECT_EQ(face.GetHarborBoost(), kCannon) << "None changes nothing";
}

}  // namespace
}  // namespace Korvane::CxClient::DeckSelectionV2::Testing
