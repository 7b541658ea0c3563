/*
 * Builds the tournament screen's object tree in code and stores the parts in the TournamentPanel
 * fields through which the panel later fills, shows or hides them. Register ties the two builders
 * to their addresses, and BuildPanel gives the panel the row's address, from which the leaderboard
 * rows are instantiated when data arrives. Both registrations must therefore be in place before
 * the screen is used.
 */
#include "client/menu/tournament/TournamentTemplates.h"

#include <string>

#include "client/app/data/SpriteSource.h"
#include "client/menu/leaderboard/LeaderboardTemplates.h"
#include "client/menu/tournament/TournamentPanel.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::TournamentTemplates {

using namespace UI::TemplateParts;

void BuildPanel(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    // The panel's close and battle actions look for this component on their own object to close
    // the screen.
    root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    Image(root, "Background", {0, 0}, {880, 500}, Engine::Color::Hex(0x1d2b3aff));
    auto& panel = root.AddComponent<TournamentPanel>();
    panel.title = &Label(root, "Title", {0, 215}, {800, 44}, 32);
    // The rules, the picture and the player's run on the left; the board on the right.
    panel.desc = &Label(root, "Desc", {-270, 150}, {330, 80}, 20);
    panel.selectedHero = &Label(root, "SelectedHero", {-270, 95}, {330, 30}, 20);
    panel.selectedHeroImage = &Image(root, "HeroImage", {-350, 15}, {130, 130}, Engine::Color::White());
    // The order matters: DefaultArtIndex picks by position, so reordering changes the picture of
    // existing tournaments. The number of entries has to match kDefaultArtCount, or some draws
    // find no picture.
    for (const char* art : {"Assets/Sprites/Harbor/Pirate.png", "Assets/Sprites/Harbor/Destroyer.png",
                            "Assets/Sprites/Harbor/TurboBoat.png"})
        panel.defaultArts.push_back(UI::DefaultSprites().GetSprite(SpriteReference{art}));

    Engine::GameObject& losses = Rect(root, "Losses", {-190, 15}, {120, 40});
    losses.AddComponent<Engine::HorizontalLayoutGroup>();
    // One mark per allowed loss, added in display order, because InitView switches them on by
    // index.
    for (int i = 0; i < TournamentPanel::kMaxLosses; ++i) {
        auto& mark =
            Image(losses, "Loss" + std::to_string(i), {0, 0}, {32, 32}, Engine::Color::Hex(0xc0392bff));
        panel.loses.emplace_back(&mark.GetGameObject());
    }
    // Each number after its caption.
    auto captioned = [&root](const char* name, float y, const char* term) {
        Engine::LocalizedLabel& label = Label(root, name, {-330, y}, {180, 32}, 20);
        label.GetGameObject().GetComponent<Engine::UiText>()->SetAlignment(Engine::TextAlignment::MiddleLeft);
        label.SetTerm(term);
        return &label.GetGameObject();
    };
    captioned("CurrentRecordCaption", -80, kCurrentRecordTerm);
    panel.currentRecord = &Text(root, "CurrentRecord", {-180, -80}, {100, 36}, 26);
    captioned("BestRecordCaption", -125, kBestRecordTerm);
    panel.bestRecord = &Text(root, "BestRecord", {-180, -125}, {100, 36}, 26);
    // Both time captions share one position, and UpdateView shows one of them at a time.
    panel.timeToNextTitle = captioned("TimeToStart", -180, kStartsInTerm);
    panel.timeToEndTime = captioned("TimeToEnd", -180, kEndsInTerm);
    panel.remainingTime = &Text(root, "RemainingTime", {-180, -180}, {130, 30}, 24);

    // The standings scroll inside their box.
    panel.leaderBoardRoot = &ScrollColumn(root, "Leaderboard", {170, 20}, {520, 340});
    panel.rowTemplate = {kRow};
    // The map may be null; InitView tests it before looking up a hero's picture.
    panel.soMapHeroSprite = root.GetEngine().DataAssets().Get<SOMapSpriteWeaponType>(kDataName);

    // ButtonInRow hands its label back through this pointer, which the second call overwrites, so
    // each term is set right after its button is made.
    Engine::LocalizedLabel* caption = nullptr;
    panel.startButton =
        &ButtonInRow(root, "BattleButton", {170, -200}, {220, 56}, Engine::Color::Hex(0x3f9b4bff), caption);
    caption->SetTerm(kBattleTerm);
    // The panel toggles the row around the button, not the button itself. The two rows and the
    // level notice share one place, and InitView leaves at most one of them visible.
    panel.battleButton = panel.startButton->GetGameObject().Parent();
    panel.restartButton =
        &ButtonInRow(root, "RestartButton", {170, -200}, {220, 56}, Engine::Color::Hex(0xd68a1fff), caption);
    caption->SetTerm(kRestartTerm);
    panel.restartBattle = panel.restartButton->GetGameObject().Parent();
    // Being a child of the restart row, the price appears and disappears with it.
    panel.resetGem = &Text(*panel.restartBattle, "ResetGem", {70, 0}, {80, 40}, 24);
    Engine::LocalizedLabel& required = Label(root, "RequiredLevel", {170, -200}, {360, 40}, 22);
    required.SetTerm(kRequiredLevelTerm);
    panel.requiredLevel = &required.GetGameObject();
    panel.closeButton = &CloseMarkButton(root, {410, 220});
}

void BuildRow(Engine::GameObject& root) {
    LeaderboardTemplates::BuildRow(root, false, true);
}

void Register(Engine::GameEngine& engine) {
    engine.Templates().Register(kPanel, &BuildPanel);
    engine.Templates().Register(kRow, &BuildRow);
}

}  // namespace Korvane::CxClient::TournamentTemplates
