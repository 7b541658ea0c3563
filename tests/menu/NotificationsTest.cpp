// The re-engagement features: local reminders scheduled while the application is paused, the
// desktop's notification platform, and the rating prompt.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/app/analytics/AnalyticsClients.h"
#include "client/app/analytics/SOAnalytic.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/cache/KCache.h"
#include "client/app/platform/LocalNotifications.h"
#include "client/menu/notifications/NotificationHandler.h"
#include "client/menu/notifications/RateAndCommentMenu.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Preferences.h"
#include "shared/model/profile/PlayerProfile.h"
#include "tests/menu/MenuTestSupport.h"

namespace Korvane::CxClient::Testing {
namespace {

using Tools::NotificationHandler;
using UI::RateAndCommentMenu;
using Utility::Cache::KCache;

// Stands in for the system's notifications. The calls list keeps the order across all three
// methods, while the two other lists keep the full records for checks of single fields. Each
// method reports success.
class RecordedPlatform final : public Platform::ILocalNotifications {
public:
    bool CancelAll() override {
        calls.push_back("CancelAll");
        return true;
    }
    bool RegisterChannel(const Platform::NotificationChannel& c) override {
        channels.push_back(c);
        calls.push_back("Channel " + c.id);
        return true;
    }
    bool Schedule(const Platform::ScheduledNotification& n) override {
        scheduled.push_back(n);
        // The delay is cut to whole seconds, so 36000.0 is recorded as "Schedule Keys 36000".
        calls.push_back("Schedule " + n.title + " " + std::to_string(static_cast<long long>(n.delaySeconds)));
        return true;
    }
    std::vector<std::string> calls;
    std::vector<Platform::NotificationChannel> channels;
    std::vector<Platform::ScheduledNotification> scheduled;
};

class RecordedRateRequests final : public UI::IRateRequests {
public:
    void SendRateAndComment(const CxShared::RateAndComment& r) override { sent.push_back(r); }
    std::vector<CxShared::RateAndComment> sent;
};

class RecordedStorePage final : public Platform::IStoreRatingPage {
public:
    // An empty answer means that the page opened; a failure would be a message.
    std::string Open() override {
        ++opened;
        return {};
    }
    int opened = 0;
};

// An analytics receiver that keeps the rates it is handed, which lets a test follow a rating
// through the whole collection.
class RateAdapter final : public SOAnalytic {
public:
    std::string_view TypeName() const override { return "RateAdapter"; }
    void Rate(const IAnalyticEvent::RateUs& e) { rates.push_back(e.Rate); }
    std::vector<int> rates;

protected:
    AnalyticHandlerMap CreateMethodMap(Engine::EngineLog& log) override {
        AnalyticHandlerMap map("RateAdapter", &log);
        // Binds the event name to the method. The name is a string, so renaming the method alone
        // does not break the binding.
        map.Add("Rate", *this, &RateAdapter::Rate);
        return map;
    }
};

// Fixture for the reminders and the rating prompt, with every outside effect recorded. Reminder
// tests begin with Handler(), prompt tests with RegisterRateScreen(), which also starts the scene.
class NotificationsTest : public MenuSceneTest {
protected:
    NotificationsTest() {
        // The titles double as marks in the recorded calls, so a call such as "Schedule Day1
        // 86400" also proves that the text was looked up.
        presentation_.Texts().LoadTable(R"({"code": "xx", "name": "Test", "terms": {
            "Notification/Notif_KeysFull_Title": "Keys", "Notification/Notif_KeysFull_Text": "Keys are full",
            "Notification/Notif_Day1_Title": "Day1", "Notification/Notif_Day1_Text": "Come back",
            "Notification/Notif_Day3_Title": "Day3", "Notification/Notif_Day3_Text": "We miss you",
            "Notification/Notif_Day7_Title": "Day7", "Notification/Notif_Day7_Text": "A week"}})");
        presentation_.Texts().SetLanguage("xx");
    }

    NotificationHandler& Handler() {
        auto object = engine_.CreateObject("NotificationHandler");
        // The object stays inactive until the platform is set, because activating it makes the
        // handler cancel and register at once. Added to an active object, it would do so before
        // the recorder is in place.
        object->SetActive(false);
        auto& handler = object->AddComponent<NotificationHandler>();
        handler.SetPlatform(&platform_);
        object->SetActive(true);
        return handler;
    }

