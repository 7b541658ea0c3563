/*
 * Builds the settings panel in code from template parts and ties its controls to stored data.
 * RegisterSettingsScreen gives the build function to the engine's templates under kSettingsScreen,
 * so it has to run before a screen of that name is asked for. The build goes from the root to the
 * panel, then to two volume rows and the language part. Sliders reach the stored volumes through a
 * setter component; the buttons act later, through click handlers holding references to the
 * language component and the screen.
 */
#include "client/main/SettingsScreen.h"

#include <string>
#include <vector>

#include "client/app/localization/SettingMenuLanguageSelect.h"
#include "client/menu/ScreenTemplateParts.h"
#include "client/menu/small/SOVolume.h"
#include "client/menu/small/SettingMenuVolumeSliderSetter.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "engine/ui/Slider.h"

namespace Korvane::CxClient::Main {

using namespace UI::TemplateParts;

namespace {

const Engine::Color kPanel = Engine::Color::Hex(0x243447ff);
const Engine::Color kButton = Engine::Color::Hex(0x3a6ea5ff);
const Engine::Color kTrack = Engine::Color{1, 1, 1, 0.18f};
const Engine::Color kFill = Engine::Color::Hex(0xf2c94cff);

// One row: its caption on the left and a slider bound to the named stored volume.
void VolumeRow(Engine::GameObject& panel, const char* name, float y, const char* term, const char* volume) {
    Engine::GameObject& row = Rect(panel, name, {0, y}, {560, 48});
    Label(row, "Caption", {-170, 0}, {200, 40}, 20).SetTerm(term);
    Engine::UiImage& track = Image(row, "Slider", {90, 0}, {300, 22}, kTrack);
    auto& slider = track.GetGameObject().AddComponent<Engine::Slider>();
    Engine::UiImage& fill = Image(track.GetGameObject(), "Fill", {0, 0}, {300, 22}, kFill);
    fill.SetType(Engine::ImageType::Filled);
    // Fill and handle lie over the track, so neither may be a raycast target; otherwise they could
    // take a touch meant for the track, the object that carries the slider.
    fill.SetRaycastTarget(false);
    Engine::UiImage& handle =
        Image(track.GetGameObject(), "Handle", {0, 0}, {14, 34}, Engine::Color::White());
    handle.SetRaycastTarget(false);
    slider.SetFillImage(&fill);
    slider.SetHandle(handle.GetGameObject().GetComponent<Engine::RectTransform>());
    auto& setter = row.AddComponent<General::SettingMenuVolumeSliderSetter>();
    setter.slider = &slider;
    setter.volume = row.GetEngine().DataAssets().Get<General::SOVolume>(volume);
    // A missing asset does not stop the build: the error names it, and the row stays on the panel
    // with a null volume in its setter.
    if (!setter.volume)
        row.GetEngine().Log().Error(std::string("The settings screen has no stored volume \"") + volume +
                                    "\"");
}

void LanguageRows(Engine::GameObject& panel) {
    Engine::GameEngine& engine = panel.GetEngine();
    Engine::GameObject& row = Rect(panel, "Language", {0, -50}, {560, 48});
    Label(row, "Caption", {-170, 0}, {200, 40}, 20).SetTerm("UI/Settings/Language");
    auto& select = row.AddComponent<General::SettingMenuLanguageSelect>();
    select.currentLanguageLabel = &Label(row, "TxtCurrentLanguage", {90, 0}, {300, 40}, 20, kFill);
    select.currentLanguageData = engine.DataAssets().Get<Engine::SOPrimitiveString>("SelectedLanguage");

    // A button per language with a term table; the picked one applies on confirm.
    Engine::Presentation* presentation = Engine::Presentation::Of(engine);
    // Without a presentation layer the list is empty and ends in the same branch as having no term
    // tables.
    const std::vector<std::string> codes =
        presentation ? presentation->Texts().Languages() : std::vector<std::string>{};
    const float n = static_cast<float>(codes.size());
    // Each button is 140 wide with a gap of 10 between neighbours, and the last one has no gap
    // after it. Three languages give 150 * 3 - 10 = 440; none gives 0 instead of -10.
    Engine::GameObject& choices = Rect(panel, "Languages", {0, -105}, {n > 0 ? 150 * n - 10 : 0, 44});
    choices.AddComponent<Engine::HorizontalLayoutGroup>().spacing = 10;
    // The handlers run after this function has returned, so they keep this reference by value and
    // test it before each use.
    Engine::Ref<General::SettingMenuLanguageSelect> self(&select);
    for (const std::string& code : codes) {
        const std::string term = "UI/Settings/Language_" + code;
        // The component and the button share one term: the code "de" gives
        // "UI/Settings/Language_de" for both.
        select.languageLocalization.push_back({code, {term}});
        Engine::LocalizedLabel* caption = nullptr;
        ButtonInRow(choices, "BtnLanguage_" + code, {0, 0}, {140, 40}, kButton, caption)
            .OnClick.Subscribe([self, code] {
                if (self)
                    self->LanguageSelected(code);
            });
        caption->SetTerm(term);
    }
    Engine::LocalizedLabel* caption = nullptr;
    ButtonInRow(panel, "BtnConfirmLanguage", {-110, -160}, {180, 44}, kButton, caption)
        .OnClick.Subscribe([self] {
            if (self)
                self->Confirm();
        });
    caption->SetTerm("UI/Settings/ConfirmLanguage");
    // This comes last because the component, the row and the button strip must exist before they
    // can be switched off.
    if (codes.empty()) {  // nothing to pick from (no term tables)
        select.SetEnabled(false);
        row.SetActive(false);
        choices.SetActive(false);
    }
}

void BuildSettingsScreen(Engine::GameObject& root) {
    UIComponent& screen = ScreenParts::ScreenRoot(root, Engine::Color{0, 0, 0, 0.55f});
    Engine::GameObject& panel = Image(root, "Panel", {0, 0}, {600, 400}, kPanel).GetGameObject();
    Label(panel, "Title", {0, 165}, {400, 44}, 28).SetTerm("UI/Settings/Title");
    VolumeRow(panel, "MusicVolume", 90, "UI/Settings/Music", "MusicVolume");
    VolumeRow(panel, "SfxVolume", 30, "UI/Settings/Sfx", "SfxVolume");
    LanguageRows(panel);
    Engine::LocalizedLabel* caption = nullptr;
    Engine::Ref<UIComponent> self(&screen);
    ButtonInRow(panel, "BtnOk", {110, -160}, {180, 44}, kButton, caption).OnClick.Subscribe([self] {
        if (UIComponent* s = self.Get())
            s->Close();
    });
    caption->SetTerm("UI/UIE_Ok_Text");
}

}  // namespace

void RegisterSettingsScreen(Engine::GameEngine& engine) {
    engine.Templates().Register(kSettingsScreen, &BuildSettingsScreen);
}

}  // namespace Korvane::CxClient::Main
