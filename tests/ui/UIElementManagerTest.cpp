/*
 * Exercises a manager that keeps one pooled instance per UI element type. Start loads the
 * templates, GetElement makes an instance under the element canvas on the first request and shows
 * the same one again afterwards, and Close hides it, either at once or after its exit animation.
 * The level-up panel follows the scenes instead: entering the menu loads it and the battle scene
 * releases it. Loading runs in tasks, so frames must pass between a request to load and a check of
 * its result. An element that cannot be given comes back as null.
 */
#include "client/ui/elements/AlertSimple.h"
#include "client/ui/elements/DialogCrew.h"
#include "client/ui/elements/DialogGemConsumption.h"
#include "client/ui/elements/DialogText.h"
#include "client/ui/elements/Pointers.h"
#include "client/ui/elements/TemplateParts.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::UI::Testing {
namespace {

using ManagerTest = UITest;

UIDataDialogText Text(const char* term) {
    UIDataDialogText data;
    data.LocKeyDialog = term;
    return data;
}

TEST_F(ManagerTest, StartUpLoadsSevenTemplatesAndLeavesTheLevelUpPanelOut) {
    Start();
    for (const char* name : {"DialogCrew", "PointerSinglePoint", "PointerDragging", "AlertSimple",
                             "DialogText", "DialogGemConsumption", "WaitingOverlay"})
        EXPECT_TRUE(manager_->IsTemplateLoaded(name)) << name;
    EXPECT_FALSE(manager_->IsTemplateLoaded("PanelUpgradePlayerXP"));
    // The order names eight types, the level-up panel among them, although seven are loaded: it
    // lists what the manager knows and not what is ready for use.
    EXPECT_EQ(
        manager_->TemplateOrder(),
        (std::vector<std::string>{"AlertSimple", "PanelUpgradePlayerXP", "DialogCrew", "DialogGemConsumption",
                                  "DialogText", "PointerSinglePoint", "PointerDragging", "WaitingOverlay"}));
    // GameController hands out this same manager through a narrower interface, so code that goes
    // through it shares the same pool.
    EXPECT_EQ(&GameController::UIElementManager(), static_cast<CxClient::IUIElementContainer*>(manager_));
}

TEST_F(ManagerTest, StartUpFailsWithoutAnElementCanvas) {
    auto root = engine_.CreateObject("GameController");
    // Built by hand, without Start, so that no tagged canvas exists. The error arises inside the
    // task and is kept in the future, where it is read after two frames, instead of being thrown
    // at the caller.
    auto& manager = engine_.CreateObject("UIElementManager", root.Get())->AddComponent<UIElementManager>();
    Engine::Future<void> run = manager.StartTask(manager.Run());
    runner_.Step(2);
    ASSERT_TRUE(run.HasFailed());
    EXPECT_EQ(run.ErrorMessage(), "There is no canvas on a scene object tagged UIElementCanvas");
}

TEST_F(ManagerTest, ATemplateNotYetLoadedIsLoggedAndGivesNoElement) {
    Start(false);  // the manager has not run: nothing is loaded
    EXPECT_EQ(manager_->GetElement<DialogText>(), nullptr);
    EXPECT_TRUE(Logged(
        "[KLOG Error][UIElementManager] You trying to access prefab that not loaded yet \"DialogText\""));
}

TEST_F(ManagerTest, OneInstancePerTypeReusedShownOrHiddenOpenOrClosing) {
    Start();
    // The two flags are reuseOpenedElement and setSortingToTop, in that order. With the second one
    // false the element keeps whatever layer and order it has.
    DialogText* first = manager_->GetElement<DialogText>(true, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Parent(), canvas_.Get()) << "made under the element canvas";
    first->ShowDialog(Text("Test/Toast"));
    DialogText* second = manager_->GetElement<DialogText>(false, false);
    EXPECT_EQ(second, first) << "an open instance is reused whatever reuseOpenedElement says";
    second->ShowDialog(Text("UI/UIE_Retry"));
    EXPECT_EQ(first->MessageText()->Term(), "UI/UIE_Retry")
        << "the second caller's content replaces the first's";

    first->Close(true);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf()) << "closing hides; nothing is destroyed";
    EXPECT_FALSE(manager_->IsElementActivated<DialogText>());
    // A request switches the hidden instance on again, so GetElement is no way to ask whether an
    // element is open; IsElementActivated answers that without changing anything.
    EXPECT_EQ(manager_->GetElement<DialogText>(), first);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_TRUE(manager_->IsElementActivated<DialogText>());
    EXPECT_EQ(canvas_->ChildCount(), 1u);

