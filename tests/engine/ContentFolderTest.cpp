// Where both programs find their content: an installed tree, an unpacked archive, a build tree, the
// option and the environment, and never a folder that holds no content.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/platform/ContentFolder.h"
#include "tests/engine/TempFolder.h"

namespace Korvane::Engine {
namespace {

class ContentFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ::unsetenv("CORSALIS_ASSETS_DIR"); }
    void TearDown() override { ::unsetenv("CORSALIS_ASSETS_DIR"); }
    std::filesystem::path Content(const std::filesystem::path& relative) {
        std::filesystem::create_directories(root.Path() / relative / "data");
        return root.Path() / relative;
    }
    std::filesystem::path Folder(const std::filesystem::path& relative) {
        std::filesystem::create_directories(root.Path() / relative);
        return root.Path() / relative;
    }
    Testing::TempFolder root;
};

TEST_F(ContentFolderTest, FindsTheContentFromWhereTheExecutableIs) {
    struct Case {
        const char* executable;
        const char* content;
    };
    const Case cases[] = {
        {"usr/bin", "usr/share/corsalis/assets"},                    // installed
        {"opt/game", "opt/game/assets"},                             // an unpacked archive
        {"build/ci/client/main", "build/ci/share/corsalis/assets"},  // a build tree
        {"build/ci/tests/engine", "build/ci/share/corsalis/assets"},
    };
    for (const Case& c : cases) {
        const auto content = Content(c.content);
        EXPECT_EQ(FindContentFolder({}, Folder(c.executable)), content) << c.executable;
    }
}

TEST_F(ContentFolderTest, TheOptionAndTheEnvironmentComeFirst) {
    const auto bin = Folder("usr/bin");
    Content("usr/share/corsalis/assets");
    EXPECT_EQ(FindContentFolder("/given", bin), "/given");
    ::setenv("CORSALIS_ASSETS_DIR", "/from-env", 1);
    EXPECT_EQ(FindContentFolder("/given", bin), "/given");
    EXPECT_EQ(FindContentFolder({}, bin), "/from-env");
}

TEST_F(ContentFolderTest, AFolderWithoutContentIsPassedOver) {
    // An empty assets/ beside the executable and a share/ too far above it.
    const auto bin = Folder("a/b/c/d/e/f/bin");
    Folder("a/b/c/d/e/f/bin/assets");
    Content("a/share/corsalis/assets");
    EXPECT_EQ(FindContentFolder({}, bin), "assets");
    EXPECT_EQ(FindContentFolder({}, std::nullopt), "assets");
}

TEST_F(ContentFolderTest, ThisProcessFindsTheBuildTreesContent) {
    const auto found = FindContentFolder();
    EXPECT_TRUE(std::filesystem::is_directory(found / "data")) << found;
}

}  // namespace
}  // namespace Korvane::Engine
