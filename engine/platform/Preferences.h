#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/FileIo.h"

namespace Korvane::Engine {

class EngineLog;

using PreferenceValue = std::variant<std::string, int, float>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// Where stored preferences live between runs.
class PreferenceBackend {
public:
    virtual ~PreferenceBackend() = default;
    virtual bool Load(PreferenceMap& out, std::string& error) = 0;
    virtual bool Save(const PreferenceMap& values, std::string& error) = 0;
};

// Keeps the last saved copy in memory: tests read what a save would have written.
class MemoryPreferenceBackend final : public PreferenceBackend {
public:
    bool Load(PreferenceMap& out, std::string&) override {
        out = saved_;
        return true;
    }
    bool Save(const PreferenceMap& values, std::string&) override {
        saved_ = values;
        ++saves_;
        return true;
    }
    const PreferenceMap& Saved() const { return saved_; }
    int SaveCount() const { return saves_; }

private:
    PreferenceMap saved_;
    int saves_ = 0;
};

// A JSON file, {"version": 1, "values": {key: value}}, with the value's JSON type telling
// string, int and float apart. Every save replaces the file atomically (mode 0600). A file that
// cannot be read is moved aside to "<file>.corrupt" (never deleted) and the preferences start
// empty.
class FilePreferenceBackend final : public PreferenceBackend {
public:
    explicit FilePreferenceBackend(std::filesystem::path file, AtomicWriteHook afterTemporaryWritten = {})
        : file_(std::move(file)), hook_(std::move(afterTemporaryWritten)) {}
    bool Load(PreferenceMap& out, std::string& error) override;
    bool Save(const PreferenceMap& values, std::string& error) override;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    AtomicWriteHook hook_;
};

// Stored key-value preferences: strings, ints and floats under string keys. Reads of a missing
// key, or of a key holding another type, give the default. Changes stay in memory until Save
// (and are saved when the engine shuts down).
class Preferences {
public:
    Preferences(std::unique_ptr<PreferenceBackend> backend, EngineLog& log);
    ~Preferences();

    bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every value to storage now; false (logged) when that failed.
    bool Save();
    bool SaveIfChanged() { return changed_ ? Save() : true; }
    PreferenceBackend& Backend() { return *backend_; }

private:
    void Set(std::string_view key, PreferenceValue value);

    std::unique_ptr<PreferenceBackend> backend_;
    EngineLog& log_;
    PreferenceMap values_;
    bool changed_ = false;
};

}  // namespace Korvane::Engine
