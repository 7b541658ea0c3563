/*
 * Tests small interface helpers: a picture loaded over HTTP, floating messages with their caller,
 * and the loading overlay. The picture tests run against a local image server and pump frames
 * until a success or failure event arrives. The message and loading tests use an animator whose
 * states carry no clips, so the name of the current state tells which trigger was fired. Objects
 * are often wired while inactive, because starting and activation have effects of their own that
 * the tests look at.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/app/tools/AspectRatioFitter.h"
#include "client/app/tools/DownloadableImage.h"
#include "client/app/tools/Loading.h"
#include "client/app/tools/SimpleFloatingMessage.h"
#include "engine/PresentationLayer.h"
#include "tests/app/HelperTestSupport.h"
#include "tests/app/LocalImageServer.h"

namespace Korvane::CxClient::Tools {
namespace {

using namespace Engine;

class DownloadableImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running());
        // Relative names such as img/a.png are resolved against this base, which sends the
        // downloads to the local server.
        cache_.param.cdnBaseUrl = server_.BaseUrl();
        root_ = engine_.CreateObject("Offer");
        // Stays inactive until a test activates it, so each test decides whether the picture is
        // set before or after the component starts.
        root_->SetActive(false);
        auto picture = engine_.CreateObject("Picture", root_.Get());
        picture->AddComponent<RectTransform>();
        image_ = &picture->AddComponent<UiImage>();
        fitter_ = &picture->AddComponent<AspectRatioFitter>();
        loading_ = engine_.CreateObject("Spinner", root_.Get());
        error_ = engine_.CreateObject("Error", root_.Get());
        view_ = &root_->AddComponent<DownloadableImage>();
        view_->target = image_;
        view_->loadingIndicator = loading_;
        view_->errorIndicator = error_;
        view_->OnSuccess.Subscribe([this] { ++successes_; });
        view_->OnFail.Subscribe([this] { ++failures_; });
    }
    // Steps frames until the condition holds or 20 seconds of real time have passed. The short
    // sleep gives the transfer time to progress between frames. Running out of time is not
    // reported here, so callers have to check the outcome themselves.
    void Pump(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            runner_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The server and the cache come before the runner, so they are still there while the engine
    // and its components are being destroyed.
    Utility::Testing::LocalImageServer server_;
    Testing::FakeCache cache_;
    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
    Ref<GameObject> root_, loading_, error_;
    UiImage* image_ = nullptr;
    AspectRatioFitter* fitter_ = nullptr;
    DownloadableImage* view_ = nullptr;
    int successes_ = 0, failures_ = 0;
};

TEST_F(DownloadableImageTest, APictureOf300By150ShowsWithAnAspectRatioOf2) {
    root_->SetActive(true);
    // The first frame after activation runs the component's start, which hides the picture and
    // shows the spinner.
    runner_.Step();
    EXPECT_FALSE(image_->GetGameObject().ActiveSelf()) << "the loading state at start";
    EXPECT_TRUE(loading_->ActiveSelf());
    EXPECT_FALSE(error_->ActiveSelf());
    view_->Set("img/a.png");
    // Waiting for either event ends the wait early when the download fails; waiting for success
    // alone would use up the whole 20 seconds.
    Pump([&] { return successes_ + failures_ > 0; });
    EXPECT_EQ(successes_, 1);
    EXPECT_EQ(failures_, 0);
    // Width over height of the served picture: 300 / 150 = 2.
    EXPECT_FLOAT_EQ(fitter_->aspectRatio, 2.0f);
    ASSERT_TRUE(image_->GetSprite());
    EXPECT_EQ(image_->GetSprite()->rect.w, 300);
    EXPECT_TRUE(image_->GetGameObject().ActiveSelf());
    EXPECT_FALSE(loading_->ActiveSelf());
    EXPECT_FALSE(error_->ActiveSelf());
}

TEST_F(DownloadableImageTest, AFailedDownloadShowsTheErrorAndFailsOnce) {
    root_->SetActive(true);
    runner_.Step();
    view_->Set("missing.png");
    Pump([&] { return successes_ + failures_ > 0; });
    // One more frame after the failure, so that a second report would be counted as well.
    runner_.Step();
    EXPECT_EQ(failures_, 1);
    EXPECT_EQ(successes_, 0);
    EXPECT_TRUE(error_->ActiveSelf());
    EXPECT_TRUE(loading_->ActiveSelf()) << "the loading indicator is left as it was";
    EXPECT_FALSE(image_->GetGameObject().ActiveSelf());
}

TEST_F(DownloadableImageTest, APictureSetBeforeTheStartIsNotCoveredByTheLoadingState) {
    view_->Set("img/a.png");  // the object is still inactive: not started
    // The download completes and raises its event while the object is still inactive.
    Pump([&] { return successes_ > 0; });
    ASSERT_EQ(successes_, 1);
    root_->SetActive(true);
    // This is the first start of the component. It must not bring back the loading state, since
    // the picture is already there.
    runner_.Step();
    EXPECT_TRUE(image_->GetGameObject().ActiveSelf());
    EXPECT_FALSE(loading_->ActiveSelf());
}

// Builds a one-layer controller in which each trigger leads to its own state. The transitions name
// no source state and so apply from whichever state is current, which is how Slow can change
// straight to Fast.
std::shared_ptr<AnimatorController> MessageController() {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.name = "Base";
    layer.states = {{"Hidden", nullptr, 1}, {"Slow", nullptr, 1}, {"Fast", nullptr, 1}, {"Spin", nullptr, 1}};
    layer.transitions = {{"", "Slow", "ShowSlow", -1, "", true},
                         {"", "Fast", "ShowFast", -1, "", true},
                         {"", "Spin", "Download", -1, "", true}};
    controller->layers.push_back(layer);
    controller->parameters = {{"ShowSlow", AnimatorParameterType::Trigger, 0},
                              {"ShowFast", AnimatorParameterType::Trigger, 0},
                              {"Download", AnimatorParameterType::Trigger, 0}};
    return controller;
}

class FloatingMessageTest : public ::testing::Test {
protected:
    // Puts the label, its text and the animator on one object and hands them to the message. Each
    // call makes a separate object with a controller of its own.
    SimpleFloatingMessage& MakeMessage() {
        auto o = engine_.CreateObject("FloatingMessage");
        auto& message = o->AddComponent<SimpleFloatingMessage>();
        o->AddComponent<UiText>();
        message.messageText = &o->AddComponent<LocalizedLabel>();
        auto& animator = o->AddComponent<Animator>();
        animator.SetController(MessageController());
        message.animator = animator;
        return message;
    }
    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
    Presentation view_{engine_, std::make_unique<OffscreenRenderer>(32, 32)};
};

TEST_F(FloatingMessageTest, SpeedsFireTheirTriggers) {
    SimpleFloatingMessage& message = MakeMessage();
    // Hidden first, so that the active state checked below can only come from Show.
    message.Hide();
    message.Show({"Battle/NoFreeSlot"}, MessageShowSpeed::Slow);
    EXPECT_TRUE(message.GetGameObject().ActiveSelf());
    EXPECT_EQ(message.messageText->Term(), "Battle/NoFreeSlot");
    // The trigger set by Show is taken up by the animator when a frame is stepped, so the state is
    // read after it.
    runner_.Step();
    EXPECT_EQ(message.animator->GetCurrentAnimatorStateInfo(0).name, "Slow");
    message.Show({"Battle/NoTarget"}, MessageShowSpeed::Fast);
    runner_.Step();
    EXPECT_EQ(message.animator->GetCurrentAnimatorStateInfo(0).name, "Fast");
}

TEST_F(FloatingMessageTest, TheCallerFindsAMessageOnlyOnceOneIsLoaded) {
    auto button = engine_.CreateObject("Chat");
    auto& caller = button->AddComponent<SimpleFloatingMessageCaller>();
    caller.message = {"Chat/Muted"};
    caller.speed = MessageShowSpeed::Fast;
    caller.Show();  // no floating message in the scene: nothing happens
    EXPECT_FALSE(caller.floatingMessage);
    SimpleFloatingMessage& message = MakeMessage();
    // The failed search before did not stick: this call looks again, finds the message and keeps
    // it in the caller's field.
    caller.Show();
    EXPECT_EQ(caller.floatingMessage.Get(), &message);
    EXPECT_EQ(message.messageText->Term(), "Chat/Muted");
    // Replaces the term for this call but still uses the caller's speed, which is why Fast is
    // expected at the end.
    caller.ShowSpecificMassage({"Chat/Sent"});
    EXPECT_EQ(message.messageText->Term(), "Chat/Sent");
    runner_.Step();
    EXPECT_EQ(message.animator->GetCurrentAnimatorStateInfo(0).name, "Fast");
}

TEST_F(FloatingMessageTest, LoadingPlaysItsAnimationOnEveryActivation) {
    auto o = engine_.CreateObject("Loading");
    o->SetActive(false);
    auto& animator = o->AddComponent<Animator>();
    animator.SetController(MessageController());
    auto& loading = o->AddComponent<Loading>();
    loading.animator = animator;
    loading.Show();
    runner_.Step();
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Spin");
    // Moves the animator off Spin, so that finding it there again proves that the second
    // activation fired the trigger.
    animator.Play("Hidden");
    loading.Hide();
    loading.Show();
    runner_.Step();
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Spin");
    EXPECT_EQ(Loading::DownloadTrigger(), Animator::StringToHash("Download"));
}

}  // namespace
}  // namespace Korvane::CxClient::Tools
