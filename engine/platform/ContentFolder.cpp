/*
 * Finds the assets folder by trying a fixed order of places and returning the first that fits. A
 * given path or the environment variable is returned unchecked, while places derived from the
 * executable must pass HoldsContent.
 */
#include "engine/platform/ContentFolder.h"

#include <cstdlib>
#include <system_error>

// The installed content relative to the installed executables (GNUInstallDirs' bin and data folders).
#ifndef CX_CONTENT_FROM_BINDIR
#define CX_CONTENT_FROM_BINDIR "../share/corsalis/assets"
#endif

namespace Korvane::Engine {

namespace {

// The error_code overload makes a missing or unreadable folder count as false instead of throwing.
bool HoldsContent(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder / "data", ec);
}

// How many folders above the executable a build tree's share/ may be (build/ci/tests/engine/x).
constexpr int kAncestorsSearched = 4;

}  // namespace

std::optional<std::filesystem::path> ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty())
        return std::nullopt;
    return self.parent_path();
}

std::filesystem::path FindContentFolder(const std::filesystem::path& given,
                                        const std::optional<std::filesystem::path>& executableFolder) {
    if (!given.empty())
        return given;
    if (const char* env = std::getenv("CORSALIS_ASSETS_DIR"); env && *env)
        return env;
    if (executableFolder) {
        // Resolved as text: "/opt/x/bin" gives "/opt/x/share/corsalis/assets".
        const std::filesystem::path installed =
            (*executableFolder / CX_CONTENT_FROM_BINDIR).lexically_normal();
        if (HoldsContent(installed))
            return installed;
        if (HoldsContent(*executableFolder / "assets"))
            return *executableFolder / "assets";
        std::filesystem::path above = *executableFolder;
        // Each pass climbs one level before it looks. From "/b/build/ci/tests/engine" the second
        // pass tries "/b/build/ci/share/corsalis/assets". has_relative_path turns false at "/",
        // which ends the climb early for shallow folders.
        for (int i = 0; i < kAncestorsSearched && above.has_relative_path(); ++i) {
            above = above.parent_path();
            const std::filesystem::path candidate = above / "share" / "corsalis" / "assets";
            if (HoldsContent(candidate))
                return candidate;
        }
    }
    return "assets";
}

std::filesystem::path FindContentFolder(const std::filesystem::path& given) {
    return FindContentFolder(given, ExecutableFolder());
}

}  // namespace Korvane::Engine
