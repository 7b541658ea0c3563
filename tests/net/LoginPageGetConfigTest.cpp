/*
 * Drives the login scene's config loader from download to decision: whether the login may go on,
 * which update dialog appears and whether the texts are refreshed. A test puts a config into the
 * cache, serves another one or none, and lets Run step frames until the service ends or a dialog
 * shows. A good download replaces the cached copy and a bad one leaves it alone; the versions are
 * then compared with application version 1.4.2. Dialogs, remote texts and the URL opener are fakes
 * that record what the loader asked of them, while the download itself is real.
 */
#include "client/net/login/LoginPageGetConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "client/net/config/SOClientConfig.h"
#include "engine/platform/Preferences.h"
#include "shared/serialization/Serializer.h"
#include "tests/net/LocalHttpServer.h"
#include "tests/net/LoginTestSupport.h"

namespace Korvane::CxClient::LoginScene {
namespace {

using namespace std::chrono_literals;
using CxClient::Testing::FakeElementContainer;
using CxClient::Testing::FakeRemoteTexts;
using CxClient::Testing::LocalHttpServer;
using CxShared::ClientDistribution;
using CxShared::Serialization::Serializer;
using Utility::PreGameConfig;
using Utility::Cache::KCache;

constexpr const char* kStorePage = "https://store.example.org/corsalis";

// Builds a config whose only store page is the one for PlayStore; the test with another
// distribution relies on that gap.
PreGameConfig Config(const char* force, const char* soft, double localizationTime) {
    PreGameConfig c;
    c.ForceUpdateVersion = force;
    c.SoftUpdateVersion = soft;
    c.LocalizationUpdateTime = localizationTime;
    // The map is optional and absent until it is emplaced, so this has to come before the Add.
    c.DownloadUrlMap.emplace();
    c.DownloadUrlMap->Add(ClientDistribution::PlayStore, kStorePage);
    return c;
}

class LoginPageGetConfigTest : public CxClient::Testing::LoginSceneTest {
protected:
    LoginPageGetConfigTest() {
        settings_.ServerIP = "127.0.0.1";
        settings_.ServerPort = 7350;
        // Matches the one store page that Config() enters. The file server's port is left to
        // MakeLoader, as it differs from test to test.
        settings_.ClientDistro = ClientDistribution::PlayStore;
    }

    // A cached copy, stored as a previous start left it.
    void Cache(const PreGameConfig& config) {
        // Stores a copy, so the caller's config and the cached one do not share later changes.
        KCache::GeneralConfig().SetValue(std::make_shared<PreGameConfig>(config));
    }
    // Needs a cached value to be present, since it dereferences it.
    std::string CachedJson() { return Serializer::ToJson(*KCache::GeneralConfig().Value()); }
    // Reads the preferences directly, so a test can tell what is stored for the next start from
    // what is only held in memory.
    std::string StoredText() { return engine_.Prefs().GetString("[CachedValue]GeneralConfig"); }

    // A loader of the login scene, downloading from `port`.
    LoginPageGetConfig& MakeLoader(int port, HttpTextLimits limits = {5000ms, 4096}) {
        // Only one loader exists at a time. A second call destroys the first, so a reference from
        // an earlier call must not be used afterwards.
        if (object_)
            engine_.DestroyImmediate(object_);
        settings_.FileServerPort = port;
        object_ = engine_.CreateObject("LoginPageGetConfig");
        auto& loader = object_->AddComponent<LoginPageGetConfig>();
        loader.clientConfig = &settings_;
        loader.SetElementContainer(&dialogs_);
        loader.SetRemoteTexts(texts_);
        // Records the address instead of opening a browser.
        loader.SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return std::string();
        });
        loader.SetDownloadLimits(limits);
        // The version that the forced and optional versions of all the tests are measured against.
        loader.SetApplicationVersion("1.4.2");
        return loader;
    }
    // Runs the service as the root object does: frames until it completes or `until` holds.
    Engine::Future<void> Run(LoginPageGetConfig& loader, const std::function<bool()>& until = {}) {
        // The future may come back unfinished, because `until` held or the frames ran out, so
        // callers check its state themselves.
        Engine::Future<void> done = engine_.Spawn(loader.Run());
        Frames([&] { return done.IsDone() || (until && until()); });
        return done;
    }
    // Steps frames (in real time too, for the download's thread) until the condition holds.
    void Frames(const std::function<bool()>& condition, int maxFrames = 4000) {
        // The condition is tested before each step, so one that already holds steps no frame. With
        // a condition that is never true the loop runs exactly maxFrames, which the tests use to
        // show that nothing more happens.
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            runner_.Step();
            std::this_thread::sleep_for(1ms);
        }
    }

    SOClientConfig settings_;
    FakeElementContainer dialogs_;
    std::shared_ptr<FakeRemoteTexts> texts_ = std::make_shared<FakeRemoteTexts>();
    std::vector<std::string> opened_;
    Engine::Ref<Engine::GameObject> object_;
};

