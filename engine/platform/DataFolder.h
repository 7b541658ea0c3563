#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Engine {

// The application's private data folder: $XDG_DATA_HOME/corsalis, else ~/.local/share/corsalis
// (created with mode 0700 on first write). Paths given to it are relative to the folder ("/Cx_F"
// is the file Cx_F in it) and cannot leave it. Every write replaces its file atomically.
class DataFolder {
public:
    explicit DataFolder(std::optional<std::filesystem::path> root);

    // The XDG location from the given environment values; nothing when neither is usable.
    static std::optional<std::filesystem::path> DefaultLocation(const char* xdgDataHome, const char* home);
    static std::optional<std::filesystem::path> DefaultLocation();

    bool IsAvailable() const { return root_.has_value(); }
    // The folder; empty when there is none.
    std::filesystem::path Path() const { return root_.value_or(std::filesystem::path()); }
    // The absolute path of a file in the folder; nothing for a path that would leave it.
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;

    std::optional<std::string> ReadText(std::string_view relative) const;
    std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view relative) const;
    bool WriteText(std::string_view relative, std::string_view text);
    bool WriteBytes(std::string_view relative, const std::vector<std::uint8_t>& bytes);
    bool Exists(std::string_view relative) const;
    bool Remove(std::string_view relative);
    // Why the last failed operation failed.
    const std::string& LastError() const { return lastError_; }

private:
    bool Prepare(const std::filesystem::path& file);

    std::optional<std::filesystem::path> root_;
    mutable std::string lastError_;
};

}  // namespace Korvane::Engine
