// Which hosts count as this machine, and which requests need TLS to the others.

#include <gtest/gtest.h>

#include "client/net/CredentialTransport.h"

namespace Korvane::CxClient {
namespace {

using CxShared::ServerRoutes;

TEST(CredentialTransport, OnlyLoopbackHostsTakeCredentialsInClear) {
    const struct {
        const char* host;
        bool loopback;
    } hosts[] = {
        {"127.0.0.1", true},
        {"127.8.9.10", true},
        {"localhost", true},
        {"::1", true},
        {"::ffff:127.0.0.1", true},
        {"203.0.113.7", false},
        {"10.0.0.1", false},
        {"::ffff:203.0.113.7", false},
        {"game.example.org", false},
        {"localhost.example.org", false},
        {"", false},
    };
    for (const auto& c : hosts) {
        EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
        // Made anew for each host, since UseSSL is switched on further down and the first checks
        // need it off.
        NetClientSettings settings;
        settings.ServerIP = c.host;
        for (ServerRoutes route : {ServerRoutes::Register, ServerRoutes::Login, ServerRoutes::LinkAccount}) {
            EXPECT_EQ(RefusedInClear(settings, route), !c.loopback) << c.host;
        }
        // Ping is allowed in clear to every host listed, and TLS lifts the refusal for Login.
        EXPECT_FALSE(RefusedInClear(settings, ServerRoutes::Ping)) << c.host;
        settings.UseSSL = true;
        EXPECT_FALSE(RefusedInClear(settings, ServerRoutes::Login)) << c.host;
    }
}

}  // namespace
}  // namespace Korvane::CxClient
