/*
 * Opens and closes screens on a stack and watches the order each one draws at, whether the dim
 * behind pop-ups is on, and which screens stay visible. OpenAndGet makes an instance from a
 * registered template and puts it in a container, itself made from a template when none is in the
 * scene; Close takes the instance off again. Opening and closing are also announced through static
 * events, which the fixture records in events_ for the tests to compare.
 */
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIComponentReferences.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::UI::Testing {
namespace {

// A screen that names the reference it is opened through.
class ShopView : public Engine::Component {
public:
    static constexpr const char* kScreenType = "ShopView";
};

class ScreenStackTest : public UITest {
protected:
    ScreenStackTest() {
        engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                     &UIComponentContainer::BuildTemplate);
        for (auto [address, full] : {std::pair{"Screens/PopupA", false}, std::pair{"Screens/PopupB", false},
                                     std::pair{"Screens/Full1", true}, std::pair{"Screens/Full2", true}}) {
            // The builder is stored and run when a screen is loaded or opened, after the loop has
            // moved on, so it carries its own copy of the flag.
            engine_.Templates().Register(address, [full = full](Engine::GameObject& root) {
                root.AddComponent<Engine::RectTransform>().Stretch();
                root.AddComponent<Engine::Canvas>();
                root.AddComponent<UIComponent>().fullScreen = full;
                root.AddComponent<UIOrderSetterNormal>();
                root.AddComponent<ShopView>();
            });
        }
        opened_ = Utility::Cache::KCache::PanelOpened.Subscribe(
            [this](UIComponent* t) { events_.push_back("opened " + t->Name()); });
        closed_ = Utility::Cache::KCache::PanelClosed.Subscribe([this] { events_.push_back("closed"); });
    }
    ~ScreenStackTest() override {
        // The events are static and outlive the fixture, while both callbacks capture this. Left
        // subscribed, they would write into a destroyed events_ during a later test.
        Utility::Cache::KCache::PanelOpened.Unsubscribe(opened_);
        Utility::Cache::KCache::PanelClosed.Unsubscribe(closed_);
    }
    Engine::SubscriptionId opened_ = 0, closed_ = 0;
    UIComponent& Template(const std::string& name) {
        return *UIComponent::LoadTemplate(engine_, "Screens/" + name);
    }
    static bool CanvasOn(UIComponent* s) {
        return s->GetGameObject().GetComponent<Engine::Canvas>()->Enabled();
    }
    Engine::Canvas* Dim() {
        auto* container = engine_.FindObjectOfType<UIComponentContainer>();
        // Child 0 of the container is the dim and the screens follow it. The container must exist
        // already, so a screen has to be opened before this is called.
        return container->GetGameObject().ChildAt(0).GetComponent<Engine::Canvas>();
    }
    std::vector<std::string> events_;
};

TEST_F(ScreenStackTest, APopUpSwitchesTheDimOnAndItsCloseSwitchesItOff) {
    UIComponent& popup = Template("PopupA");
    UIComponent* open = popup.OpenAndGet();
    ASSERT_NE(open, nullptr);
    EXPECT_NE(open, &popup) << "a fresh instance, never the template";
    EXPECT_EQ(events_, (std::vector<std::string>{"opened PopupA"})) << "the event carries the template";
    EXPECT_TRUE(Dim()->Enabled());
    // Slots lie 15 apart: the first screen draws at 15, the second at 30, the third at 45. The dim
    // takes one less than the top screen, so 29 with two open and 14 once one is left.
    EXPECT_EQ(open->GetGameObject().GetComponent<Engine::Canvas>()->SortingOrder(), 15);
    runner_.Step();  // the dim follows the stack from its first frame
    UIComponent* second = Template("PopupB").OpenAndGet();
    EXPECT_EQ(Dim()->SortingOrder(), 29) << "the dim sits just below the top slot";
    EXPECT_TRUE(Dim()->OverrideSorting()) << "its order counts among the screens' own";
    EXPECT_EQ(Dim()->SortingLayer(), UIOrderSetterBase::kLayer);
    second->Close();
    EXPECT_EQ(Dim()->SortingOrder(), 14);
    // By now the list reads opened PopupA, opened PopupB, closed. Cutting it back to the first
    // entry lets the last check count just the close that follows.
    events_.erase(events_.begin() + 1, events_.end());
    int onClose = 0;
    open->OnClose.Subscribe([&](UIComponent&) { ++onClose; });
    open->Close();
    open->Close();
    EXPECT_EQ(onClose, 1) << "a screen closes once";
    EXPECT_EQ(events_, (std::vector<std::string>{"opened PopupA", "closed"}));
    EXPECT_FALSE(Dim()->Enabled());
}

TEST_F(ScreenStackTest, AFullScreenScreenHidesTheScreensDownToTheLastFullScreenAndRestoresThem) {
    UIComponent* full1 = Template("Full1").OpenAndGet();
    UIComponent* a = Template("PopupA").OpenAndGet();
    UIComponent* b = Template("PopupB").OpenAndGet();
    EXPECT_EQ(b->GetGameObject().GetComponent<Engine::Canvas>()->SortingOrder(), 45);
    ASSERT_TRUE(Dim()->Enabled());
    UIComponent* full2 = Template("Full2").OpenAndGet();
    EXPECT_FALSE(CanvasOn(a));
    EXPECT_FALSE(CanvasOn(b));
    EXPECT_FALSE(CanvasOn(full1)) << "down to and including the nearest full-screen screen";
    EXPECT_TRUE(CanvasOn(full2));
    EXPECT_FALSE(Dim()->Enabled()) << "nothing is dimmed under a full-screen screen";
    full2->Close();
    EXPECT_TRUE(CanvasOn(a));
    EXPECT_TRUE(CanvasOn(b));
    EXPECT_TRUE(CanvasOn(full1));
    EXPECT_TRUE(Dim()->Enabled()) << "the pop-up on top again has the dim under it";
    // Tapping the dim closes the top screen only.
    auto* container = engine_.FindObjectOfType<UIComponentContainer>();
    container->GetGameObject().ChildAt(0).GetComponent<UIBlackScreen>()->Clicked();
    // A closed screen stays in the container until the frame ends, so a frame must run before the
    // children are counted and PopupB is gone.
    runner_.Step();
    EXPECT_EQ(container->GetGameObject().ChildCount(), 3u) << "the dim, Full1 and PopupA";
    EXPECT_EQ(events_.back(), "closed");
}

TEST_F(ScreenStackTest, APopUpClosedOverAFullScreenScreenTakesTheDimAway) {
    // The factory with its island choice: once the choice closes, the factory is on top, undimmed,
    // and a tap beside it reaches no dim that would close it.
    UIComponent* full = Template("Full1").OpenAndGet();
    UIComponent* popup = Template("PopupA").OpenAndGet();
    ASSERT_TRUE(Dim()->Enabled());
    // The dim depends on what is on top after the close. Here that is Full1, so it goes off,
    // whereas closing Full2 in the test above uncovers a pop-up and brings it back.
    popup->Close();
    EXPECT_FALSE(Dim()->Enabled());
    EXPECT_TRUE(CanvasOn(full));
    Template("PopupB").OpenAndGet();
    EXPECT_TRUE(Dim()->Enabled()) << "a second pop-up over it dims it again";
}

TEST_F(ScreenStackTest, AClosedScreenIsGoneAtOnceThoughItsObjectLastsTheFrame) {
    // A name panel closed by its own button still drew over the profile, and took its taps, for
    // the rest of the frame it closed in.
    UIComponent* full = Template("Full1").OpenAndGet();
    UIComponent* popup = Template("PopupA").OpenAndGet();
    Engine::Ref<Engine::GameObject> closed(&popup->GetGameObject());
    popup->Close();
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->ActiveInHierarchy()) << "neither drawn nor tapped from the close on";
    EXPECT_TRUE(full->GetGameObject().ActiveInHierarchy());
    runner_.Step();
    EXPECT_FALSE(closed) << "destroyed at the end of the frame";
}

