// The developer tools: the switch stays off, so the network-state logger removes itself and the
// hidden console only logs its summons and refuses entries; with the switch on (tests only) the
// console's entries go out on their routes; the frame-rate label's text and layout.

#include <gtest/gtest.h>

#include "NetCtrlTestSupport.h"
#include "client/app/cache/KCache.h"
#include "client/net/NetReqHandler.h"
#include "client/net/developer/DeveloperCommand.h"
#include "client/net/developer/DeveloperOptionChecker.h"
#include "client/net/developer/DeveloperOptionObject.h"
#include "client/net/developer/FPSCounterView.h"
#include "engine/PresentationLayer.h"
#include "engine/platform/DeviceInfo.h"
#include "tests/app/DisplayStub.h"

namespace Korvane::CxClient::Developer {

// The only way to turn the switch on; it exists in the tests alone.
struct DeveloperOptionCheckerTestAccess {
    // The two flags are static and outlive a test. Clearing both makes the next
    // CheckDeveloper(true) initialise the switch again, so a test that turns it on has to end with
    // this call.
    static void Reset() {
        DeveloperOptionChecker::_initialized = false;
        DeveloperOptionChecker::_isDeveloper = false;
    }
    // Marking the switch as initialised is part of turning it on: CheckDeveloper(true) then takes
    // it as settled and leaves _isDeveloper as it is.
    static void TurnOn() {
        DeveloperOptionChecker::_initialized = true;
        DeveloperOptionChecker::_isDeveloper = true;
    }
};

namespace {

using namespace Testing;
using CxShared::ServerRoutes;
using Access = DeveloperOptionCheckerTestAccess;

TEST(DeveloperOptionCheckerTest, InitialisesOnceAndOnlyToOff) {
    Access::Reset();
    EXPECT_FALSE(DeveloperOptionChecker::CheckDeveloper(false));
    EXPECT_FALSE(DeveloperOptionChecker::Initialized());  // asking without initialising changes nothing
    EXPECT_FALSE(DeveloperOptionChecker::CheckDeveloper(true));
    EXPECT_TRUE(DeveloperOptionChecker::Initialized());
    EXPECT_FALSE(DeveloperOptionChecker::CheckDeveloper(true));
    Access::TurnOn();
    EXPECT_TRUE(DeveloperOptionChecker::CheckDeveloper(true));  // an initialised switch is not reset
    // Without this the switch would still be on for whichever test runs next in the process.
    Access::Reset();
}

// Counts the restarts the client asks for and checks that the packet handed over is a Restart.
struct SpyHandlers : IResponseHandlers {
    int restarts = 0;
    void RestartClient(const PacketRes& res) override {
        EXPECT_EQ(res.PacketType, ServerRoutes::Restart);
        ++restarts;
    }
};

// Gives each test a server connection, a spy for restarts, a touch surface and a console wired to
// its own input field. The switch is off when a test body starts, so a test that needs it on calls
// TurnOn itself.
class DeveloperToolsTest : public ::testing::Test, public NetCtrlFixture {
protected:
    DeveloperToolsTest() {
        // Comes first, so that the console is created and runs its first frame with the switch off
        // whatever ran before.
        Access::Reset();
        server = Start();
        NetCtrl::SetResponseHandlers(spy);
        auto field = runner.Engine().CreateObject("DeveloperInput");
        field->AddComponent<Engine::RectTransform>();
        input = &field->AddComponent<Engine::InputField>();
        auto console = runner.Engine().CreateObject("DeveloperCommand");
        command = &console->AddComponent<LoginScene::DeveloperCommand>();
        // The field is handed over before the first frame is stepped, so the console has it when
        // that frame runs.
        command->input = field;
        runner.Step();
    }
    ~DeveloperToolsTest() override { Access::Reset(); }

    // Presses pointers 0 to count - 1, 10 units apart, and steps once afterwards so that a single
    // frame sees them all. Nothing lifts them: Fingers(6) after Fingers(5) presses 0 to 4 again
    // and adds pointer 5.
    void Fingers(int count) {
        for (int i = 0; i < count; ++i)
            view.GetInput().PointerDown(i, {100.0f + 10.0f * i, 200});
        runner.Step();
    }
    // What the server reads next, after a marker frame that shows nothing went before it.
    std::optional<CxShared::PacketReq> NextAfterNothingElse() {
        // Relies on requests arriving in the order they were sent. If the rename is what the
        // server reads, nothing was sent before it, and no test has to wait out a time-out to show
        // that.
        NetReqHandler::sendRenameRequestToServer(std::string("marker"));
        return server->ReadRequest();
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int Count(std::string_view text) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(text) != std::string::npos;
        return n;
    }

