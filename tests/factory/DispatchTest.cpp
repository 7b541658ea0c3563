// The road of a dispatch: island choice, equip screen with its boost places and card picker,
// the plain and the turbo send, and the tutorial steps from the first slot to the report.

#include <string>
#include <vector>

#include "client/factory/craft/FactoryCraftSelectionPanel.h"
#include "client/factory/harbor/FactoryHarborIslandSelection.h"
#include "client/factory/harbor/FactoryHarborReportPanel.h"
#include "tests/factory/FactoryScreenSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::HarborIslandType;
using CxShared::MissionState;
using CxShared::PartType;
using CxShared::WeaponType;

// Registers the screens of a dispatch as templates, so the panels open one another by path as they
// would in play. The tests then find the open panel with OpenOne and act on it directly.
class DispatchTest : public FactoryScreenTest {
protected:
    // The base set-up runs first, because the code below changes the configuration and the profile
    // that it uses through state_ and FactoryState.
    void SetUp() override {
        FactoryScreenTest::SetUp();
        auto& islands = state_.param->factoryConfig->islandConfig;
        // The islands get the same values, so the stats on a card do not depend on which island a
        // mission offers.
        for (CxShared::IslandConfig& c : *islands) {
            c.R = CxShared::StatValue::H;
            c.D = CxShared::StatValue::l;
            c.T = CxShared::StatValue::m;
            c.M = CxShared::MonsterType::Kraken;
            // Seven parts, one more than a card shows, so that the cut after the sixth can be
            // tested.
            c.topR = std::vector<PartType>{PartType::Gear, PartType::Wire,   PartType::Radar, PartType::Lens,
                                           PartType::Fuse, PartType::Engine, PartType::Chip};
        }
        auto& items = engine_.DataAssets().Add<SOFactoryIslandsMap>("Islands");
        items._map.push_back({HarborIslandType::Hormuz, {{"Factory/Island_Hormuz"}, {}}});
        // The builders below run only when a panel is opened, and IslandCard reads this pointer
        // then, so it has to be set before the first screen appears.
        islandsMap_ = &items;
        engine_.Templates().Register("Dispatch/Islands", [this](Engine::GameObject& root) {
            Screen(root);
            auto& panel = root.AddComponent<FactoryHarborIslandSelectionPanel>();
            // A card's position is also the position in the mission's candidIslands: a tap on the
            // third card chooses candidate 2.
            for (int k = 0; k < 3; ++k)
                panel.islands.push_back(&IslandCard(Child(root, "Island")));
            panel.shipEquipPanel = {"Dispatch/Equip"};
        });
        engine_.Templates().Register("Dispatch/Equip", [this](Engine::GameObject& root) {
            Screen(root);
            auto& equip = root.AddComponent<FactoryHarborShipEquipPanel>();
            equip.island = &IslandCard(Child(root, "Island"));
            // There are four places whatever the ship. The panel switches off those the ship does
            // not have: the TurboBoat in slot 0 keeps one and the Explorer in slot 1 keeps two.
            for (int k = 0; k < 4; ++k)
                equip.boostCards.push_back(&Child(root, "Boost").AddComponent<HarborBoostSlot>());
            equip.shipStats = &Child(root, "Stats").AddComponent<FactoryHarborShipStats>();
            equip.sendShipButton = &Child(root, "Send").AddComponent<Engine::Button>();
            equip.turboAmount = &Child(root, "Turbo").AddComponent<Engine::UiText>();
            equip.gemNotEnough = {"Factory/GemNotEnough"};
            equip.shipReportPanel = {"Dispatch/Report"};
            equip.selectBoostCardPanel = {"Dispatch/Picker"};
            // The callback holds a Ref and tests it before use, because sending closes the panel
            // and the button's handler must not reach a panel that is gone.
            Engine::Ref<FactoryHarborShipEquipPanel> self(&equip);
            equip.sendShipButton->OnClick.Subscribe([self] {
                if (self)
                    self->OpenReportPanel(false);
            });
        });
        engine_.Templates().Register("Dispatch/Picker", [](Engine::GameObject& root) {
            Screen(root);
            auto& picker = root.AddComponent<FactoryHarborSelectBoostCardPanel>();
            picker.gridOfCards = &Child(root, "Cards");
            picker.cardObject = {"Dispatch/Card"};
        });
        engine_.Templates().Register("Dispatch/Card", [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>();
            // A card carries its weapon type in two components, this one and the HarborBoostSlot
            // beside it. The picker has to fill both, and the boost test reads one card through
            // each.
            root.AddComponent<FactoryHarborBoostCard>();
            root.AddComponent<HarborBoostSlot>();
        });
        engine_.Templates().Register("Dispatch/Report", [](Engine::GameObject& root) {
            Screen(root);
            auto& report = root.AddComponent<FactoryHarborReportPanel>();
            report.closeButton = &Child(root, "Close").AddComponent<Engine::Button>();
        });
        engine_.Templates().Register("Dispatch/Preview", [](Engine::GameObject& root) {
            Screen(root);
            root.AddComponent<FactoryCraftSelectionVerifyPanel>();
        });
        // Starts from an empty list, so the picker's content depends on these four items alone.
        // Base and BaseTower are there to be left out, which leaves Cannon and Shutgun.
        FactoryState::Profile().items = std::vector<CxShared::Item>{};
        for (WeaponType t :
             {WeaponType::Base, WeaponType::Cannon, WeaponType::BaseTower, WeaponType::Shutgun}) {
            CxShared::Item item;
            item.weaponType = t;
            FactoryState::Profile().items->push_back(item);
        }
    }

