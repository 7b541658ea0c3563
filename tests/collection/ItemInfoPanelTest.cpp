/*
 * Checks the card information panel from opening to upgrade: its texts, the look of its button,
 * the commands it sends and the screens it hands over to. Tests set up a card and coins in the
 * cached profile, open the panel through the fixture, act on it, then read the panel, the profile
 * and the recorders. Because the profile is shared with the cache, it has to be prepared before
 * the panel opens, or announced with Updated() afterwards. Two plain tests at the end check the
 * figures for stat increases and player levels without a panel.
 */
#include <algorithm>
#include <typeinfo>

#include "client/collection/deck/DeckScreenTemplates.h"
#include "client/collection/info/ItemInfoPanelStat.h"
#include "client/ui/elements/DialogText.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "shared/rules/PlayerProfileEx.h"
#include "tests/collection/ItemInfoTestSupport.h"

namespace Korvane::CxClient::DeckSelectionV2::InfoPanel::Testing {
namespace {

// Every address becomes a picture named after it.
class NamedSprites final : public UI::ISpriteSource {
public:
    // Makes a new picture for each request and never returns null, so an icon without a sprite
    // means the panel did not ask. An empty address gives an empty name, which the test on stat
    // rows looks for.
    Engine::SpritePtr GetSprite(const SpriteReference& reference) override {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name = reference.address;
        return sprite;
    }
};

// What the panel hands to the result screens.
class RecordingResults final : public IUpgradeResultScreens {
public:
    void ShowUpgradePanel(UIComponent& screen, const ItemController& item, int addedXP,
                          int previousLvl) override {
        // Remembers the screen without owning it, so a test can close it and see what the panel
        // does next. The entry takes the item's level at the time of the call, which is the level
        // after the upgrade.
        shown = &screen;
        calls.push_back("card level " + std::to_string(item.level) + " xp +" + std::to_string(addedXP) +
                        " from " + std::to_string(previousLvl));
    }
    void ShowPlayerLevelUp(const UIDataPanelUpgradePlayerXP& data) override {
        calls.push_back("player level " + std::to_string(data.PlayerLvl));
    }
    UIComponent* shown = nullptr;
    std::vector<std::string> calls;
};

class ItemInfoPanelTest : public ItemInfoTest {
protected:
    static constexpr WeaponType kMiniCannon = WeaponType::MiniCannon;  // Common weapon, owned at level 1