TEST_F(LoginPageGetConfigTest, AFailedOrUnusableDownloadFallsBackToTheCachedCopyAndKeepsIt) {
    struct Case {
        const char* name;
        std::function<void(LocalHttpServer&)> serve;
        const char* error;  // the start of the logged error
    };
    // Valid JSON with a valid version, blown up by 5000 blanks to more than the 4096 bytes
    // allowed, so its size is the only ground for refusing it.
    const std::string padded = R"({"SoftUpdateVersion": "1.0")" + std::string(5000, ' ') + "}";
    const Case cases[] = {
        {"not found", [](LocalHttpServer& s) { s.Serve("/GeneralConfig.json", "gone", 404, "text/plain"); },
         "[KLOG Error][GeneralConfig] downloading config encountered error \"HTTP status 404\""},
        {"no answer", [](LocalHttpServer& s) { s.Hang("/GeneralConfig.json"); },
         "[KLOG Error][GeneralConfig] downloading config encountered error \"no complete answer within 300 "
         "ms\""},
        {"oversized", [&](LocalHttpServer& s) { s.Serve("/GeneralConfig.json", padded); },
         "[KLOG Error][GeneralConfig] downloading config encountered error \"the answer is larger than 4096 "
         "bytes\""},
        {"cut JSON", [](LocalHttpServer& s) { s.Serve("/GeneralConfig.json", R"({"SoftUpdateVersion": )"); },
         "[KLOG Error][GeneralConfig] Deserializing config encountered error \""},
        {"not an object", [](LocalHttpServer& s) { s.Serve("/GeneralConfig.json", "[1, 2]"); },
         "[KLOG Error][GeneralConfig] Deserializing config encountered error \""},
        {"wrong type",
         [](LocalHttpServer& s) { s.Serve("/GeneralConfig.json", R"({"LocalizationUpdateTime": "soon"})"); },
         "[KLOG Error][GeneralConfig] Deserializing config encountered error \""},
        {"not a version",
         [](LocalHttpServer& s) {
             // The forced version 9.0 is well formed and would block 1.4.2, yet the login goes on:
             // one bad field rejects the whole config, and no part of it is taken over.
             s.Serve("/GeneralConfig.json", R"({"SoftUpdateVersion": "7", "ForceUpdateVersion": "9.0"})");
         },
         "[KLOG Error][GeneralConfig] Deserializing config encountered error \""},
        {"unknown store",
         [](LocalHttpServer& s) {
             // Elsewhere is not the name of a distribution, and one such key is enough to reject
             // the config.
             s.Serve("/GeneralConfig.json", R"({"DownloadUrlMap": {"Elsewhere": "https://x.example"}})");
         },
         "[KLOG Error][GeneralConfig] Deserializing config encountered error \""},
    };
    // Both versions lie below 1.4.2, so falling back to this copy opens no dialog and leaves the
    // login free.
    Cache(Config("1.0", "1.2", 5));
    const std::string cachedJson = CachedJson();
    const std::string storedText = StoredText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count of one error below belongs to this case alone.
        engineLog_.clear();
        LocalHttpServer server;
        c.serve(server);
        server.Start();
        // The short time limit matters for the server that never answers, and the byte limit for
        // the padded config.
        LoginPageGetConfig& loader = MakeLoader(server.Port(), {300ms, 4096});
        Engine::Future<void> done = Run(loader);
        ASSERT_TRUE(done.HasSucceeded());
        EXPECT_TRUE(loader.CanLogin()) << "the cached versions let the login go on";
        EXPECT_EQ(ErrorsStartingWith(c.error).size(), 1u);
        EXPECT_EQ(CachedJson(), cachedJson) << "the cached copy is kept as it was";
        EXPECT_EQ(StoredText(), storedText);
        EXPECT_EQ(dialogs_.requests.size(), 0u);
    }
}

