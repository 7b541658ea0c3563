// The craft line's production choice: the part list, the amount panel, the part preview, and the
// three tutorial click steps of the craft tab, the list and the amount panel.

#include <string>
#include <vector>

#include "client/factory/craft/FactoryCraft.h"
#include "client/factory/craft/FactoryCraftItem.h"
#include "client/factory/craft/FactoryCraftSelectionPanel.h"
#include "tests/factory/FactoryScreenSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using CxShared::PartCraftProcess;
using CxShared::PartType;

// Adds the craft templates, a second recipe and the item map to the factory screen fixture.
// Templates are built by hand with the fields the panels read, and the tests then follow the path
// a player takes: line, list, amount panel, verify.
class CraftScreensTest : public FactoryScreenTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below extend the configuration and the
        // engine it provides.
        FactoryScreenTest::SetUp();
        // Transistor: 1 Gear and 3 Radar per unit.
        param_.factoryConfig->partConfig->push_back(
            {PartType::Transistor, PartType::Gear, 1, PartType::Radar, 3, 110});
        // The map is owned by the engine's data assets. The fixture keeps a pointer to it in
        // items_, which the template builders pass on to the panels.
        auto& items = engine_.DataAssets().Add<SOFactoryItemsMap>("Items");
        items._map.push_back({PartType::Radar, {{"Factory/Part_Radar"}, {}}});
        items._map.push_back({PartType::Gear, {{"Factory/Part_Gear"}, {}}});
        items._map.push_back({PartType::Wire, {{"Factory/Part_Wire"}, {}}});
        items_ = &items;
        engine_.Templates().Register("Craft/List", [this](Engine::GameObject& root) { BuildList(root); });
        // Both entry templates are built alike. The tests tell them apart by the object's name,
        // the last part of the address: "Entry" for a part that can be made, "EntryOff" for one
        // that cannot.
        for (const char* kind : {"Craft/Entry", "Craft/EntryOff"})
            engine_.Templates().Register(kind, [](Engine::GameObject& root) {
                root.AddComponent<Engine::RectTransform>().SetSizeDelta({60, 60});
                auto& entry = root.AddComponent<FactoryCraftItemSelection>();
                entry.verifyPanel = {"Craft/Verify"};
                entry.title = &Label(root, "Title");
                entry.remainingTime = &Text(root, "Remaining");
                entry.amountGradient1 = &Text(root, "Gradient1");
                entry.amountGradient2 = &Text(root, "Gradient2");
            });
        engine_.Templates().Register("Craft/Verify", [this](Engine::GameObject& root) { BuildVerify(root); });
        engine_.Templates().Register(
            "Craft/Use", [](Engine::GameObject& root) { root.AddComponent<Engine::RectTransform>(); });
        // A bare line tile without a picture; the claim test adds one itself.
        engine_.Templates().Register("Craft/Line", [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>().SetSizeDelta({100, 100});
            root.AddComponent<FactoryCraftItem>();
        });
    }

    static Engine::UiText& Text(Engine::GameObject& root, const char* name) {
        return Child(root, name).AddComponent<Engine::UiText>();
    }
    // The text component goes on the same object, before the label that is to show its term
    // through it.
    static Engine::LocalizedLabel& Label(Engine::GameObject& root, const char* name) {
        Engine::GameObject& o = Child(root, name);
        o.AddComponent<Engine::UiText>();
        return o.AddComponent<Engine::LocalizedLabel>();
    }
    // The common root of the two panels. Open() relies on the UIComponent added here, since it
    // asks for that component on what it finds.
    static void Screen(Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>().Stretch();
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<UIComponent>();
    }
    // Reads items_ when the template is built, so the map has to be in place by then.
    void BuildList(Engine::GameObject& root) {
        Screen(root);
        auto& panel = root.AddComponent<FactoryCraftSelectionPanel>();
        panel.selectionGrid = &Child(root, "Grid");
        panel.itemSelectTemplate = {"Craft/Entry"};
        panel.itemSelectTemplateDeactive = {"Craft/EntryOff"};
        panel.sOFactoryItemsMap = items_;
    }
    // Serves both as amount panel and as part preview, so it carries the production fields as well
    // as the list of uses.
    void BuildVerify(Engine::GameObject& root) {
        Screen(root);
        auto& v = root.AddComponent<FactoryCraftSelectionVerifyPanel>();
        v.title = &Label(root, "Title");
        v.grandient1Name = &Label(root, "Name1");
        v.grandient2Name = &Label(root, "Name2");
        v.amount = &Text(root, "Amount");
        v.remainingTime = &Text(root, "Remaining");
        v.amountGradient1 = &Text(root, "Need1");
        v.amountGradient2 = &Text(root, "Need2");
        v.availableGradient1 = &Text(root, "Have1");
        v.availableGradient2 = &Text(root, "Have2");
        v.gradient1Image = &Child(root, "Image1");
        v.gradient2Image = &Child(root, "Image2");
        v.activeStateObjects = {&Child(root, "Active")};
        v.deactiveStateObjects = {&Child(root, "Inactive")};
        v.applicationMatTemplate = {"Craft/Use"};
        v.horizontalLayout = &Child(root, "Uses");
        v.requiredMaterialsTitle = &Child(root, "RequiredTitle");
        v.applicationsTitle = &Child(root, "UsesTitle");
        v.soItems = items_;
        v.verifyButon = &Child(root, "Verify").AddComponent<Engine::Button>();
        // The handler keeps a Ref and tests it before the call instead of capturing the panel's
        // address, so a click cannot run on a panel that is gone.
        Engine::Ref<FactoryCraftSelectionVerifyPanel> self(&v);
        v.verifyButon->OnClick.Subscribe([self] {
            if (self)
                self->VerifyClicked();
        });
    }

    // The craft tab on panel 1 of a factory screen, one empty line.
    FactoryCraft& CraftTab(Factory& factory) {
        // The second, locked process gives the grid its second child. The processes are written
        // before the tab component is added, so it starts from this state.
        Profile().factoryStatus->craftProcesses =
            std::vector<PartCraftProcess>{{PartType::AddItem}, {PartType::Locked}};
        Engine::GameObject& panel = *factory.panels[1];
        auto& craft = panel.AddComponent<FactoryCraft>();
        craft.itemGrid = &Child(panel, "Lines");
        // The four line states share one template; the tests tell the lines apart by position and
        // not by look.
        craft.itemAddTemplate = craft.itemTemplate = craft.itemLockedTemplate =
            craft.itemUnlockedTemplate = {"Craft/Line"};
        craft.selectionPanel = {"Craft/List"};
        craft.sOFactoryItemsMap = items_;
        return craft;
    }

    template <class T>
    std::vector<T*> Open() {
        // The loaded templates are engine objects too and carry the same panel component. They are
        // left out, so the result counts just the panels that were opened.
        std::vector<T*> found;
        for (T* c : engine_.FindObjectsOfType<T>())
            if (!c->template GetComponent<UIComponent>()->IsTemplate())
                found.push_back(c);
        return found;
    }
    Engine::GameObject& Grid(FactoryCraftSelectionPanel& p) { return *p.selectionGrid; }
    static std::string TextOf(const Engine::Ref<Engine::UiText>& t) { return t->Text(); }
    CxShared::PlayerProfile& Profile() { return FactoryState::Profile(); }

    // A reference into the shared state, so the recipe SetUp appends is seen by the code under
    // test.
    CxShared::GameParam& param_ = *state_.param;
    const SOFactoryItemsMap* items_ = nullptr;
};