    // Each panel type searched with OpenOne needs this on its root, because OpenOne reads the
    // UIComponent there without checking that it exists.
    static void Screen(Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().Stretch();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
    }
    static Engine::LocalizedLabel& Label(Engine::GameObject& root, const char* name) {
        Engine::GameObject& o = Child(root, name);
        o.AddComponent<Engine::UiText>();
        return o.AddComponent<Engine::LocalizedLabel>();
    }
    // Serves both the island choice and the equip screen. The card is the same in both; the tests
    // expect a tap to choose an island in the first and to do nothing in the second.
    FactoryHarborIslandItem& IslandCard(Engine::GameObject& o) {
        auto& card = o.AddComponent<FactoryHarborIslandItem>();
        card.soIslands = islandsMap_;
        card.title = &Label(o, "Title");
        card.overallResource = &Label(o, "Resource");
        card.overallDanger = &Label(o, "Danger");
        card.overallTreasure = &Label(o, "Treasure");
        card.monsterName = &Label(o, "Monster");
        card.partPreview = {"Dispatch/Preview"};
        return card;
    }
    // Call this before the first runner_.Step(), so that the harbor has its menu path and links by
    // the time the frames run.
    Factory& MakeHarbor() {
        Factory& factory = Make();
        harbor_->islandSelectionMenu = {"Dispatch/Islands"};
        harbor_->SetLinks(std::make_shared<FactoryScreenLinks>());
        return factory;
    }
    template <class T>
    T* OpenOne() {
        // Returns the panel only if exactly one is open. Null means none or several, so a check
        // for non-null also proves that no second copy was opened. Templates are not counted.
        std::vector<T*> found;
        for (T* c : engine_.FindObjectsOfType<T>())
            if (!c->template GetComponent<UIComponent>()->IsTemplate())
                found.push_back(c);
        return found.size() == 1 ? found[0] : nullptr;
    }

    const SOFactoryIslandsMap* islandsMap_ = nullptr;
};

