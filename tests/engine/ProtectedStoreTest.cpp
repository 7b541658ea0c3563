/*
 * Stores a secret in a file, reopens the file with a fresh store, and checks what was kept, the
 * file's mode and what was logged. The fixture supplies the folder and gathers log output in one
 * string, so a test can look for an expected warning and for a leaked secret alike. The last test
 * takes the same path through a whole engine with persistent storage.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/ProtectedStore.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"

namespace Korvane::Engine::Testing {
namespace {

constexpr char kSecret[] = "s3ss10n-7f1e-secret";

// Uses lstat so that a symbolic link would be judged itself, not its target. The mask drops the
// file type bits, which lets callers compare with plain 0600.
mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
}

class ProtectedStoreTest : public ::testing::Test {
protected:
    ProtectedStoreTest() {
        log_.SetEcho(false);
        // Both texts of a log entry are kept, so a secret in either would be found.
        log_.MessageReceived.Subscribe([this](std::string_view m, std::string_view t, LogType) {
            logged_.append(m).append("\n").append(t).append("\n");
        });
    }
    std::filesystem::path File() const { return folder_.Path() / "protected-store"; }

    TempFolder folder_;
    EngineLog log_{nullptr};
    std::string logged_;
};

TEST_F(ProtectedStoreTest, TheStoreIsAPrivateFileFromTheStart) {
    // A permissive umask must not widen the file, not even for the temporary copy.
    const mode_t previous = ::umask(0);
    {
        FileProtectedStore store(File(), log_);
        ASSERT_TRUE(store.Set("SESSION_ID", kSecret));
        EXPECT_EQ(ModeOf(File()), 0600u);
        // The second Set writes after the mode was checked, so the check further down also covers
        // a rewrite.
        ASSERT_TRUE(store.Set("other", "value"));
    }
    ::umask(previous);
    EXPECT_EQ(ModeOf(File()), 0600u);
    FileProtectedStore reopened(File(), log_);
    EXPECT_EQ(reopened.Get("SESSION_ID"), kSecret);
    EXPECT_TRUE(reopened.Delete("SESSION_ID"));
    // A fresh store shows that the deletion reached the disk.
    EXPECT_FALSE(FileProtectedStore(File(), log_).Get("SESSION_ID"));
}

TEST_F(ProtectedStoreTest, AFileOpenedUpToOthersIsMadePrivateAgain) {
    {
        FileProtectedStore store(File(), log_);
        ASSERT_TRUE(store.Set("SESSION_ID", kSecret));
    }
    // The first store is gone by now, so the wider mode is met on reopening.
    ASSERT_EQ(::chmod(File().c_str(), 0644), 0);
    FileProtectedStore store(File(), log_);
    EXPECT_EQ(store.Get("SESSION_ID"), kSecret);
    EXPECT_EQ(ModeOf(File()), 0600u);
    EXPECT_NE(logged_.find("made private"), std::string::npos);
    EXPECT_EQ(logged_.find(kSecret), std::string::npos) << "a secret never reaches the log";
}

TEST_F(ProtectedStoreTest, ASymbolicLinkIsRefused) {
    const auto target = folder_.Path() / "elsewhere";
    // The planted value sits under the key asked for, so that following the link could show up in
    // Get.
    std::ofstream(target) << R"({"version":1,"values":{"SESSION_ID":"planted"}})";
    std::filesystem::create_symlink(target, File());
    FileProtectedStore store(File(), log_);
    EXPECT_FALSE(store.Get("SESSION_ID"));
    EXPECT_FALSE(store.Set("SESSION_ID", kSecret));
    EXPECT_EQ(logged_.find(kSecret), std::string::npos);
}

TEST_F(ProtectedStoreTest, ADamagedFileIsReportedWithoutItsContent) {
    // The text breaks off right after the secret, where a parse error that quotes its input would
    // leak it.
    std::ofstream(File()) << "{\"values\":{\"SESSION_ID\":\"" << kSecret;
    ::chmod(File().c_str(), 0600);
    FileProtectedStore store(File(), log_);
    EXPECT_FALSE(store.Get("SESSION_ID"));
    EXPECT_NE(logged_.find("damaged"), std::string::npos);
    EXPECT_EQ(logged_.find(kSecret), std::string::npos);
}

TEST(ProtectedStoreEngine, APersistentEngineKeepsTheSecretInItsDataFolder) {
    TempFolder folder;
    EngineOptions options = HeadlessRunner::DefaultOptions();
    options.persistentStorage = true;
    options.dataFolder = folder.Path();
    {
        HeadlessRunner runner(options);
        ASSERT_TRUE(runner.Engine().SecureStore().Set("SESSION_ID", kSecret));
    }
    EXPECT_EQ(ModeOf(folder.Path() / "protected-store"), 0600u);
    // The first runner has been destroyed, so this one has to get the value from the folder.
    HeadlessRunner runner(options);
    EXPECT_EQ(runner.Engine().SecureStore().Get("SESSION_ID"), kSecret);
    EXPECT_FALSE(runner.Engine().Prefs().HasKey("SESSION_ID"));
}

}  // namespace
}  // namespace Korvane::Engine::Testing
