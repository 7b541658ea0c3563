/*
 * Keeps each preference as the Base64 form of its DES-enciphered text, under a readable key name.
 * Init sets up the cipher key in two stages: a start-up key protects a random three-digit number,
 * and that number between prefix and suffix forms the key for the other values. The key parts must
 * therefore be read and the preferences bound before Init, and Init must succeed before ordinary
 * values are used. Typed values travel as text through the same cipher, and a getter that cannot
 * decipher one reports it and returns the caller's default.
 */
#include "client/app/prefs/CxPlayerPrefs.h"

#include <charconv>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "client/app/prefs/DesCipher.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "shared/text/Base64.h"
#include "shared/text/Utf8.h"

namespace Korvane::Engine {

namespace {

bool IsLowerWord(std::string_view text, std::size_t length) {
    if (text.size() != length)
        return false;
    for (char c : text) {
        if (c < 'a' || c > 'z')
            return false;
    }
    return true;
}

void CheckPart(std::string_view name, std::string_view value, std::size_t length) {
    if (!IsLowerWord(value, length))
        throw std::invalid_argument("The setting \"" + std::string(name) + "\" must be " +
                                    std::to_string(length) + " lower-case letters");
}

// Succeeds only if the entire text is consumed, so "12x" and an empty text fail. It serves int and
// float alike. from_chars accepts no leading plus sign, hence the skip that lets "+5" read as 5.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last;
}

// The random number of an installation: three decimal digits, 100 to 999.
bool IsInstanceNumber(std::string_view text) {
    int number = 0;
    return text.size() == 3 && ParseWhole(text, number) && number >= 100 && number <= 999;
}

}  // namespace

CxPlayerPrefs::CxPlayerPrefs(std::string keyPrefix, std::string keyMiddle, std::string keySuffix,
                             std::string randKey) {
    // The arguments are wrapped as JSON so that both ways of setting the key parts pass the same
    // checks in Read.
    nlohmann::json fields = {{"keyPrefix", std::move(keyPrefix)},
                             {"keyMiddle", std::move(keyMiddle)},
                             {"keySuffix", std::move(keySuffix)},
                             {"randKey", std::move(randKey)}};
    Read(fields);
}

void CxPlayerPrefs::Read(const nlohmann::json& fields) {
    std::string prefix = fields.at("keyPrefix").get<std::string>();
    std::string middle = fields.at("keyMiddle").get<std::string>();
    std::string suffix = fields.at("keySuffix").get<std::string>();
    std::string randKey = fields.at("randKey").get<std::string>();
    // All parts are checked while still in locals, so a missing or malformed field throws and
    // leaves the members as they were. The fixed lengths matter: a prefix of 4, three middle
    // characters and a suffix of 1 make the 8 bytes of a DES key.
    CheckPart("keyPrefix", prefix, 4);
    CheckPart("keyMiddle", middle, 3);
    CheckPart("keySuffix", suffix, 1);
    CheckPart("randKey", randKey, 8);
    prefix_ = std::move(prefix);
    middle_ = std::move(middle);
    suffix_ = std::move(suffix);
    randKey_ = std::move(randKey);
}

void CxPlayerPrefs::OnLoaded() {
    if (isInit_)
        return;
    // Preferences bound earlier are kept; the current engine is only the fallback.
    if (!prefs_) {
        if (GameEngine* engine = GameEngine::Current())
            Bind(engine->Prefs(), engine->Log());
    }
    // A failure is logged instead of reaching the loader. isInit_ then stays false, so a later
    // call tries again.
    try {
        Init();
    } catch (const std::exception& e) {
        if (log_)
            log_->Exception(e);
    }
}

void CxPlayerPrefs::Bind(Preferences& preferences, EngineLog& log) {
    prefs_ = &preferences;
    log_ = &log;
}

// Writing, key tests, deletion and saving come through here and throw when nothing is bound,
// whereas the getters test prefs_ themselves and return the default.
Preferences& CxPlayerPrefs::Prefs() const {
    if (!prefs_)
        throw std::logic_error("CxPlayerPrefs is not bound to stored preferences");
    return *prefs_;
}

void CxPlayerPrefs::Init() {
    if (isInit_)
        return;
    if (!prefs_) {
        if (log_)
            log_->Error("CxPlayerPrefs has no stored preferences to work on");
        return;
    }
    // Has to be set before the number is read or written, because GetString and SetString use
    // whatever key privateKey_ holds at that moment.
    privateKey_ = StartUpKey();
    if (prefs_->HasKey(randKey_)) {
        const std::string number = GetString(randKey_, {});
        if (!IsInstanceNumber(number)) {
            // Without the number no stored value can be read; keep everything as it is.
            privateKey_.clear();
            if (log_)
                log_->Error(
                    "CxPlayerPrefs cannot read its stored key number; the enciphered preferences stay "
                    "unread");
            return;
        }
        // With prefix "abcd", number 457 and suffix "z", the key becomes "abcd457z".
        privateKey_ = prefix_ + number + suffix_;
    } else {
        std::random_device device;
        std::uniform_int_distribution<int> draw(100, 999);
        const std::string number = std::to_string(draw(device));
        // Stored while the start-up key is still active, since the next run has only that key to
        // read it with. Switching privateKey_ first would make the number unreadable.
        SetString(randKey_, number);
        privateKey_ = prefix_ + number + suffix_;
    }
    isInit_ = true;
}

