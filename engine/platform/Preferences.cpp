/*
 * Holds typed key-value settings in memory and stores them as one JSON file. Preferences fills its
 * map from the backend on construction, answers reads from that map and marks it changed on edits;
 * Save hands the whole map to the backend. PreferenceSaveBatch and Save share two globals: while a
 * batch is open Save only queues the object, and the outermost batch's destructor does the queued
 * writes. The globals have no lock, so all of this must stay on one thread.
 */
#include "engine/platform/Preferences.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceSaveBatch.h"

namespace Korvane::Engine {

namespace {
// 64 shifted left by 20 bits is 64 MiB, the most that Load lets ReadFile take in.
constexpr std::size_t kMaxPreferenceBytes = 64u << 20;
constexpr int kFormatVersion = 1;
// A count rather than a flag, so batches can nest and closing an inner one does not start the
// writes.
int gOpenSaveBatches = 0;
// The preferences whose save waits for the outermost batch's end.
std::vector<Preferences*> gSavesAsked;
}  // namespace

bool FilePreferenceBackend::Load(PreferenceMap& out, std::string& error) {
    out.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec))
        return true;  // a first start
    std::string text;
    if (!ReadFile(file_, text, error, kMaxPreferenceBytes))
        return false;
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        const nlohmann::json& values = doc.at("values");
        if (!values.is_object())
            throw std::runtime_error("\"values\" is not an object");
        for (const auto& [key, value] : values.items()) {
            // The JSON type picks the stored type: 2 loads as an int, 2.0 as a float and "2" as a
            // string. Save keeps this up because the library prints a whole-numbered float with
            // its ".0".
            if (value.is_string()) {
                out[key] = value.get<std::string>();
            } else if (value.is_number_integer()) {
                const auto n = value.get<std::int64_t>();
                // Refused rather than narrowed: 3000000000 is above INT32_MAX (2147483647), and
                // this one value fails the whole load.
                if (n < INT32_MIN || n > INT32_MAX)
                    throw std::runtime_error("the value of \"" + key + "\" is out of range");
                out[key] = static_cast<int>(n);
            } else if (value.is_number_float()) {
                out[key] = static_cast<float>(value.get<double>());
            } else {
                throw std::runtime_error("the value of \"" + key + "\" is not a string or a number");
            }
        }
    } catch (const std::exception& e) {
        // A parser message may quote the file's text, and an old file may still hold a
        // credential: only the position of a syntax error is reported.
        std::string reason = e.what();
        if (const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
            reason = "invalid JSON at byte " + std::to_string(syntax->byte);
        }
        // Values read before the failure are dropped too, so the caller does not get half a file.
        out.clear();
        std::filesystem::path aside = file_;
        aside += ".corrupt";
        std::filesystem::rename(file_, aside, ec);
        error = "The preferences file \"" + file_.string() + "\" cannot be read (" + reason +
                "); it was kept as \"" + aside.string() + "\"";
        return false;
    }
    return true;
}

bool FilePreferenceBackend::Save(const PreferenceMap& values, std::string& error) {
    nlohmann::json doc;
    doc["version"] = kFormatVersion;
    nlohmann::json& out = doc["values"];
    // Needed for an empty map: an untouched json value is null, and Load rejects "values" unless
    // it is an object.
    out = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        // The binding is captured through a reference of its own: clang 14 cannot capture it directly.
        std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    }
    // The folder is the application's private data folder.
    if (file_.has_parent_path() && !EnsureDirectory(file_.parent_path(), 0700, error))
        return false;
    return WriteFileAtomically(file_, doc.dump(), 0600, error, hook_);
}

Preferences::Preferences(std::unique_ptr<PreferenceBackend> backend, EngineLog& log)
    : backend_(std::move(backend)), log_(log) {
    std::string error;
    // A failed load is logged and not thrown, so the object stays usable with whatever the backend
    // left in values_.
    if (!backend_->Load(values_, error))
        log_.Error(error);
}

Preferences::~Preferences() {
    // Written now, even inside a batch: the batch must not keep a pointer to these preferences.
    std::erase(gSavesAsked, this);
    std::string error;
    // changed_ is still set after a save that was only queued or that failed. The backend is
    // called directly because Save would queue this object again while a batch is open.
    if (changed_ && !backend_->Save(values_, error))
        log_.Error("The preferences could not be saved: " + error);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // get_if gives null for another type, so an int stored under this key reads as the default
        // and is not converted to text.
        if (const auto* s = std::get_if<std::string>(&it->second))
            return *s;
    }
    return std::string(defaultValue);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* i = std::get_if<int>(&it->second))
            return *i;
    }
    return defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* f = std::get_if<float>(&it->second))
            return *f;
    }
    return defaultValue;
}

void Preferences::Set(std::string_view key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    // Set even when the new value equals the old one; no comparison is made.
    changed_ = true;
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    changed_ = true;
}

void Preferences::DeleteAll() {
    values_.clear();
    changed_ = true;
}

PreferenceSaveBatch::PreferenceSaveBatch() {
    ++gOpenSaveBatches;
}

PreferenceSaveBatch::~PreferenceSaveBatch() {
    if (--gOpenSaveBatches > 0)
        return;
    // The count is zero by now, so each Save below writes at once instead of queueing again.
    const std::vector<Preferences*> asked = std::exchange(gSavesAsked, {});
    for (Preferences* preferences : asked)
        preferences->Save();
}

bool PreferenceSaveBatch::IsOpen() {
    return gOpenSaveBatches > 0;
}

bool Preferences::Save() {
    // Within a frame the save waits for the frame's end (a failure is logged then).
    if (PreferenceSaveBatch::IsOpen()) {
        // Queued once per object, however often a frame asks. The raw pointer stays valid because
        // ~Preferences removes it from the queue. The true returned here means accepted, not yet
        // written.
        if (std::find(gSavesAsked.begin(), gSavesAsked.end(), this) == gSavesAsked.end())
            gSavesAsked.push_back(this);
        return true;
    }
    std::string error;
    if (!backend_->Save(values_, error)) {
        log_.Error("The preferences could not be saved: " + error);
        return false;
    }
    // Cleared only after the backend succeeded, so SaveIfChanged or the destructor tries a failed
    // write again.
    changed_ = false;
    return true;
}

}  // namespace Korvane::Engine