TEST_F(LoginPageGetConfigTest, AGoodDownloadReplacesTheCachedCopy) {
    // Versions that differ from the served ones, so the checks below can tell the two copies
    // apart. The time is the same 5 as in the download, which is why no refresh of the texts is
    // expected.
    Cache(Config("0.1", "0.1", 5));
    LocalHttpServer server;
    server.Serve("/GeneralConfig.json",
                 R"({"SoftUpdateVersion": "1.4", "ForceUpdateVersion": "1.0", "LocalizationUpdateTime": 5,
                     "DownloadUrlMap": {"PlayStore": "https://play.example.org/app", "Bazaar": "https://b.example"}})");
    server.Start();
    LoginPageGetConfig& loader = MakeLoader(server.Port());
    // The login is closed until the service has run.
    EXPECT_FALSE(loader.CanLogin());
    ASSERT_TRUE(Run(loader).HasSucceeded());
    EXPECT_TRUE(loader.CanLogin());
    const auto& cached = KCache::GeneralConfig().Value();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->SoftUpdateVersion, "1.4");
    EXPECT_EQ(cached->ForceUpdateVersion, "1.0");
    EXPECT_EQ(*cached->DownloadUrlMap->Find(ClientDistribution::Bazaar), "https://b.example");
    // The memory copy and the stored text have to agree, or the next start would fall back to an
    // older config.
    EXPECT_EQ(StoredText(), CachedJson()) << "stored for the next start";
    EXPECT_TRUE(engineLog_.empty());
    EXPECT_TRUE(texts_->forced.empty()) << "the texts have not changed";
}

// The application is 1.4.2 in every case.
TEST_F(LoginPageGetConfigTest, TheVersionsDecideBetweenAForcedAnOptionalAndNoUpdate) {
    struct Case {
        const char* force;
        const char* soft;
        const char* term;  // nullptr: no dialog
        const char* logged;
    };
    // The forced version is looked at first: with 1.5 and 1.6 both are newer than 1.4.2 and the
    // forced dialog wins. With 1.4 and 1.5 only the optional one is newer. The log says Force
    // Update in either case, so the dialog's term is what tells the two apart.
    const Case cases[] = {
        {"1.5", "1.6", "UI/UIE_Update_Force", "[KLOG Log][GeneralConfig] Force Update: 1.4.2 < 1.5"},
        {"1.4", "1.5", "UI/UIE_Update_Optional", "[KLOG Log][GeneralConfig] Force Update: 1.4.2 < 1.5"},
        {"1.4.2", "1.4.3", "UI/UIE_Update_Optional", "[KLOG Log][GeneralConfig] Force Update: 1.4.2 < 1.4.3"},
        {"1.4", "1.4.2", nullptr, nullptr},  // equal to the optional version: nothing
        {"0.9", "1.4", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.force) + " / " + c.soft);
        clientLog_.clear();
        // Forgets the dialog and the counts of the previous case.
        dialogs_ = {};
        Cache(Config(c.force, c.soft, 0));
        LoginPageGetConfig& loader = MakeLoader(1);  // nothing listens there: the cached copy decides
        // While a dialog is open the service does not finish, so the run has to stop when the
        // dialog appears. In the cases without one it ends with the service.
        Engine::Future<void> done = Run(loader, [&] { return dialogs_.dialog.showCount > 0; });
        if (!c.term) {
            EXPECT_TRUE(done.HasSucceeded());
            EXPECT_TRUE(loader.CanLogin());
            EXPECT_EQ(dialogs_.dialog.showCount, 0);
            continue;
        }
        ASSERT_EQ(dialogs_.dialog.showCount, 1);
        EXPECT_EQ(dialogs_.requests, (std::vector<std::pair<bool, bool>>{{false, false}}));
        EXPECT_EQ(dialogs_.dialog.shown->LocKeyDialog, c.term);
        EXPECT_EQ(dialogs_.dialog.shown->LocKeyFirstBtnTxt, "UI/UIE_Ok_Text");
        EXPECT_TRUE(Logged(c.logged));
        const bool optional = std::string(c.term) == "UI/UIE_Update_Optional";
        // A forced update has no second button action, so the player cannot decline it.
        EXPECT_EQ(static_cast<bool>(dialogs_.dialog.shown->OnClickSecondBtn), optional);
        if (optional) {
            EXPECT_EQ(dialogs_.dialog.shown->LocKeySecondBtnTxt, "UI/UIE_No_Text");
        }

        // The store button opens the build's store page and leaves the dialog open.
        opened_.clear();
        dialogs_.dialog.ClickFirst();
        dialogs_.dialog.ClickFirst();
        EXPECT_EQ(opened_, (std::vector<std::string>{kStorePage, kStorePage}));
        EXPECT_EQ(dialogs_.dialog.closeCount, 0);
        // Thirty idle frames show that visiting the store does not count as an answer to the
        // dialog.
        Frames([] { return false; }, 30);
        EXPECT_FALSE(done.IsDone());
        EXPECT_FALSE(loader.CanLogin());
        if (optional) {
            dialogs_.dialog.ClickSecond();
            EXPECT_EQ(dialogs_.dialog.closeCount, 1);
            // Once the dialog is declined, the service has to end within ten frames.
            Frames([&] { return done.IsDone(); }, 10);
            EXPECT_TRUE(done.HasSucceeded());
            EXPECT_TRUE(loader.CanLogin()) << "declining the optional update lets the login go on";
        }
    }
}