TEST_F(CraftScreensTest, TheListPutsWhatTheStockCanMakeFirstAndTheAmountPanelStartsTheLine) {
    // Radar costs 2 Gear and 1 Wire, so Wire is the limit: 9 Gear would do for four units, 2 Wire
    // for two.
    FactoryState::SetParts(PartType::Gear, 9);
    FactoryState::SetParts(PartType::Wire, 2);
    Factory& factory = Make();
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";  // no tutorial
    FactoryCraft& craft = CraftTab(factory);
    // The lines are there after the switch and one step, so the grid is read only then.
    factory.SwitchPanel(1);
    runner_.Step();
    ASSERT_EQ(craft.itemGrid->ChildCount(), 2u);
    // Opening the list from the first line also records which line the production is meant for;
    // the last checks of this test rely on that index.
    craft.itemGrid->ChildAt(0).GetComponent<FactoryCraftItem>()->OpenSelectionPanel();
    EXPECT_EQ(craft.activeSlotIndex, 0);
    ASSERT_EQ(Open<FactoryCraftSelectionPanel>().size(), 1u);
    FactoryCraftSelectionPanel& list = *Open<FactoryCraftSelectionPanel>()[0];
    EXPECT_EQ(list.Handler(), &craft);
    ASSERT_EQ(Grid(list).ChildCount(), 2u);
    // Radar: min(9 / 2, 2 / 1) = 2 units; Transistor needs Radar, which the stock lacks.
    EXPECT_EQ(Grid(list).ChildAt(0).Name(), "Entry");
    EXPECT_EQ(Grid(list).ChildAt(1).Name(), "EntryOff");
    auto& radar = *Grid(list).ChildAt(0).GetComponent<FactoryCraftItemSelection>();
    EXPECT_EQ(radar.ItemData().type, PartType::Radar);
    EXPECT_EQ(radar.title->Term(), "Factory/Part_Radar");
    // The entry shows the need for one unit, 2 Gear, without the stock.
    EXPECT_EQ(TextOf(radar.amountGradient1), "2");
    EXPECT_EQ(TextOf(radar.remainingTime), "00:00:00") << "a start of 0 reads as midnight";

    radar.OnClick();
    ASSERT_EQ(Open<FactoryCraftSelectionVerifyPanel>().size(), 1u);
    FactoryCraftSelectionVerifyPanel& amount = *Open<FactoryCraftSelectionVerifyPanel>()[0];
    EXPECT_TRUE(amount.activeStateObjects[0]->ActiveSelf());
    EXPECT_FALSE(amount.deactiveStateObjects[0]->ActiveSelf());
    EXPECT_EQ(amount.grandient1Name->Term(), "Factory/Part_Gear");
    EXPECT_EQ(TextOf(amount.amount), "X1");
    EXPECT_EQ(TextOf(amount.availableGradient1), "9/2");
    // 30 s x (2 x 10 + 1 x 12) = 960 s for one unit.
    EXPECT_EQ(TextOf(amount.remainingTime), "0:16:00");
    // The panel starts at one unit. The first plus makes it two, the second is refused by the
    // stock, and the needs become 2 x 2 = 4 Gear and 2 x 1 = 2 Wire.
    amount.ChangeProductionAmount(+1);
    amount.ChangeProductionAmount(+1);
    EXPECT_EQ(TextOf(amount.amount), "X2") << "the stock allows two";
    EXPECT_EQ(TextOf(amount.amountGradient1), "4");
    EXPECT_EQ(TextOf(amount.amountGradient2), "2");
    // The first minus goes from two to one; the second finds the lower limit.
    amount.ChangeProductionAmount(-1);
    amount.ChangeProductionAmount(-1);
    EXPECT_EQ(TextOf(amount.amount), "X1") << "minus at one changes nothing";

    // Back to two units, so that the amount stored in the line differs from the panel's starting
    // value.
    amount.ChangeProductionAmount(+1);
    amount.verifyButon->OnClick.Invoke();
    // A step is taken before counting the panels, so that closing both has taken effect.
    runner_.Step();
    EXPECT_TRUE(Open<FactoryCraftSelectionPanel>().empty());
    EXPECT_TRUE(Open<FactoryCraftSelectionVerifyPanel>().empty());
    EXPECT_EQ(state_.reports.Lines(), std::vector<std::string>{"StartCraftPart 4"});
    // Slot 0 held the empty line; starting production overwrites it in place with the part and
    // amount chosen.
    const PartCraftProcess& line = (*Profile().factoryStatus->craftProcesses)[0];
    EXPECT_EQ(line.type, PartType::Radar);
    EXPECT_EQ(line.amount, 2);
}

