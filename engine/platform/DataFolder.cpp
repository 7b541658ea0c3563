/*
 * Reads and writes files under one root folder, which may be absent. Calls that take a relative
 * path go through Resolve first, which refuses when there is no root or the path is not accepted.
 * Writes then create the folders through Prepare before the file is replaced, and failures of
 * these steps leave their text in lastError_.
 */
#include "engine/platform/DataFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/platform/FileIo.h"
#include "engine/platform/SafePath.h"

namespace Korvane::Engine {

namespace {
// The limit for reading one file into memory: 256 MiB, or 268435456 bytes.
constexpr std::size_t kMaxDataFileBytes = 256u << 20;
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
}  // namespace

DataFolder::DataFolder(std::optional<std::filesystem::path> root) : root_(std::move(root)) {}

// With XDG_DATA_HOME "/data" the result is "/data/corsalis". If that value is unset, empty or
// relative, HOME decides, and it must be absolute too.
std::optional<std::filesystem::path> DataFolder::DefaultLocation(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdgDataHome && *xdgDataHome && xdgDataHome[0] == '/')
        return std::filesystem::path(xdgDataHome) / "corsalis";
    if (home && *home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "share" / "corsalis";
    return std::nullopt;
}

std::optional<std::filesystem::path> DataFolder::DefaultLocation() {
    return DefaultLocation(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// Being const, it can report a failure only because lastError_ is mutable. A success leaves the
// previous text in place, so LastError has meaning only after a failure.
std::optional<std::filesystem::path> DataFolder::Resolve(std::string_view relative) const {
    if (!root_) {
        lastError_ = "There is no data folder";
        return std::nullopt;
    }
    const auto safe = SafeRelativePath(relative);
    if (!safe) {
        lastError_ = "The path \"" + std::string(relative) + "\" is not a path inside the data folder";
        return std::nullopt;
    }
    return *root_ / *safe;
}

// Dereferences root_ unchecked, so call it only after Resolve has succeeded. The root is made
// first with its private mode, because create_directories would otherwise create it with default
// permissions.
bool DataFolder::Prepare(const std::filesystem::path& file) {
    if (!EnsureDirectory(*root_, kFolderMode, lastError_))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        lastError_ = "Cannot create \"" + file.parent_path().string() + "\": " + ec.message();
        return false;
    }
    return true;
}

std::optional<std::string> DataFolder::ReadText(std::string_view relative) const {
    const auto file = Resolve(relative);
    if (!file)
        return std::nullopt;
    std::string text;
    if (!ReadFile(*file, text, lastError_, kMaxDataFileBytes))
        return std::nullopt;
    return text;
}

std::optional<std::vector<std::uint8_t>> DataFolder::ReadBytes(std::string_view relative) const {
    auto text = ReadText(relative);
    if (!text)
        return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool DataFolder::WriteText(std::string_view relative, std::string_view text) {
    const auto file = Resolve(relative);
    if (!file || !Prepare(*file))
        return false;
    return WriteFileAtomically(*file, text, kFileMode, lastError_);
}

bool DataFolder::WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& bytes) {
    return WriteText(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A missing file returns false without touching lastError_.
bool DataFolder::Exists(std::string_view relative) const {
    const auto file = Resolve(relative);
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

bool DataFolder::Remove(std::string_view relative) {
    const auto file = Resolve(relative);
    if (!file)
        return false;
    // A file that is already gone counts as removed, so calling this twice succeeds both times.
    if (::unlink(file->c_str()) != 0 && errno != ENOENT) {
        lastError_ = "Cannot remove \"" + file->string() + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace Korvane::Engine
