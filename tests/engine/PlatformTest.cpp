/*
 * Checks the parts that touch the system: relative path checks, file reading and writing, the data
 * folder, the install id, the locale and the local time. Files go into a TempFolder. DataFolder
 * turns down paths that would leave its folder, as SafeRelativePath does, and reports failure by
 * its return value. The device tests build a runner from changed options, so what they expect does
 * not depend on the machine's own settings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/SafePath.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"

namespace Korvane::Engine::Testing {
namespace {

TEST(SafePath, PathsStayInsideTheirFolder) {
    struct Case {
        const char* given;
        const char* expected;  // null: refused
    };
    // Extra slashes and "." parts are dropped, so "//a//./b" becomes "a/b". A ".." part is refused
    // even in "a/..", which would not leave the folder, and so is a path with nothing left.
    const Case cases[] = {
        {"/Cx_F", "Cx_F"},
        {"Cx_abc", "Cx_abc"},
        {"img/cdn/a.png", "img/cdn/a.png"},
        {"//a//./b", "a/b"},
        {"../etc/passwd", nullptr},
        {"a/../../b", nullptr},
        {"a/..", nullptr},
        {"", nullptr},
        {"/", nullptr},
        {"a\\..\\b", nullptr},
        {".", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const auto result = SafeRelativePath(c.given);
        if (c.expected) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->string(), c.expected);
        } else {
            EXPECT_FALSE(result);
        }
    }
    // The length is given because a plain C string would end at the zero byte and pass as "a".
    EXPECT_FALSE(SafeRelativePath(std::string_view("a\0b", 3)));
}

TEST(AtomicWrite, TheTemporaryFileIsPrivateBeforeItHoldsAnything) {
    TempFolder folder;
    const auto target = folder.Path() / "secret";
    // With an empty umask the system removes no permission bits, so the mode seen is the one the
    // writer asked for.
    const mode_t previous = ::umask(0);
    mode_t seen = 0;
    std::string error;
    const bool ok =
        WriteFileAtomically(target, "value", 0600, error, [&](const std::filesystem::path& temporary) {
            struct stat st {};
            ::stat(temporary.c_str(), &st);
            // The mask drops the file type bits and keeps the permissions, so the value can be
            // compared with 0600.
            seen = st.st_mode & 07777;
        });
    ::umask(previous);
    // Checked after the umask is restored: a failed ASSERT leaves the test at once and would leave
    // the changed umask to later tests.
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(seen, 0600u);
    std::string text;
    ASSERT_TRUE(ReadFile(target, text, error, 100));
    EXPECT_EQ(text, "value");
}

TEST(AtomicWrite, OversizedFilesAreRefusedWithoutReadingThem) {
    TempFolder folder;
    std::ofstream(folder.Path() / "big") << std::string(2048, 'x');
    std::string text, error;
    EXPECT_FALSE(ReadFile(folder.Path() / "big", text, error, 1024));
    // The error names the limit, not the size of the file, which is 2048 bytes here.
    EXPECT_NE(error.find("larger than 1024"), std::string::npos);
    EXPECT_FALSE(ReadFile(folder.Path(), text, error, 1024)) << "a folder is not a file";
}

TEST(DataFolderLocation, FollowsTheXdgRules) {
    EXPECT_EQ(DataFolder::DefaultLocation("/x/data", "/home/u"), std::filesystem::path("/x/data/corsalis"));
    // A relative data path is ignored like an empty one, and the home folder decides. With neither
    // there is no location at all.
    EXPECT_EQ(DataFolder::DefaultLocation("relative", "/home/u"),
              std::filesystem::path("/home/u/.local/share/corsalis"));
    EXPECT_EQ(DataFolder::DefaultLocation("", "/home/u"),
              std::filesystem::path("/home/u/.local/share/corsalis"));
    EXPECT_EQ(DataFolder::DefaultLocation(nullptr, nullptr), std::nullopt);
}

TEST(DataFolderFiles, TextAndBytesRoundTripAndPathsCannotEscape) {
    TempFolder folder;
    DataFolder data(folder.Path() / "corsalis");
    // Written with a leading slash and read back without one: both name the same file inside the
    // folder.
    ASSERT_TRUE(data.WriteText("/Cx_F", "first\n"));
    EXPECT_EQ(data.ReadText("Cx_F"), "first\n");
    // The zero byte in the middle shows that the data is not cut off as a C string would be.
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0, 1};
    ASSERT_TRUE(data.WriteBytes("/images/cdn/avatar.png", png));
    EXPECT_EQ(data.ReadBytes("images/cdn/avatar.png"), png);
    EXPECT_TRUE(data.Exists("Cx_F"));
    EXPECT_TRUE(data.Remove("Cx_F"));
    EXPECT_FALSE(data.Exists("Cx_F"));
    EXPECT_FALSE(data.WriteText("../escaped", "x"));
    // Looks where the file would have landed, one level above the data folder, so a write that
    // failed but left a file would be noticed.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "escaped"));
    EXPECT_FALSE(data.ReadText("missing"));
    EXPECT_FALSE(DataFolder(std::nullopt).WriteText("a", "b"));
}

TEST(Device, TheInstallIdIsAStableRandomGuid) {
    TempFolder folder;
    EngineOptions options = HeadlessRunner::DefaultOptions();
    options.persistentStorage = true;
    options.dataFolder = folder.Path();
    std::string first;
    {
        HeadlessRunner runner(options);
        first = runner.Engine().Device().InstallId();
    }
    EXPECT_EQ(first.size(), 36u);
    // The groups of a GUID have 8, 4, 4, 4 and 12 digits. Index 14 follows 8 + 1 + 4 + 1
    // characters and is the version digit.
    EXPECT_EQ(first[14], '4') << "a random (version 4) identifier";
    EXPECT_EQ(HeadlessRunner(options).Engine().Device().InstallId(), first);

    // Opening the stream empties the file first. Content that is not an id must lead to a new one
    // instead of being handed out.
    std::ofstream(folder.Path() / "install-id") << "garbage";
    const std::string replaced = HeadlessRunner(options).Engine().Device().InstallId();
    EXPECT_NE(replaced, first);
    EXPECT_EQ(replaced.size(), 36u);
    EXPECT_NE(DeviceInfo::NewGuid(), DeviceInfo::NewGuid());
}

TEST(Device, LocaleRefreshRateAndLocalTime) {
    // The encoding after the dot and the variant after the @ are cut off. "C" and an empty text
    // name no language and become English.
    EXPECT_EQ(DeviceInfo::NormalizeLocale("fa_IR.UTF-8"), "fa_IR");
    EXPECT_EQ(DeviceInfo::NormalizeLocale("de_DE@euro"), "de_DE");
    EXPECT_EQ(DeviceInfo::NormalizeLocale("C"), "en");
    EXPECT_EQ(DeviceInfo::NormalizeLocale(""), "en");

    EngineOptions options = HeadlessRunner::DefaultOptions();
    options.locale = "pt_BR.UTF-8";
    options.refreshRate = 120.0f;
    HeadlessRunner runner(options);
    DeviceInfo& device = runner.Engine().Device();
    EXPECT_EQ(device.Locale(), "pt_BR");
    EXPECT_EQ(device.LanguageCode(), "pt");
    EXPECT_EQ(device.RegionCode(), "BR");
    EXPECT_EQ(device.RefreshRate(), 120.0f);
    // A rate set at run time replaces the one from the options.
    device.SetRefreshRate(90.0f);
    EXPECT_EQ(device.RefreshRate(), 90.0f);

    // The local time follows the engine's clock: a virtual clock gives a known moment.
    const LocalTime start = device.Now();
    runner.Clock().Advance(3600.0 + 0.25);
    const LocalTime later = device.Now();
    const int startSeconds = start.hour * 3600 + start.minute * 60 + start.second;
    const int laterSeconds = later.hour * 3600 + later.minute * 60 + later.second;
    // Adding a day before the remainder covers a start shortly before midnight: from 23:30 to
    // 00:30 is 1800 - 84600 + 86400 = 3600.
    EXPECT_EQ((laterSeconds - startSeconds + 86400) % 86400, 3600);
    EXPECT_EQ(later.millisecond, (start.millisecond + 250) % 1000);
    EXPECT_FALSE(device.TimeZoneId().empty());
}

}  // namespace
}  // namespace Korvane::Engine::Testing
