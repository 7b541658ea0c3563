/*
 * Checks single-value assets that can keep their value in the preferences, as JSON text under the
 * asset's name. With saving on, a stored text that parses wins over the default; with saving off,
 * the preferences are neither read nor written.
 */
#include <gtest/gtest.h>

#include "client/app/data/SOPrimitiveType.h"
#include "tests/app/HelperTestSupport.h"

namespace Korvane::Engine {
namespace {

class SOPrimitiveTypeTest : public CxClient::Testing::ScratchAssetsTest {};

TEST_F(SOPrimitiveTypeTest, ASavedValueStoresItsDefaultOnFirstLoadAndReadsItBackLater) {
    Write("data/SOPrimitiveString/Language.json", R"({"save": true, "defaultValue": "en"})");
    auto* language = engine_.DataAssets().Get<SOPrimitiveString>("Language");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->Value(), "en");
    EXPECT_EQ(engine_.Prefs().GetString("Language"), "\"en\"") << "JSON of the value under the asset's name";

    int changes = 0;
    language->AddListener([&] { ++changes; });
    language->SetValue("tr");
    // One SetValue gives one notification, and adding the listener gives none.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(engine_.Prefs().GetString("Language"), "\"tr\"");
    // The cast holds only while the fixture's preferences use the memory backend.
    auto& backend = static_cast<MemoryPreferenceBackend&>(engine_.Prefs().Backend());
    EXPECT_EQ(std::get<std::string>(backend.Saved().at("Language")), "\"tr\"") << "flushed at once";

    // The next load of the asset reads the stored value.
    auto next = std::make_unique<SOPrimitiveString>();
    next->save = true;
    // The default differs from the stored "tr", so the value read below can only come from the
    // preferences.
    next->defaultValue = "en";
    EXPECT_EQ(engine_.DataAssets().Add<SOPrimitiveString>("Language", std::move(next)).Value(), "tr");
}

TEST_F(SOPrimitiveTypeTest, UnsavedValuesStartAtTheDefaultAndAStoredTextThatIsNoValueIsIgnored) {
    Write("data/SOPrimitiveFloat/Volume.json", R"({"save": false, "defaultValue": 0.5})");
    engine_.Prefs().SetString("Volume", "0.9");
    auto* volume = engine_.DataAssets().Get<SOPrimitiveFloat>("Volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_FLOAT_EQ(volume->Value(), 0.5f);
    volume->SetValue(0.25f);
    EXPECT_EQ(engine_.Prefs().GetString("Volume"), "0.9") << "not saved";

    Write("data/SOPrimitiveFloat/Broken.json", R"({"save": true, "defaultValue": 1})");
    // Without quotes this is neither a JSON string nor a number. The load falls back to 1 and,
    // unlike a first load with nothing stored, does not write the default.
    engine_.Prefs().SetString("Broken", "loud");
    auto* broken = engine_.DataAssets().Get<SOPrimitiveFloat>("Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_FLOAT_EQ(broken->Value(), 1.0f);
    EXPECT_EQ(engine_.Prefs().GetString("Broken"), "loud") << "the stored text is kept";
}

}  // namespace
}  // namespace Korvane::Engine
