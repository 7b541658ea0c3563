/*
 * Covers the presentation layer's dealings with the system and the player: opening URLs, starting
 * programs, stored notifications, toasts, the clipboard and sound sources. URL checks run before a
 * launcher is called, and a fake launcher records the arguments so no browser starts.
 * Notifications pass from a schedule stored in the data folder to the due list, and in a running
 * presentation on to the toast queue. Time comes from a virtual clock or from stepping the runner,
 * so the expected moments can be worked out from the numbers given; only the detached program is
 * waited for in real time.
 */
#include <filesystem>

#include "PresentationTestSupport.h"
#include "TempFolder.h"

namespace Korvane::Engine {
namespace {

using Testing::PresentationTest;

TEST(UrlTest, OnlyPlainHttpsUrlsReachTheSystem) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/store?id=1", true},
        {"HTTPS://example.org", true},
        {"http://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--help", false},
        {"https://example.org/\x7f", false},
        {"https://-oProxyCommand=x", false},
        {"", false},
    };
    // The validator returns a reason for refusal, so an empty result means the URL is accepted.
    for (const Case& c : cases)
        EXPECT_EQ(ValidateExternalUrl(c.url).empty(), c.ok) << c.url;
    // 14 characters plus 2100 make 2114; nothing but the length is wrong with this URL.
    EXPECT_FALSE(ValidateExternalUrl("https://e.org/" + std::string(2100, 'a')).empty());
}

TEST(UrlTest, TheUrlIsOneArgumentOfTheHandlerAndNeverAShellLine) {
    std::vector<std::vector<std::string>> launched;
    // Stands in for the system launcher: it keeps the argument list and reports success.
    auto launcher = [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    };
    // An empty result means success. The characters ; & and $() would mean something to a shell,
    // yet must arrive unchanged in the second argument.
    EXPECT_EQ(OpenUrl("https://example.org/a;b&c$(x)", launcher), "");
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.org/a;b&c$(x)"}));
    EXPECT_NE(OpenUrl("ftp://example.org", launcher), "");
    EXPECT_EQ(launched.size(), 1u) << "a refused URL starts nothing";
    // The URL is valid here, so the error comes from the launcher reporting failure.
    EXPECT_NE(OpenUrl("https://example.org", [](const std::vector<std::string>&) { return false; }), "");
}

TEST(UrlTest, LaunchDetachedRunsAProgramWithoutAShell) {
    Testing::TempFolder folder;
    // A shell would split this name at the semicolon and run two commands.
    auto marker = folder.Path() / "ran; rm -rf nothing";
    // `touch` gets the odd file name as one argument: no shell splits or interprets it.
    ASSERT_TRUE(LaunchDetached({"touch", marker.string()}));
    // The program runs detached, so the file is polled for: 200 waits of 10 ms, about two seconds
    // at most.
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
        usleep(10000);
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_FALSE(LaunchDetached({}));
}

class NotificationTest : public ::testing::Test {
protected:
    Testing::TempFolder folder;
    // The start is in milliseconds, like the fire times below, while Advance takes seconds.
    VirtualClock clock{1.7e12};
};

TEST_F(NotificationTest, ScheduleSurvivesARestartAndFallsDueInOrder) {
    {
        DataFolder data(folder.Path());
        LocalNotificationCenter center(data, clock);
        ASSERT_TRUE(center.Schedule({"chest", "Chest ready", "Open it", 1.7e12 + 60000}));
        ASSERT_TRUE(center.Schedule({"energy", "Full", "", 1.7e12 + 30000}));
        // The same id takes the place of the first entry, so two remain, and chest now falls due
        // at 61 s instead of 60.
        ASSERT_TRUE(center.Schedule({"chest", "Chest ready!", "Open it now", 1.7e12 + 61000}));  // replaces
        EXPECT_EQ(center.Pending().size(), 2u);
    }
    DataFolder data(folder.Path());
    LocalNotificationCenter center(data, clock);  // a new run reads the stored schedule
    ASSERT_EQ(center.Pending().size(), 2u);
    // At 45 s energy (30 s) is due and chest (61 s) is not; 20 s more gives 65 s and makes chest
    // due.
    clock.Advance(45);
    auto due = center.TakeDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].id, "energy");
    clock.Advance(20);
    due = center.TakeDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].title, "Chest ready!");
    EXPECT_TRUE(center.TakeDue().empty());
    // A third center on the same folder shows that taking entries also updates the stored
    // schedule.
    LocalNotificationCenter again(data, clock);
    EXPECT_TRUE(again.Pending().empty()) << "shown entries are gone from the file too";
    EXPECT_FALSE(again.Schedule({"", "no id", "", 0}));
}

