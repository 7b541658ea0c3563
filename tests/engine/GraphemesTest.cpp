// User-perceived characters: where a caret may stand in texts of combining marks, emoji sequences,
// flags, Hangul syllables and line ends.
#include "engine/text/Graphemes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvane::Engine {
namespace {

// Boundaries are byte offsets in ascending order, not character indexes. Both tests rely on that
// order, and a text of n clusters lists n + 1 offsets.
struct Case {
    const char* name;
    std::string text;
    std::vector<size_t> boundaries;  // every one, 0 and the end included
};

const std::vector<Case>& Cases() {
    // A hex escape in C++ takes as many hex digits as follow it, so a text that goes on with a
    // letter such as b or a digit such as 5 is split into two literals. Offsets add up the UTF-8
    // lengths: the family is 4 + 3 + 4 + 3 + 4 = 18 bytes with no boundary inside.
    static const std::vector<Case> cases = {
        {"ascii", "ab", {0, 1, 2}},
        {"e with a combining acute, then x", "e\xCC\x81x", {0, 3, 4}},
        {"a with two combining marks",
         "a\xCC\x81\xCC\xA3"
         "b",
         {0, 5, 6}},
        {"thumbs up with a skin tone",
         "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"
         "!",
         {0, 8, 9}},
        // man, ZWJ, woman, ZWJ, girl: one family.
        {"family joined by zero-width joiners",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
         {0, 18}},
        {"two flags: regional indicators pair up",
         "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
         {0, 8, 16}},
        {"heart with variation selector",
         "\xE2\x9D\xA4\xEF\xB8\x8F"
         "a",
         {0, 6, 7}},
        {"Hangul jamo L V T make one syllable", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", {0, 9}},
        {"CR LF is one", "a\r\nb", {0, 1, 3, 4}},
        {"Latin, Hebrew and a digit",
         "x\xD7\xA9\xD7\x9C"
         "5",
         {0, 1, 3, 5, 6}},
        {"ill-formed bytes stand alone",
         "a\xFF\xFE"
         "b",
         {0, 1, 2, 3, 4}},
        {"a lone combining mark at the start",
         "\xCC\x81"
         "a",
         {0, 2, 3}},
        {"empty", "", {0}},
    };
    return cases;
}

TEST(GraphemesTest, NextAndPreviousStepOverWholeClusters) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<size_t> forward{0};
        // Each result becomes the next starting point, so the loop ends only if Next moves forward
        // from every boundary.
        for (size_t at = 0; at < c.text.size();)
            forward.push_back(at = Graphemes::Next(c.text, at));
        EXPECT_EQ(forward, c.boundaries);
        std::vector<size_t> backward{c.text.size()};
        // Walking back finds the last boundary first. Inserting at the front restores ascending
        // order, so the same expected list serves both directions.
        for (size_t at = c.text.size(); at > 0;)
            backward.insert(backward.begin(), at = Graphemes::Previous(c.text, at));
        EXPECT_EQ(backward, c.boundaries);
        // The empty text has the single boundary 0 and therefore counts 0 clusters.
        EXPECT_EQ(Graphemes::Count(c.text), c.boundaries.size() - 1);
        EXPECT_EQ(Graphemes::Next(c.text, c.text.size() + 5), c.text.size()) << "past the end stays there";
        EXPECT_EQ(Graphemes::Previous(c.text, 0), 0u);
    }
}

TEST(GraphemesTest, EveryByteFloorsToItsClusterAndPrefixesEndOnBoundaries) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (size_t at = 0; at <= c.text.size(); ++at) {
            size_t start = 0;
            // The last boundary not beyond the byte wins. In the CR LF text, byte 2 lies between
            // CR and LF and gives 1.
            for (size_t b : c.boundaries)
                if (b <= at)
                    start = b;
            EXPECT_EQ(Graphemes::Floor(c.text, at), start) << "byte " << at;
            // Here the same number is a byte budget: 15 bytes of the two flags hold just the first
            // one, so the answer is 8.
            EXPECT_EQ(Graphemes::FitBytes(c.text, at), start) << "at most " << at << " bytes";
            // From inside a cluster the next boundary is its end, the previous one its start.
            if (at < c.text.size() && at != start)
                EXPECT_EQ(Graphemes::Previous(c.text, at), start) << "byte " << at;
        }
    }
}

}  // namespace
}  // namespace Korvane::Engine