TEST_F(CraftScreensTest, AnAmountPanelForAPartTheStockCannotMakeShowsTheInactiveLookAtZero) {
    Factory& factory = Make();
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";
    FactoryCraft& craft = CraftTab(factory);
    factory.SwitchPanel(1);
    runner_.Step();
    // Opens the list directly from the tab, without a click on a line.
    craft.SetOpenSelectionPanel();
    FactoryCraftSelectionPanel& list = *Open<FactoryCraftSelectionPanel>()[0];
    EXPECT_EQ(Grid(list).ChildAt(0).Name(), "EntryOff");
    // An entry that cannot be made still opens its amount panel; the panel shows the state instead
    // of the click being refused.
    Grid(list).ChildAt(0).GetComponent<FactoryCraftItemSelection>()->OnClick();
    FactoryCraftSelectionVerifyPanel& amount = *Open<FactoryCraftSelectionVerifyPanel>()[0];
    EXPECT_FALSE(amount.activeStateObjects[0]->ActiveSelf());
    EXPECT_TRUE(amount.deactiveStateObjects[0]->ActiveSelf());
    // With nothing to make from, zero is both the starting amount and the upper limit, so plus has
    // no effect.
    amount.ChangeProductionAmount(+1);
    EXPECT_EQ(TextOf(amount.amount), "X0");
    EXPECT_EQ(amount.AmountNumber(), 0);
}