// Each tap on a dialog or pointer moves the tutorial on by one step: two dialogs and the ship
// pointer make 3, and dialog, pointer, dialog, pointer bring it to 7 after the send.
TEST_F(DispatchTest, TheTutorialLeadsFromTheFirstSlotThroughTheIslandAndTheSendToTheReport) {
    Factory& factory = MakeHarbor();
    runner_.Step();
    TapDialog();
    TapDialog();
    // A pointer that follows a dialog needs a frame to appear, so a step comes between the last
    // dialog tap and the pointer tap.
    runner_.Step();
    TapPointer();  // A_SelectShip
    auto* islands = OpenOne<FactoryHarborIslandSelectionPanel>();
    ASSERT_NE(islands, nullptr);
    FactoryHarborIslandItem& first = *islands->islands[0];
    EXPECT_EQ(first.title->Term(), "Factory/Island_Hormuz") << "the mission's first candidate";
    EXPECT_EQ(first.overallResource->Term(), "UI/Factory/Islands/Stats/H");
    EXPECT_EQ(first.overallDanger->Term(), "UI/Factory/Islands/Stats/l");
    EXPECT_EQ(first.overallTreasure->Term(), "UI/Factory/Islands/Stats/m");
    EXPECT_EQ(first.monsterName->Term(), "UI/Factory/Islands/Stats/Monster/Kraken");
    // Six of the seven configured parts are shown.
    EXPECT_EQ(first.ShownResources().size(), 6u);
    EXPECT_EQ(factory.StepIndex(), 3);

    TapDialog();  // FD_SelectIsland
    runner_.Step();
    ASSERT_TRUE(PointerShown()) << "A_SelectIsland";
    TapPointer();
    runner_.Step();
    EXPECT_EQ(OpenOne<FactoryHarborIslandSelectionPanel>(), nullptr) << "the island choice closed";
    auto* equip = OpenOne<FactoryHarborShipEquipPanel>();
    ASSERT_NE(equip, nullptr);
    // The island is written to the mission as soon as it is chosen, before the ship is sent.
    EXPECT_EQ(FactoryState::Mission(0).islandType, HarborIslandType::Hormuz);
    EXPECT_EQ(equip->turboAmount->Text(), "5X");
    EXPECT_TRUE(equip->boostCards[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(equip->boostCards[1]->GetGameObject().ActiveSelf()) << "a TurboBoat has one boost place";

    TapDialog();  // FD_ShipEquip
    runner_.Step();
    ASSERT_TRUE(PointerShown()) << "A_SendShip";
    // The pointer's tap reaches the send button, whose handler was subscribed in the equip
    // template, so this runs the plain send.
    TapPointer();
    runner_.Step();
    EXPECT_EQ(state_.reports.Lines(), std::vector<std::string>{"DispatchShip 4"});
    EXPECT_EQ(FactoryState::Mission(0).missionState, MissionState::Traveling);
    EXPECT_FALSE(FactoryState::Mission(0).isTurbo);
    // Sending gives the mission an id of 16 characters.
    EXPECT_EQ(FactoryState::Mission(0).missionID->size(), 16u);
    EXPECT_EQ(OpenOne<FactoryHarborShipEquipPanel>(), nullptr);
    ASSERT_NE(FactoryHarborReportPanel::instance(), nullptr);
    EXPECT_EQ(FactoryHarborReportPanel::instance()->MissionIndex(), 0);
    EXPECT_EQ(factory.StepIndex(), 7);
    EXPECT_TRUE(factory.IsInTutorial()) << "the table runs on after the first mission's id changed";
}

TEST_F(DispatchTest, BoostPlacesSendEveryPlaceAndTheSameCardMayGoTwice) {
    MakeHarbor();
    // The id is in place before the first frame. The tutorial test leaves it alone and meets the
    // opening dialogs there.
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";
    runner_.Step();
    harbor_->ShipSlotClicked(1);  // the Explorer: boost stat 2.5, two places
    auto* islands = OpenOne<FactoryHarborIslandSelectionPanel>();
    ASSERT_NE(islands, nullptr);
    islands->islands[2]->OnClicked();
    auto* equip = OpenOne<FactoryHarborShipEquipPanel>();
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(FactoryState::Mission(1).islandType, (*FactoryState::Mission(1).candidIslands)[2]);
    equip->island->OnClicked();
    EXPECT_EQ(OpenOne<FactoryHarborShipEquipPanel>(), equip) << "the shown island card ignores taps";
    // A boost stat of 2.5 gives two whole places, 0 and 1, so place 2 is the first one hidden.
    EXPECT_FALSE(equip->boostCards[2]->GetGameObject().ActiveSelf());

    // Both rounds take the Cannon. The second still finds two cards in the picker, so a card that
    // is already placed stays on offer.
    for (int place : {0, 1}) {
        // The panel remembers this place until a card is picked; the card itself is tapped without
        // naming one.
        equip->OpenSelectBoostCardPanel(place);
        auto* picker = OpenOne<FactoryHarborSelectBoostCardPanel>();
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->gridOfCards->ChildCount(), 2u) << "no base, no base tower";
        EXPECT_EQ(picker->gridOfCards->ChildAt(0).GetComponent<FactoryHarborBoostCard>()->Type(),
                  WeaponType::Cannon);
        EXPECT_EQ(picker->gridOfCards->ChildAt(1).GetComponent<HarborBoostSlot>()->GetHarborBoost(),
                  WeaponType::Shutgun);
        picker->gridOfCards->ChildAt(0).GetComponent<FactoryHarborBoostCard>()->OnClick();
        // The picker needs this frame to close. If it were still there in the next round, OpenOne
        // would find two and return null.
        runner_.Step();
        EXPECT_EQ(OpenOne<FactoryHarborSelectBoostCardPanel>(), nullptr);
    }
    equip->OpenReportPanel(false);
    // The list has an entry for each of the four places, including the two that the Explorer does
    // not have, and empty places are sent as None.
    EXPECT_EQ(FactoryState::Mission(1).equipedCards,
              (std::vector<WeaponType>{WeaponType::Cannon, WeaponType::Cannon, WeaponType::None,
                                       WeaponType::None}));
    // This configuration has no card kinds, so the command refuses the cards; the report opens anyway.
    EXPECT_EQ(state_.reports.Lines(), std::vector<std::string>{"DispatchShip 6"});
    ASSERT_NE(FactoryHarborReportPanel::instance(), nullptr);
    EXPECT_EQ(FactoryHarborReportPanel::instance()->MissionIndex(), 1);
}

TEST_F(DispatchTest, TurboNeedsItsGemsAndTripleSpeed) {
    MakeHarbor();
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";
    runner_.Step();
    harbor_->ShipSlotClicked(0);
    OpenOne<FactoryHarborIslandSelectionPanel>()->islands[0]->OnClicked();
    auto* equip = OpenOne<FactoryHarborShipEquipPanel>();
    ASSERT_NE(equip, nullptr);
    // The two attempts below depend on this price: 4 gems are one short and 5 are just enough.
    ASSERT_EQ(equip->RequiredGem(), 5);
    FactoryState::Profile().gem = 4;
    equip->OnTuroboDispatch();
    // The panel checks the gems before it sends anything, so no command is reported. A craft
    // line's skip without enough gems does leave a report.
    EXPECT_TRUE(state_.reports.Lines().empty());
    EXPECT_EQ(floating_->messageText->Term(), "Factory/GemNotEnough");
    // The refusal leaves the panel open, so the second attempt can go on using the same pointer.
    EXPECT_EQ(OpenOne<FactoryHarborShipEquipPanel>(), equip);

    FactoryState::Profile().gem = 5;
    equip->OnTuroboDispatch();
    // One line for two attempts: the first never became a command.
    EXPECT_EQ(state_.reports.Lines(), std::vector<std::string>{"DispatchShip 4"});
    EXPECT_TRUE(FactoryState::Mission(0).isTurbo);
    EXPECT_EQ(FactoryState::Profile().gem, 0);
}

TEST_F(DispatchTest, AnIslandResourceOpensItsPartPreview) {
    MakeHarbor();
    runner_.Step();
    harbor_->ShipSlotClicked(0);
    auto* islands = OpenOne<FactoryHarborIslandSelectionPanel>();
    // The index counts through topR, where 2 is Radar after Gear and Wire.
    islands->islands[0]->OnMaterialClicked(2);
    auto* preview = OpenOne<FactoryCraftSelectionVerifyPanel>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Applications().empty()) << "Radar goes into nothing here";
    islands->islands[0]->OnMaterialClicked(6);  // the seventh is not shown
    EXPECT_EQ(engine_.FindObjectsOfType<FactoryCraftSelectionVerifyPanel>().size(), 1u)
        << "still the one preview";
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
