#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Engine {

// One language's term table, as stored in assets/localization/<code>.json:
// {"code": "en", "name": "English", "rightToLeft": false, "terms": {"UI/UIE_Ok_Text": "OK", ...}}
struct LanguageTable {
    std::string code;
    std::string name;
    bool rightToLeft = false;
    std::map<std::string, std::string> terms;
};

// Term tables per language, the current language and its change event. Texts may carry named
// parameters written {NAME}, filled by ApplyParameters.
class Localization {
public:
    using Listener = std::function<void()>;

    // Parses one table; returns an error text, empty on success. A table for a loaded code replaces it.
    std::string LoadTable(const std::string& json);
    // Loads every *.json in `directory`; returns the errors, one per bad file.
    std::vector<std::string> LoadDirectory(const std::string& directory);

    std::vector<std::string> Languages() const;
    bool HasLanguage(const std::string& code) const { return tables_.count(code) != 0; }
    // Switches the language and raises the changed event; false (nothing changes) for an unknown code.
    bool SetLanguage(const std::string& code);
    const std::string& CurrentLanguage() const { return current_; }
    bool IsRightToLeft() const;
    // The language used for terms the current table lacks ("en" unless changed).
    void SetFallbackLanguage(std::string code) { fallback_ = std::move(code); }

    bool HasTerm(const std::string& key) const;
    std::optional<std::string> TryGet(const std::string& key) const;
    // The translation in the current language, else in the fallback language, else the key itself,
    // so a missing term shows up on screen instead of an empty label.
    std::string Get(const std::string& key) const;
    std::string Get(const std::string& key, const std::map<std::string, std::string>& parameters) const;

    // Replaces each {NAME} whose NAME is a parameter; other braces stay as they are.
    static std::string ApplyParameters(const std::string& text,
                                       const std::map<std::string, std::string>& parameters);

    int OnLanguageChanged(Listener listener);
    void RemoveListener(int token);

private:
    std::map<std::string, LanguageTable> tables_;
    std::string current_, fallback_ = "en";
    std::vector<std::pair<int, Listener>> listeners_;
    int nextToken_ = 1;
};

}  // namespace Korvane::Engine