TEST_F(CraftScreensTest, ThePreviewOfARawMaterialHidesItsIngredientsAndListsItsUses) {
    FactoryState::SetParts(PartType::Gear, 7);
    // The template is loaded once and opened twice below. The two previews are separate panels, so
    // nothing the first one hid carries over to the second.
    UIComponent& templ = *UIComponent::LoadTemplate(engine_, "Craft/Verify");
    auto& preview = *templ.OpenAndGet<FactoryCraftSelectionVerifyPanel>();
    // Gear has no recipe, so the ingredient fields are hidden and the first stock text shows the
    // amount held, "7X", in place of the "have/need" form.
    preview.SetData(CxShared::Part{PartType::Gear, 0});
    EXPECT_EQ(preview.title->Term(), "Factory/Part_Gear");
    EXPECT_FALSE(preview.gradient1Image->ActiveSelf());
    EXPECT_FALSE(preview.grandient2Name->GetGameObject().ActiveSelf());
    EXPECT_FALSE(preview.requiredMaterialsTitle->ActiveSelf());
    EXPECT_EQ(TextOf(preview.availableGradient1), "7X");
    // Gear goes into both recipes. Transistor comes last, as it was appended to the configuration
    // last.
    EXPECT_EQ(preview.Applications(), (std::vector<PartType>{PartType::Radar, PartType::Transistor}));
    EXPECT_EQ(preview.horizontalLayout->ChildCount(), 2u);
    EXPECT_TRUE(preview.applicationsTitle->ActiveSelf());

    auto& second = *templ.OpenAndGet<FactoryCraftSelectionVerifyPanel>();
    // Transistor has two ingredients, so the hidden parts appear again: 3 Radar per unit is the
    // second need. No recipe uses it, so the title of the uses is hidden.
    second.SetData(CxShared::Part{PartType::Transistor, 0});
    EXPECT_TRUE(second.gradient1Image->ActiveSelf());
    EXPECT_EQ(second.grandient2Name->Term(), "Factory/Part_Radar");
    EXPECT_EQ(TextOf(second.amountGradient2), "3");
    EXPECT_FALSE(second.applicationsTitle->ActiveSelf()) << "nothing is made of it";
}

TEST_F(CraftScreensTest, TheTutorialWalksThroughTheLineTheListAndTheVerifyButton) {
    // Enough for two Radar, so the first entry in the list can be made and the tutorial can go
    // through to a started line.
    FactoryState::SetParts(PartType::Gear, 4);
    FactoryState::SetParts(PartType::Wire, 4);
    Factory& factory = Make();
    FactoryCraft& craft = CraftTab(factory);
    runner_.Step();
    // Moves the factory's own steps on to 11, where the craft tab's part begins. The mission ID is
    // left alone here, unlike in the other tests of this tab.
    while (factory.StepIndex() < 11)
        factory.MoveNext();
    // The open dialog is closed before the tab is switched, so that the pointer is what the next
    // step has to show.
    manager_->CloseElement(*Dialog(), true);
    factory.SwitchPanel(1);
    runner_.Step();
    ASSERT_TRUE(PointerShown()) << "A_CraftItem";
    // A tap does the real action and moves the tutorial on by one: the line opens the list (12),
    // the entry opens the amount panel (13), and verify starts the line (14). The step before each
    // check gives the pointer time to appear on the new screen.
    TapPointer();
    EXPECT_EQ(craft.activeSlotIndex, 0);
    EXPECT_EQ(factory.StepIndex(), 12);
    ASSERT_EQ(Open<FactoryCraftSelectionPanel>().size(), 1u);
    runner_.Step();
    ASSERT_TRUE(PointerShown()) << "A_CraftItemSelected";
    TapPointer();
    EXPECT_EQ(factory.StepIndex(), 13);
    ASSERT_EQ(Open<FactoryCraftSelectionVerifyPanel>().size(), 1u);
    runner_.Step();
    ASSERT_TRUE(PointerShown()) << "A_CraftItemVerified";
    TapPointer();
    EXPECT_EQ(factory.StepIndex(), 14);
    EXPECT_EQ(state_.reports.Lines(), std::vector<std::string>{"StartCraftPart 4"});
    runner_.Step();
    EXPECT_TRUE(PointerShown()) << "the factory's own A_CardsTab step follows";
}

