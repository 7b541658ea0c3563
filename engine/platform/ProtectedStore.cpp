/*
 * Keeps secret strings by key, either in a plain map or in a private JSON file. In the file
 * version Get, Set and Delete first go through EnsureLoaded, which checks the file's type, owner
 * and mode and then reads it once; later lookups use values_. Set and Delete change values_, write
 * the whole map through Write and put the old map back if that fails.
 */
#include "engine/platform/ProtectedStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"

namespace Korvane::Engine {

namespace {
constexpr std::size_t kMaxProtectedBytes = 1u << 20;
constexpr mode_t kPrivateMode = 0600;
}  // namespace

std::optional<std::string> MemoryProtectedStore::Get(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool MemoryProtectedStore::Set(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    return true;
}

bool MemoryProtectedStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end())
        values_.erase(it);
    return true;
}

// A refused or unreadable file leaves loaded_ false, so the next call checks it afresh; a missing
// or damaged one counts as loaded and empty.
bool FileProtectedStore::EnsureLoaded() {
    if (loaded_)
        return true;
    struct stat st {};
    // lstat looks at a symbolic link itself, so a link fails the regular-file test below instead
    // of being followed.
    if (::lstat(file_.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            loaded_ = true;  // nothing stored yet
            return true;
        }
        log_.Error("The protected store \"" + file_.string() +
                   "\" cannot be inspected: " + std::strerror(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        log_.Error("The protected store \"" + file_.string() +
                   "\" is not a regular file of this user; it is not used");
        return false;
    }
    // The mask covers the group and other bits: 0644 & 0077 is 0044, so the mode is tightened,
    // while 0600 gives 0 and passes.
    if ((st.st_mode & 0077) != 0) {
        log_.Warning("The protected store \"" + file_.string() +
                     "\" was readable by others; it is made private");
        if (::chmod(file_.c_str(), kPrivateMode) != 0) {
            log_.Error("The protected store \"" + file_.string() +
                       "\" cannot be made private: " + std::strerror(errno));
            return false;
        }
    }
    std::string text;
    std::string error;
    if (!ReadFile(file_, text, error, kMaxProtectedBytes)) {
        log_.Error("The protected store cannot be read: " + error);
        return false;
    }
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        // Filled aside and moved in only when complete: get throws on a value that is not a
        // string, and one such entry discards the whole set.
        std::map<std::string, std::string, std::less<>> values;
        for (const auto& [key, value] : doc.at("values").items())
            values[key] = value.get<std::string>();
        values_ = std::move(values);
    } catch (const std::exception&) {
        // The parser's message may quote the content; only the file is named.
        log_.Error("The protected store \"" + file_.string() + "\" is damaged; its values are lost");
        values_.clear();
    }
    loaded_ = true;
    return true;
}

bool FileProtectedStore::Write() {
    nlohmann::json doc;
    doc["version"] = 1;
    doc["values"] = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        doc["values"][key] = value;
    std::string error;
    // The folder must exist first, since the temporary file is created beside the target.
    if (file_.has_parent_path() && !EnsureDirectory(file_.parent_path(), 0700, error)) {
        log_.Error("The protected store cannot be saved: " + error);
        return false;
    }
    if (!WriteFileAtomically(file_, doc.dump(), kPrivateMode, error)) {
        log_.Error("The protected store cannot be saved: " + error);
        return false;
    }
    return true;
}

std::optional<std::string> FileProtectedStore::Get(std::string_view key) {
    // The caller gets nullopt both for an absent key and for a store that cannot be used; only the
    // log tells them apart.
    if (!EnsureLoaded())
        return std::nullopt;
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool FileProtectedStore::Set(std::string_view key, std::string_view value) {
    if (!EnsureLoaded())
        return false;
    // A copy of the whole map undoes both cases alike, a replaced value and a newly added key.
    auto previous = values_;
    values_[std::string(key)] = std::string(value);
    if (Write())
        return true;
    values_ = std::move(previous);
    return false;
}

bool FileProtectedStore::Delete(std::string_view key) {
    if (!EnsureLoaded())
        return false;
    auto it = values_.find(key);
    // Deleting an absent key succeeds without a write.
    if (it == values_.end())
        return true;
    auto previous = values_;
    values_.erase(it);
    if (Write())
        return true;
    values_ = std::move(previous);
    return false;
}

}  // namespace Korvane::Engine
