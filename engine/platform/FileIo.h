#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace Korvane::Engine {

// Reads a whole regular file; refuses files larger than `maxBytes` rather than allocating for
// them. On failure returns false with a readable reason in `error`.
bool ReadFile(const std::filesystem::path& path, std::string& out, std::string& error, std::size_t maxBytes);

// Called with the temporary file's path after it has been written and flushed, before it
// replaces the target; a test uses it to stop a process in the middle of a save.
using AtomicWriteHook = std::function<void(const std::filesystem::path& temporary)>;

// Replaces `path` with `data` so that a crash at any moment leaves either the old file or the
// new one, never a mix: the data goes to a temporary file in the same folder, created with
// `mode` from the start (never readable by others, even briefly), is flushed to disk, and is
// then renamed over the target; the folder is flushed last so the rename itself survives.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, mode_t mode,
                         std::string& error, const AtomicWriteHook& afterTemporaryWritten = {});

// The halves of WriteFileAtomically, for a writer that saves many files at once: staging writes a
// file's temporary and flushes it (stagings may run in parallel, and the disk then flushes them in
// one go), committing renames it over the target, and the folder is flushed once after all its
// commits. A failed stage or commit leaves the target as it was and no temporary behind.
bool StageFile(const std::filesystem::path& path, std::string_view data, mode_t mode, std::string& error);
bool CommitStagedFile(const std::filesystem::path& path, std::string& error);
void SyncFolder(const std::filesystem::path& folder);
std::filesystem::path FolderOf(const std::filesystem::path& path);

// Creates the folder (and its parents) if needed; the folder itself gets `mode`.
bool EnsureDirectory(const std::filesystem::path& path, mode_t mode, std::string& error);

}  // namespace Korvane::Engine
