/*
 * Splits the text at slashes and rebuilds a path from the components it accepts.
 */
#include "engine/platform/SafePath.h"

namespace Korvane::Engine {

std::optional<std::filesystem::path> SafeRelativePath(std::string_view path) {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty())
        return std::nullopt;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path result;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Doubled slashes and "." vanish: "/a//./b/" gives "a/b".
        if (part.empty() || part == ".")
            continue;
        // Refused, not resolved: "a/../b" fails although it would stay inside, while a name like
        // "..a" passes.
        if (part == "..")
            return std::nullopt;
        result /= std::string(part);
    }
    // Input such as "./." gets here with no component left.
    if (result.empty())
        return std::nullopt;
    return result;
}

}  // namespace Korvane::Engine
