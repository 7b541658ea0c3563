/*
 * Exercises the preference store over a real file, over the engine's in-memory backend and over a
 * small counting backend. The file tests open a new store on the same path for each run they
 * imitate, so a value seen after a reopen has gone through the disk. A cut-off file and a process
 * killed in mid-save are produced for real and then read back. The memory tests compare the
 * backend's save count before and after frames, which shows when a Save call becomes a write.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/PreferenceSaveBatch.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"

namespace Korvane::Engine::Testing {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() { log_.SetEcho(false); }
    std::filesystem::path File() const { return folder_.Path() / "preferences.json"; }
    // Each call builds a new backend and store on the same path, so two calls share nothing but
    // the file. The hook is handed to the backend and is empty unless a test wants to act in the
    // middle of a write.
    std::unique_ptr<Preferences> Open(AtomicWriteHook hook = {}) {
        return std::make_unique<Preferences>(std::make_unique<FilePreferenceBackend>(File(), std::move(hook)),
                                             log_);
    }
    // A failed read is recorded with EXPECT, because gtest's ASSERT macros cannot be used in a
    // function that returns a value; the caller goes on with whatever text holds.
    std::string ReadAll(const std::filesystem::path& p) const {
        std::string text, error;
        EXPECT_TRUE(ReadFile(p, text, error, 1 << 20)) << error;
        return text;
    }

    TempFolder folder_;
    EngineLog log_{nullptr};
};

TEST_F(PreferencesTest, TypedValuesSurviveASaveAndReload) {
    {
        // The inner scope destroys this store before the second one opens, so the checks below
        // read what reached the file.
        auto prefs = Open();
        prefs->SetString("USER_ID", "u-17");
        prefs->SetInt("RateUsShownCount", 3);
        prefs->SetFloat("PerformansBenchmark", 0.87f);
        // The value contains both quotes and a backslash, so it comes back unchanged only if
        // saving escapes them and loading undoes it.
        prefs->SetString("[CachedValue]OurProfile", "{\"hid\":\"x\\\"y\"}");
        ASSERT_TRUE(prefs->Save());
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetString("USER_ID"), "u-17");
    EXPECT_EQ(prefs->GetInt("RateUsShownCount"), 3);
    EXPECT_EQ(prefs->GetFloat("PerformansBenchmark"), 0.87f) << "floats round-trip exactly";
    EXPECT_EQ(prefs->GetString("[CachedValue]OurProfile"), "{\"hid\":\"x\\\"y\"}");
    // The mask keeps the set-id and sticky bits as well, so the mode must be exactly 0600: the
    // owner reads and writes, nobody else does anything.
    EXPECT_EQ(std::filesystem::status(File()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(PreferencesTest, ReadsOfMissingKeysOrOtherTypesGiveTheDefault) {
    auto prefs = Open();
    // The key holds an int, so the string and float reads below must give the caller's default
    // instead of converting 5.
    prefs->SetInt("count", 5);
    EXPECT_EQ(prefs->GetString("count", "none"), "none");
    EXPECT_EQ(prefs->GetFloat("count", 1.5f), 1.5f);
    EXPECT_EQ(prefs->GetInt("missing", -1), -1);
    EXPECT_TRUE(prefs->HasKey("count"));
    prefs->DeleteKey("count");
    EXPECT_FALSE(prefs->HasKey("count"));
    prefs->SetString("a", "1");
    prefs->SetString("b", "2");
    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("a") || prefs->HasKey("b"));
}

TEST_F(PreferencesTest, ADamagedFileIsKeptAsideAndThePreferencesStartEmpty) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Open reads it. It breaks off where a value is due.
    std::ofstream(File()) << "{\"version\":1,\"values\":{\"USER_ID\":";
    std::vector<std::string> errors;
    // Subscribed before Open so that an error logged during loading is caught. The message is
    // copied because a string_view need not outlive the callback.
    log_.MessageReceived.Subscribe(
        [&](std::string_view m, std::string_view, LogType) { errors.emplace_back(m); });
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("USER_ID"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot be read (invalid JSON at byte"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("USER_ID"), std::string::npos) << "the file's text is not quoted in the log";
    std::filesystem::path aside = File();
    // += appends to the file name, giving preferences.json.corrupt, where /= would add a path
    // component.
    aside += ".corrupt";
    EXPECT_EQ(ReadAll(aside), "{\"version\":1,\"values\":{\"USER_ID\":") << "nothing is lost";
}

// The save is interrupted by killing the process after the new contents are in the temporary
// file and before the rename: the old file must be intact and load as before.
TEST_F(PreferencesTest, AKillDuringASaveLeavesTheOldFileIntact) {
    {
        auto prefs = Open();
        prefs->SetString("USER_ID", "old-user");
        prefs->SetInt("LastVersion", 41);
        ASSERT_TRUE(prefs->Save());
    }
    const std::string before = ReadAll(File());

    // The pipe is made before the fork so both processes share it; its one byte tells the parent
    // that the child is inside the hook.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not leave this block, or it would run the rest of the test a second time. It
    // ends by SIGKILL or by _exit, which skips destructors and exit handlers.
    if (child == 0) {
        ::close(ready[0]);
        auto prefs = Open([&](const std::filesystem::path&) {
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            // pause returns after a handled signal, so the loop keeps the child here until it is
            // killed.
            for (;;)
                ::pause();  // killed here, mid-save
        });
        prefs->SetString("USER_ID", "new-user");
        prefs->SetString("big", std::string(1 << 16, 'x'));
        prefs->Save();
        ::_exit(3);  // the hook did not run: the parent reports it
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the byte arrives or every write end is closed. The parent has closed its own,
    // so a child that exits early makes this return 0 instead of hanging.
    const ssize_t got = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the kill and the wait, so a failure here leaves no child behind.
    ASSERT_EQ(got, 1) << "the child never reached the middle of its save";
    ASSERT_TRUE(WIFSIGNALED(status));

    std::filesystem::path temporary = File();
    temporary += ".tmp";
    EXPECT_TRUE(std::filesystem::exists(temporary)) << "the new contents were written to the side";
    EXPECT_EQ(ReadAll(File()), before);
    auto prefs = Open();
    EXPECT_EQ(prefs->GetString("USER_ID"), "old-user");
    EXPECT_EQ(prefs->GetInt("LastVersion"), 41);
    EXPECT_FALSE(prefs->HasKey("big"));

    // The killed child's temporary file still exists when this save starts.
    prefs->SetString("USER_ID", "after");
    ASSERT_TRUE(prefs->Save()) << "a stale temporary file does not block the next save";
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(Open()->GetString("USER_ID"), "after");
}

TEST(MemoryPreferences, TheEngineCountsSessionsInItsPreferences) {
    HeadlessRunner runner;
    // The cast is unchecked and holds only while the runner's default options give the engine a
    // memory backend.
    auto& backend = static_cast<MemoryPreferenceBackend&>(runner.Engine().Prefs().Backend());
    // The count is stored as a string, and the single save so far comes from the engine's start.
    EXPECT_EQ(runner.Engine().Prefs().GetString("EngineSessionCount"), "1");
    EXPECT_EQ(backend.SaveCount(), 1);
    runner.Engine().Prefs().SetInt("x", 1);
    EXPECT_FALSE(backend.Saved().contains("x")) << "memory preferences also wait for Save";
    runner.Engine().Prefs().Save();
    EXPECT_TRUE(backend.Saved().contains("x"));
}

// A frame that stores many values writes the preferences once, at its end; outside a frame a save
// is written at once.
TEST(MemoryPreferences, SavesAskedForWithinAFrameAreWrittenOnceAtItsEnd) {
    HeadlessRunner runner;
    Preferences& prefs = runner.Engine().Prefs();
    auto& backend = static_cast<MemoryPreferenceBackend&>(prefs.Backend());
    // -1 means the hook has not run. The hook returns early once this is set, so later frames ask
    // for no save, and the 0 expected below also proves that it ran.
    int savesDuringTheFrame = -1;
    const int before = backend.SaveCount();
    runner.Engine().Hooks().Add(FramePhase::AfterUpdate, 0, [&] {
        if (savesDuringTheFrame >= 0)
            return;
        for (int i = 0; i < 10; ++i) {
            prefs.SetInt("k" + std::to_string(i), i);
            EXPECT_TRUE(prefs.Save());
        }
        savesDuringTheFrame = backend.SaveCount() - before;
    });
    runner.Step();
    EXPECT_EQ(savesDuringTheFrame, 0);
    EXPECT_EQ(backend.SaveCount() - before, 1);
    EXPECT_TRUE(backend.Saved().contains("k9"));
    runner.Step(3);
    EXPECT_EQ(backend.SaveCount() - before, 1) << "frames that ask for nothing write nothing";
    prefs.SetInt("outside", 1);
    prefs.Save();
    EXPECT_EQ(backend.SaveCount() - before, 2);
}

TEST(MemoryPreferences, PreferencesDestroyedWithinABatchAreWrittenThenAndForgotten) {
    // Counts its saves into the test's variable, which outlives it.
    struct CountingBackend final : PreferenceBackend {
        explicit CountingBackend(int& saves) : saves_(saves) {}
        bool Load(PreferenceMap&, std::string&) override { return true; }
        // Counts and reports success in one expression, since the count is above zero after the
        // increment.
        bool Save(const PreferenceMap&, std::string&) override { return ++saves_ > 0; }
        int& saves_;
    };
    EngineLog log(nullptr);
    log.SetEcho(false);
    int saves = 0;
    {
        // The batch is declared outside the store's scope, so the store is destroyed first while
        // its save is still waiting.
        PreferenceSaveBatch batch;
        {
            Preferences prefs(std::make_unique<CountingBackend>(saves), log);
            prefs.SetString("a", "b");
            prefs.Save();
            EXPECT_EQ(saves, 0);
        }
        // The store's destruction wrote the waiting save. The count stays at 1 when the batch
        // ends; a second write would make it 2.
        EXPECT_EQ(saves, 1);
    }  // the batch's end must not reach the destroyed preferences (AddressSanitizer checks)
    EXPECT_EQ(saves, 1);
}

TEST(FilePreferencesEngine, AnEngineWithADataFolderKeepsItsPreferencesAcrossRuns) {
    TempFolder folder;
    EngineOptions options = HeadlessRunner::DefaultOptions();
    options.persistentStorage = true;
    options.dataFolder = folder.Path() / "corsalis";
    {
        HeadlessRunner runner(options);
        // No Save follows: the value reaches the file only through the runner's destruction.
        runner.Engine().Prefs().SetString("USER_ID", "42");
    }  // saved on shutdown
    HeadlessRunner runner(options);
    EXPECT_EQ(runner.Engine().Prefs().GetString("USER_ID"), "42");
    // The first run stored 1 and this run read it back and added one.
    EXPECT_EQ(runner.Engine().Prefs().GetString("EngineSessionCount"), "2");
    EXPECT_EQ(std::filesystem::status(folder.Path() / "corsalis").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace Korvane::Engine::Testing