    ItemInfoPanel& Open(WeaponType type, bool withUpgrade = true) {
        ItemInfoPanel* panel =
            withUpgrade ? ItemInfoPanel::Open(engine_, type, [this](WeaponType t) { updated_.push_back(t); })
                        : ItemInfoPanel::OpenWithoutUpgrade(engine_, type);
        EXPECT_NE(panel, nullptr) << ::testing::PrintToString(engineLog_);
        panel->upgradePage = kPlainUpgradePage;
        panel->SetShopOpener(shop_);
        panel->SetResultScreens(results_);
        WatchTriggers(*panel->dataSetter->upgradeBtn->animator);
        panel->dataSetter->upgradeBtn->SetData();
        runner_.Step(2);
        return *panel;
    }
    // WatchTriggers names each state after its trigger, so the state's name tells which trigger
    // the button fired last, or "Idle" if none has fired.
    static std::string Look(ItemInfoPanel& panel) {
        return panel.dataSetter->upgradeBtn->animator->GetCurrentAnimatorStateInfo(0).name;
    }
    // A child without the stat component gives a null entry instead of being skipped, so the size
    // is the number of children. Filling the panel again replaces the rows, so call this again
    // afterwards and drop the old pointers.
    static std::vector<ItemInfoPanelStat*> Rows(ItemInfoPanel& panel) {
        std::vector<ItemInfoPanelStat*> rows;
        Engine::GameObject& parent = *panel.dataSetter->stats->statParent;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            rows.push_back(parent.ChildAt(i).GetComponent<ItemInfoPanelStat>());
        return rows;
    }
    bool Reported(const std::string& prefix) const {
        // rfind with position 0 can match only at the start, so this is a prefix test. A trailing
        // space in the prefix, as in "UpgradeCard ", pins the whole command name; a batch starts
        // with "batch:" and is not found this way.
        return std::any_of(reports_.sent.begin(), reports_.sent.end(),
                           [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }

    std::shared_ptr<RecordingShop> shop_ = std::make_shared<RecordingShop>();
    std::shared_ptr<RecordingResults> results_ = std::make_shared<RecordingResults>();
    std::vector<WeaponType> updated_;
};

TEST_F(ItemInfoPanelTest, AnUnownedEpicCardShowsItsStartingLevelAZeroCountAndNoUpgrade) {
    ItemInfoPanel& panel = Open(WeaponType::LazerGun);  // Epic, not owned
    ItemInfoPanelDataSetter& setter = *panel.dataSetter;
    EXPECT_EQ(panel.Item()->level, 6);
    EXPECT_EQ(setter.levelText->Params().at("LEVEL"), "6");
    EXPECT_FALSE(setter.readyToUpgradeIndicator->ActiveSelf());
    EXPECT_EQ(setter.cardAmountText->Text(), "0 / 2") << "the Epic table asks 2 cards at level 6";
    EXPECT_FLOAT_EQ(setter.cardAmountFill->FillAmount(), 0.0f);
    EXPECT_FALSE(setter.upgradeBtn->GetGameObject().ActiveSelf());
    EXPECT_EQ(setter.nameText->Term(), "Items/Itm_LazerGun_Name");
    EXPECT_EQ(setter.descriptionText->Term(), "Items/Itm_LazerGun_Description");
    EXPECT_EQ(setter.rarityText->Term(), "Rarity/Rarity_Epic");
    EXPECT_EQ(setter.manaText->Text(), "4");
}

TEST_F(ItemInfoPanelTest, TheButtonLooksFollowTheCardsAndCoinsAndEveryChangeOfTheRecord) {
    // The returned reference is used again further down, which works because no other card is
    // added to the profile in between.
    CxShared::Item& owned = Own(kMiniCannon, 3, 10);  // Common level 3: 10 cards and 50 coins
    profile_->coin = 100;
    ItemInfoPanel& panel = Open(kMiniCannon);
    EXPECT_TRUE(panel.dataSetter->upgradeBtn->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel.dataSetter->upgradeBtn->prices[0]->Text(), "50 <sprite name=Coin>");
    EXPECT_EQ(Look(panel), "Available");
    EXPECT_TRUE(panel.dataSetter->readyToUpgradeIndicator->ActiveSelf());

    // One coin below the price of 50. The record is changed in place, so it takes Updated() to
    // make the open panel look at it again.
    profile_->coin = 49;
    KCache::OurProfile().Updated();
    runner_.Step();
    EXPECT_EQ(Look(panel), "NotEnoughCoin");

    // Now both are short, 9 of 10 cards and 49 of 50 coins, and the look is NotEnoughCard: missing
    // cards win over missing coins. The bar shows 9 / 10 = 0.9.
    owned.cardAmount = 9;
    ItemInfoPanel& fewCards = Open(kMiniCannon);
    EXPECT_EQ(Look(fewCards), "NotEnoughCard");
    EXPECT_EQ(fewCards.dataSetter->cardAmountText->Text(), "9 / 10");
    EXPECT_FLOAT_EQ(fewCards.dataSetter->cardAmountFill->FillAmount(), 0.9f);
}

TEST_F(ItemInfoPanelTest, TooFewCoinsOpenTheCoinDialogWhoseButtonLeadsToTheShop) {
    Own(kMiniCannon, 3, 10);
    // 30 coins short of the price of 50 but with all 10 cards, so coins alone hold the upgrade
    // back and the coin dialog is the one to expect.
    profile_->coin = 20;
    ItemInfoPanel& panel = Open(kMiniCannon);
    EXPECT_EQ(Look(panel), "NotEnoughCoin");
    panel.dataSetter->upgradeBtn->Clicked();
    auto* dialog = engine_.FindObjectOfType<UI::DialogText>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->Data(), nullptr);
    EXPECT_EQ(dialog->Data()->LocKeyDialog, "UI/UIE_Coin_Not_Enough");
    EXPECT_EQ(dialog->Data()->LocKeyFirstBtnTxt, "UI/UIE_Ok_Text");
    EXPECT_FALSE(static_cast<bool>(dialog->Data()->OnClickSecondBtn)) << "one button";
    EXPECT_EQ(shop_->opened, 0);
    dialog->ButtonFirst_OnClick();
    runner_.Step();
    EXPECT_EQ(shop_->opened, 1);
    EXPECT_FALSE(dialog->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(Reported("UpgradeCard")) << "nothing is upgraded";
    EXPECT_EQ(profile_->coin, 20);
}

TEST_F(ItemInfoPanelTest, TooFewCardsShowTheSlowMessageAndRunNothing) {
    Own(kMiniCannon, 1, 1);  // level 1 needs 2
    ItemInfoPanel& panel = Open(kMiniCannon);
    EXPECT_FALSE(panel.floatingMessage->GetGameObject().ActiveSelf()) << "hidden when the panel opens";
    panel.UpgradeRequest();
    EXPECT_TRUE(panel.floatingMessage->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel.floatingMessage->messageText->Term(), "UI/UIE_Card_Not_Enough");
    // The whole list has to be empty, not just free of UpgradeCard, so neither opening the panel
    // nor the refused request sent any command.
    EXPECT_TRUE(reports_.sent.empty());
    EXPECT_EQ(panel.Item()->level, 1);
}

TEST_F(ItemInfoPanelTest, AnUpgradeAppliesTheCommandRefreshesAndOpensTheResultScreens) {
    std::vector<int>& gained = *param_->gainedXPForUpgradeLevels;
    // Setting all entries to 70 makes the gain the same whichever entry the upgrade reads.
    std::fill(gained.begin(), gained.end(), 70);  // lifts the player from level 1 to 3
    Own(kMiniCannon, 1, 5);
    profile_->coin = 100;
    profile_->xp = 0;
    // The daily-task report below needs a matching task on the profile, so one is added before the
    // panel opens.
    CxShared::ProfileDailyTaskData task;
    task.taskType = CxShared::DailyTaskType::UpgradeCard;
    profile_->dailyTaskPanelData->dailyTasks->push_back(task);
    ItemInfoPanel& panel = Open(kMiniCannon);

    panel.UpgradeRequest();
    EXPECT_TRUE(Reported("UpgradeCard ")) << ::testing::PrintToString(reports_.sent);
    EXPECT_TRUE(Reported("SetTheTaskAsDone 0")) << "the upgrade counts for the daily task";
    EXPECT_EQ(panel.Item()->level, 2);
    // Level 1 costs 2 cards and 10 coins: 5 - 2 = 3 cards and 100 - 10 = 90 coins are left.
    EXPECT_EQ(panel.Item()->cardAmount, 3);
    EXPECT_EQ(profile_->coin, 90);
    EXPECT_EQ(panel.dataSetter->levelText->Params().at("LEVEL"), "2");
    EXPECT_EQ(updated_, std::vector<WeaponType>{kMiniCannon}) << "the deck editor hears of it";
    ASSERT_EQ(results_->calls, std::vector<std::string>{"card level 2 xp +70 from 1"});
    ASSERT_NE(results_->shown, nullptr);

    // The player's screen waits for the card's screen to close; until then the list held just the
    // card entry, as the exact comparison above shows.
    results_->shown->Close();
    EXPECT_EQ(results_->calls.back(), "player level 3") << "after the card screen closes";
    results_->calls.clear();

    // A second upgrade that does not lift the level opens only the card screen.
    std::fill(gained.begin(), gained.end(), 0);
    // Own() rewrites the existing entry, and SetItem() then makes the open panel take up the card
    // with its 4 cards at level 2.
    Own(kMiniCannon, 2, 4);
    panel.SetItem(kMiniCannon);
    panel.Upgrade();
    // The card goes from level 2 to 3, yet the last figure is 3: it is the player's level before
    // the upgrade, not the card's.
    ASSERT_EQ(results_->calls, std::vector<std::string>{"card level 3 xp +0 from 3"});
    results_->shown->Close();
    // With no experience gained the player stays at level 3, so closing the card's screen adds no
    // second entry.
    EXPECT_EQ(results_->calls.size(), 1u);
}

TEST_F(ItemInfoPanelTest, InTheTutorialTheUpgradeAndTheTutorialStepGoAsOneBatch) {
    Own(kMiniCannon, 1, 5);
    profile_->coin = 100;
    // The fixture leaves the profile at the last of three steps, which counts as finished; step 0
    // puts it back into the tutorial, as the assertion below confirms before the panel opens.
    profile_->currentTutorialStep = 0;
    auto& tutorial = engine_.DataAssets().Add<SOTutorialEventHandler>("Main");
    ASSERT_TRUE(tutorial.IsInTutorial());
    ItemInfoPanel& panel = Open(kMiniCannon);
    panel.tutorialHandler = &tutorial;
    panel.UpgradeRequest();
    // Two commands sent one by one would leave two entries. The single entry reads "batch:
    // UpgradeCard ...; UpdateTutorialStep 0;", so the search for "; UpdateTutorialStep 0;" also
    // proves that the upgrade comes first.
    ASSERT_EQ(reports_.sent.size(), 1u) << ::testing::PrintToString(reports_.sent);
    EXPECT_EQ(reports_.sent[0].rfind("batch: UpgradeCard ", 0), 0u) << reports_.sent[0];
    EXPECT_NE(reports_.sent[0].find("; UpdateTutorialStep 0;"), std::string::npos) << reports_.sent[0];
    // The profile itself has moved from level 1 to 2, so the batch was applied locally as well as
    // reported.
    EXPECT_EQ(CxShared::PlayerProfileEx::FindItem(std::as_const(*profile_), kMiniCannon)->level, 2);
}

TEST_F(ItemInfoPanelTest, ACardAtItsLastLevelCannotBeUpgraded) {
    // 5000 cards and a million coins rule out a real shortage, so only the missing table entry for
    // level 15 can explain the refusal.
    Own(kMiniCannon, 15, 5000);  // the Common table ends at level 14
    profile_->coin = 1000000;
    ItemInfoPanel& panel = Open(kMiniCannon);
    // The last level has no look of its own: it shares NotEnoughCard with a real lack of cards,
    // and the empty price is what sets it apart.
    EXPECT_EQ(Look(panel), "NotEnoughCard");
    EXPECT_EQ(panel.dataSetter->upgradeBtn->prices[0]->Text(), "");
    EXPECT_TRUE(panel.dataSetter->readyToUpgradeIndicator->ActiveSelf());
    panel.UpgradeRequest();
    EXPECT_TRUE(reports_.sent.empty());
}

TEST_F(ItemInfoPanelTest, StatRowsShowTheNextLevelsChangeOnlyWhenTheUpgradeIsOffered) {
    // With no cards at all the upgrade cannot be paid for, yet the increases still show: what
    // counts is how the panel was opened, not whether the player can afford it.
    Own(kMiniCannon, 1, 0);
    ItemInfoPanel& panel = Open(kMiniCannon);
    std::vector<ItemInfoPanelStat*> rows = Rows(panel);
    ASSERT_FALSE(rows.empty());
    int increases = 0;
    for (ItemInfoPanelStat* row : rows) {
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->amount->Text().empty());
        EXPECT_FALSE(row->title->Term().empty()) << "a name from the stat table";
        if (row->increasingAmount->GetGameObject().ActiveSelf()) {
            ++increases;
            EXPECT_EQ(row->increasingAmount->Text()[0], '+');
        }
    }
    EXPECT_GT(increases, 0) << "a level-2 mini cannon hits harder";

    const std::size_t count = rows.size();
    // Opened through OpenWithoutUpgrade for the same card, so the row count must match and only
    // the increases may differ.
    ItemInfoPanel& road = Open(kMiniCannon, false);
    rows = Rows(road);
    ASSERT_EQ(rows.size(), count);
    for (ItemInfoPanelStat* row : rows)
        EXPECT_FALSE(row->increasingAmount->GetGameObject().ActiveSelf());

    // Filling again replaces the rows; their icons come from the panel's sprite source.
    NamedSprites sprites;
    // The source has to be in place before Init() builds the rows again, since these are the rows
    // whose icons are checked.
    road.SetSpriteSource(&sprites);
    road.Init(kMiniCannon);
    runner_.Step(2);
    rows = Rows(road);
    ASSERT_EQ(rows.size(), count);
    for (ItemInfoPanelStat* row : rows) {
        ASSERT_NE(row->icon->GetSprite(), nullptr);
        EXPECT_FALSE(row->icon->GetSprite()->name.empty());
    }
}

TEST(ItemInfoPanelStatText, TheIncreaseIsTheWholeChangeAboveOneHundredth) {
    // 10 to 12.4 changes by 2.4 and shows "+2". Changes of 0.005 either way stay under 0.01 and
    // show nothing, while 0.02 passes the limit and shows its whole part, "+0". The size of the
    // change decides, not its direction, and the plus sign is put in front regardless, so 3 to 1
    // gives "+-2".
    struct Case {
        float now, next;
        const char* text;
    } cases[] = {{10, 12.4f, "+2"}, {5, 5.005f, ""}, {5, 4.995f, ""},
                 {5, 5.02f, "+0"},  {3, 1, "+-2"},   {0.5f, 1.6f, "+1"}};
    for (const Case& c : cases) {
        ItemInfoStatFloat now(ItemInfoStat::Damage, c.now), next(ItemInfoStat::Damage, c.next);
        EXPECT_EQ(ItemInfoPanelStat::IncreaseText(now, next), c.text) << c.now << " -> " << c.next;
    }
    ItemInfoStatInt count(ItemInfoStat::Count, 2), more(ItemInfoStat::Count, 3);
    EXPECT_EQ(ItemInfoPanelStat::IncreaseText(count, more), "+1");
    ItemInfoStatString ground(ItemInfoStat::Type, "Ground"), air(ItemInfoStat::Type, "Air");
    EXPECT_EQ(ItemInfoPanelStat::IncreaseText(ground, air), "") << "text rows never show an increase";
    // Both stats have to be of the same kind: an int row paired with a text row throws instead of
    // giving an empty text, so callers must match rows before comparing them.
    EXPECT_THROW(ItemInfoPanelStat::IncreaseText(count, ground), std::bad_cast);
}

TEST(ItemInfoPanelLevelUp, TheBaseGrowsByATenthPerLevelInSinglePrecision) {
    // The "before" figures belong to the level just left, 4, which is three steps of growth above
    // level 1: 1000 * 1.1^3 = 1331 health, and a tenth of that, 133.1, is gained. Damage starts at
    // 200 and is also scaled by the second argument: 200 * 1.331 * 0.25 = 66.55, with 6.655
    // gained.
    const UIDataPanelUpgradePlayerXP data = ItemInfoPanel::LevelUpFigures(5, 0.25f);
    EXPECT_EQ(data.PlayerLvl, 5);
    // Neighbouring floats near 1331 lie about 0.0001 apart, so the tolerance of 0.001 leaves room
    // for a few rounding steps in the repeated growth.
    EXPECT_NEAR(data.BaseHealthBeforeUpgrade, 1331.0f, 1e-3f);
    EXPECT_NEAR(data.BaseHealthIncreased, 133.1f, 1e-3f);
    EXPECT_NEAR(data.BaseDamageBeforeUpgrade, 200 * 1.331f * 0.25f, 1e-4f);
    EXPECT_NEAR(data.BaseDamageIncreased, 200 * 1.331f * 0.25f * 0.1f, 1e-4f);
    // Reaching level 2 means leaving level 1, where no growth has been applied yet, so the plain
    // 1000 and 200 come back.
    const UIDataPanelUpgradePlayerXP two = ItemInfoPanel::LevelUpFigures(2, 1);
    EXPECT_FLOAT_EQ(two.BaseHealthBeforeUpgrade, 1000);
    EXPECT_FLOAT_EQ(two.BaseDamageBeforeUpgrade, 200);
}

// The deck editor opens the panel at its own address through its narrow interface, the trophy
// road through its own: both reach this panel.
TEST_F(ItemInfoPanelTest, TheDeckEditorAndTheTrophyRoadOpenThisPanel) {
    Own(kMiniCannon, 1, 5);
    UIComponent* screen = UIComponent::LoadTemplate(engine_, DeckScreenTemplates::kItemInfoPanel);
    ASSERT_NE(screen, nullptr);
    UIComponent* opened = screen->OpenAndGet();
    ASSERT_NE(opened, nullptr);
    // The component is looked up by interface, the way a caller that does not know ItemInfoPanel
    // finds it; the concrete type is fetched further down only to read the result.
    auto* fromDeck = opened->GetGameObject().GetComponent<IItemInfoPanel>();
    ASSERT_NE(fromDeck, nullptr);
    fromDeck->Init(kMiniCannon, [this](WeaponType t) { updated_.push_back(t); });
    runner_.Step(2);
    auto* panel = opened->GetGameObject().GetComponent<ItemInfoPanel>();
    ASSERT_NE(panel->Item(), nullptr);
    EXPECT_EQ(panel->Item()->weaponType, kMiniCannon);
    opened->Close();
    runner_.Step();

    UIComponent* again = screen->OpenAndGet();
    auto* fromRoad = again->GetGameObject().GetComponent<UI::TrophyRoad::IItemInfoScreen>();
    ASSERT_NE(fromRoad, nullptr);
    // A different card from the first opening, so a panel still holding the mini cannon would fail
    // the check. This Init() takes no update callback, unlike the deck editor's.
    fromRoad->Init(WeaponType::Healer);
    runner_.Step(2);
    EXPECT_EQ(again->GetGameObject().GetComponent<ItemInfoPanel>()->Item()->weaponType, WeaponType::Healer);
}

}  // namespace
}  // namespace Korvane::CxClient::DeckSelectionV2::InfoPanel::Testing
