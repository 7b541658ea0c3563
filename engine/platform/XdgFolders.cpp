/*
 * Chooses where cache and state files go, from the data folder in use. CompanionFolder compares
 * that folder with the default one: a match leads to XdgCompanionLocation and the environment,
 * anything else to a subfolder of the data folder itself.
 */
#include "engine/platform/XdgFolders.h"

#include <cstdlib>
#include <system_error>

#include "engine/platform/DataFolder.h"

namespace Korvane::Engine {

std::optional<std::filesystem::path> XdgCompanionLocation(CompanionKind kind, const char* xdgHome,
                                                          const char* home) {
    // A relative XDG value is invalid and must be ignored.
    if (xdgHome && xdgHome[0] == '/')
        return std::filesystem::path(xdgHome) / "corsalis";
    // A relative HOME is refused as well, since the result would depend on the working directory.
    if (home && home[0] == '/')
        return kind == CompanionKind::Cache ? std::filesystem::path(home) / ".cache" / "corsalis"
                                            : std::filesystem::path(home) / ".local" / "state" / "corsalis";
    return std::nullopt;
}

std::optional<std::filesystem::path> CompanionFolder(const DataFolder& data, CompanionKind kind) {
    if (!data.IsAvailable())
        return std::nullopt;
    const std::optional<std::filesystem::path> defaultData = DataFolder::DefaultLocation();
    std::error_code ec;
    // Both sides are resolved first, so a symlink or .. in the path still matches the default
    // folder; weakly_canonical accepts parts that do not exist yet.
    if (defaultData && std::filesystem::weakly_canonical(*defaultData, ec) ==
                           std::filesystem::weakly_canonical(data.Path(), ec)) {
        const char* variable = kind == CompanionKind::Cache ? "XDG_CACHE_HOME" : "XDG_STATE_HOME";
        return XdgCompanionLocation(kind, std::getenv(variable), std::getenv("HOME"));
    }
    return data.Path() / (kind == CompanionKind::Cache ? "cache" : "state");
}

}  // namespace Korvane::Engine