    // The initialiser uses the inherited runner, which exists by then because base classes are
    // constructed before members.
    Engine::Presentation view{runner.Engine(), std::make_unique<Engine::OffscreenRenderer>(1080, 1920)};
    std::shared_ptr<ServerConnection> server;
    std::shared_ptr<SpyHandlers> spy = std::make_shared<SpyHandlers>();
    Engine::InputField* input = nullptr;
    LoginScene::DeveloperCommand* command = nullptr;
};

TEST_F(DeveloperToolsTest, OffTheSwitchSixFingersOnlyLogAndEntriesAreRefused) {
    EXPECT_FALSE(command->IsInputActive());  // hidden at creation
    Fingers(5);
    EXPECT_EQ(Count("Numukham"), 0);
    // The sixth finger makes the difference: five leave no line at all, six leave exactly one.
    Fingers(6);
    EXPECT_EQ(Count("[Developer] Numukham"), 1);
    EXPECT_FALSE(command->IsInputActive());
    EXPECT_FALSE(Logged("Open Keyboard"));

    // An entry that reaches the console some other way is refused too: nothing is sent, no restart.
    input->SetText("give 100000 gems");
    command->EditingEnded();
    // Test1 has the form that goes out as a Register when the switch is on, as Test42 does in the
    // next test, so both routes are tried here.
    command->CheckInput("Test1");
    auto next = NextAfterNothingElse();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->PacketType, ServerRoutes::RenameUsername);
    EXPECT_EQ(spy->restarts, 0);
    // A refused entry is cleared from the field as well.
    EXPECT_EQ(input->Text(), "");
}

TEST_F(DeveloperToolsTest, OnTheSwitchTheConsoleSendsItsEntries) {
    // The console already exists and has run a frame with the switch off, so this also shows that
    // the switch still counts when it is turned on after the console's creation.
    Access::TurnOn();
    Fingers(6);
    EXPECT_TRUE(Logged("[Developer] Open Keyboard"));
    ASSERT_TRUE(command->IsInputActive());

    input->SetText("addcoin 50");
    // Goes through the field's event instead of calling EditingEnded, so the test fails too if the
    // console has not subscribed to it.
    input->OnEndEdit.Invoke(input->Text());  // the field's end of editing
    EXPECT_FALSE(command->IsInputActive());
    EXPECT_EQ(input->Text(), "");
    auto sent = server->ReadRequest();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->PacketType, ServerRoutes::DeveloperCommand);
    EXPECT_EQ(sent->ContentRaw(), "{\"command\":\"addcoin 50\"}");

    // Opens the console directly, since the six pointers pressed above are still down.
    command->EnableInput();
    // Test followed by a number leaves the command route: the whole text becomes the user name of
    // a Register, sent with the device's install id.
    input->SetText("Test42");
    command->EditingEnded();
    auto reg = server->ReadRequest();
    ASSERT_TRUE(reg.has_value());
    EXPECT_EQ(reg->PacketType, ServerRoutes::Register);
    EXPECT_EQ(reg->ContentRaw(),
              "{\"username\":\"Test42\",\"deviceId\":\"" + runner.Engine().Device().InstallId() + "\"}");
    // The count runs over the whole test, so the two entries together caused one restart.
    EXPECT_EQ(spy->restarts, 1);
}

TEST_F(DeveloperToolsTest, NetworkStateLoggerRemovesItselfOffTheSwitch) {
    auto logger = runner.Engine().CreateObject("DeveloperOptionObject");
    logger->AddComponent<DeveloperOptionObject>();
    // Adding the component is enough to initialise the switch; no frame has run yet.
    EXPECT_TRUE(DeveloperOptionChecker::Initialized());
    runner.Step();
    EXPECT_FALSE(logger);
    // The cached state is shared and outlives the logger, so a subscription left behind would
    // write its line here.
    Utility::Cache::KCache::NetworkState().SetValue(std::make_shared<Network::NetworkStateData>(
        Network::NetworkState::WaitingForResponse, "Menu : Open"));
    EXPECT_FALSE(Logged("Change Network State"));
}