    // The narrow interface of the application gives the same pooled elements.
    EXPECT_EQ(manager_->GetDialogText(true, false), static_cast<IDialogText*>(first));
    EXPECT_EQ(manager_->GetWaitingOverlay(false, false),
              static_cast<IWaitingOverlay*>(manager_->GetElement<WaitingOverlay>()));
}

struct LayerCase {
    const char* type;
    std::string_view layer;
    int order;
};

TEST_F(ManagerTest, EachKindLiesOnItsLayerAtItsOrder) {
    Start();
    auto placed = [](CxUIElementBase* e) {
        return std::pair{e->OwnCanvas()->SortingLayer(), e->OwnCanvas()->SortingOrder()};
    };
    // All seven elements are open at the same time here, so one request must not displace another.
    // Within the dialog layer the text lies on top at 4, the overlay and the gem dialog share 3,
    // and the crew dialog lies below them at 2.
    const std::vector<std::pair<LayerCase, CxUIElementBase*>> cases = {
        {{"DialogText", kLayerDialog, 4}, manager_->GetElement<DialogText>()},
        {{"WaitingOverlay", kLayerDialog, 3}, manager_->GetElement<WaitingOverlay>()},
        {{"DialogGemConsumption", kLayerDialog, 3}, manager_->GetElement<DialogGemConsumption>()},
        {{"DialogCrew", kLayerDialog, 2}, manager_->GetElement<DialogCrew>()},
        {{"AlertSimple", kLayerAlert, 0}, manager_->GetElement<AlertSimple>()},
        {{"PointerSinglePoint", kLayerPointer, 0}, manager_->GetElement<PointerSinglePoint>()},
        {{"PointerDragging", kLayerPointer, 0}, manager_->GetElement<PointerDragging>()},
    };
    for (const auto& [expected, element] : cases) {
        ASSERT_NE(element, nullptr) << expected.type;
        EXPECT_EQ(placed(element), (std::pair{std::string(expected.layer), expected.order})) << expected.type;
        EXPECT_TRUE(element->OwnCanvas()->OverrideSorting()) << expected.type;
    }
    // The overlay shares the dialog layer and yet has a kind of its own, so the kind cannot be
    // derived from the layer.
    EXPECT_EQ(KindOf(*manager_->GetElement<WaitingOverlay>()), UIElementKind::WaitingOverlay);
    EXPECT_EQ(KindOf(*manager_->GetElement<AlertSimple>()), UIElementKind::Alert);
}

TEST_F(ManagerTest, SortingToTopPutsAPooledElementBackOnItsLayerAndOrder) {
    Start();
    DialogText* dialog = manager_->GetElement<DialogText>();
    // Moves the pooled dialog away from its place. Order 40 survives a request without sorting,
    // and the request with sorting puts it back to 4 on UIElementDialog.
    dialog->SetSortingLayer("Default");
    dialog->SetOrderInLayer(40);
    manager_->GetElement<DialogText>(false, false);
    EXPECT_EQ(dialog->OwnCanvas()->SortingOrder(), 40) << "without setSortingToTop nothing is re-sorted";
    manager_->GetElement<DialogText>(false, true);
    EXPECT_EQ(dialog->OwnCanvas()->SortingLayer(), "UIElementDialog");
    EXPECT_EQ(dialog->OwnCanvas()->SortingOrder(), 4);
}

