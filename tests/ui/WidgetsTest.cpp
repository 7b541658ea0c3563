/*
 * Exercises single widgets by calling their handlers or activating their objects, then stepping
 * virtual time where the effect is gradual. Each test places its objects through Ui, adds the
 * component, sets its fields and reads the outcome from transforms, materials, active flags or the
 * collected log. Start is not called here, so neither the controller nor the element manager takes
 * part.
 */
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "client/ui/widgets/CxEventHandler.h"
#include "client/ui/widgets/Widgets.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::UI::Testing {
namespace {

class WidgetsTest : public UITest {
protected:
    // Without a parent the object goes under canvas_, which the first such call creates and later
    // calls reuse; after Start it would be the element canvas instead.
    Engine::GameObject& Ui(const std::string& name, Engine::GameObject* parent = nullptr) {
        if (!parent) {
            if (!canvas_) {
                canvas_ = engine_.CreateObject("Canvas");
                canvas_->AddComponent<Engine::RectTransform>();
                canvas_->AddComponent<Engine::Canvas>();
            }
            parent = canvas_.Get();
        }
        auto o = engine_.CreateObject(name, parent);
        o->AddComponent<Engine::RectTransform>().SetSizeDelta({100, 40});
        return *o;
    }
};

TEST_F(WidgetsTest, AButtonShrinksWhilePressedAndGrowsBackFromWhereItWas) {
    Engine::GameObject& o = Ui("Button");
    o.AddComponent<Engine::UiImage>();
    auto& button = o.AddComponent<ButtonVisual>();
    Engine::PointerEventData e;
    button.OnPointerDown(e);
    runner_.Step(3);
    EXPECT_NEAR(button.currentScale, 0.99f * 0.99f * 0.99f, 1e-5f);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, button.currentScale, 1e-5f);
    button.OnPointerUp(e);  // released before 0.92: grows at once
    runner_.Step();
    EXPECT_NEAR(button.currentScale, 0.99f * 0.99f * 0.99f * 1.01f, 1e-5f);
    button.OnPointerDown(e);
    // From about 0.980, seven shrinking steps give 0.913, the first value not above 0.92. The
    // remaining frames must leave it there, as an eighth step would give 0.904.
    runner_.Step(30);
    EXPECT_LE(button.currentScale, 0.92f);
    EXPECT_GT(button.currentScale, 0.91f);
    button.OnPointerUp(e);
    // Ten growing steps take 0.913 to about 1.009, so the scale may pass 1 by less than one step
    // and must then stop.
    runner_.Step(30);
    EXPECT_GE(button.currentScale, 1.0f);
    EXPECT_LE(button.currentScale, 1.01f);
}

TEST_F(WidgetsTest, TheDragRelayLogsEachDragAndRaisesItsEvent) {
    auto& relay = Ui("Relay").AddComponent<CxEventHandler>();
    std::vector<Engine::Vec2> seen;
    relay.OnDragEvent.Subscribe([&](Engine::PointerEventData& e) { seen.push_back(e.position); });
    Engine::PointerEventData e;
    e.position = {12, 34.5f};
    relay.OnDrag(e);
    relay.OnBeginDrag(e);
    // Both calls log, but only OnDrag raises the event.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(Logged("OnDrag: (12.0, 34.5)"));
    EXPECT_TRUE(Logged("OnBeginDrag: (12.0, 34.5)"));
}

