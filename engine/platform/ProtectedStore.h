#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Engine {

class EngineLog;

// Storage for credentials (the session id). Values never reach the log, the preferences or any
// file readable by others.
class ProtectedStore {
public:
    virtual ~ProtectedStore() = default;
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    virtual bool Delete(std::string_view key) = 0;
    bool Has(std::string_view key) { return Get(key).has_value(); }
};

class MemoryProtectedStore final : public ProtectedStore {
public:
    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Delete(std::string_view key) override;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

// A private file of the data folder (mode 0600, created so from the start and replaced
// atomically on each change). A file found readable by others is made private again (with a
// warning that names the file, never a value); a file that is not a regular file of ours (a
// symbolic link, for one) is refused.
class FileProtectedStore final : public ProtectedStore {
public:
    FileProtectedStore(std::filesystem::path file, EngineLog& log) : file_(std::move(file)), log_(log) {}
    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Delete(std::string_view key) override;
    const std::filesystem::path& File() const { return file_; }

private:
    bool EnsureLoaded();
    bool Write();

    std::filesystem::path file_;
    EngineLog& log_;
    std::map<std::string, std::string, std::less<>> values_;
    bool loaded_ = false;
};

}  // namespace Korvane::Engine
