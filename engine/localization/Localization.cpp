/*
 * Parses JSON term tables into a map keyed by language code and looks texts up in the current
 * language, then in the fallback. LoadDirectory hands file contents to LoadTable, and the first
 * table loaded becomes the current one. Both Get overloads rest on TryGet, and the one with
 * parameters then fills them in through ApplyParameters. SetLanguage accepts only a loaded code
 * and calls the listeners after the switch.
 */
#include "engine/localization/Localization.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Korvane::Engine {

// The table is built in a local and stored only once the checks have passed, so a rejected
// document leaves the loaded tables as they were.
std::string Localization::LoadTable(const std::string& json) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return "not a JSON object";
    auto code = doc.find("code");
    if (code == doc.end() || !code->is_string() || code->get<std::string>().empty())
        return "missing language code";
    auto terms = doc.find("terms");
    if (terms == doc.end() || !terms->is_object())
        return "missing terms object";
    LanguageTable table;
    table.code = code->get<std::string>();
    // A missing or wrongly typed name is tolerated and stays empty, while a wrongly typed
    // rightToLeft rejects the whole table.
    if (auto name = doc.find("name"); name != doc.end() && name->is_string())
        table.name = name->get<std::string>();
    if (auto rtl = doc.find("rightToLeft"); rtl != doc.end()) {
        if (!rtl->is_boolean())
            return "rightToLeft must be true or false";
        table.rightToLeft = rtl->get<bool>();
    }
    for (auto it = terms->begin(); it != terms->end(); ++it) {
        if (!it.value().is_string())
            return "term " + it.key() + " is not a string";
        table.terms[it.key()] = it.value().get<std::string>();
    }
    // Copied because current_ may still need the code after the table has been moved into the map.
    std::string key = table.code;
    tables_[key] = std::move(table);
    // The first table sets the language without calling the listeners.
    if (current_.empty())
        current_ = key;
    return {};
}

std::vector<std::string> Localization::LoadDirectory(const std::string& directory) {
    namespace fs = std::filesystem;
    constexpr uintmax_t kMaxTableBytes = 16u << 20;
    std::vector<std::string> errors;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(directory, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (ec) {
        errors.push_back(directory + ": " + ec.message());
        return errors;
    }
    // Directory order is unspecified. Sorting fixes which file loads first, and so which language
    // becomes current, and which file wins when two carry the same code: the later path.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // file_size sets ec before it is tested here. A file that fails is reported and the others
        // still load.
        if (fs::file_size(file, ec) > kMaxTableBytes || ec) {
            errors.push_back(file.string() + ": too large or unreadable");
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error = LoadTable(text.str());
        if (!error.empty())
            errors.push_back(file.string() + ": " + error);
    }
    return errors;
}

std::vector<std::string> Localization::Languages() const {
    std::vector<std::string> out;
    for (const auto& [code, table] : tables_)
        out.push_back(code);
    return out;
}

bool Localization::SetLanguage(const std::string& code) {
    if (!HasLanguage(code))
        return false;
    bool changed = code != current_;
    // Set before the listeners run, so they already read the new language. Choosing the current
    // language again returns true without calling them.
    current_ = code;
    if (changed) {
        auto copy = listeners_;  // listeners may unsubscribe while called
        for (auto& [token, listener] : copy)
            listener();
    }
    return true;
}

bool Localization::IsRightToLeft() const {
    auto it = tables_.find(current_);
    return it != tables_.end() && it->second.rightToLeft;
}

std::optional<std::string> Localization::TryGet(const std::string& key) const {
    // An empty current_ matches no table, since LoadTable refuses an empty code. A term whose text
    // is empty counts as found and does not fall through to the fallback.
    for (const std::string* code : {&current_, &fallback_}) {
        auto table = tables_.find(*code);
        if (table == tables_.end())
            continue;
        auto term = table->second.terms.find(key);
        if (term != table->second.terms.end())
            return term->second;
    }
    return std::nullopt;
}

bool Localization::HasTerm(const std::string& key) const {
    return TryGet(key).has_value();
}

std::string Localization::Get(const std::string& key) const {
    return TryGet(key).value_or(key);
}

std::string Localization::Get(const std::string& key,
                              const std::map<std::string, std::string>& parameters) const {
    return ApplyParameters(Get(key), parameters);
}

// With NAME set to "Bo", "{{NAME}}" becomes "{Bo}": the first brace pairs with the first '}',
// "{NAME" is no parameter, so one character is copied and the scan resumes at the second brace.
std::string Localization::ApplyParameters(const std::string& text,
                                          const std::map<std::string, std::string>& parameters) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            size_t close = text.find('}', i + 1);
            if (close != std::string::npos) {
                auto it = parameters.find(text.substr(i + 1, close - i - 1));
                if (it != parameters.end()) {
                    out += it->second;  // values are inserted once and never rescanned
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

int Localization::OnLanguageChanged(Listener listener) {
    int token = nextToken_++;
    listeners_.emplace_back(token, std::move(listener));
    return token;
}

void Localization::RemoveListener(int token) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [&](const auto& p) { return p.first == token; }),
        listeners_.end());
}

}  // namespace Korvane::Engine
