/*
 * Exercises the language choice of the settings menu and the helper that sets parameters on
 * localized labels. A pick first changes only the label; Confirm then switches the language of the
 * presentation's texts and stores the code. The fixture loads two small tables, wires the
 * component while its object is inactive and then activates it. The last test needs no menu and
 * follows one label through parameter changes with and without a refresh.
 */
#include <gtest/gtest.h>

#include "client/app/localization/LocalizationExtensionMethod.h"
#include "client/app/localization/SettingMenuLanguageSelect.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::General {
namespace {

using namespace Engine;

class SettingMenuLanguageSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& texts = view_.Texts();
        ASSERT_EQ(texts.LoadTable(R"({"code": "en", "name": "English", "terms": {"Lang/English": "English",
            "Lang/Turkish": "T\u00fcrk\u00e7e", "UI/Hello": "Hello {NAME}"}})"),
                  "");
        ASSERT_EQ(
            texts.LoadTable(R"({"code": "tr", "name": "Turkish", "terms": {"Lang/English": "\u0130ngilizce",
            "Lang/Turkish": "T\u00fcrk\u00e7e"}})"),
            "");
        texts.SetLanguage("en");
        auto o = engine_.CreateObject("Language");
        // Inactive while the fields are being filled, so that activation finds the label, the
        // stored value and the language list already in place.
        o->SetActive(false);
        text_ = &o->AddComponent<UiText>();
        label_ = &o->AddComponent<LocalizedLabel>();
        select_ = &o->AddComponent<SettingMenuLanguageSelect>();
        select_->currentLanguageLabel = label_;
        stored_ = &engine_.DataAssets().Add<SOPrimitiveString>("ChosenLanguage");
        select_->currentLanguageData = stored_;
        // Maps a language code to the term that names it on the label; a code that is not a key
        // here cannot be picked.
        select_->languageLocalization = {{"en", {"Lang/English"}}, {"tr", {"Lang/Turkish"}}};
        o->SetActive(true);
        runner_.Step();
    }
    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
    // Built from engine_, so it has to stay below it: members are initialized in order of
    // declaration and destroyed in reverse, which also ends the view before the engine.
    Presentation view_{engine_, std::make_unique<OffscreenRenderer>(32, 32)};
    UiText* text_ = nullptr;
    LocalizedLabel* label_ = nullptr;
    SettingMenuLanguageSelect* select_ = nullptr;
    SOPrimitiveString* stored_ = nullptr;
};

TEST_F(SettingMenuLanguageSelectTest, ShowsThePickedLanguageAndSwitchesOnlyOnConfirm) {
    EXPECT_EQ(select_->SelectedLanguageCode(), "en");
    EXPECT_EQ(label_->Term(), "Lang/English");
    select_->LanguageSelected("tr");
    EXPECT_EQ(label_->Term(), "Lang/Turkish");
    EXPECT_EQ(view_.Texts().CurrentLanguage(), "en") << "not yet confirmed";
    select_->Confirm();
    EXPECT_EQ(view_.Texts().CurrentLanguage(), "tr");
    EXPECT_EQ(stored_->Value(), "tr");
}

TEST_F(SettingMenuLanguageSelectTest, ACodeWithoutAnEntryFails) {
    // The lookup throws before the label is touched, so a failed pick leaves the earlier term
    // standing.
    EXPECT_THROW(select_->LanguageSelected("fr"), std::out_of_range);
    EXPECT_EQ(label_->Term(), "Lang/English") << "the label keeps its text";
}

TEST(LocalizationExtensionMethodTest, ParametersRefreshAtOnceOnlyWhenAsked) {
    HeadlessRunner runner;
    Presentation view{runner.Engine(), std::make_unique<OffscreenRenderer>(32, 32)};
    ASSERT_EQ(
        view.Texts().LoadTable(R"({"code": "en", "name": "English", "terms": {"UI/Hello": "Hello {NAME}"}})"),
        "");
    view.Texts().SetLanguage("en");
    auto o = runner.Engine().CreateObject("Greeting");
    auto& text = o->AddComponent<UiText>();
    auto& label = o->AddComponent<LocalizedLabel>();
    label.SetTerm("UI/Hello");
    // With false the parameter is only stored: the text keeps its raw {NAME} until the Refresh
    // below puts the value in.
    Localization::LocalizationExtensionMethod::SetParam(label, "NAME", "Ada", false);
    EXPECT_EQ(text.Text(), "Hello {NAME}");
    label.Refresh();
    EXPECT_EQ(text.Text(), "Hello Ada");
    Localization::LocalizationExtensionMethod::SetParam(label, "NAME", "Grace", true);
    EXPECT_EQ(text.Text(), "Hello Grace");
    // The false has no effect in this overload. The table has no entry for UI/Captain, so the key
    // itself appears as the value.
    Localization::LocalizationExtensionMethod::SetParam(label, "NAME", LocalizedString{"UI/Captain"}, false);
    EXPECT_EQ(text.Text(), "Hello UI/Captain") << "a localized string refreshes always";
}

}  // namespace
}  // namespace Korvane::CxClient::General
