/*
 * Checks which settings files the data asset store turns into an SOClientConfig and what is
 * derived from them. The first two tests start an engine on an assets root, the shipped folder or
 * a temporary one, and ask the store for settings by file name. The last one works on a bare
 * object and follows the server name from a version text to its removal by Unload.
 */
#include "client/net/config/SOClientConfig.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/Engine.h"
#include "engine/assets/DataAssetStore.h"
#include "tests/engine/TempFolder.h"

namespace Korvane::CxClient {
namespace {

using Engine::HeadlessRunner;
using Engine::Testing::TempFolder;

// Everything but the assets root stays as the headless defaults have it.
Engine::EngineOptions WithAssets(const std::filesystem::path& root) {
    Engine::EngineOptions o = HeadlessRunner::DefaultOptions();
    o.assetsRoot = root;
    return o;
}

TEST(SOClientConfigTest, TheAuthoredSettingsPointAtTheLoopbackServer) {
    HeadlessRunner runner(WithAssets(std::filesystem::path(CX_SOURCE_DIR) / "assets"));
    const SOClientConfig* config =
        runner.Engine().DataAssets().Get<SOClientConfig>(SOClientConfig::kDefaultName);
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->ServerIP, "127.0.0.1");
    EXPECT_EQ(config->ServerPort, 7350);
    EXPECT_EQ(config->FileServerPort, 7351);
    EXPECT_FALSE(config->UseSSL);
    EXPECT_TRUE(config->ServerResTimeoutEnabled);
    EXPECT_EQ(config->ClientDistro, CxShared::ClientDistribution::None);
    EXPECT_EQ(config->ServerName, "game1-0.corsalis.localhost") << "formed from the version 1.0.0 at load";
    // The address is built with FileServerPort, 7351, not with the game server's 7350.
    EXPECT_EQ(config->GeneralConfigUrl(), "http://127.0.0.1:7351/GeneralConfig.json");
}

TEST(SOClientConfigTest, SettingsThatCannotBeUsedAreNotLoaded) {
    TempFolder folder;
    // The stream is a temporary, so the file is closed at the end of the statement and complete
    // before the engine below starts.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder.Path() / "data/SOClientConfig");
        std::ofstream(folder.Path() / "data/SOClientConfig" / (name + ".json")) << text;
    };
    // Valid ports shared by most files, so that each rejected file has a single fault and a null
    // result can be put down to it.
    const std::string ports = R"("ServerPort": 7350, "FileServerPort": 7351)";
    write("Store", R"({"ServerIP": "play.example.org", "ClientDistro": "PlayStore", )" + ports + "}");
    // The store may also be given by number: 2 loads as Myket. The IPv6 address must come out in
    // brackets in the URL, as its own colons would run into the one before the port.
    write("Numbered", R"({"ServerIP": "::1", "ClientDistro": 2, )" + ports + "}");
    write("NoAddress", "{" + ports + "}");
    write("PathInAddress", R"({"ServerIP": "host/../x", )" + ports + "}");
    write("UserInAddress", R"({"ServerIP": "user@host", )" + ports + "}");
    write("Blank", R"({"ServerIP": "a b", )" + ports + "}");
    write("PortZero", R"({"ServerIP": "127.0.0.1", "ServerPort": 0, "FileServerPort": 7351})");
    // 70000 lies above 65535, the highest port number.
    write("PortTooLarge", R"({"ServerIP": "127.0.0.1", "ServerPort": 7350, "FileServerPort": 70000})");
    write("UnknownStore", R"({"ServerIP": "127.0.0.1", "ClientDistro": "Elsewhere", )" + ports + "}");

    HeadlessRunner runner(WithAssets(folder.Path()));
    auto& store = runner.Engine().DataAssets();
    const SOClientConfig* byName = store.Get<SOClientConfig>("Store");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->ClientDistro, CxShared::ClientDistribution::PlayStore);
    const SOClientConfig* byNumber = store.Get<SOClientConfig>("Numbered");
    ASSERT_NE(byNumber, nullptr);
    EXPECT_EQ(byNumber->ClientDistro, CxShared::ClientDistribution::Myket);
    EXPECT_EQ(byNumber->GeneralConfigUrl(), "http://[::1]:7351/GeneralConfig.json");
    // All files sit in one folder, so this also shows that a rejected file does not keep Store and
    // Numbered from loading.
    for (const char* bad : {"NoAddress", "PathInAddress", "UserInAddress", "Blank", "PortZero",
                            "PortTooLarge", "UnknownStore"}) {
        EXPECT_EQ(store.Get<SOClientConfig>(bad), nullptr) << bad;
    }
}

TEST(SOClientConfigTest, TheTlsHostNameTakesTheFirstTwoNumbersOfTheVersion) {
    SOClientConfig config;
    config.ServerNamePrefix = "g";
    config.ServerNameSuffix = ".example.org";
    const std::pair<const char*, const char*> cases[] = {
        {"1.4.2", "g1-4.example.org"},
        {"12.07.3.9", "g12-07.example.org"},  // the text as written, not the number
        {"3", "g3-.example.org"},
        {"2.5", "g2-5.example.org"},
    };
    // One object serves all cases, so each call has to replace the previous name, not add to it.
    for (const auto& [version, name] : cases) {
        config.FormServerName(version);
        EXPECT_EQ(config.ServerName, name) << version;
    }
    config.Unload();
    EXPECT_EQ(config.ServerName, "");
}

}  // namespace
}  // namespace Korvane::CxClient
