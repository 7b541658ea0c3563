/*
 * Checks how an app version is weighed against a forced and an optional one: a table pins the
 * requirement and the version reported with it, and a second test pins which inputs throw instead
 * of giving a decision.
 */
#include "client/net/config/UpdateCheck.h"

#include <gtest/gtest.h>

#include "shared/version/Version.h"

namespace Korvane::CxClient {
namespace {

TEST(UpdateCheckTest, ForcedOptionalOrNoUpdateByVersion) {
    struct Case {
        const char* app;
        const char* forced;
        const char* optional;
        UpdateRequirement requirement;
        // The version the decision names: the forced one when Forced, the optional one when
        // Optional, and the app's own when None. It is compared as parsed and printed again, so
        // app "1.0.0-rc1" is expected back as "1.0.1".
        const char* required;
    };
    const Case cases[] = {
        {"1.4.2", "1.4", "1.5", UpdateRequirement::Optional, "1.5"},  // forced <= app < optional
        {"1.4", "1.4", "1.5", UpdateRequirement::Optional, "1.5"},    // equal to the forced: not forced
        {"1.5", "1.4", "1.5", UpdateRequirement::None, "1.5"},        // equal to the optional: nothing
        {"1.5.1", "1.4", "1.5", UpdateRequirement::None, "1.5.1"},
        {"1.3.9", "1.4", "1.5", UpdateRequirement::Forced, "1.4"},
        {"1.4", "1.4.0", "1.5", UpdateRequirement::Forced, "1.4.0"},  // a missing part counts as lower
        {"1.9", "1.10", "1.10", UpdateRequirement::Forced, "1.10"},   // parts compare as numbers
        {"2.0", "1.10", "1.10", UpdateRequirement::None, "2.0"},
        {"1.0.0-rc1", "1.0.0", "1.0.0", UpdateRequirement::None, "1.0.1"},  // "rc1" runs into the last part
        {"1.0", "v1.0", "release-1.2", UpdateRequirement::Optional, "1.2"},
        {"1.0", "2.0", "1.5", UpdateRequirement::Forced, "2.0"},  // forced wins over optional
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same two checks.
        SCOPED_TRACE(std::string(c.app) + " / " + c.forced + " / " + c.optional);
        const UpdateDecision d = DecideUpdate(c.app, std::string(c.forced), std::string(c.optional));
        EXPECT_EQ(d.Requirement, c.requirement);
        EXPECT_EQ(d.Required.ToString(), c.required);
    }
}

// Each call has one bad argument beside two good ones, so the throw can be pinned on that
// argument.
TEST(UpdateCheckTest, MissingOrMalformedVersionsAreErrors) {
    EXPECT_THROW(DecideUpdate("1.0", std::nullopt, std::string("1.0")), CxShared::VersionFormatError);
    EXPECT_THROW(DecideUpdate("1.0", std::string("1.0"), std::nullopt), CxShared::VersionFormatError);
    // A single number is no version here; two parts, as in "1.0", are enough.
    EXPECT_THROW(DecideUpdate("1.0", std::string("7"), std::string("1.0")), CxShared::VersionFormatError);
    EXPECT_THROW(DecideUpdate("1", std::string("1.0"), std::string("1.0")), CxShared::VersionFormatError);
}

}  // namespace
}  // namespace Korvane::CxClient