TEST_F(WidgetsTest, TheTutorialFrameOpensToItsContentAndShowsItWhenOpen) {
    Engine::GameObject& root = Ui("Overlay");
    auto& overlay = root.AddComponent<TutDialogOverlay>();
    Engine::GameObject& bg = Ui("BG", &root);
    Engine::GameObject& fg = Ui("FG", &root);
    fg.GetComponent<Engine::RectTransform>()->SetSizeDelta({300, 80});
    auto& group = fg.AddComponent<Engine::CanvasGroup>();
    overlay._rectBG = bg.GetComponent<Engine::RectTransform>();
    overlay._rectFG = fg.GetComponent<Engine::RectTransform>();
    overlay._duration = 0.5f;
    overlay.OpenDialog();
    EXPECT_EQ(group.Alpha(), 0.0f);
    // The frame opens from zero width but already has the content's height of 80.
    EXPECT_EQ(overlay._rectBG->SizeDelta(), (Engine::Vec2{0, 80}));
    runner_.RunFor(0.25);
    EXPECT_GT(overlay._rectBG->SizeDelta().x, 0.0f);
    EXPECT_LT(overlay._rectBG->SizeDelta().x, 300.0f);
    // 0.25 s plus 0.4 s passes the 0.5 s duration, so the content has taken over from the
    // background.
    runner_.RunFor(0.4);
    EXPECT_EQ(group.Alpha(), 1.0f);
    EXPECT_FALSE(bg.ActiveSelf());
    // Closing hides the content at once and brings the background back for the shrinking, after
    // which it is switched off again.
    overlay.CloseDialog();
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_TRUE(bg.ActiveSelf());
    runner_.RunFor(0.6);
    EXPECT_EQ(overlay._rectBG->SizeDelta(), (Engine::Vec2{0, 80}));
    EXPECT_FALSE(bg.ActiveSelf());
}

TEST_F(WidgetsTest, ObjectsMarkedToHideInTheTutorialHideWhenShownDuringIt) {
    auto& handler = engine_.DataAssets().Add<SOTutorialEventHandler>("Main");
    auto steps = std::make_shared<CxShared::TutorialSteps>();
    steps->steps.emplace(3);
    Utility::Cache::KCache::TutorialSteps().SetValue(steps);
    Utility::Cache::KCache::OurProfile().Value()->currentTutorialStep = 0;
    Engine::GameObject& o = Ui("Shop");
    // Inactive while the component is added, so that tutorial is set before the activation that
    // reads it.
    o.SetActive(false);
    o.AddComponent<HideInTutorial>().tutorial = &handler;
    o.SetActive(true);
    EXPECT_FALSE(o.ActiveSelf());
    Utility::Cache::KCache::OurProfile().Value()->currentTutorialStep = 2;
    o.SetActive(true);
    EXPECT_TRUE(o.ActiveSelf());
}

TEST_F(WidgetsTest, MaterialAnimationsOfOneImageShareItsMaterialCopy) {
    Engine::GameObject& o = Ui("Glow");
    auto& image = o.AddComponent<Engine::UiImage>();
    auto authored = Engine::Material::Make(Engine::MaterialKind::Glow);
    image.SetMaterial(authored);
    auto& animator = o.AddComponent<MaterialFloatAnimator>();
    MaterialFloatTweenData glow;
    glow.Id = "glow";
    glow.Target = &image;
    glow.MatProperty = "_GlowAmount";
    glow.StartValue = 0;
    glow.EndValue = 1;
    glow.Duration = 1;
    MaterialFloatTweenData pulse = glow;
    pulse.Id = "pulse";
    pulse.MatProperty = "_Amount";
    animator._data = {glow, pulse};
    animator.StartTween("pulse");
    Engine::MaterialPtr copy = image.GetMaterial();
    EXPECT_NE(copy, authored) << "a fresh copy of the image's material";
    animator.StartTween("glow");
    EXPECT_NE(image.GetMaterial(), copy) << "the first entry of the image had no material yet: another copy";
    // Restarting pulse must leave the image on the material that glow drives: halfway through its
    // 1 s, glow reads 0 + 0.5 x (1 - 0) = 0.5 through the image.
    animator.StartTween("pulse");
    runner_.RunFor(0.5);
    EXPECT_NEAR(image.GetMaterial()->GetFloat("_GlowAmount"), 0.5f, 0.05f);
    EXPECT_THROW(animator.StartTween("missing"), std::out_of_range);
    EXPECT_EQ(authored->GetFloat("_GlowAmount", -1), -1) << "the authored material is never changed";
}

}  // namespace
}  // namespace Korvane::CxClient::UI::Testing
