#pragma once
// The folders beside the data folder, each in its XDG place: what can be thrown away (the image
// cache) and what the program leaves behind for a look later (the stored logs).

#include <filesystem>
#include <optional>

namespace Korvane::Engine {

class DataFolder;

enum class CompanionKind { Cache, State };

// For the default data folder: $XDG_CACHE_HOME/corsalis (else ~/.cache/corsalis) or
// $XDG_STATE_HOME/corsalis (else ~/.local/state/corsalis). For a data folder given on the command
// line (a second player's), its own cache/ or state/ subfolder, so clients on one machine keep
// theirs apart. Nothing without a data folder.
std::optional<std::filesystem::path> CompanionFolder(const DataFolder& data, CompanionKind kind);

// The XDG place alone, from the given environment values; nothing when neither is usable.
std::optional<std::filesystem::path> XdgCompanionLocation(CompanionKind kind, const char* xdgHome,
                                                          const char* home);

}  // namespace Korvane::Engine
