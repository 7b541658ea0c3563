#pragma once
// Where the authored content (assets/) is, for the client and the server alike. Nothing here is a
// path of the machine the program was built on: the content is found from where the executable is.

#include <filesystem>
#include <optional>

namespace Korvane::Engine {

// The folder of the running executable (from /proc/self/exe); nothing when it cannot be read.
std::optional<std::filesystem::path> ExecutableFolder();

// The content folder for an executable in `executableFolder`: `given` when not empty, else
// $CORSALIS_ASSETS_DIR, else the first of these that holds content (a data/ folder):
//   - the installed place relative to the executable (bin/ -> share/corsalis/assets),
//   - assets/ next to the executable (an unpacked archive),
//   - share/corsalis/assets in a folder above it (a build tree mirrors the installed layout),
// else "assets" in the working folder.
std::filesystem::path FindContentFolder(const std::filesystem::path& given,
                                        const std::optional<std::filesystem::path>& executableFolder);
// The same for this process.
std::filesystem::path FindContentFolder(const std::filesystem::path& given = {});

}  // namespace Korvane::Engine