TEST_F(NotificationTest, ADamagedScheduleStartsEmptyWithAReason) {
    DataFolder data(folder.Path());
    ASSERT_TRUE(data.WriteText(LocalNotificationCenter::kFile, "[{\"id\":\"a\",\"fireAt\":"));
    LocalNotificationCenter center(data, clock);
    EXPECT_TRUE(center.Pending().empty());
    EXPECT_FALSE(center.LastError().empty());
    // A damaged file costs the old schedule but does not stop new entries from being accepted.
    EXPECT_TRUE(center.Schedule({"b", "B", "", 1}));
}

class ToastTest : public PresentationTest {};

TEST_F(ToastTest, ToastsShowOneAtATimeAndDueNotificationsBecomeToasts) {
    // Both are queued for one second each. At 0.3 s the first shows, at 1.1 s the second, and at
    // 2.2 s neither.
    presentation.Toasts().Show("Copied", 1);
    presentation.Toasts().Show("Second", 1);
    runner.RunFor(0.3);  // faded in
    EXPECT_EQ(presentation.Toasts().Current(), "Copied");
    Image f = Frame();
    int light = 0;
    // Counts the bright pixels in the lower half of the picture, where the toast is expected.
    for (int y = kH / 2; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            light += f.At(x, y).r > 150;
    EXPECT_GT(light, 10) << "the toast's text is drawn over the scene";
    runner.RunFor(0.8);
    EXPECT_EQ(presentation.Toasts().Current(), "Second");
    runner.RunFor(1.1);
    EXPECT_FALSE(presentation.Toasts().Showing());

    LocalNotificationCenter* center = presentation.Notifications();
    ASSERT_TRUE(center);
    // Due in two seconds: nothing shows after 1 s, and at 2.1 s the title and text appear as one
    // toast joined by a line break.
    ASSERT_TRUE(
        center->Schedule({"n", "Harbor", "Your ship is back", engine.Clock().WallMilliseconds() + 2000}));
    runner.RunFor(1);
    EXPECT_FALSE(presentation.Toasts().Showing());
    runner.RunFor(1.1);
    EXPECT_EQ(presentation.Toasts().Current(), "Harbor\nYour ship is back");
}

TEST_F(ToastTest, ClipboardWithoutAWindowIsPrivate) {
    EXPECT_TRUE(presentation.SetClipboardText("Player#1234"));
    EXPECT_EQ(presentation.ClipboardText(), "Player#1234");
}

class AudioSourceTest : public PresentationTest {};

TEST_F(AudioSourceTest, SourcesPlayPauseStopAndFollowTheirGroup) {
    auto& source = engine.CreateObject("Music")->AddComponent<AudioSource>();
    source.SetClip(Synth::Tone("t", Synth::Wave::Sine, 220, 220, 1));
    ASSERT_TRUE(source.SetMixerGroup("Music"));
    EXPECT_FALSE(source.SetMixerGroup("Nope"));
    source.SetVolume(0.5f);
    // The source's 0.5 times the group's 0.5 gives the 0.25 expected of the voice.
    presentation.Mixer().SetVolume("Master/Music", 0.5f);
    source.Play();
    runner.Step();
    ASSERT_TRUE(source.IsPlaying());
    auto& silent = static_cast<SilentAudioBackend&>(presentation.Audio());
    // Voice ids start at 1; the source's voice is the only one.
    EXPECT_FLOAT_EQ(silent.Volume(1), 0.25f);
    source.Pause();
    // The pause lasts longer than the clip, so the source can resume only if its playing position
    // stood still.
    runner.RunFor(2);
    EXPECT_TRUE(source.IsPaused());
    source.UnPause();
    runner.RunFor(1.1);
    EXPECT_FALSE(source.IsPlaying()) << "the clip ran out";
    source.SetLoop(true);
    // Playing again takes a new voice, number 2, which the fade check below reads. The one-shot
    // must not disturb the loop.
    source.Play();
    source.PlayOneShot(Synth::Click());
    runner.RunFor(3);
    EXPECT_TRUE(source.IsPlaying());
    presentation.Tweens().GroupVolume(presentation.Mixer(), "Master/Music", 0, 1)->SetEase(Ease::Linear);
    // Halfway through a linear fade from 0.5 to 0 the group is at 0.25; times the source's 0.5
    // that is 0.125.
    runner.RunFor(0.5);
    EXPECT_NEAR(silent.Volume(2), 0.125f, 0.02f) << "a group fade reaches the playing voices";
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying()) << "disabling stops it";
}

}  // namespace
}  // namespace Korvane::Engine
