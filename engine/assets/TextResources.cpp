/*
 * Resolves a resource path to a file under the root and reads it whole, with Locate deciding which
 * file a path means for both Load and Exists.
 */
#include "engine/assets/TextResources.h"

#include <system_error>

#include "engine/platform/FileIo.h"
#include "engine/platform/SafePath.h"

namespace Korvane::Engine {

namespace {
constexpr std::size_t kMaxResourceBytes = 16u << 20;
}

std::optional<std::filesystem::path> TextResources::Locate(std::string_view path) const {
    const auto relative = SafeRelativePath(path);
    if (!relative)
        return std::nullopt;
    for (const char* extension : {"", ".json", ".txt"}) {
        std::filesystem::path candidate = root_ / *relative;
        // Appends rather than replaces: "a.b" is tried as "a.b", "a.b.json", then "a.b.txt".
        candidate += extension;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> TextResources::Load(std::string_view path) const {
    const auto file = Locate(path);
    if (!file)
        return std::nullopt;
    std::string text;
    std::string error;
    // A failed read looks the same as a missing resource, even though Exists may report true.
    if (!ReadFile(*file, text, error, kMaxResourceBytes))
        return std::nullopt;
    return text;
}

}  // namespace Korvane::Engine
