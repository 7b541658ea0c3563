#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Korvane::Engine {

// A path given by other code (often built from outside data: a server's relative URL, an asset
// address) turned into a path that stays below the folder it is appended to. Leading slashes are
// dropped ("/Cx_F" is "Cx_F"); empty paths, ".." components, backslashes and NUL bytes are
// refused.
std::optional<std::filesystem::path> SafeRelativePath(std::string_view path);

}  // namespace Korvane::Engine
