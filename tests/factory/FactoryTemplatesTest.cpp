// The built-in factory templates, end to end: the factory screen opened from its template plays
// its tutorial through the real harbor slots, island choice, equip screen, report and tabs.

#include <string>
#include <vector>

#include "client/factory/FactoryTemplates.h"
#include "client/factory/craft/FactoryCraft.h"
#include "client/factory/harbor/FactoryHarborIslandSelection.h"
#include "client/factory/harbor/FactoryHarborReportPanel.h"
#include "client/factory/market/FactoryRepository.h"
#include "tests/factory/FactoryScreenSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

class FactoryTemplatesTest : public FactoryScreenTest {
protected:
    void SetUp() override {
        FactoryScreenTest::SetUp();
        FactoryTemplates::Register(engine_);
    }
    template <class T>
    T* OpenOne() {
        std::vector<T*> found;
        for (T* c : engine_.FindObjectsOfType<T>())
            if (!c->template GetComponent<UIComponent>()->IsTemplate())
                found.push_back(c);
        return found.size() == 1 ? found[0] : nullptr;
    }
    void Step(const char* what) {
        runner_.Step();
        ASSERT_TRUE(PointerShown()) << what;
        TapPointer();
        runner_.Step();
    }
};

TEST_F(FactoryTemplatesTest, TheFactoryScreenPlaysItsTutorialThroughItsOwnScreens) {
    FactoryState::SetParts(CxShared::PartType::Gear, 12);
    FactoryState::SetParts(CxShared::PartType::Wire, 6);
    FactoryState::Profile().factoryStatus->craftProcesses =
        std::vector<CxShared::PartCraftProcess>{{CxShared::PartType::AddItem}, {CxShared::PartType::Unlocked}};
    UIComponent* templ = UIComponent::LoadTemplate(engine_, FactoryTemplates::kFactory);
    ASSERT_NE(templ, nullptr);
    Factory* factory = templ->OpenAndGet<Factory>();
    ASSERT_NE(factory, nullptr);
    runner_.Step();
    EXPECT_EQ(Factory::instance(), factory);
    auto* harbor = factory->panels[0]->GetComponent<FactoryHarbor>();
    ASSERT_NE(harbor, nullptr);
    EXPECT_EQ(harbor->itemGrid->ChildCount(), 11u);
    EXPECT_FALSE(factory->panels[1]->ActiveSelf());
    EXPECT_TRUE(factory->headersActive[0]->ActiveSelf());

    TapDialog();
    TapDialog();
    Step("A_SelectShip");
    auto* islands = OpenOne<FactoryHarborIslandSelectionPanel>();
    ASSERT_NE(islands, nullptr);
    EXPECT_EQ(islands->islands[0]->overallResource->Term().rfind("UI/Factory/Islands/Stats/", 0), 0u);
    TapDialog();
    Step("A_SelectIsland");
    ASSERT_NE(OpenOne<FactoryHarborShipEquipPanel>(), nullptr);
    TapDialog();
    Step("A_SendShip");
    EXPECT_EQ(FactoryState::Mission(0).missionState, CxShared::MissionState::Traveling);
    ASSERT_NE(FactoryHarborReportPanel::instance(), nullptr);
    TapDialog();
    Step("A_CloseReport");
    EXPECT_EQ(FactoryHarborReportPanel::instance(), nullptr);
    EXPECT_EQ(harbor->itemGrid->ChildAt(0).GetComponent<FactoryHarborItem>()->missionDuration->Text(), "0:29:59")
        << "the rebuilt slot counts the voyage down";

    Step("A_CraftTab");
    EXPECT_TRUE(factory->panels[1]->ActiveSelf()) << "the header button's own action switched the tab";
    EXPECT_FALSE(factory->panels[0]->ActiveSelf());
    TapDialog();
    Step("A_CraftItem");
    Step("A_CraftItemSelected");
    Step("A_CraftItemVerified");
    EXPECT_EQ((*FactoryState::Profile().factoryStatus->craftProcesses)[0].type, CxShared::PartType::Radar);
    EXPECT_EQ(factory->StepIndex(), 14);

    Step("A_CardsTab");
    EXPECT_TRUE(factory->panels[2]->ActiveSelf());
    TapDialog();
    EXPECT_EQ(factory->StepIndex(), 16) << "the card crafting tab owns this step";
    while (factory->StepIndex() < 17) factory->MoveNext();
    Step("A_InventoryTab");
    EXPECT_TRUE(factory->panels[3]->ActiveSelf());
    auto* store = factory->panels[3]->GetComponent<FactoryRepository>();
    EXPECT_EQ(store->itemGrid->ChildCount(), 2u) << "what the tutorial left in the stock";
    TapDialog();
    TapDialog();
    EXPECT_EQ(factory->StepIndex(), 20);
    EXPECT_FALSE(factory->IsInTutorial());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
