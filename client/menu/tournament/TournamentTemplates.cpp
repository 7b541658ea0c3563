#include "client/menu/tournament/TournamentTemplates.h"

#include <string>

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
    root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    Image(root, "Background", {0, 0}, {880, 500}, Engine::Color::Hex(0x1d2b3aff));
    auto& panel = root.AddComponent<TournamentPanel>();
    panel.title = &Label(root, "Title", {0, 215}, {800, 44}, 32);
    panel.desc = &Label(root, "Desc", {-200, 150}, {420, 80}, 20);
    panel.selectedHero = &Label(root, "SelectedHero", {-200, 95}, {420, 30}, 20);
    panel.selectedHeroImage = &Image(root, "HeroImage", {-300, -20}, {180, 180}, Engine::Color::White());

    Engine::GameObject& losses = Rect(root, "Losses", {-100, -20}, {120, 40});
    losses.AddComponent<Engine::HorizontalLayoutGroup>();
    for (int i = 0; i < TournamentPanel::kMaxLosses; ++i) {
        auto& mark =
            Image(losses, "Loss" + std::to_string(i), {0, 0}, {32, 32}, Engine::Color::Hex(0xc0392bff));
        panel.loses.emplace_back(&mark.GetGameObject());
    }
    panel.currentRecord = &Text(root, "CurrentRecord", {-100, -80}, {120, 36}, 26);
    panel.bestRecord = &Text(root, "BestRecord", {-100, -130}, {120, 36}, 26);
    Engine::LocalizedLabel& startsIn = Label(root, "TimeToStart", {-200, -180}, {200, 30}, 20);
    startsIn.SetTerm(kStartsInTerm);
    panel.timeToNextTitle = &startsIn.GetGameObject();
    Engine::LocalizedLabel& endsIn = Label(root, "TimeToEnd", {-200, -180}, {200, 30}, 20);
    endsIn.SetTerm(kEndsInTerm);
    panel.timeToEndTime = &endsIn.GetGameObject();
    panel.remainingTime = &Text(root, "RemainingTime", {0, -180}, {160, 30}, 24);

    Engine::GameObject& board = Rect(root, "Leaderboard", {220, 20}, {400, 360});
    board.AddComponent<Engine::VerticalLayoutGroup>();
    panel.leaderBoardRoot = &board;
    panel.rowTemplate = {kRow};
    panel.soMapHeroSprite = root.GetEngine().DataAssets().Get<SOMapSpriteWeaponType>(kDataName);

    Engine::LocalizedLabel* caption = nullptr;
    panel.startButton =
        &ButtonInRow(root, "BattleButton", {220, -200}, {220, 56}, Engine::Color::Hex(0x3f9b4bff), caption);
    caption->SetTerm(kBattleTerm);
    panel.battleButton = panel.startButton->GetGameObject().Parent();
    panel.restartButton =
        &ButtonInRow(root, "RestartButton", {220, -200}, {220, 56}, Engine::Color::Hex(0xd68a1fff), caption);
    caption->SetTerm(kRestartTerm);
    panel.restartBattle = panel.restartButton->GetGameObject().Parent();
    panel.resetGem = &Text(*panel.restartBattle, "ResetGem", {70, 0}, {80, 40}, 24);
    Engine::LocalizedLabel& required = Label(root, "RequiredLevel", {220, -200}, {300, 40}, 22);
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
