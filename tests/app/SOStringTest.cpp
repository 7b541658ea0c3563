/*
 * Checks how a parameterized string asset fills the %name% markers of its template: with the bare
 * term keys when it is loaded without a localization, and with the translations once Refresh is
 * given one. The tests write JSON into scratch assets and then fetch the asset by file name, so
 * the write has to come before the Get that reads it.
 */
#include <gtest/gtest.h>

#include "client/app/data/SOString.h"
#include "engine/localization/Localization.h"
#include "tests/app/HelperTestSupport.h"

namespace Korvane::Engine {
namespace {

class SOStringTest : public CxClient::Testing::ScratchAssetsTest {};

TEST_F(SOStringTest, MarkersOfEveryParameterAreReplacedByTheirTranslations) {
    Write("data/SOStringParameterized/Link.json", R"({"_parameterizedString": "%a% and %b%, again %a%",
        "_locParamMap": [{"Item1": "a", "Item2": "UI/First"}, {"Item1": "b", "Item2": "UI/Second"},
                         {"Item1": "c", "Item2": "UI/Unused"}]})");
    auto* text = engine_.DataAssets().Get<SOStringParameterized>("Link");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Value, "UI/First and UI/Second, again UI/First") << "no localization: the term keys";

    Localization texts;
    ASSERT_EQ(texts.LoadTable(
                  R"({"code": "en", "name": "English", "terms": {"UI/First": "one", "UI/Second": "two"}})"),
              "");
    texts.SetLanguage("en");
    // The value is built again from the template, not from the text shown before, so the keys put
    // in at load do not get in the way.
    text->Refresh(&texts);
    EXPECT_EQ(text->Value, "one and two, again one");
}

TEST_F(SOStringTest, ATemplateWithoutMarkersIsUnchanged) {
    // A single percent sign closes no marker, so the parameter named sure changes nothing although
    // that word is in the text.
    Write("data/SOStringParameterized/Plain.json", R"({"_parameterizedString": "100% sure",
        "_locParamMap": [{"Item1": "sure", "Item2": "UI/X"}]})");
    Write("data/SOStringParameterized/NoMap.json", R"({"_parameterizedString": "%a%"})");
    EXPECT_EQ(engine_.DataAssets().Get<SOStringParameterized>("Plain")->Value, "100% sure");
    EXPECT_EQ(engine_.DataAssets().Get<SOStringParameterized>("NoMap")->Value, "%a%");
    Write("data/SOString/Url.json", R"({"Value": "https://example.org/terms"})");
    EXPECT_EQ(engine_.DataAssets().Get<SOString>("Url")->Value, "https://example.org/terms");
}

}  // namespace
}  // namespace Korvane::Engine
