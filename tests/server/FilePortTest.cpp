// The HTTP file port: the general configuration and the offer pictures, and nothing else.

#include <gtest/gtest.h>

#include <httplib.h>

#include "server/FileServer.h"
#include "shared/net/records/LoginRecords.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

// Asks the file server for paths over HTTP and checks which are served, which are refused, and how
// the picture address reaches a player. The first two tests run a FileServer alone, one with just
// the configuration text and one with the pictures as well. The third puts an image base into the
// game content and follows it through a login on the game server. The last one pins the text of
// the welcome. Served bodies are compared with the same SourceContent() that the server was given.
TEST(FilePort, ServesTheGeneralConfigurationOnly) {
    // Port 0 lets the system pick a free port, so the real number must be read from Port() once
    // the server has started.
    FileServer files("127.0.0.1", 0, SourceContent().generalConfigJson);
    files.Start();
    ASSERT_GT(files.Port(), 0);
    httplib::Client http("127.0.0.1", files.Port());
    const auto config = http.Get("/GeneralConfig.json");
    // The result is empty if no HTTP answer came at all; that must be ruled out before its status
    // is read.
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    EXPECT_EQ(config->body, SourceContent().generalConfigJson);
    // The comparison above would also hold for two empty texts, so one known key is looked for.
    EXPECT_NE(config->body.find("ForceUpdateVersion"), std::string::npos);
    for (const char* path :
         {"/", "/../assets/CacheDefaultValues/OurProfile.json", "/accounts", "/GeneralConfig.json.bak"}) {
        const auto other = http.Get(path);
        ASSERT_TRUE(other) << path;
        EXPECT_EQ(other->status, 404) << path;
    }
    const auto upload = http.Post("/GeneralConfig.json", "{}", "application/json");
    ASSERT_TRUE(upload);
    // Any refusal will do; the test does not fix the status code.
    EXPECT_NE(upload->status, 200);
    files.Stop();
}

TEST(FilePort, ServesThePicturesOfTheImageFolderAndNoOtherPath) {
    const GameContent& content = SourceContent();
    ASSERT_TRUE(content.images);
    // Every thumbnail and banner the default offers name is there, as a PNG.
    for (const char* name :
         {"offers/starter_thumb.png", "offers/starter_shop.png", "offers/personal_1_thumb.png",
          "offers/event_spring_thumb.png", "offers/event_summer_shop.png"}) {
        const auto found = content.images->find(name);
        ASSERT_NE(found, content.images->end()) << name;
        // A PNG file starts with one byte that is not text, followed by the letters PNG, so the
        // check skips the first character.
        EXPECT_EQ(found->second.substr(1, 3), "PNG") << name;
    }
    FileServer files("127.0.0.1", 0, content.generalConfigJson, {}, {}, content.images);
    // Binding apart from starting makes the port known before anything is served, and
    // ImageBaseUrl() needs that port.
    files.Bind();
    EXPECT_EQ(files.ImageBaseUrl(), "http://127.0.0.1:" + std::to_string(files.Port()) + "/images/");
    files.Start();
    httplib::Client http("127.0.0.1", files.Port());
    const auto thumbnail = http.Get("/images/offers/starter_thumb.png");
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->status, 200);
    EXPECT_EQ(thumbnail->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(thumbnail->body, content.images->at("offers/starter_thumb.png"));
    // Some of these would lead to a real picture if tidied up, such as the one with a ".." or a
    // doubled slash, and are still refused. %2e%2e is ".." in encoded form, and the last path
    // lacks the images prefix.
    for (const char* path :
         {"/images/", "/images/offers/", "/images/offers/missing.png", "/images/../accounts",
          "/images/offers/../offers/starter_thumb.png", "/images//offers/starter_thumb.png",
          "/images/%2e%2e/CacheDefaultValues/GameParam.json", "/offers/starter_thumb.png"}) {
        const auto other = http.Get(path);
        ASSERT_TRUE(other) << path;
        EXPECT_EQ(other->status, 404) << path;
    }
    files.Stop();
    // A wildcard host names no place a client can reach.
    EXPECT_EQ(FileServer("0.0.0.0", 1, "{}").ImageBaseUrl(), "");
}

TEST(FilePort, TheLoginCarriesTheImageBaseTheServerSets) {
    TempFolder folder;
    // Works on a copy, because SourceContent() serves below as the unchanged original. The base
    // must be set before the harness receives the content.
    GameContent content = SourceContent();
    content.SetImageBase("http://127.0.0.1:7351/images/");
    ServerHarness server(FastOptions(folder.Path()), content);
    TestClient client(server.Port());
    const Identity identity = client.RegisterAndLogin();
    // RegisterAndLogin hands back only the identity, so a second connection logs in to get at the
    // login answer itself.
    TestClient again(server.Port());
    again.ReadWelcome();
    const auto login = again.Login(identity).GetContent<CxShared::LoginResponse>();
    ASSERT_TRUE(login.gameConfig && login.gameConfig->gameParam);
    EXPECT_EQ(login.gameConfig->gameParam->cdnBaseUrl, "http://127.0.0.1:7351/images/");
    // Everything else of the configuration is the authored content.
    CxShared::GameParam sent = *login.gameConfig->gameParam;
    // Puts the one field that may differ back to its original value, so the comparison covers all
    // the others.
    sent.cdnBaseUrl = SourceContent().param.cdnBaseUrl;
    EXPECT_EQ(CxShared::Serialization::Serializer::ToJson(sent),
              CxShared::Serialization::Serializer::ToJson(SourceContent().param));
}

TEST(FilePort, TheWelcomeCarriesTheConfiguredVersions) {
    // Compared as literal text, which also pins the order of the keys and the explicit null.
    EXPECT_EQ(SourceContent().welcomeJson,
              R"({"versionOptional":"0.0.1","versionForce":"0.0.1","downlaodUrlMap":null})");
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
