/*
 * Exercises the client's typed cache, whose entries live in static storage and are partly mirrored
 * as JSON in the engine's preferences. The first access builds the entries together: a stored copy
 * is preferred, and the shipped default is taken and stored when that copy is absent or
 * unreadable. Later writes go to the preferences before outside listeners hear of them. Since the
 * first access reads the preferences, a test has to put stored texts or default files in place
 * before it touches an entry.
 */
#include "client/app/cache/KCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/config/TutorialStep.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/shop/OffersConfig.h"
#include "shared/model/shop/StoreConfig.h"
#include "shared/net/records/ProfileRecords.h"
#include "tests/app/AppTestSupport.h"

namespace Korvane::Utility::Cache {
namespace {

using CxClient::Testing::AppTest;
using CxClient::Testing::ReadText;
using CxShared::PlayerProfile;
using CxShared::Serialization::Serializer;

// The entries kept in the preferences. Each name serves both as the end of its key and as the name
// of its default file.
const char* const kStoredNames[] = {"OurProfile",    "EnemyProfile", "GameParam",    "GeneralConfig",
                                    "TutorialSteps", "ShopConfig",   "OffersConfig", "LeaderboardData"};

std::string Shipped(const std::string& name) {
    return ReadText(CxClient::Testing::SourceDir() / "assets/CacheDefaultValues" / (name + ".json"));
}

// The compact JSON of a record read from the text: two records are equal when these are.
template <class R>
std::string Canonical(const std::string& text) {
    // Reading and writing again removes differences in spacing and key order, so that a shipped
    // file can be compared with a record in memory.
    return Serializer::ToJson(Serializer::FromJson<R>(text));
}

class KCacheTest : public AppTest {
protected:
    // Reads the preferences directly and not through KCache, so it neither builds the cache nor
    // hides a missing write.
    std::string Stored(const std::string& name) { return engine_.Prefs().GetString("[CachedValue]" + name); }
};

TEST_F(KCacheTest, AFreshInstallationStoresEveryShippedDefaultAsItIs) {
    ASSERT_FALSE(KCache::Built());
    // Asking for one entry builds the others too, which is why the loop below finds texts for
    // names that were not asked for.
    ASSERT_TRUE(KCache::OurProfile().Filled());
    for (const char* name : kStoredNames) {
        SCOPED_TRACE(name);
        const std::string shipped = Shipped(name);
        // A file that ships empty is not stored as it is; that case is checked with the general
        // configuration below.
        if (!shipped.empty()) {
            EXPECT_EQ(Stored(name), shipped);
        }
    }
    EXPECT_EQ(Serializer::ToJson(*KCache::OurProfile().Value()),
              Canonical<PlayerProfile>(Shipped("OurProfile")));
    EXPECT_EQ(Serializer::ToJson(*KCache::GameParam().Value()),
              Canonical<CxShared::GameParam>(Shipped("GameParam")));
    EXPECT_TRUE(KCache::TutorialSteps().Filled());
    EXPECT_TRUE(KCache::ShopConfig().Filled());
    EXPECT_TRUE(KCache::OffersConfig().Filled());
    EXPECT_TRUE(KCache::LeaderboardData().Filled());
    // The general configuration ships empty: a fresh record, whose JSON is stored.
    ASSERT_TRUE(KCache::GeneralConfig().Filled());
    EXPECT_EQ(Stored("GeneralConfig"), Serializer::ToJson(PreGameConfig{}));
    EXPECT_TRUE(engineLog_.empty());
    EXPECT_EQ(KCache::OurProfile().Key(), "[CachedValue]OurProfile");
    EXPECT_EQ(KCache::OurProfile().ResourcesLocation(), "CacheDefaultValues/OurProfile");
}

TEST_F(KCacheTest, MemoryEntriesStartWithTheirInitialValues) {
    EXPECT_EQ(KCache::NetworkState().Value()->State, CxClient::Network::NetworkState::NoRequest);
    EXPECT_EQ(KCache::NetworkState().Value()->LastActor, "KCache");
    EXPECT_EQ(KCache::LinkAccountResult().Value(), LinkResult(CxShared::LinkedAccountType::None, false));
    ASSERT_TRUE(KCache::Battle().Filled());
    EXPECT_EQ(KCache::Battle().Value()->OurShipHealthPhase.Value(), 0);
    EXPECT_FALSE(KCache::CachedProfileParam().Value()->DataHasSet);
    // These compare pointers: the short accessors hand out the very object the entry holds, not a
    // copy.
    EXPECT_EQ(G::battle(), KCache::Battle().Value());
    EXPECT_EQ(G::playerProfile(), KCache::OurProfile().Value());
    EXPECT_EQ(G::gameParam(), KCache::GameParam().Value());
    // Entries held in memory leave no key behind, so nothing of them reaches the next start.
    for (const char* key : {"[CachedValue]NetworkState", "[CachedValue]Battle",
                            "[CachedValue]LinkAccountResult", "[CachedValue]CachedProfileParam"})
        EXPECT_FALSE(engine_.Prefs().HasKey(key)) << key;
}

TEST_F(KCacheTest, AStoredCopyIsLoadedAndNotWrittenBack) {
    engine_.Prefs().SetString("[CachedValue]OurProfile", R"({"hid":"abc","coin":12})");
    // Saved before the count is taken, so this save is not among those counted below.
    engine_.Prefs().Save();
    const int savesBefore = SavedPrefs().SaveCount();
    const auto& profile = KCache::OurProfile().Value();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->hid, "abc");
    EXPECT_EQ(profile->coin, 12);
    EXPECT_EQ(Stored("OurProfile"), R"({"hid":"abc","coin":12})");
    // The other entries took their defaults and stored them: one save each, none for ours.
    EXPECT_EQ(SavedPrefs().SaveCount() - savesBefore, 7);
}

struct BadStoredText {
    std::string text;
    std::string error;  // the line in the engine's log; "" for a parse error
};

// Runs the same check for several damaged texts, with the fixture of the other cache tests.
class KCacheBadStoredTextTest : public KCacheTest, public ::testing::WithParamInterface<BadStoredText> {};

TEST_P(KCacheBadStoredTextTest, FallsBackToTheShippedDefaultAndStoresIt) {
    // Has to come before the first access, which is when the entry reads its stored text.
    engine_.Prefs().SetString("[CachedValue]EnemyProfile", GetParam().text);
    ASSERT_TRUE(KCache::EnemyProfile().Filled());
    EXPECT_EQ(Serializer::ToJson(*KCache::EnemyProfile().Value()),
              Canonical<PlayerProfile>(Shipped("EnemyProfile")));
    EXPECT_EQ(Stored("EnemyProfile"), Shipped("EnemyProfile"));
    // One line in total: the other entries had no stored text, and taking a default for that
    // reason is not reported.
    ASSERT_EQ(engineLog_.size(), 1u);
    if (GetParam().error.empty()) {
        // rfind from position 0 tests for a prefix. The parser's own wording follows the quote and
        // is left out of the comparison.
        EXPECT_EQ(engineLog_[0].rfind("[KLOG Error][CacheObject] EnemyProfile cache object could not be "
                                      "deserialized, with error \"",
                                      0),
                  0u)
            << engineLog_[0];
    } else {
        EXPECT_EQ(engineLog_[0], GetParam().error);
    }
}

// The text null parses but gives no object, while an empty text is reported as such without
// parsing. The last two reach the parser and fail there: one is cut off, the other has a word
// where a number belongs.
INSTANTIATE_TEST_SUITE_P(
    Texts, KCacheBadStoredTextTest,
    ::testing::Values(
        BadStoredText{"null", "[KLOG Error][CacheObject] EnemyProfile cache object in prefs is corrupted"},
        BadStoredText{"", "[KLOG Error][CacheObject] EnemyProfile cache object in prefs is null or empty"},
        BadStoredText{R"({"hid":"x","coin":)", ""}, BadStoredText{R"({"coin":"many"})", ""}));

TEST_F(KCacheTest, EveryWriteStoresAndRaisesBeforeOtherListenersSeeIt) {
    // This first access builds the cache and saves the defaults, so it has to come before the save
    // count is taken.
    auto& entry = KCache::OurProfile();
    std::vector<std::string> seen;
    // Reads the preferences from inside the listener, which shows that the new text is already
    // stored when the event arrives.
    entry.OnChanged.Subscribe([&] { seen.push_back(Stored("OurProfile")); });
    auto profile = std::make_shared<PlayerProfile>();
    profile->hid = "first";
    const int saves = SavedPrefs().SaveCount();
    entry.SetValue(profile);
    entry.SetValue(profile);  // the same object again: raised and stored again
    profile->coin = 99;       // an in-place edit, announced by hand
    entry.Updated();
    // Two SetValue calls and one Updated. Editing the object in place stores nothing until Updated
    // is called.
    EXPECT_EQ(SavedPrefs().SaveCount() - saves, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(Serializer::FromJson<PlayerProfile>(seen[0]).hid, "first");
    // The text seen at the first event predates the edit, so the coin is still 0 there.
    EXPECT_EQ(Serializer::FromJson<PlayerProfile>(seen[0]).coin, 0);
    EXPECT_EQ(Serializer::FromJson<PlayerProfile>(seen[2]).coin, 99);
    const auto saved = SavedPrefs().Saved().at("[CachedValue]OurProfile");
    EXPECT_EQ(std::get<std::string>(saved), Serializer::ToJson(*profile));

    // Clearing an entry stores the text null, which counts as corrupted when a profile is loaded,
    // as in the parameterized cases above.
    entry.SetValue(nullptr);
    EXPECT_FALSE(entry.Filled());
    EXPECT_EQ(Stored("OurProfile"), "null");
}

TEST_F(KCacheTest, ReplacedObjectsStayValidForTheirHolders) {
    const std::shared_ptr<PlayerProfile> old = G::playerProfile();
    KCache::OurProfile().SetValue(std::make_shared<PlayerProfile>());
    EXPECT_NE(G::playerProfile(), old);
    // SetValue exchanges the pointer and leaves the old object alone, so code that still holds it
    // keeps reading consistent data.
    EXPECT_EQ(old->hid, Serializer::FromJson<PlayerProfile>(Shipped("OurProfile")).hid);
}

TEST_F(KCacheTest, LinkedAccountCredentialsAreNotStored) {
    // A copy, so the cached profile stays unchanged until SetValue puts the new one in its place.
    auto profile = std::make_shared<PlayerProfile>(*G::playerProfile());
    CxShared::LinkedAccount account;
    account.type = CxShared::LinkedAccountType::Google;
    account.token = "tok-secret";
    account.authCode = "code-secret";
    account.idToken = "id-secret";
    account.email = "a@b.c";
    profile->linkedAccounts = std::vector<CxShared::LinkedAccount>{account};
    KCache::OurProfile().SetValue(profile);
    const std::string stored = Stored("OurProfile");
    // The three credentials share the word secret, so one search covers the token, the code and
    // the id token.
    EXPECT_EQ(stored.find("secret"), std::string::npos) << stored;
    const auto back = Serializer::FromJson<PlayerProfile>(stored);
    ASSERT_TRUE(back.linkedAccounts);
    ASSERT_EQ(back.linkedAccounts->size(), 1u);
    EXPECT_EQ((*back.linkedAccounts)[0].type, CxShared::LinkedAccountType::Google);
    EXPECT_EQ((*back.linkedAccounts)[0].email, "a@b.c");
    EXPECT_EQ((*KCache::OurProfile().Value()->linkedAccounts)[0].token, "tok-secret");  // kept in memory
}

TEST_F(KCacheTest, OwnersOtherThanOursReadTheEnemysEntries) {
    // Addresses are compared, since two entries with equal contents would not prove which one was
    // returned. The owner none falls to the enemy's side.
    EXPECT_EQ(&KCache::GetProfile(CxShared::Owner::ours), &KCache::OurProfile());
    EXPECT_EQ(&KCache::GetProfile(CxShared::Owner::theirs), &KCache::EnemyProfile());
    EXPECT_EQ(&KCache::GetProfile(CxShared::Owner::none), &KCache::EnemyProfile());
    CacheBattle& battle = *G::battle();
    battle.GetShipHealthPhase(CxShared::Owner::theirs).SetValue(2);
    EXPECT_EQ(battle.EnemyShipHealthPhase.Value(), 2);
    EXPECT_EQ(battle.GetShipHealthPhase(CxShared::Owner::none).Value(), 2);
    EXPECT_EQ(&battle.GetShipHealthPhase(CxShared::Owner::ours), &battle.OurShipHealthPhase);
}

// An application whose built-in defaults are written by the test.
struct DefaultsFolder {
    // Held in a base class of its own so that it can be built ahead of the engine.
    CxClient::Testing::TempFolder folder;
};

// Base classes are built in the order listed: the folder exists before AppTest gets its path, and
// it is removed after the engine is gone.
class KCacheDefaultsTest : private DefaultsFolder, public AppTest {
protected:
    KCacheDefaultsTest() : AppTest(WithAssets(folder.Path())) {
        // Written after the engine is up, which is early enough because defaults are read at the
        // first access. A test can therefore still replace or remove one in its body.
        for (const char* name : kStoredNames)
            Default(name, "{}");
    }
    // Static because it is called for the base class's argument, before this class's own part of
    // the object exists.
    static Engine::EngineOptions WithAssets(const std::filesystem::path& root) {
        auto options = Engine::HeadlessRunner::DefaultOptions();
        options.assetsRoot = root;
        return options;
    }
    void Default(const std::string& name, std::string_view text) {
        CxClient::Testing::WriteText(folder.Path() / "resources/CacheDefaultValues" / (name + ".json"), text);
    }
    void NoDefault(const std::string& name) {
        std::filesystem::remove(folder.Path() / "resources/CacheDefaultValues" / (name + ".json"));
    }
    std::string Stored(const std::string& name) { return engine_.Prefs().GetString("[CachedValue]" + name); }
};

TEST_F(KCacheDefaultsTest, AMissingDefaultIsAPackagingFaultThatIsReported) {
    // The missing file belongs to another entry than the one asked for below; the error still
    // surfaces there because the entries are built together.
    NoDefault("TutorialSteps");
    try {
        KCache::OurProfile();
        FAIL() << "no error";
    } catch (const FileNotFoundError& error) {
        EXPECT_STREQ(error.what(),
                     "There is no file in location \"Resources/CacheDefaultValues/TutorialSteps.asset\"");
    }
    EXPECT_EQ(engineLog_,
              std::vector<std::string>{"[KLOG Error][CacheObject] Asset is not in Resources TutorialSteps"});
    // A build that throws does not count as done, so the cache is not left half filled and marked
    // as ready.
    EXPECT_FALSE(KCache::Built());
}

TEST_F(KCacheDefaultsTest, AnEmptyDefaultGivesAFreshRecordWhoseJsonIsStored) {
    Default("EnemyProfile", "");
    ASSERT_TRUE(KCache::EnemyProfile().Filled());
    EXPECT_EQ(Serializer::ToJson(*KCache::EnemyProfile().Value()), Serializer::ToJson(PlayerProfile{}));
    EXPECT_EQ(Stored("EnemyProfile"), Serializer::ToJson(PlayerProfile{}));
}

TEST_F(KCacheDefaultsTest, AnUnparsableDefaultIsStoredAsShippedAndLeavesTheEntryEmpty) {
    Default("ShopConfig", "{broken");
    EXPECT_FALSE(KCache::ShopConfig().Filled());
    // The text is stored before it is parsed, so even a broken default ends up in the preferences.
    EXPECT_EQ(Stored("ShopConfig"), "{broken");
    // A single line, because nothing was stored beforehand and the default is the one text that
    // failed.
    ASSERT_EQ(engineLog_.size(), 1u);
    EXPECT_EQ(
        engineLog_[0].rfind("[KLOG Error][CacheObject] ShopConfig cache object could not be deserialized", 0),
        0u);
    // The next start reads the same text, fails again and takes the default again.
    KCache::Rebuild();
    engineLog_.clear();
    EXPECT_FALSE(KCache::ShopConfig().Filled());
    // One line for the stored copy and one for the default, which holds the same broken text.
    EXPECT_EQ(engineLog_.size(), 2u);
    // A copy from the server fills it and is stored.
    KCache::ShopConfig().SetValue(std::make_shared<CxShared::StoreConfig>());
    EXPECT_EQ(Stored("ShopConfig"), Serializer::ToJson(CxShared::StoreConfig{}));
}

TEST_F(KCacheDefaultsTest, ADefaultOfNullIsStoredButLeavesTheEntryEmpty) {
    Default("GameParam", "null");
    EXPECT_FALSE(KCache::GameParam().Filled());
    EXPECT_EQ(G::gameParam(), nullptr);
    // Like the broken default, the text is stored even though it gives no object.
    EXPECT_EQ(Stored("GameParam"), "null");
}

}  // namespace
}  // namespace Korvane::Utility::Cache

namespace Korvane::Utility::Cache {
namespace {

// Uses no fixture, because the engine has to end in the middle of the test while the cache lives
// on.
TEST(KCacheLifetime, AChangeAfterTheEngineIsGoneIsNotStoredAndDoesNotFail) {
    // Drops what an earlier test may have built, so that the entries are loaded with the engine
    // created below.
    KCache::Rebuild();
    {
        Engine::HeadlessRunner runner;
        // The first access needs a live engine to read the preferences from; the built entries
        // then remain after the runner is destroyed.
        ASSERT_TRUE(KCache::OurProfile().Filled());
    }
    int raised = 0;
    KCache::OurProfile().OnChanged.Subscribe([&] { ++raised; });
    EXPECT_NO_THROW(KCache::OurProfile().SetValue(nullptr));
    // Listeners still hear of the change: the missing engine affects storing, not the event.
    EXPECT_EQ(raised, 1);
    // The entry now holds null and a handler that refers to the local counter, neither of which a
    // later test may inherit.
    KCache::Rebuild();
}

}  // namespace
}  // namespace Korvane::Utility::Cache