TEST_F(ManagerTest, ACloseWithTheWaitKeepsTheElementShownButNotActivatedUntilTheExitHasPlayed) {
    Start();
    DialogCrew* crew = manager_->GetElement<DialogCrew>(true, false);
    crew->ShowDialog("Test/Toast", DialogCrewPos::Laugh);
    runner_.RunFor(1.0);
    int closed = 0;
    crew->OnClosed.Subscribe([&](CxUIElementBase&) { ++closed; });
    // With false the element passes through a state between open and hidden: it stops counting as
    // activated at once and counts as closing, still visible, until the exit animation is over.
    crew->Close(false);
    EXPECT_TRUE(crew->GetGameObject().ActiveInHierarchy()) << "still visible while the exit plays";
    EXPECT_FALSE(manager_->IsElementActivated<DialogCrew>());
    EXPECT_EQ(manager_->ClosingCount(*crew), 1u);
    // The request finds the closing element but does not cancel its close, so whoever asks at this
    // moment sees the dialog disappear when the exit ends.
    EXPECT_EQ(manager_->GetElement<DialogCrew>(true, false), crew) << "a closing element is the pool's hit";
    runner_.RunFor(1.0);
    EXPECT_FALSE(crew->GetGameObject().ActiveSelf()) << "the pending close hides it anyway";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(manager_->ClosingCount(*crew), 0u);
    EXPECT_TRUE(crew->CrewAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Exit"));

    // Shown again: an immediate close never waits for the exit animation.
    manager_->GetElement<DialogCrew>(true, false);
    crew->ShowDialog("Test/Toast");
    runner_.RunFor(1.0);
    crew->Close(true);
    EXPECT_FALSE(crew->GetGameObject().ActiveSelf());
    EXPECT_FALSE(crew->CrewAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Exit"));
    EXPECT_EQ(closed, 1) << "an OnClosed subscription lasts for one close";
}

TEST_F(ManagerTest, TheBaseTypeCannotBeAskedForItsActivation) {
    Start();
    EXPECT_FALSE(manager_->IsElementActivated<CxUIElementBase>());
    EXPECT_TRUE(Logged(
        "[KLOG Error][UIElementManager] You can't check activation state of elements with base type -> "
        "CxUIElementBase"));
}

TEST_F(ManagerTest, EnteringTheMenuPreloadsTheLevelUpPanelAndAFailedLoadIsLoggedAsAnException) {
    Start();
    // The size is taken first so that the last log line is known to come from this load and not
    // from start-up.
    const std::size_t before = engineLog_.size();
    manager_->SceneManager_SceneLoaded(SceneName::MenuScene);
    // The scene handler just starts the load; its failure is known, and logged, once frames have
    // run.
    runner_.Step(2);
    ASSERT_GT(engineLog_.size(), before) << "no template is registered at the level-up panel's address";
    EXPECT_NE(engineLog_.back().find("[KLOG Exception][UIElementManager]"), std::string::npos)
        << engineLog_.back();
    EXPECT_FALSE(manager_->IsTemplateLoaded("PanelUpgradePlayerXP"));
    // Other scenes release it; the other templates stay loaded.
    manager_->SceneManager_SceneLoaded(SceneName::BattleScene);
    EXPECT_TRUE(manager_->IsTemplateLoaded("DialogText"));
}

TEST_F(ManagerTest, ReleasingATypeDestroysItsInstanceAndItsTemplate) {
    Start();
    AlertSimple* alert = manager_->GetElement<AlertSimple>();
    Engine::Ref<Engine::GameObject> object(&alert->GetGameObject());
    manager_->ReleaseElement<AlertSimple>();
    // No frame runs in between: a release destroys the object at once, whereas Close just hides it
    // and keeps it for the next request.
    EXPECT_FALSE(object);
    EXPECT_FALSE(manager_->IsTemplateLoaded("AlertSimple"));
    EXPECT_EQ(manager_->GetElement<AlertSimple>(), nullptr);
    runner_.Step();
    // A released type gives null until its template is preloaded again, and the load task needs
    // frames to finish before a new instance can be made.
    Engine::Future<void> load = manager_->StartTask(manager_->PreloadTemplate<AlertSimple>());
    runner_.Step(2);
    EXPECT_TRUE(load.HasSucceeded());
    EXPECT_NE(manager_->GetElement<AlertSimple>(), nullptr);
}

TEST_F(ManagerTest, ShutdownDestroysTheCanvasWithEveryPooledElement) {
    Start();
    // The dialog is a child of the canvas, so destroying the canvas takes it along. Pointers got
    // from GetElement must not be used after Shutdown.
    Engine::Ref<DialogText> dialog(manager_->GetElement<DialogText>());
    manager_->Shutdown();
    EXPECT_FALSE(canvas_);
    EXPECT_FALSE(dialog);
}

// An element with authored child canvases and renderers.
class Layered : public PanelBase {};

TEST_F(ManagerTest, OrdersOfChildCanvasesAndRenderersKeepTheirSpacingAboveTheElement) {
    auto root = engine_.CreateObject("Layered");
    // Kept inactive while it is put together, so that the set-up waits until the child canvases,
    // the sprites and the element itself are all in place.
    root->SetActive(false);
    root->AddComponent<Engine::Canvas>();
    std::vector<Engine::Canvas*> canvases;
    // The lowest order is deliberately not the first, so the base of the group has to be searched
    // for among all the canvases.
    for (int order : {20, 5, 7}) {
        auto& c =
            engine_.CreateObject("c" + std::to_string(order), root.Get())->AddComponent<Engine::Canvas>();
        c.SetSortingOrder(order);
        canvases.push_back(&c);
    }
    auto& sprite = engine_.CreateObject("s", root.Get())->AddComponent<Engine::SpriteRenderer>();
    sprite.SetSortingOrder(3);
    auto& sprite2 = engine_.CreateObject("s2", root.Get())->AddComponent<Engine::SpriteRenderer>();
    sprite2.SetSortingOrder(9);
    Layered& element = root->AddComponent<Layered>();
    root->SetActive(true);  // the set-up when created collects the lists
    auto orders = [&] {
        return std::vector<int>{canvases[1]->SortingOrder(), canvases[2]->SortingOrder(),
                                canvases[0]->SortingOrder(), sprite.SortingOrder(), sprite2.SortingOrder()};
    };
    element.SetOrderInLayer(4);
    // Canvases and renderers are shifted as two separate groups, each so that its lowest member
    // lands one above the element. At 4 the canvases 5, 7 and 20 already start at 5 and stay put,
    // while the sprites 3 and 9 move up by 2 to 5 and 11. At 50 both groups start at 51, giving
    // 51, 53, 66 and 51, 57, so repeated calls keep the gaps.
    EXPECT_EQ(orders(), (std::vector<int>{5, 7, 20, 5, 11}));
    element.SetOrderInLayer(50);
    EXPECT_EQ(orders(), (std::vector<int>{51, 53, 66, 51, 57}));
    EXPECT_EQ(element.OwnCanvas()->SortingOrder(), 50);
    element.SetSortingLayer("UIElementPanel");
    EXPECT_EQ(canvases[0]->SortingLayer(), "UIElementPanel");
    EXPECT_EQ(sprite2.SortingLayer(), "UIElementPanel");
    EXPECT_TRUE(canvases[0]->OverrideSorting());
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Testing

namespace Korvane::CxClient::UI::Testing {
namespace {

TEST_F(ManagerTest, ATemplateWithoutItsElementIsLoggedAndLeavesNothingBehind) {
    // Registered before Start, because Start loads the templates. This root has no DialogText
    // component, so an instance can be made from it but yields no element to return.
    engine_.Templates().Register(UIElementTemplateRefs{}.DialogText, [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<Engine::Canvas>();
    });
    Start();
    EXPECT_EQ(manager_->GetElement<DialogText>(), nullptr);
    EXPECT_TRUE(
        Logged("[KLOG Error][UIElementManager] The UI Element of DialogText type doesn't load correctly"));
    EXPECT_EQ(canvas_->ChildCount(), 0u) << "the stray instance is not left under the canvas";
    EXPECT_FALSE(manager_->IsElementActivated<DialogText>());
}

TEST_F(ManagerTest, ACrewDialogWithoutAnExitStateClosesWithoutWaitingForever) {
    engine_.Templates().Register(UIElementTemplateRefs{}.DialogCrew, [](Engine::GameObject& root) {
        DialogCrew::BuildTemplate(root);
        auto* animator = root.GetComponentInChildren<Engine::Animator>(true);
        // The state is removed from a copy, so anything else that holds the original controller
        // keeps its Exit state.
        auto controller = std::make_shared<Engine::AnimatorController>(*animator->Controller());
        auto& states = controller->layers[0].states;
        std::erase_if(states, [](const Engine::AnimatorState& s) { return s.name == "Exit"; });
        animator->SetController(controller);
    });
    Start();
    DialogCrew* crew = manager_->GetElement<DialogCrew>(true, false);
    crew->ShowDialog("Test/Toast");
    // With false the close would wait for Exit, which this animator can no longer reach. It has to
    // finish all the same, here within one frame.
    crew->Close(false);
    runner_.Step();
    EXPECT_FALSE(crew->GetGameObject().ActiveSelf());
    EXPECT_EQ(manager_->ClosingCount(*crew), 0u);
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Testing

namespace Korvane::CxClient::UI::Testing {
namespace {

// A stand-in for the level-up panel of the upgrade screens.
class PanelUpgradePlayerXP : public PanelBase {
public:
    // The same name is used by IsTemplateLoaded and in the manager's log, so it ties this type to
    // its template.
    static constexpr const char* kElementType = "PanelUpgradePlayerXP";
};

TEST_F(ManagerTest, TheLevelUpPanelLivesOnlyInTheMenuAndStartsAtOrderFifty) {
    engine_.Templates().Register(UIElementTemplateRefs{}.PanelUpgradePlayerXP, [](Engine::GameObject& root) {
        TemplateParts::ElementRoot(root);
        root.AddComponent<PanelUpgradePlayerXP>();
    });
    Start();
    manager_->SceneManager_SceneLoaded(SceneName::MenuScene);
    runner_.Step(2);
    ASSERT_TRUE(manager_->IsTemplateLoaded("PanelUpgradePlayerXP"));
    PanelUpgradePlayerXP* panel = manager_->GetElement<PanelUpgradePlayerXP>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->OwnCanvas()->SortingLayer(), "UIElementPanel");
    EXPECT_EQ(panel->OwnCanvas()->SortingOrder(), 50);
    EXPECT_TRUE(manager_->IsPanelOnStackTop<PanelUpgradePlayerXP>());
    EXPECT_FALSE(manager_->IsPanelOnStackTop<DialogText>());

    Engine::Ref<Engine::GameObject> object(&panel->GetGameObject());
    // Leaving the menu drops the instance and the template together. A later request therefore
    // gives null, and not an old panel, until the menu has loaded the template again.
    manager_->SceneManager_SceneLoaded(SceneName::BattleScene);
    EXPECT_FALSE(object) << "another scene destroys the panel";
    EXPECT_FALSE(manager_->IsTemplateLoaded("PanelUpgradePlayerXP"));
    EXPECT_EQ(manager_->GetElement<PanelUpgradePlayerXP>(), nullptr);
    EXPECT_TRUE(
        Logged("[KLOG Error][UIElementManager] You trying to access prefab that not loaded yet "
               "\"PanelUpgradePlayerXP\""));
    manager_->SceneManager_SceneLoaded(SceneName::MenuScene);
    runner_.Step(2);
    EXPECT_NE(manager_->GetElement<PanelUpgradePlayerXP>(), nullptr) << "the menu loads it anew";
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Testing