TEST_F(LoginPageGetConfigTest, AStorePageMissingForTheDistributionOpensNothing) {
    PreGameConfig config = Config("1.0", "1.5", 0);
    // Config() has entered a page for PlayStore only, so the map holds nothing for this
    // distribution. The dialog still appears, and its store button does nothing.
    settings_.ClientDistro = ClientDistribution::Myket;
    Cache(config);
    LoginPageGetConfig& loader = MakeLoader(1);
    Run(loader, [&] { return dialogs_.dialog.showCount > 0; });
    ASSERT_EQ(dialogs_.dialog.showCount, 1);
    dialogs_.dialog.ClickFirst();
    EXPECT_TRUE(opened_.empty());
}

TEST_F(LoginPageGetConfigTest, ADownloadedForcedVersionBlocksTheLogin) {
    // By this copy the login could go on, so the dialog below can only come from the downloaded
    // versions.
    Cache(Config("1.0", "1.0", 0));
    LocalHttpServer server;
    server.Serve("/GeneralConfig.json", R"({"SoftUpdateVersion": "2.0", "ForceUpdateVersion": "2.0"})");
    server.Start();
    LoginPageGetConfig& loader = MakeLoader(server.Port());
    Engine::Future<void> done = Run(loader, [&] { return dialogs_.dialog.showCount > 0; });
    ASSERT_EQ(dialogs_.dialog.showCount, 1);
    EXPECT_EQ(dialogs_.dialog.shown->LocKeyDialog, "UI/UIE_Update_Force");
    // No click follows, and the service has to stay unfinished however many frames pass.
    Frames([] { return false; }, 60);
    EXPECT_FALSE(done.IsDone());
    EXPECT_FALSE(loader.CanLogin());
    EXPECT_EQ(loader.Checks(),
              std::vector<LoginPageGetConfig::ConfigCheck>{LoginPageGetConfig::ConfigCheck::UpdateVersion});
}

TEST_F(LoginPageGetConfigTest, WithoutADialogAnOptionalUpdateLetsTheLoginGoOnAForcedOneDoesNot) {
    // From here on the container has no dialog to hand out, so the loader has to decide without
    // the player.
    dialogs_.available = false;
    Cache(Config("1.0", "1.5", 0));
    LoginPageGetConfig& optional = MakeLoader(1);
    EXPECT_TRUE(Run(optional).HasSucceeded());
    EXPECT_TRUE(optional.CanLogin());
    EXPECT_TRUE(LoggedError(
        "[KLOG Error][GeneralConfig] The optional update dialog cannot be shown; the login goes on"));

    Cache(Config("2.0", "2.0", 0));
    // Destroys the loader behind `optional`, which must not be used below this line.
    LoginPageGetConfig& forced = MakeLoader(1);
    // With no dialog to wait for, the logged error is the sign that the loader has reached its
    // decision.
    Engine::Future<void> done =
        Run(forced, [&] { return !ErrorsStartingWith("[KLOG Error][GeneralConfig] The forced").empty(); });
    Frames([] { return false; }, 30);
    EXPECT_FALSE(done.IsDone());
    EXPECT_FALSE(forced.CanLogin());
    EXPECT_TRUE(LoggedError(
        "[KLOG Error][GeneralConfig] The forced update dialog cannot be shown; the login stays closed"));
}