    // The rating screen: five stars under one parent, both forms, the comment input.
    void RegisterRateScreen() {
        engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                     &UIComponentContainer::BuildTemplate);
        // The builder captures this fixture and copies analytics_ when it runs, so a test that
        // wants analytics sets that pointer before calling this method.
        engine_.Templates().Register("Screens/RateUs", [this](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>().Stretch();
            root.AddComponent<Engine::Canvas>();
            auto& screen = root.AddComponent<UIComponent>();
            auto& menu = root.AddComponent<RateAndCommentMenu>();
            menu.selfUi = &screen;
            menu.rateMenu = engine_.CreateObject("Rate", &root);
            menu.commentMenu = engine_.CreateObject("Comment", &root);
            // The order in the list is the rating: the star at index 3 gives a rate of 3.
            auto stars = engine_.CreateObject("Stars", menu.rateMenu.Get());
            for (int i = 0; i < 5; ++i)
                menu.stars.push_back(engine_.CreateObject("Star" + std::to_string(i), stars.Get()));
            for (auto* button : {&menu.btnSubmitStars, &menu.btnSubmitComment}) {
                auto b = engine_.CreateObject("Submit", &root);
                b->AddComponent<Engine::RectTransform>();
                *button = &b->AddComponent<Engine::Button>();
            }
            auto input = engine_.CreateObject("Input", menu.commentMenu.Get());
            input->AddComponent<Engine::RectTransform>();
            menu.commentInput = &input->AddComponent<Engine::InputField>();
            menu.SetRequests(&requests_);
            menu.SetStorePage(&storePage_);
            menu.analytics = analytics_;
        });
        Start();
    }
    // The component on the template itself. CheckToOpen is called on it and opens the prompt as a
    // separate object, and only that one is found by OpenMenu.
    RateAndCommentMenu& TemplateMenu() {
        return *UIComponent::LoadTemplate(engine_, "Screens/RateUs")->GetComponent<RateAndCommentMenu>();
    }
    // The open prompt, started.
    RateAndCommentMenu* OpenMenu() {
        // One frame lets a prompt that has just opened run its start. The result is null when none
        // opened.
        runner_.Step(1);
        return engine_.FindObjectOfType<RateAndCommentMenu>();
    }
    // A positive value is the number of the next showing, -1 marks a high rating given and -2 a
    // comment sent. Nothing stored reads as 1.
    int Shown() { return engine_.Prefs().GetInt("RateUsShownCount", 1); }

    RecordedPlatform platform_;
    // Hides the member of the same name in MenuSceneTest, which records menu requests and not
    // ratings.
    RecordedRateRequests requests_;
    RecordedStorePage storePage_;
    SOAnalyticCollection* analytics_ = nullptr;
};

TEST_F(NotificationsTest, TheHandlerStartsCleanAndRegistersItsChannel) {
    Handler();
    // No frame has run since Handler(), so both calls happen on activation. Cancelling comes first
    // and drops reminders left from an earlier session.
    EXPECT_EQ(platform_.calls, (std::vector<std::string>{"CancelAll", "Channel Corsalis_Notif"}));
    const Platform::NotificationChannel& c = platform_.channels.at(0);
    EXPECT_EQ(c.name, "CorsalisNotificationChannel");
    EXPECT_EQ(c.description, "Announcement Notifications");
    EXPECT_EQ(c.importance, 3);
    EXPECT_FALSE(c.canBypassDnd || c.canShowBadge || c.enableLights || c.enableVibration);

    // A second instance goes away without touching the schedule.
    platform_.calls.clear();
    // The first handler is still alive here. The newcomer must not call CancelAll, which would
    // wipe the reminders of the first.
    Handler();
    EXPECT_TRUE(platform_.calls.empty());
}