TEST_F(ScreenStackTest, ReferencesOpenTheirScreensAndNothingForOtherTypes) {
    auto holder = engine_.CreateObject("References");
    auto& references = holder->AddComponent<UIComponentReferences>();
    references.shopView = &Template("PopupA");
    ShopView* shop = references.Open<ShopView>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(events_, (std::vector<std::string>{"opened PopupA"}));
    // The lookup goes by the requested type and not by the components a template carries: PopupA
    // has a UIComponent too, yet no reference exists for that type, so nothing opens and no event
    // is raised.
    EXPECT_EQ(references.Open<UIComponent>(), nullptr);
    EXPECT_EQ(events_.size(), 1u);
}

TEST_F(ScreenStackTest, WithoutAnyContainerOpeningFails) {
    // Removed before the first open, so there is neither a container in the scene nor a template
    // to make one from. The open then fails before PanelOpened is raised, which the empty events_
    // shows.
    engine_.Templates().Remove("Resources/Prefabs/Prefab_UIComponentContainer");
    try {
        Template("PopupA").OpenAndGet();
        FAIL() << "no container anywhere";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Couldn't find a UIContainer in scene and its prefab reference is null and there is no "
                     "prefab in resources path:Prefabs/Prefab_UIComponentContainer");
    }
    EXPECT_TRUE(events_.empty());
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Testing