TEST_F(DeveloperToolsTest, NetworkStateLoggerOnTheSwitchLogsUntilDestroyed) {
    Access::TurnOn();
    auto logger = runner.Engine().CreateObject("DeveloperOptionObject");
    logger->AddComponent<DeveloperOptionObject>();
    runner.Step();
    ASSERT_TRUE(logger);
    EXPECT_TRUE(logger->ActiveSelf());
    Utility::Cache::KCache::NetworkState().SetValue(std::make_shared<Network::NetworkStateData>(
        Network::NetworkState::WaitingForResponse, "Menu : Open"));
    EXPECT_TRUE(Logged("[Developer] Menu : Open Change Network State to WaitingForResponse"));
    runner.Engine().DestroyImmediate(logger);
    // The line logged for the first change would otherwise satisfy the search below. The second
    // change then shows that the subscription ended with the object.
    lines.clear();
    Utility::Cache::KCache::NetworkState().SetValue(
        std::make_shared<Network::NetworkStateData>(Network::NetworkState::NoRequest, "x"));
    EXPECT_FALSE(Logged("Change Network State"));
}

TEST(FPSCounterViewTest, LabelTextAndLayout) {
    // The height comes before the width, in the order LabelText takes them and prints them.
    struct Case {
        float fps, scale;
        int h, w;
        std::string text;
    };
    // The rate is cut, not rounded: 59.9 gives 59 and 144.5 gives 144. The scale must survive
    // float error: 0.7f lies slightly below 0.7 and still has to read 70, not 69.
    for (const Case& c : std::vector<Case>{{59.9f, 0.99f, 1080, 1920, "59 - 99%\n1080:1920"},
                                           {12.0f, 0.7f, 720, 1280, "12 - 70%\n720:1280"},
                                           {0.0f, 1.0f, 1, 2, "0 - 100%\n1:2"},
                                           {144.5f, 0.85f, 2400, 1080, "144 - 85%\n2400:1080"}})
        EXPECT_EQ(FPSCounterView::LabelText(c.fps, c.scale, c.h, c.w), c.text) << c.text;

    // Here the width comes first, unlike in LabelText. On the right side x is 85 % of 1080 and w
    // is 12 % of it, while h is 30 * 2. On the left side x is 2 % of 1080, which is 21.6.
    const Engine::RectF right = FPSCounterView::LabelRect(1080, 1919, false, 30, 2);
    EXPECT_FLOAT_EQ(right.x, 918.0f);
    EXPECT_FLOAT_EQ(right.y, 95.0f);  // 1919 / 20, integer division
    EXPECT_FLOAT_EQ(right.w, 129.6f);
    EXPECT_FLOAT_EQ(right.h, 60.0f);
    EXPECT_FLOAT_EQ(FPSCounterView::LabelRect(1080, 1920, true, 30, 2).x, 21.6f);

    const auto style = FPSCounterView::StyleFor(1080, 1949);
    EXPECT_EQ(style.fontSize, 77);
    EXPECT_EQ(style.margin, 3);
}

TEST(FPSCounterViewTest, ShowsTheControllersScaleAndResolution) {
    Engine::HeadlessRunner runner;
    Engine::Presentation view(runner.Engine(), std::make_unique<Engine::OffscreenRenderer>(1080, 1920));
    DisplayStub display;
    // Set before the controller is added, because the controller is constructed with this display.
    display.current = {1080, 1920, 60};
    auto object = runner.Engine().CreateObject("Graphics");
    auto& graphics = object->AddComponent<GraphicController>(display);
    auto& label = object->AddComponent<FPSCounterView>();
    label.graphics = Engine::Ref<GraphicController>(&graphics);
    // A second of frames gives the counter a rate to show before the label is read.
    runner.RunFor(1.0);
    ASSERT_TRUE(label.counter);
    ASSERT_TRUE(label.Label());
    EXPECT_NE(label.Label()->Text().find(" - 100%\n1920:1080"), std::string::npos) << label.Label()->Text();
    // Compares the text before the first blank with the counter's own rate, cut to an integer, so
    // the test does not depend on how fast the runner steps.
    EXPECT_EQ(label.Label()->Text().substr(0, label.Label()->Text().find(' ')),
              std::to_string(static_cast<int>(label.counter->FPS())));
}

}  // namespace
}  // namespace Korvane::CxClient::Developer