TEST_F(CraftScreensTest, AClaimFliesEachUnitToTheCornerAndCreditsTheLineAtOnce) {
    Factory& factory = Make();
    FactoryState::Mission(0).missionID = "A1B2C3D4E5F6G7H8";
    FactoryCraft& craft = CraftTab(factory);
    // Replaces the lines CraftTab wrote, before the panel is shown, with a single line of three
    // Radar to claim.
    Profile().factoryStatus->craftProcesses =
        std::vector<PartCraftProcess>{{PartType::Radar, PartType::Gear, PartType::Wire, 3, 1.0}};
    factory.SwitchPanel(1);
    runner_.Step();
    auto& tile = *craft.itemGrid->ChildAt(0).GetComponent<FactoryCraftItem>();
    Engine::GameObject& picture = Child(tile.GetGameObject(), "Picture");
    tile.itemImage = &picture.AddComponent<Engine::UiImage>();
    // The units take off from the picture, so its x of -3 is the value the position checks below
    // start from.
    picture.GetTransform().SetPosition({-3, 2, 0});
    tile.OnClaimClicked();
    EXPECT_EQ(state_.reports.Lines(), std::vector<std::string>{"ClaimCraftedPart 4"}) << "claimed at once";
    // The parts are credited before any time has passed; the flight is only for show and must not
    // delay the stock.
    EXPECT_EQ(FactoryState::Profile().parts->front().type, PartType::Radar);
    EXPECT_EQ(FactoryState::Profile().parts->front().amount, 3);
    // Collects the units by name among the tab's direct children. These are raw pointers, valid
    // only until the units arrive and are removed.
    std::vector<Engine::GameObject*> flying;
    for (std::size_t i = 0; i < craft.GetGameObject().ChildCount(); ++i)
        if (craft.GetGameObject().ChildAt(i).Name() == "ClaimedPart")
            flying.push_back(&craft.GetGameObject().ChildAt(i));
    ASSERT_EQ(flying.size(), 3u) << "one per unit, under the tab";
    // 0.55 s is just short of the third unit's 0.6 s delay, so it must still be at its starting
    // place.
    runner_.RunFor(0.55);
    EXPECT_NEAR(flying[2]->GetTransform().Position().x, -3, 0.01) << "the third waits 0.6 s";
    runner_.RunFor(0.15);
    EXPECT_NEAR(flying[0]->GetTransform().Position().x, 0, 0.05)
        << "the first unit is at the middle after 0.7 s";
    // 1.7 s in all: the first unit has reached the corner at x 5.5 and shrunk to 0.3 of its size.
    runner_.RunFor(1.0);
    EXPECT_NEAR(flying[0]->GetTransform().Position().x, 5.5, 0.05);
    EXPECT_NEAR(flying[0]->GetTransform().LocalScale().x, 0.3, 0.02);
    // 3.2 s in all, which covers the third unit's 0.6 s delay plus the 1.7 s the first one needed
    // at most, 2.3 s together.
    runner_.RunFor(1.5);
    // Counts by name again instead of using the pointers in flying, whose objects are gone by now.
    std::size_t left = 0;
    for (std::size_t i = 0; i < craft.GetGameObject().ChildCount(); ++i)
        left += craft.GetGameObject().ChildAt(i).Name() == "ClaimedPart";
    EXPECT_EQ(left, 0u) << "each unit goes once it has arrived";
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
