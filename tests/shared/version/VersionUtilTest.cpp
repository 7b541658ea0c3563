#include "shared/version/VersionUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Korvane::CxShared {
namespace {

TEST(VersionUtilTest, SemanticTextsBecomeVersions) {
    struct Case {
        const char* text;
        Version version;
        const char* printed;
    };
    const Case cases[] = {
        {"1.2", {1, 2, -1, -1}, "1.2"},          {"1.2.3", {1, 2, 3, -1}, "1.2.3"},
        {"1.2.3-rc1", {1, 2, 31, -1}, "1.2.31"},  // the digits of the last part run together
        {"x1.2", {1, 2, -1, -1}, "1.2"},         {"v2.0.1.7", {2, 0, 1, 7}, "2.0.1.7"},
        {"1.2-beta.3", {1, 2, 3, -1}, "1.2.3"},  {"01.002", {1, 2, -1, -1}, "1.2"},
    };
    for (const auto& c : cases) {
        const Version v = VersionUtil::ConvertSemanticToDotnetVersion(c.text);
        EXPECT_EQ(v, c.version) << c.text;
        EXPECT_EQ(v.ToString(), c.printed) << c.text;
    }
    EXPECT_EQ(VersionUtil::ConvertSemanticToDotnetVersion("1.2.3").ComponentCount(), 3);
}

TEST(VersionUtilTest, TextsThatAreNotTwoToFourComponentsFail) {
    const char* cases[] = {
        "7",              // a single number
        "",               // nothing at all
        "abc",            // nothing left after cleaning
        "1..2",           // an empty part
        "1.2.",           // an empty last part
        ".1.2",           // an empty first part
        "1.2.3.4.5",      // five components
        "1.99999999999",  // does not fit a component
        "rc-1",           // a single number after cleaning
    };
    for (const char* text : cases) {
        EXPECT_THROW(VersionUtil::ConvertSemanticToDotnetVersion(text), VersionFormatError) << text;
    }
    EXPECT_THROW(VersionUtil::ConvertSemanticToDotnetVersion(std::nullopt), VersionFormatError);
}

TEST(VersionUtilTest, MissingComponentsCompareLower) {
    const auto v = [](const char* text) { return VersionUtil::ConvertSemanticToDotnetVersion(text); };
    EXPECT_LT(v("1.2"), v("1.2.0"));
    EXPECT_LT(v("1.2.0"), v("1.2.0.0"));
    EXPECT_GT(v("1.10"), v("1.9"));
    EXPECT_LT(v("1.9.9.9"), v("1.10"));
    EXPECT_EQ(v("1.2.3"), v("1.2.3"));
    EXPECT_GT(v("2.0"), v("1.99.99"));
}

}  // namespace
}  // namespace Korvane::CxShared
