#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace Korvane::Engine {

class Preferences;
class EngineLog;

// Stored preferences whose values are enciphered: each value's text is enciphered with DES
// (ECB, PKCS7) and kept as Base64 under the caller's key. The working key is the key prefix, a
// random number of the installation (100 to 999, itself stored enciphered under the start-up
// key) and the key suffix, so it is never stored whole.
//
// The key parts and the name of the preference holding the random number are settings: the
// fields "keyPrefix" (4 lower-case letters), "keyMiddle" (3), "keySuffix" (1) and "randKey" (8)
// of the asset's file, assets/data/CxPlayerPrefs/<name>.json. They must stay the same across
// releases that read each other's preferences.
//
// Reads never fail: a missing, undecipherable or unparsable value gives the default. Writes
// throw CipherError when enciphering fails. Main thread only.
class CxPlayerPrefs : public DataAsset {
public:
    static constexpr std::string_view kAssetType = "CxPlayerPrefs";
    // One migration row: old key, new key, type ("int", "float", anything else: string).
    using MigrationRow = std::array<std::string, 3>;

    CxPlayerPrefs() = default;
    // An instance made in code over the given preferences (tests, tools).
    CxPlayerPrefs(std::string keyPrefix, std::string keyMiddle, std::string keySuffix, std::string randKey);

    void Read(const nlohmann::json& fields) override;
    // Binds to the current engine's preferences and runs Init.
    void OnLoaded() override;

    // The preferences and log used; Init needs them.
    void Bind(Preferences& preferences, EngineLog& log);
    // Derives the working key; does nothing once it has run. Without bound preferences, or when
    // the stored random number cannot be read, the instance stays uninitialised (logged): reads
    // give their defaults and writes throw.
    void Init();
    bool isInitialized() const { return isInit_; }

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetBool(std::string_view key, bool value);

    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    std::string GetString(std::string_view key) const { return GetString(key, {}); }
    int GetInt(std::string_view key, int defaultValue) const;
    int GetInt(std::string_view key) const { return GetInt(key, 0); }
    float GetFloat(std::string_view key, float defaultValue) const;
    float GetFloat(std::string_view key) const { return GetFloat(key, 0.0f); }
    bool GetBool(std::string_view key, bool defaultValue) const;
    bool GetBool(std::string_view key) const { return GetBool(key, false); }

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    bool Save();

    void setLogErrorsEnabled(bool state) { logErrorsEnabled_ = state; }

    // Moves plain preferences to enciphered ones, row by row, then saves. A row whose old key is
    // not stored is skipped (writing its type's zero would hide the reader's own default). The old
    // key is deleted only after the new value is stored, so a cipher failure loses nothing.
    void securePlayerPrefs(const std::vector<MigrationRow>& keynames, bool deleteOldKeys);

    // Base64 of the DES cipher text of the UTF-8 text, with the working key.
    std::string Encrypt(std::string_view plainText) const;
    // The plain text; throws CipherError (or Base64Error) for text that does not decipher into
    // UTF-8 text (a damaged block).
    std::string Decrypt(std::string_view encryptedString) const;

    // Number text as it is stored: shortest round-trip decimal, '.' as separator.
    static std::string FloatText(float value);

private:
    Preferences& Prefs() const;
    std::string StartUpKey() const { return prefix_ + middle_ + suffix_; }
    // The deciphered text under the key, or nothing (logged when asked) when it cannot be read.
    bool TryReadPlain(std::string_view key, std::string& plain) const;
    void ReportReadFailure(std::string_view key, const std::exception& error) const;

    std::string prefix_, middle_, suffix_, randKey_;
    std::string privateKey_;
    bool isInit_ = false;
    bool logErrorsEnabled_ = false;
    Preferences* prefs_ = nullptr;
    EngineLog* log_ = nullptr;
};

}  // namespace Korvane::Engine