// The key reminder waits 3,600 s for each key missing from 10: with 0 keys 36,000 s, with 8 keys
// 7,200 s. With 9 or 10 keys there is none. The day reminders come at 1, 3 and 7 days whatever the
// key count.
TEST_F(NotificationsTest, PausingSchedulesTheKeysAndTheDayRemindersAndResumingCancelsThem) {
    auto& handler = Handler();
    struct Case {
        int keys;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {"Schedule Keys 36000", "Schedule Day1 86400", "Schedule Day3 259200", "Schedule Day7 604800"}},
        {8, {"Schedule Keys 7200", "Schedule Day1 86400", "Schedule Day3 259200", "Schedule Day7 604800"}},
        {9, {"Schedule Day1 86400", "Schedule Day3 259200", "Schedule Day7 604800"}},
        {10, {"Schedule Day1 86400", "Schedule Day3 259200", "Schedule Day7 604800"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Profile().keys = c.keys;
        platform_.calls.clear();
        platform_.scheduled.clear();
        engine_.SetApplicationPause(true);
        EXPECT_EQ(platform_.calls, c.calls);
        // The first entry is the key reminder or Day1, depending on the case, so these checks
        // cover the look of both.
        const Platform::ScheduledNotification& first = platform_.scheduled.at(0);
        EXPECT_EQ(first.channel, "Corsalis_Notif");
        EXPECT_EQ(first.smallIcon, "icon_small");
        EXPECT_EQ(first.largeIcon, "icon_large");
        EXPECT_TRUE(first.bigTextStyle);
        EXPECT_EQ(first.color, (Engine::Color{0, 0, 1, 1}));
        // Clears the calls but not the scheduled records, so that resuming can be checked alone
        // and the last records stay readable after the loop.
        platform_.calls.clear();
        engine_.SetApplicationPause(false);
        EXPECT_EQ(platform_.calls, (std::vector<std::string>{"CancelAll"}));
    }
    // Left over from the case with 10 keys, where the first entry is Day1 and not the key
    // reminder.
    EXPECT_EQ(platform_.scheduled.at(0).text, "Come back");

    platform_.calls.clear();
    // A delay of 0 schedules nothing; 1 second is the smallest delay tried here that does.
    handler.SetupNotification("Now", "now", 0);
    handler.SetupNotification("Soon", "soon", 1);
    EXPECT_EQ(platform_.calls, (std::vector<std::string>{"Schedule Soon 1"}));
}

TEST_F(NotificationsTest, TheDesktopKeepsTheScheduleInItsCenterAndSaysWhenItHasNone) {
    // A writable array, because mkdtemp replaces the six X characters in place. The path below
    // must be built after that call.
    char pattern[] = "/tmp/cx-notifications-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root(pattern);
    {
        // The inner scope destroys the center and its folder object before the directory is
        // removed.
        Engine::DataFolder folder(root);
        Engine::LocalNotificationCenter center(folder, engine_.Clock());
        Platform::DesktopLocalNotifications desktop(engine_, &center);
        ASSERT_TRUE(desktop.RegisterChannel(
            {"Corsalis_Notif", "CorsalisNotificationChannel", "Announcement Notifications"}));
        Platform::ScheduledNotification n;
        n.title = "Keys";
        n.text = "Keys are full";
        n.delaySeconds = 7200;
        n.channel = "Corsalis_Notif";
        // Read before scheduling, with no frame in between, so the firing time can be checked
        // exactly: now plus 7,200 s times 1,000.
        const double now = engine_.Clock().WallMilliseconds();
        ASSERT_TRUE(desktop.Schedule(n));
        // Only the title changes. The second entry has the same text, delay and channel and must
        // still be kept apart from the first.
        n.title = "Day1";
        ASSERT_TRUE(desktop.Schedule(n));
        ASSERT_EQ(center.Pending().size(), 2u) << "two entries, not one replacing the other";
        EXPECT_EQ(center.Pending()[0].body, "Keys are full");
        EXPECT_EQ(center.Pending()[0].channel, "Corsalis_Notif");
        EXPECT_DOUBLE_EQ(center.Pending()[0].fireAtMilliseconds, now + 7'200'000.0);
        EXPECT_TRUE(Logged(
            "[KLOG Log][LocalNotifications] Notification \"Keys\" scheduled in 7200 s on Corsalis_Notif"))
            << ::testing::PrintToString(clientLog_);
        // Cancelling empties the schedule but keeps the channel, so later reminders need no new
        // registration.
        ASSERT_TRUE(desktop.CancelAll());
        EXPECT_TRUE(center.Pending().empty());
        EXPECT_EQ(desktop.Channels().size(), 1u);
    }
    std::filesystem::remove_all(root);

    // Without a center each call reports failure through its return value and does not touch the
    // null pointer.
    Platform::DesktopLocalNotifications none(engine_, nullptr);
    EXPECT_FALSE(none.Schedule({}));
    EXPECT_FALSE(none.CancelAll());
    EXPECT_FALSE(none.RegisterChannel({}));

    Platform::UrlStoreRatingPage unset("");
    EXPECT_EQ(unset.Open(), "No store rating page is configured for this build");
    Platform::UrlStoreRatingPage plain("http://example.invalid/rate");
    EXPECT_FALSE(plain.Open().empty()) << "only https pages are handed to the system";
}

// The prompt opens when the wins exceed six times the stored number. The new number is wins / 6 +
// 1 in whole numbers: 13 wins against 2 pass 12 and store 3, and 40 wins against 3 pass 18 and
// store 7. A negative number blocks the prompt for any win count tried here.
TEST_F(NotificationsTest, ThePromptShowsOnceTheWinsPassEachSixAndNeverAfterAnAnswer) {
    RegisterRateScreen();
    RateAndCommentMenu& menu = TemplateMenu();
    struct Case {
        int wins, storedBefore;
        bool opens;
        int storedAfter;
    } cases[] = {
        {6, 1, false, 1},     {7, 1, true, 2},      {12, 2, false, 2},
        {13, 2, true, 3},     {40, 3, true, 7},  // many wins at once: the next showing is after 42
        {100, -1, false, -1}, {100, -2, false, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        engine_.Prefs().SetInt("RateUsShownCount", c.storedBefore);
        Profile().numWins = c.wins;
        menu.CheckToOpen();
        RateAndCommentMenu* open = OpenMenu();
        EXPECT_EQ(open != nullptr, c.opens);
        EXPECT_EQ(Shown(), c.storedAfter);
        // An open prompt has to go before the next case, or OpenMenu would find it and report a
        // showing that did not happen.
        if (open)
            open->GetComponent<UIComponent>()->Close();
        runner_.Step(1);
    }
    // A fresh install: nothing stored reads as 1.
    engine_.Prefs().DeleteKey("RateUsShownCount");
    Profile().numWins = 7;
    menu.CheckToOpen();
    // Read without a frame, so the number is stored as the prompt is asked for and not when the
    // player answers.
    EXPECT_EQ(Shown(), 2);
}

TEST_F(NotificationsTest, TheInitiatorAsksFiveFramesAfterItIsShown) {
    RegisterRateScreen();
    Profile().numWins = 7;
    auto object = engine_.CreateObject("Initiator");
    // Kept inactive until the menu is set, since the frame count begins when the object is shown.
    object->SetActive(false);
    auto& initiator = object->AddComponent<UI::RateUsInitiator>();
    initiator.menu = &TemplateMenu();
    object->SetActive(true);
    // No prompt after four frames, but one after six, which leaves a frame for the opened screen
    // to appear.
    runner_.Step(4);
    EXPECT_EQ(engine_.FindObjectOfType<RateAndCommentMenu>(), nullptr);
    runner_.Step(2);
    EXPECT_NE(engine_.FindObjectOfType<RateAndCommentMenu>(), nullptr);
}

TEST_F(NotificationsTest, LowRatingsAskForACommentAndHighRatingsOpenTheStorePage) {
    Analytics::LocalAnalyticsBackend backend;
    SOAnalyticCollection collection;
    RateAdapter adapter;
    collection.SetAnalyticsList(std::vector<SOAnalytic*>{&adapter});
    // The collection has to be active before a prompt sends its rate, otherwise the adapter would
    // have nothing to check.
    ASSERT_TRUE(engine_.Spawn(collection.Activate(engine_, Analytics::AnalyticsClients::Local(backend, {})))
                    .HasSucceeded());
    analytics_ = &collection;
    RegisterRateScreen();
    // Ratings count from 0, so the five stars give 0 to 4. Rates 0 to 2 lead to the comment form;
    // 3 and 4 open the store page and close the screen.
    for (int star = 0; star < 5; ++star) {
        SCOPED_TRACE(star);
        // A high rating stores -1, which would keep the prompt shut in the next pass, so the
        // number is put back each time.
        engine_.Prefs().SetInt("RateUsShownCount", 1);
        Profile().numWins = 7;
        TemplateMenu().CheckToOpen();
        RateAndCommentMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->rateMenu->ActiveSelf());
        EXPECT_FALSE(menu->commentMenu->ActiveSelf());
        EXPECT_FALSE(menu->btnSubmitStars->GetGameObject().ActiveSelf());
        for (const auto& s : menu->stars)
            EXPECT_FALSE(s->ActiveSelf());

        menu->StarSelected(*menu->stars[static_cast<std::size_t>(star)]);
        EXPECT_EQ(menu->Rate(), star);
        EXPECT_TRUE(menu->btnSubmitStars->GetGameObject().ActiveSelf());
        // Selecting a star lights it and those before it: for index 2, stars 0, 1 and 2 are on
        // while 3 and 4 are off.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(menu->stars[static_cast<std::size_t>(i)]->ActiveSelf(), i <= star);
        const int opened = storePage_.opened;
        menu->SubmitStars();
        runner_.Step(1);
        EXPECT_EQ(adapter.rates.back(), star);
        if (star < 3) {
            EXPECT_FALSE(menu->rateMenu->ActiveSelf());
            EXPECT_TRUE(menu->commentMenu->ActiveSelf());
            // The 2 was stored by the showing itself. A low rating alone does not end the prompt,
            // so closing without a comment lets it return after more wins.
            EXPECT_EQ(Shown(), 2) << "no answer yet";
            EXPECT_EQ(storePage_.opened, opened);
            menu->GetComponent<UIComponent>()->Close();
        } else {
            EXPECT_EQ(Shown(), -1);
            EXPECT_EQ(storePage_.opened, opened + 1);
            EXPECT_EQ(engine_.FindObjectOfType<RateAndCommentMenu>(), nullptr) << "the screen closed";
        }
        runner_.Step(1);
    }
    // No comment was submitted in the loop, and a rating by itself goes to analytics and not to
    // the server.
    EXPECT_TRUE(requests_.sent.empty());
    // Run before the collection, the adapter and the backend leave scope, as all three are locals
    // of this test.
    engine_.Spawn(collection.Deactivate(engine_));
}

TEST_F(NotificationsTest, ACommentIsSentWithTheVersionAndTheRateAndEndsThePrompt) {
    RegisterRateScreen();
    Profile().numWins = 7;
    TemplateMenu().CheckToOpen();
    RateAndCommentMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    // Index 1 is a low rating, which is what brings up the comment form.
    menu->StarSelected(*menu->stars[1]);
    menu->SubmitStars();
    menu->commentInput->SetText("");
    // Called by hand to stand for the input's change event. The submit button follows the text,
    // hidden while it is empty and shown once something is written.
    menu->CommentInputFieldValueChanged();
    EXPECT_FALSE(menu->btnSubmitComment->GetGameObject().ActiveSelf());
    menu->commentInput->SetText("Too hard");
    menu->CommentInputFieldValueChanged();
    EXPECT_TRUE(menu->btnSubmitComment->GetGameObject().ActiveSelf());
    menu->SubmitComment();
    runner_.Step(1);
    ASSERT_EQ(requests_.sent.size(), 1u);
    EXPECT_EQ(requests_.sent[0].version, "1.0.0");
    EXPECT_EQ(requests_.sent[0].rate, 1);
    EXPECT_EQ(requests_.sent[0].comment, "Too hard");
    // Differs from the -1 of a high rating, but both are negative and so both end the prompt.
    EXPECT_EQ(Shown(), -2);
    EXPECT_EQ(engine_.FindObjectOfType<RateAndCommentMenu>(), nullptr);

    // 1,000 wins would pass the limit of any small positive number, so the stored -2 alone keeps
    // the prompt shut.
    Profile().numWins = 1000;
    TemplateMenu().CheckToOpen();
    EXPECT_EQ(OpenMenu(), nullptr) << "never again";
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
