#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Engine {

// The text resources built into the application, by path: "CacheDefaultValues/OurProfile" is
// the file <assets>/resources/CacheDefaultValues/OurProfile with the first of the extensions
// "", ".json", ".txt" that exists. A resource's value is the whole file content.
class TextResources {
public:
    explicit TextResources(std::filesystem::path root) : root_(std::move(root)) {}

    // Nothing for a missing resource or a path that leaves the resources folder.
    std::optional<std::string> Load(std::string_view path) const;
    bool Exists(std::string_view path) const { return Locate(path).has_value(); }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::optional<std::filesystem::path> Locate(std::string_view path) const;
    std::filesystem::path root_;
};

}  // namespace Korvane::Engine