TEST_F(LoginPageGetConfigTest, WithoutAnyVersionsTheLoginGoesOnWithAnError) {
    // A first start: the shipped default is empty, and the download fails.
    ASSERT_NE(KCache::GeneralConfig().Value(), nullptr);
    // The cached object exists but its versions do not, so a check for null alone would not notice
    // a first start.
    EXPECT_FALSE(KCache::GeneralConfig().Value()->ForceUpdateVersion.has_value());
    LoginPageGetConfig& loader = MakeLoader(1);
    ASSERT_TRUE(Run(loader).HasSucceeded());
    EXPECT_TRUE(loader.CanLogin());
    // The failed download logs an error of its own, so the count is taken only over lines that
    // start with this text.
    EXPECT_EQ(ErrorsStartingWith("[KLOG Error][GeneralConfig] The update check is skipped: ").size(), 1u);
    EXPECT_EQ(dialogs_.requests.size(), 0u);
}

TEST_F(LoginPageGetConfigTest, ANewerTextChangeStartsARefreshThatTheLoginDoesNotWaitFor) {
    Cache(Config("1.0", "1.0", 5));
    // Serves a config that differs from the cached one in its time alone, so the time is all that
    // can start a refresh.
    const auto serveTime = [](LocalHttpServer& server, const char* time) {
        server.Serve(
            "/GeneralConfig.json",
            std::string(
                R"({"SoftUpdateVersion": "1.0", "ForceUpdateVersion": "1.0", "LocalizationUpdateTime": )") +
                time + "}");
        server.Start();
    };
    {
        // The block ends this server before the second one starts; its download leaves the cached
        // time at 5.
        LocalHttpServer same;
        serveTime(same, "5");
        ASSERT_TRUE(Run(MakeLoader(same.Port())).HasSucceeded());
        EXPECT_TRUE(texts_->forced.empty()) << "an equal time starts no refresh";
    }
    LocalHttpServer newer;
    // 6 is later than the cached 5, which starts the refresh.
    serveTime(newer, "6");
    LoginPageGetConfig& loader = MakeLoader(newer.Port());
    ASSERT_TRUE(Run(loader).HasSucceeded());
    // One entry means one import, and its value true means that it was forced.
    EXPECT_EQ(texts_->forced, std::vector<bool>{true}) << "a forced import of the remote sheet";
    EXPECT_TRUE(Logged("[KLOG Log][GeneralConfig] Updating Localization"));
    EXPECT_TRUE(loader.CanLogin()) << "before the refresh has ended";
    EXPECT_EQ(KCache::GeneralConfig().Value()->LocalizationUpdateTime, 6);

    // The fake keeps the callback until the test calls it, so the refresh was still open when
    // CanLogin was checked above. An answer that carries an error logs both the end of the update
    // and the error.
    texts_->callback(true, "the sheet is gone");
    EXPECT_TRUE(Logged("[KLOG Log][GeneralConfig] Localization Updated"));
    EXPECT_TRUE(LoggedError(
        "[KLOG Error][GeneralConfig] Updating localization encountered error \"the sheet is gone\""));

    // Copied before the loader is destroyed, to play an answer that arrives too late.
    const auto late = texts_->callback;
    engine_.DestroyImmediate(object_);
    // Emptied so that any line found below can only come from the late answer.
    clientLog_.clear();
    late(true, "");  // an answer after the loader is gone changes nothing
    EXPECT_TRUE(clientLog_.empty());
}

}  // namespace
}  // namespace Korvane::CxClient::LoginScene

namespace Korvane::CxClient::LoginScene {
namespace {

// Covers a loader that nobody has given settings: it has to find the shipped asset by itself
// during Run.
TEST_F(LoginPageGetConfigTest, WithoutGivenSettingsTheShippedSettingsAssetIsUsed) {
    LoginPageGetConfig& loader = MakeLoader(1);
    // MakeLoader has set the pointer, so it is taken away again before the service starts.
    loader.clientConfig = nullptr;
    Cache(Config("1.0", "1.0", 0));
    // The shipped settings decide where the download goes, and its outcome does not matter here,
    // so a short limit keeps the wait small.
    loader.SetDownloadLimits({200ms, 4096});
    // Asks only that the service ends; the settings it picked up are what the checks below are
    // about.
    ASSERT_TRUE(Run(loader).IsDone());
    ASSERT_NE(loader.clientConfig, nullptr);
    EXPECT_EQ(loader.clientConfig->Name(), "ClientConfig");
    EXPECT_EQ(loader.clientConfig->FileServerPort, 7351);
}

}  // namespace
}  // namespace Korvane::CxClient::LoginScene
