// Every authored file reads through the shared model and writes back to the same tree (no unknown
// and no missing member) and to the same text (the kept form; run content_format after an edit).

#include <gtest/gtest.h>

#include <fstream>

#include "tests/assets/ContentFiles.h"
#include "tools/content/ContentFiles.h"

namespace Korvane::CxShared::ContentTest {
namespace {

TEST(ContentRoundTrip, EveryFileReadsWithNoUnknownOrMissingMemberAndIsKept) {
    const auto trips = RoundTripAll();
    ASSERT_EQ(trips.size(), 11u);
    for (const auto& trip : trips) {
        SCOPED_TRACE(trip.name);
        EXPECT_EQ(trip.error, "");
        std::string listed;
        for (const auto& difference : trip.differences)
            listed += "\n  " + difference;
        EXPECT_TRUE(trip.differences.empty()) << listed;
        EXPECT_TRUE(trip.kept) << "not in the kept form: run content_format on assets/";
    }
}

TEST(ContentRoundTrip, GeneralConfigDefaultIsEmptySoTheCacheBuildsAFreshRecord) {
    std::ifstream in(AssetPath(Content::kGeneralConfig), std::ios::binary);
    ASSERT_TRUE(in.good());
    EXPECT_EQ(in.peek(), std::ifstream::traits_type::eof());
}

}  // namespace
}  // namespace Korvane::CxShared::ContentTest
