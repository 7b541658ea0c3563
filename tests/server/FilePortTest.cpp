// The HTTP file port: the general configuration and nothing else.

#include <gtest/gtest.h>

#include <httplib.h>

#include "server/FileServer.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

TEST(FilePort, ServesTheGeneralConfigurationOnly) {
    FileServer files("127.0.0.1", 0, SourceContent().generalConfigJson);
    files.Start();
    ASSERT_GT(files.Port(), 0);
    httplib::Client http("127.0.0.1", files.Port());
    const auto config = http.Get("/GeneralConfig.json");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    EXPECT_EQ(config->body, SourceContent().generalConfigJson);
    EXPECT_NE(config->body.find("ForceUpdateVersion"), std::string::npos);
    for (const char* path :
         {"/", "/../assets/CacheDefaultValues/OurProfile.json", "/accounts", "/GeneralConfig.json.bak"}) {
        const auto other = http.Get(path);
        ASSERT_TRUE(other) << path;
        EXPECT_EQ(other->status, 404) << path;
    }
    const auto upload = http.Post("/GeneralConfig.json", "{}", "application/json");
    ASSERT_TRUE(upload);
    EXPECT_NE(upload->status, 200);
    files.Stop();
}

TEST(FilePort, TheWelcomeCarriesTheConfiguredVersions) {
    EXPECT_EQ(SourceContent().welcomeJson,
              R"({"versionOptional":"0.0.1","versionForce":"0.0.1","downlaodUrlMap":null})");
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
