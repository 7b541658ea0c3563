/*
 * Checks loading translation tables from JSON, choosing a language and looking up terms. LoadTable
 * returns an error text, so an empty string means success, and a rejected table leaves no language
 * behind. Get tries the current language, then English, then returns the key itself, and fills
 * named placeholders from the parameters it is given.
 */
#include <gtest/gtest.h>

#include "engine/localization/Localization.h"

namespace Korvane::Engine {
namespace {

const char* kArabic =
    R"({"code":"ar","name":"Arabic","rightToLeft":true,"terms":{"UI/UIE_Ok_Text":"\u0645\u0648\u0627\u0641\u0642"}})";

TEST(LocalizationTest, ShippedEnglishTableLoads) {
    Localization loc;
    auto errors = loc.LoadDirectory(std::string(CX_SOURCE_DIR) + "/assets/localization");
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_TRUE(loc.SetLanguage("en"));
    EXPECT_EQ(loc.Get("UI/UIE_Ok_Text"), "OK");
    EXPECT_FALSE(loc.IsRightToLeft());
    // The server's own message fills the whole dialog text.
    EXPECT_EQ(loc.Get("UI/UIE_ServerCustomMessage", {{"CUSTOMEMESSAGE", "Back in five minutes."}}),
              "Back in five minutes.");
}

TEST(LocalizationTest, LookupFallsBackToEnglishThenToTheKey) {
    Localization loc;
    ASSERT_EQ(loc.LoadTable(R"({"code":"en","terms":{"A":"a-en","B":"b-en"}})"), "");
    ASSERT_EQ(loc.LoadTable(R"({"code":"de","terms":{"A":"a-de"}})"), "");
    ASSERT_TRUE(loc.SetLanguage("de"));
    EXPECT_EQ(loc.Get("A"), "a-de");
    EXPECT_EQ(loc.Get("B"), "b-en");
    EXPECT_EQ(loc.Get("UI/Missing"), "UI/Missing");
    EXPECT_FALSE(loc.HasTerm("UI/Missing"));
    // A language without a table is refused and the current one stays in force.
    EXPECT_FALSE(loc.SetLanguage("fr"));
    EXPECT_EQ(loc.CurrentLanguage(), "de");
}

TEST(LocalizationTest, ParametersFillNamedPlaceholdersOnly) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The value of NAME looks like a placeholder itself, which shows that inserted text is not
    // scanned again. Unknown names and an unclosed brace stay as written.
    const std::map<std::string, std::string> params{{"LEVEL", "7"}, {"NAME", "{LEVEL}"}};
    const Case cases[] = {
        {"Level {LEVEL}", "Level 7"},
        {"{NAME} stays literal", "{LEVEL} stays literal"},
        {"{UNKNOWN} and {", "{UNKNOWN} and {"},
        {"{LEVEL}{LEVEL}", "77"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localization::ApplyParameters(c.text, params), c.expected) << c.text;
}

TEST(LocalizationTest, LanguageChangeRaisesTheEventAndRtlFlag) {
    Localization loc;
    ASSERT_EQ(loc.LoadTable(R"({"code":"en","terms":{"UI/UIE_Ok_Text":"OK"}})"), "");
    ASSERT_EQ(loc.LoadTable(kArabic), "");
    int calls = 0;
    // The token is what RemoveListener needs. After the removal the count stays at 1.
    int token = loc.OnLanguageChanged([&] { ++calls; });
    loc.SetLanguage("en");
    EXPECT_EQ(calls, 0) << "already current";
    loc.SetLanguage("ar");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(loc.IsRightToLeft());
    EXPECT_EQ(loc.Get("UI/UIE_Ok_Text"), "\xd9\x85\xd9\x88\xd8\xa7\xd9\x81\xd9\x82");
    loc.RemoveListener(token);
    loc.SetLanguage("en");
    EXPECT_EQ(calls, 1);
}

TEST(LocalizationTest, MalformedTablesAreRejected) {
    Localization loc;
    // Most entries break one rule each: not JSON, not an object, no code, no terms, a term that is
    // not a string, a flag that is not a boolean.
    const char* bad[] = {"not json",
                         "[]",
                         R"({"terms":{}})",
                         R"({"code":"en"})",
                         R"({"code":"en","terms":{"A":3}})",
                         R"({"code":"en","rightToLeft":"yes","terms":{}})"};
    for (const char* text : bad)
        EXPECT_NE(loc.LoadTable(text), "") << text;
    EXPECT_TRUE(loc.Languages().empty());
}

}  // namespace
}  // namespace Korvane::Engine