std::string CxPlayerPrefs::Encrypt(std::string_view plainText) const {
    const std::vector<std::uint8_t> cipher = DesEcbEncrypt(privateKey_, plainText);
    return CxShared::Base64::Encode(cipher);
}

std::string CxPlayerPrefs::Decrypt(std::string_view encryptedString) const {
    const std::vector<std::uint8_t> cipher = CxShared::Base64::Decode(encryptedString);
    const std::vector<std::uint8_t> plain = DesEcbDecrypt(privateKey_, cipher);
    std::string text(plain.begin(), plain.end());
    // A damaged block other than the last still passes the padding check and deciphers to noise;
    // every value was stored as UTF-8 text, so anything else is a damaged value.
    if (!CxShared::Utf8::IsValid(text))
        throw CipherError("the deciphered value is not text");
    return text;
}

// to_chars writes the shortest text that reads back as the same float, independent of the locale:
// 0.1f gives "0.1".
std::string CxPlayerPrefs::FloatText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void CxPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    // Enciphering comes first, so if it throws, the value already stored is untouched.
    std::string stored = Encrypt(value);
    Prefs().SetString(key, stored);
}

void CxPlayerPrefs::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}

void CxPlayerPrefs::SetFloat(std::string_view key, float value) {
    SetString(key, FloatText(value));
}

void CxPlayerPrefs::SetBool(std::string_view key, bool value) {
    SetString(key, value ? "1" : "0");
}

void CxPlayerPrefs::ReportReadFailure(std::string_view key, const std::exception& error) const {
    if (logErrorsEnabled_ && log_) {
        // The key is named, the stored value never is.
        log_->Write(LogType::Exception,
                    "CxPlayerPrefs cannot read \"" + std::string(key) + "\": " + error.what(),
                    ExceptionTypeName(error));
    }
}

std::string CxPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!prefs_)
        return std::string(defaultValue);
    const std::string stored = prefs_->GetString(key, defaultValue);
    // A missing key hands back the default that was passed in, which is plain text and must not be
    // deciphered. Matching text or an empty value therefore counts as nothing stored.
    if (stored == defaultValue || stored.empty())
        return std::string(defaultValue);
    try {
        return Decrypt(stored);
    } catch (const std::exception& e) {
        ReportReadFailure(key, e);
        return std::string(defaultValue);
    }
}

// Lets the number and bool getters tell a missing value from a present one. A missing value
// returns false without a report, and only a failed deciphering is reported.
bool CxPlayerPrefs::TryReadPlain(std::string_view key, std::string& plain) const {
    if (!prefs_)
        return false;
    const std::string stored = prefs_->GetString(key, {});
    if (stored.empty())
        return false;
    try {
        plain = Decrypt(stored);
        return true;
    } catch (const std::exception& e) {
        ReportReadFailure(key, e);
        return false;
    }
}

int CxPlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
    std::string plain;
    int value = 0;
    if (!TryReadPlain(key, plain))
        return defaultValue;
    if (!ParseWhole(plain, value)) {
        ReportReadFailure(key, std::invalid_argument("the value is not a whole number"));
        return defaultValue;
    }
    return value;
}

float CxPlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
    std::string plain;
    float value = 0;
    if (!TryReadPlain(key, plain))
        return defaultValue;
    if (!ParseWhole(plain, value)) {
        ReportReadFailure(key, std::invalid_argument("the value is not a number"));
        return defaultValue;
    }
    return value;
}

bool CxPlayerPrefs::GetBool(std::string_view key, bool defaultValue) const {
    std::string plain;
    int value = 0;
    if (!TryReadPlain(key, plain) || !ParseWhole(plain, value))
        return defaultValue;
    // Only 1 counts as true: a stored 0 or 7 reads as false, while text that is no whole number
    // gives the default.
    return value == 1;
}

bool CxPlayerPrefs::HasKey(std::string_view key) const {
    return Prefs().HasKey(key);
}

void CxPlayerPrefs::DeleteKey(std::string_view key) {
    Prefs().DeleteKey(key);
}

void CxPlayerPrefs::DeleteAll() {
    Prefs().DeleteAll();
}

bool CxPlayerPrefs::Save() {
    return Prefs().Save();
}

// Each row holds the old key, the new key and the type. A row of "coins", "c1" and "int" with 42
// stored puts the enciphered "42" under "c1". A type other than "int" or "float" is read as a
// string, and rows whose old key is absent are skipped. Init must have run, as Encrypt uses the
// installation's key.
void CxPlayerPrefs::securePlayerPrefs(const std::vector<MigrationRow>& keynames, bool deleteOldKeys) {
    Preferences& prefs = Prefs();
    for (const MigrationRow& row : keynames) {
        const std::string& oldKey = row[0];
        const std::string& newKey = row[1];
        const std::string& type = row[2];
        if (!prefs.HasKey(oldKey))
            continue;
        std::string text;
        if (type == "int")
            text = std::to_string(prefs.GetInt(oldKey));
        else if (type == "float")
            text = FloatText(prefs.GetFloat(oldKey));
        else
            text = prefs.GetString(oldKey);
        const std::string stored = Encrypt(text);  // throws before anything changes
        prefs.SetString(newKey, stored);
        // When both names are equal, the enciphered value has just replaced the plain one, and
        // deleting the old key would remove it.
        if (deleteOldKeys && oldKey != newKey)
            prefs.DeleteKey(oldKey);
    }
    prefs.Save();
}

}  // namespace Korvane::Engine
