/*
 * Exercises preferences whose values are enciphered with DES in ECB mode and stored as Base64
 * text. The start-up key deciphers a stored number from 100 to 999, and that number becomes part
 * of the instance key used for all other values. The order is therefore fixed: Bind supplies the
 * preferences and the log, Init reads or draws the number, and only then can values be written.
 * Reads fall back to the given default when the stored text cannot be deciphered or parsed, while
 * writes without a usable key throw. A shared map plays the part of the device, so several runs
 * can follow each other in one test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "client/app/prefs/CxPlayerPrefs.h"
#include "client/app/prefs/DesCipher.h"
#include "engine/Engine.h"
#include "shared/text/Base64.h"

namespace Korvane::Engine {
namespace {

// Storage shared by successive Preferences objects: one device across several runs.
class SharedBackend final : public PreferenceBackend {
public:
    // The map is shared with the fixture, so it outlives the Preferences object that owns this
    // backend.
    explicit SharedBackend(std::shared_ptr<PreferenceMap> store) : store_(std::move(store)) {}
    // Load and Save copy the whole map, so changes made in a run reach the device only through a
    // save, as with a real file.
    bool Load(PreferenceMap& out, std::string&) override {
        out = *store_;
        return true;
    }
    bool Save(const PreferenceMap& values, std::string&) override {
        *store_ = values;
        return true;
    }

private:
    std::shared_ptr<PreferenceMap> store_;
};

// Reference texts made with `openssl enc -des-ecb -K <hex key> | base64`.
constexpr const char* kNumber123 = "XduSW3OP4bs=";  // "123" under the start-up key "kvrncxap"
constexpr const char* kNumber12 = "T3FFRaduWVU=";   // "12" under the start-up key: not a key number

class CxPlayerPrefsTest : public ::testing::Test {
protected:
    // One run of the application: fresh preferences over the device's storage, then Init.
    struct Run {
        // Init runs inside the constructor, so a test that wants a known key must put the number
        // into the device map before it creates a Run.
        Run(const std::shared_ptr<PreferenceMap>& store, EngineLog& log)
            : prefs(std::make_unique<SharedBackend>(store), log), secure("kvrn", "cxa", "p", "cxprandn") {
            secure.Bind(prefs, log);
            secure.Init();
        }
        // Declared before secure, which is bound to it, so that it is built first and destroyed
        // last.
        Preferences prefs;
        CxPlayerPrefs secure;
    };

    std::shared_ptr<PreferenceMap> device_ = std::make_shared<PreferenceMap>();
    HeadlessRunner runner_;
    // Refers into the engine of runner_, so it has to stay below that member.
    EngineLog& log_ = runner_.Engine().Log();
};

TEST(DesCipherTest, MatchesTheStandardVectorAndPadsWithPkcs7) {
    // The explicit length of 8 makes the string exactly one DES key long, whatever bytes it
    // contains.
    const std::string key("\x13\x34\x57\x79\x9B\xBC\xDF\xF1", 8);
    const std::string plain("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8);
    const std::vector<std::uint8_t> cipher = DesEcbEncrypt(key, plain);
    // PKCS#7 padding is added even when the text already fills its blocks: 8 bytes become 8 + 8 =
    // 16. Without that, a decipherer could not tell padding from text.
    ASSERT_EQ(cipher.size(), 16u) << "a whole block of padding follows an 8-byte text";
    EXPECT_EQ(std::vector<std::uint8_t>(cipher.begin(), cipher.begin() + 8),
              (std::vector<std::uint8_t>{0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05}));
    const std::vector<std::uint8_t> back = DesEcbDecrypt(key, cipher);
    EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    EXPECT_THROW(DesEcbEncrypt("short", "x"), CipherError);
    // 15 bytes are not a multiple of the 8-byte block, so deciphering must refuse them instead of
    // reading a partial block.
    std::vector<std::uint8_t> damaged = cipher;
    damaged.pop_back();
    EXPECT_THROW(DesEcbDecrypt(key, damaged), CipherError);
}

// Fixed number and fixed key give fixed stored texts, because ECB uses no random start value.
// These texts pin the storage format: if one changes, values already stored on devices can no
// longer be read.
TEST_F(CxPlayerPrefsTest, ValuesAreStoredAsBase64DesUnderTheInstanceKey) {
    (*device_)["cxprandn"] = std::string(kNumber123);
    Run run(device_, log_);
    ASSERT_TRUE(run.secure.isInitialized());
    run.secure.SetInt("i", 1);
    // The second character takes two bytes in UTF-8, so this text has 6 bytes and shows that
    // bytes, not characters, are enciphered and restored.
    run.secure.SetString("s", "H\xC3\xA4llo");
    run.secure.SetString("t", "abc");
    run.secure.SetBool("b", false);
    // Under the instance key "kvrn" + "123" + "p".
    EXPECT_EQ(run.prefs.GetString("i"), "TVQr9hSmX7U=");
    EXPECT_EQ(run.prefs.GetString("s"), "WO2lSkvsrDs=");
    EXPECT_EQ(run.prefs.GetString("t"), "tNYtkNUr1vs=");
    // A bool is stored as enciphered text like the other types, so its plain value cannot be seen
    // in the preferences.
    EXPECT_EQ(run.prefs.GetString("b"), "uEbftu6/BRY=");
    EXPECT_EQ(run.secure.GetString("s"), "H\xC3\xA4llo");
    EXPECT_EQ(run.secure.Decrypt("TVQr9hSmX7U="), "1");
}

// A second device holding a copy of the stored number: it initialises only when the number
// deciphers under the start-up key to 100..999, and then enciphers like the original.
bool SameKeyFromCopiedNumber(const CxPlayerPrefs& original, const Preferences& prefs, EngineLog& log) {
    // Only the number is copied into otherwise empty preferences, so whatever the reader can do
    // follows from that number alone.
    Preferences copy(std::make_unique<MemoryPreferenceBackend>(), log);
    copy.SetString("cxprandn", prefs.GetString("cxprandn"));
    CxPlayerPrefs reader("kvrn", "cxa", "p", "cxprandn");
    reader.Bind(copy, log);
    reader.Init();
    // ECB gives the same output for the same key and text, so equal results for a probe show equal
    // keys without exposing either key.
    return reader.isInitialized() && reader.Encrypt("probe") == original.Encrypt("probe");
}

// The inner block ends the first run before the second begins. Values written by the first can
// only be read by the second if the number was saved with them and then reused, because a newly
// drawn number would give another key.
TEST_F(CxPlayerPrefsTest, TheFirstRunStoresAKeyNumberThatLaterRunsReadBack) {
    {
        Run first(device_, log_);
        ASSERT_TRUE(first.secure.isInitialized());
        ASSERT_TRUE(first.prefs.HasKey("cxprandn"));
        EXPECT_TRUE(SameKeyFromCopiedNumber(first.secure, first.prefs, log_));
        first.secure.SetFloat("volume", 0.75f);
        first.secure.SetString("name", "Korvane");
        // Copies the number and both values to the device map, from which the second run loads.
        first.prefs.Save();
    }
    const PreferenceValue number = device_->at("cxprandn");
    Run second(device_, log_);
    EXPECT_EQ(device_->at("cxprandn"), number) << "a later run keeps the number";
    EXPECT_FLOAT_EQ(second.secure.GetFloat("volume", 0), 0.75f);
    EXPECT_EQ(second.secure.GetString("name"), "Korvane");
}

TEST_F(CxPlayerPrefsTest, EveryFreshDeviceDrawsANumberFrom100To999) {
    // The number is random, so several draws are made. One outside 100 to 999 would leave the
    // copying reader uninitialised and fail the check; three digits also keep the key at 4 + 3 + 1
    // = 8 bytes.
    for (int i = 0; i < 40; ++i) {
        Preferences prefs(std::make_unique<MemoryPreferenceBackend>(), log_);
        CxPlayerPrefs secure("kvrn", "cxa", "p", "cxprandn");
        secure.Bind(prefs, log_);
        secure.Init();
        ASSERT_TRUE(secure.isInitialized());
        ASSERT_TRUE(SameKeyFromCopiedNumber(secure, prefs, log_));
    }
}

TEST_F(CxPlayerPrefsTest, ReadsGiveTheDefaultForAnythingThatDoesNotDecipherOrParse) {
    (*device_)["cxprandn"] = std::string(kNumber123);
    Run run(device_, log_);
    run.secure.SetString("word", "abc");
    run.prefs.SetString("plain", "not base64!");
    // Valid Base64 of a whole block, so it gets past the decoding step and fails only at the
    // deciphering with the instance key.
    run.prefs.SetString("wrongKey", kNumber123);  // deciphers only with the start-up key
    run.prefs.SetInt("typed", 5);

    EXPECT_EQ(run.secure.GetInt("word", 7), 7) << "text that is no number";
    EXPECT_FLOAT_EQ(run.secure.GetFloat("word", 1.5f), 1.5f);
    EXPECT_EQ(run.secure.GetInt("plain", 3), 3);
    EXPECT_EQ(run.secure.GetString("plain", "d"), "d");
    EXPECT_EQ(run.secure.GetString("wrongKey", "d"), "d");
    EXPECT_EQ(run.secure.GetInt("typed", 9), 9) << "a plain int is not an enciphered value";
    // Without a default argument a missing key gives 0 or an empty text.
    EXPECT_EQ(run.secure.GetInt("missing"), 0);
    EXPECT_EQ(run.secure.GetString("missing"), "");

    // Bools: a stored false stays false against a true default; a missing key gives the default.
    run.secure.SetBool("flag", false);
    // The default is the opposite of the stored value, so the result can only come from the store.
    EXPECT_FALSE(run.secure.GetBool("flag", true));
    EXPECT_TRUE(run.secure.GetBool("absent", true));
    run.secure.SetInt("two", 2);
    EXPECT_FALSE(run.secure.GetBool("two", true)) << "true exactly when the number is 1";
    run.secure.SetBool("on", true);
    EXPECT_TRUE(run.secure.GetBool("on"));
    EXPECT_TRUE(run.secure.GetBool("word", true)) << "unparsable";
}

// ECB deciphers a damaged first block into eight bytes of noise followed by the intact rest; the
// padding still checks out, so only the text itself can tell: it must be what was stored (UTF-8).
TEST_F(CxPlayerPrefsTest, ADamagedBlockAnywhereGivesTheDefault) {
    (*device_)["cxprandn"] = std::string(kNumber123);
    Run run(device_, log_);
    // The 27 characters are padded with 5 bytes to 32, which makes four blocks of 8.
    run.secure.SetString("name", "Captain Morrow of the north");
    run.secure.SetInt("count", 1234567);
    const std::string good = run.prefs.GetString("name");
    const std::vector<std::uint8_t> cipher = CxShared::Base64::Decode(good);
    ASSERT_EQ(cipher.size(), 32u);
    struct Damage {
        std::size_t byte;
        std::uint8_t mask;
    };
    // Bytes 0, 3 and 7 lie in the first block, 8 is the start of the second and 31 the end of the
    // last, which holds the padding. The single-bit masks matter as much as 0xFF, because one
    // flipped bit scrambles its whole block.
    for (const Damage d :
         {Damage{0, 0xFF}, Damage{3, 0x01}, Damage{7, 0x80}, Damage{8, 0x10}, Damage{31, 0x01}}) {
        SCOPED_TRACE("byte " + std::to_string(d.byte));
        // A fresh copy for each round keeps the damage to one byte at a time.
        std::vector<std::uint8_t> damaged = cipher;
        damaged[d.byte] ^= d.mask;
        run.prefs.SetString("name", CxShared::Base64::Encode(damaged));
        EXPECT_EQ(run.secure.GetString("name", "fallback"), "fallback");
    }
    std::vector<std::uint8_t> number = CxShared::Base64::Decode(run.prefs.GetString("count"));
    // Seven digits and one byte of padding fill a single block, so here the flipped bit scrambles
    // number and padding together.
    number[0] ^= 0x01;
    run.prefs.SetString("count", CxShared::Base64::Encode(number));
    EXPECT_EQ(run.secure.GetInt("count", -1), -1);
    EXPECT_TRUE(run.secure.GetBool("count", true));
}

// GetString compares the raw stored text with the default before it deciphers. An equal text is
// returned at once, so no error is logged, while any other default leads to a deciphering attempt
// that fails on this plain text.
TEST_F(CxPlayerPrefsTest, AStoredTextEqualToTheDefaultIsNotDeciphered) {
    (*device_)["cxprandn"] = std::string(kNumber123);
    Run run(device_, log_);
    run.secure.setLogErrorsEnabled(true);
    int logged = 0;
    auto sub = log_.MessageReceived.Subscribe([&](std::string_view, std::string_view, LogType) { ++logged; });
    run.prefs.SetString("k", "fallback");
    EXPECT_EQ(run.secure.GetString("k", "fallback"), "fallback");
    // Runs a frame before the count is checked, so a message delivered only with the frame would
    // be included.
    runner_.Step();
    EXPECT_EQ(logged, 0) << "nothing was deciphered, so nothing failed";
    EXPECT_EQ(run.secure.GetString("k", "other"), "other");
    runner_.Step();
    EXPECT_EQ(logged, 1) << "the failed decipher is logged when asked";
    run.secure.setLogErrorsEnabled(false);
    EXPECT_EQ(run.secure.GetString("k", "other"), "other");
    runner_.Step();
    EXPECT_EQ(logged, 1);
    // The listener writes to a local variable, and the log lives on in the fixture, so it must go
    // before the test returns.
    log_.MessageReceived.Unsubscribe(sub);
}

TEST_F(CxPlayerPrefsTest, AKeyNumberThatCannotBeReadLeavesEverythingUntouched) {
    // The first text deciphers correctly, but to 12, which is below 100; the second does not
    // decipher at all. Both must end the same way.
    for (const char* stored : {kNumber12, "garbage"}) {
        SCOPED_TRACE(stored);
        auto device = std::make_shared<PreferenceMap>();
        (*device)["cxprandn"] = std::string(stored);
        (*device)["old"] = std::string("TVQr9hSmX7U=");
        Run run(device, log_);
        EXPECT_FALSE(run.secure.isInitialized());
        EXPECT_EQ(run.secure.GetInt("old", -1), -1);
        // Writing throws where reading gives a default: a value stored without a proper key could
        // not be read back.
        EXPECT_THROW(run.secure.SetInt("new", 1), CipherError);
        // Drawing a new number would change the instance key and make each value already stored
        // under the old one unreadable for good.
        EXPECT_EQ(run.prefs.GetString("cxprandn"), stored) << "the stored number is not replaced";
        EXPECT_FALSE(run.prefs.HasKey("new"));
    }
}

TEST_F(CxPlayerPrefsTest, MigrationEnciphersPlainValuesAndDropsOldKeysAfterwards) {
    (*device_)["cxprandn"] = std::string(kNumber123);
    Run run(device_, log_);
    run.prefs.SetInt("coins", 250);
    run.prefs.SetFloat("volume", 0.5f);
    run.prefs.SetString("name", "Ada");
    run.prefs.SetString("same", "kept");
    // Each row gives the old key, the new key and the type. The type "text" is handled as a string
    // here, and the final flag asks for the old keys to be removed. The row with equal keys must
    // be exempt from that removal, or its freshly enciphered value would be deleted.
    run.secure.securePlayerPrefs({{"coins", "sCoins", "int"},
                                  {"volume", "sVolume", "float"},
                                  {"name", "sName", "string"},
                                  {"same", "same", "text"},
                                  {"absent", "sAbsent", "int"}},
                                 true);
    EXPECT_EQ(run.secure.GetInt("sCoins"), 250);
    EXPECT_FLOAT_EQ(run.secure.GetFloat("sVolume"), 0.5f);
    EXPECT_EQ(run.secure.GetString("sName"), "Ada");
    EXPECT_EQ(run.secure.GetString("same"), "kept") << "a row that keeps its key is enciphered in place";
    EXPECT_FALSE(run.prefs.HasKey("coins"));
    EXPECT_FALSE(run.prefs.HasKey("volume"));
    EXPECT_FALSE(run.prefs.HasKey("name"));
    EXPECT_FALSE(run.prefs.HasKey("sAbsent")) << "nothing stored under a missing old key";
    EXPECT_EQ(run.secure.GetInt("sAbsent", -3), -3);
    // The test itself never calls Save, so the migration must have done so.
    EXPECT_TRUE(device_->contains("sCoins")) << "saved";

    // Keeping the old keys.
    run.prefs.SetInt("gems", 4);
    run.secure.securePlayerPrefs({{"gems", "sGems", "int"}}, false);
    EXPECT_EQ(run.prefs.GetInt("gems"), 4);
    EXPECT_EQ(run.secure.GetInt("sGems"), 4);
}

// Each line breaks one setting and leaves the other three valid: a first part of three letters,
// capitals in the second, an empty third, and a preference key one letter short. The constructor
// refuses them, so no object with a key of the wrong length can exist.
TEST_F(CxPlayerPrefsTest, KeySettingsOfTheWrongFormAreRefused) {
    EXPECT_THROW(CxPlayerPrefs("kvr", "cxa", "p", "cxprandn"), std::invalid_argument);
    EXPECT_THROW(CxPlayerPrefs("kvrn", "CXA", "p", "cxprandn"), std::invalid_argument);
    EXPECT_THROW(CxPlayerPrefs("kvrn", "cxa", "", "cxprandn"), std::invalid_argument);
    EXPECT_THROW(CxPlayerPrefs("kvrn", "cxa", "p", "cxprand"), std::invalid_argument);
}

TEST_F(CxPlayerPrefsTest, TheAuthoredAssetLoadsAndInitialisesOnTheEnginesPreferences) {
    // The test calls neither Bind nor Init; the asset arrives from the engine already tied to the
    // engine's own preferences, where the number can be found.
    CxPlayerPrefs* secure = runner_.Engine().DataAssets().Get<CxPlayerPrefs>("CxPlayerPrefs");
    ASSERT_NE(secure, nullptr);
    EXPECT_TRUE(secure->isInitialized());
    EXPECT_TRUE(runner_.Engine().Prefs().HasKey("cxprandn"));
    secure->SetInt("x", 42);
    EXPECT_EQ(secure->GetInt("x"), 42);
}

}  // namespace
}  // namespace Korvane::Engine
