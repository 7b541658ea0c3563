/*
 * Checks that a language chosen on the login page survives an application restart only once it has
 * been confirmed. Each Start builds a new engine, term tables and selector on the given data
 * folder, so the stored preferences are what passes from one start to the next. A test runs the
 * service first, then selects or confirms, and lets the Start go out of scope before opening the
 * following one.
 */
#include "client/net/login/LoginPageLanguageSelector.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/TempFolder.h"

namespace Korvane::CxClient::LoginScene {
namespace {

using Engine::HeadlessRunner;

// One start of the application on a data folder kept between starts, with English and Persian
// term tables.
class Start {
public:
    explicit Start(const std::filesystem::path& dataFolder) : runner_(Options(dataFolder)) {
        EXPECT_EQ(texts_.LoadTable(R"({"code": "en", "name": "English", "terms": {"UI/UIE_Ok_Text": "OK"}})"),
                  "");
        EXPECT_EQ(
            texts_.LoadTable(
                R"({"code": "fa", "name": "Farsi", "rightToLeft": true, "terms": {"UI/UIE_Ok_Text": "باشه"}})"),
            "");
        // Every start begins in English, so Persian after RunService can only come from the
        // restored preference.
        texts_.SetLanguage("en");
        object_ = runner_.Engine().CreateObject("LanguageSelector");
        selector_ = &object_->AddComponent<LoginPageLanguageSelector>();
        selector_->SetLocalization(&texts_);
    }
    // Runs the service as the root object does and waits for it.
    void RunService() {
        // The service has to finish within a single step; a Run that waited longer would fail the
        // expectation here.
        auto done = runner_.Engine().Spawn(selector_->Run());
        runner_.Step();
        EXPECT_TRUE(done.HasSucceeded());
    }
    LoginPageLanguageSelector& Selector() { return *selector_; }
    Engine::Localization& Texts() { return texts_; }
    Engine::GameObject& Object() { return *object_; }
    Engine::Preferences& Prefs() { return runner_.Engine().Prefs(); }

private:
    static Engine::EngineOptions Options(const std::filesystem::path& dataFolder) {
        Engine::EngineOptions o = HeadlessRunner::DefaultOptions();
        // The engine writes its preferences under dataFolder, which is how a later Start on the
        // same folder can read them.
        o.persistentStorage = true;
        o.dataFolder = dataFolder;
        return o;
    }
    // Declared before the runner and so destroyed after it: the selector living in the runner's
    // engine holds a pointer to these texts.
    Engine::Localization texts_;
    HeadlessRunner runner_;
    Engine::Ref<Engine::GameObject> object_;
    LoginPageLanguageSelector* selector_ = nullptr;
};

TEST(LoginPageLanguageSelectorTest, AConfirmedLanguageIsStoredAndRestoredAtTheNextStart) {
    Engine::Testing::TempFolder data;
    {
        Start first(data.Path());
        first.RunService();
        EXPECT_FALSE(first.Object().ActiveSelf()) << "the service hides the selector";
        EXPECT_FALSE(first.Selector().LanguageSet());
        EXPECT_TRUE(first.Selector().LanguageSelected("fa"));
        EXPECT_EQ(first.Texts().Get("UI/UIE_Ok_Text"), "باشه") << "a selected language shows at once";
        // A refused selection changes nothing: "de" has no table here, so the current language
        // stays "fa".
        EXPECT_FALSE(first.Selector().LanguageSelected("de")) << "a language without a table";
        EXPECT_EQ(first.Texts().CurrentLanguage(), "fa");
        first.Selector().Confirm();
        EXPECT_TRUE(first.Selector().Closed());
        EXPECT_EQ(first.Prefs().GetInt("LanguageSet"), 1);
        EXPECT_EQ(first.Prefs().GetString("SelectedLanguage"), "fa");
    }
    Start second(data.Path());
    // Before the service runs, the stored choice is known but not yet applied.
    EXPECT_EQ(second.Texts().CurrentLanguage(), "en");
    EXPECT_TRUE(second.Selector().LanguageSet());
    second.RunService();
    EXPECT_EQ(second.Texts().CurrentLanguage(), "fa");
    EXPECT_TRUE(second.Texts().IsRightToLeft());
    EXPECT_FALSE(second.Selector().Closed()) << "closed is the state of one run";
}

TEST(LoginPageLanguageSelectorTest, OnlyAConfirmedKnownLanguageIsRestored) {
    Engine::Testing::TempFolder data;
    {
        Start first(data.Path());
        first.RunService();
        first.Selector().LanguageSelected("fa");  // shown, never confirmed
    }
    {
        Start second(data.Path());
        second.RunService();
        // Selecting alone changed the texts of the first run but wrote no preference, so this
        // start has nothing to restore.
        EXPECT_EQ(second.Texts().CurrentLanguage(), "en");
        EXPECT_FALSE(second.Prefs().HasKey("SelectedLanguage"));
        // A stored language whose table this build no longer ships.
        second.Prefs().SetString("SelectedLanguage", "ku");
        second.Prefs().SetInt("LanguageSet", 1);
        second.Prefs().Save();
    }
    Start third(data.Path());
    third.RunService();
    // "ku" is marked as confirmed but has no term table, so the start stays in English and leaves
    // the stored value untouched.
    EXPECT_EQ(third.Texts().CurrentLanguage(), "en");
    EXPECT_EQ(third.Prefs().GetString("SelectedLanguage"), "ku") << "kept for a build that has it";
}

}  // namespace
}  // namespace Korvane::CxClient::LoginScene
