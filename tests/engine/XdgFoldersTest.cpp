// The cache and state folders beside the data folder: the XDG places for the default data folder,
// subfolders of a data folder given on the command line.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/XdgFolders.h"
#include "tests/engine/TempFolder.h"

namespace Korvane::Engine {
namespace {

TEST(XdgFolders, TheXdgPlacesAndTheirFallbacks) {
    struct Case {
        CompanionKind kind;
        const char* xdg;
        const char* home;
        // nullopt means that no folder can be named for these inputs.
        std::optional<std::filesystem::path> expected;
    };
    // An absolute XDG value wins. Otherwise the folder hangs off home, under .cache for Cache and
    // .local/state for State. Without an absolute home to fall back on, the result is nullopt.
    const Case cases[] = {
        {CompanionKind::Cache, "/x/cache", "/home/p", "/x/cache/corsalis"},
        {CompanionKind::Cache, nullptr, "/home/p", "/home/p/.cache/corsalis"},
        {CompanionKind::Cache, "relative", "/home/p", "/home/p/.cache/corsalis"},  // invalid: ignored
        {CompanionKind::State, "/x/state", "/home/p", "/x/state/corsalis"},
        {CompanionKind::State, "", "/home/p", "/home/p/.local/state/corsalis"},
        {CompanionKind::State, nullptr, nullptr, std::nullopt},
        {CompanionKind::State, nullptr, "relative", std::nullopt},
    };
    // A null xdg is printed as "-", because streaming a null char pointer is undefined behaviour.
    for (const Case& c : cases)
        EXPECT_EQ(XdgCompanionLocation(c.kind, c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "-");
}

TEST(XdgFolders, TheDefaultDataFolderHasItsCompanionsInTheXdgPlacesAndAGivenOneInside) {
    Testing::TempFolder root;
    const char* oldHome = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may not survive the setenv calls below.
    const std::string savedHome = oldHome ? oldHome : "";
    const std::filesystem::path home = root.Path() / "home";
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("XDG_STATE_HOME", (root.Path() / "state-home").c_str(), 1);
    ::unsetenv("XDG_CACHE_HOME");
    // Built after the variables are set. XDG_CACHE_HOME is unset, so Cache falls back to home,
    // while State follows XDG_STATE_HOME.
    const DataFolder standard(DataFolder::DefaultLocation());
    EXPECT_EQ(CompanionFolder(standard, CompanionKind::Cache), home / ".cache" / "corsalis");
    EXPECT_EQ(CompanionFolder(standard, CompanionKind::State), root.Path() / "state-home" / "corsalis");

    // XDG_STATE_HOME is still set here, yet a data folder given by path keeps both companions
    // inside itself.
    const DataFolder given(root.Path() / "player2");
    EXPECT_EQ(CompanionFolder(given, CompanionKind::Cache), root.Path() / "player2" / "cache");
    EXPECT_EQ(CompanionFolder(given, CompanionKind::State), root.Path() / "player2" / "state");
    // Without a data folder there is no companion either.
    EXPECT_EQ(CompanionFolder(DataFolder(std::nullopt), CompanionKind::State), std::nullopt);
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace Korvane::Engine
