/*
 * Builds the leaderboard screen and its rows as object trees in code, and registers them under the
 * names by which they are instantiated. BuildRow makes the parts of a row and stores references to
 * them in its PanelLeaderboardRow, which fills them later. BuildPanel does the same for the screen
 * and also calls BuildRow twice, for the player's own line in each reading direction. Nothing here
 * reads leaderboard data.
 */
#include "client/menu/leaderboard/LeaderboardTemplates.h"

#include <array>
#include <cstdint>
#include <string>

#include "client/menu/leaderboard/PanelLeaderboard.h"
#include "client/menu/leaderboard/PanelLeaderboardRow.h"
#include "client/menu/profile/ProfileTemplates.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "engine/art/ShapePainter.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::LeaderboardTemplates {

using namespace UI::TemplateParts;

void BuildRow(Engine::GameObject& root, bool rightToLeft, bool withPrize) {
    // Mirroring only flips the sign of each x position: the rank sits at -235 in a left-to-right
    // row and at 235 in a right-to-left one, the name at -90 and 90.
    const float side = rightToLeft ? -1.0f : 1.0f;
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({520, 48});
    root.AddComponent<Engine::UiImage>().SetColor(Engine::Color::Hex(0x2c3e50ff));
    auto& row = root.AddComponent<PanelLeaderboardRow>();
    auto& green = Image(root, "GreenBack", {0, 0}, {520, 48}, Engine::Color::Hex(0x3f9b4b80));
    // Starts hidden; setBackGreen turns it on for the player's own entry in the list.
    green.GetGameObject().SetActive(false);
    row._greenBack = &green.GetGameObject();
    // Clear, so that ranks without a medal show no picture; SetRow turns the colour to white when
    // it sets a medal.
    row._rankSprite = &Image(root, "Rank", {-235 * side, 0}, {40, 40}, Engine::Color::Clear());
    // Gold, silver and bronze medals.
    static const std::array<Engine::SpritePtr, 3> medals = [] {
        // Drawn once, at the first row built, and then shared by all rows. The order matters:
        // SetRow takes the sprite at rank - 1, so gold must come first.
        std::array<Engine::SpritePtr, 3> out;
        const uint32_t colours[] = {0xd4a92aff, 0xa7b1baff, 0xb8733bff};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] =
                Engine::RenderSprite(40, 40, [c = Engine::Color::Hex(colours[i])](Engine::ShapePainter& p) {
                    p.Circle({20, 20}, 18, {c, Engine::Color::Hex(0x1b1b2fff), 3});
                });
        return out;
    }();
    row._rankSprites = medals;
    row._index = &Text(root, "Index", {-235 * side, 0}, {40, 40}, 22);
    row._playerName = &Text(root, "Name", {-90 * side, 0}, {220, 40}, 22);
    row._playerName->SetFollowLanguageDirection(true);
    row._trophy = &Text(root, "Trophy", {70 * side, 0}, {80, 40}, 22);
    row._level = &Text(root, "Level", {140 * side, 0}, {50, 40}, 22);
    if (withPrize)
        row.prizeImage = &Image(root, "Prize", {225 * side, 0}, {40, 40}, Engine::Color::White());
    row.mapSpritePrize = root.GetEngine().DataAssets().Get<SOMapSpritePrize>(kDataName);
    row.button = &root.AddComponent<Engine::Button>();
    Engine::GameEngine& engine = root.GetEngine();
    // Looked up while the row is being built, so the profile template must be registered by then;
    // otherwise profilePanel stays unset and a tap opens no screen.
    if (engine.Templates().Contains(ProfileTemplates::kOtherProfile))
        row.profilePanel = UIComponent::LoadTemplate(engine, ProfileTemplates::kOtherProfile);
}

void BuildPanel(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    Image(root, "Background", {0, 0}, {600, 520}, Engine::Color::Hex(0x1d2b3aff));
    Label(root, "Title", {0, 225}, {500, 44}, 30).SetTerm(kTitleTerm);
    auto& panel = root.AddComponent<UI::PanelLeaderboard>();
    // Up to a hundred rows: they scroll inside their box, above the player's own line.
    panel._content = &ScrollColumn(root, "Content", {0, 20}, {520, 340});
    // Persian gets the mirrored row, any other language the left-to-right one. Both names are
    // registered in Register.
    panel._localizeItemRow.fallback = {kRow};
    panel._localizeItemRow.byLanguage = {{"fa", {kRowRightToLeft}}};
    Label(root, "MyPositionCaption", {0, -185}, {300, 28}, 20).SetTerm(kMyPositionTerm);
    // Both own lines share one place, since the panel shows only the one that fits the language's
    // direction.
    Engine::GameObject& en = Rect(root, "MyPositionEn", {0, -225}, {520, 48});
    BuildRow(en, false, false);
    panel._myPositionEn = en.GetComponent<PanelLeaderboardRow>();
    Engine::GameObject& fa = Rect(root, "MyPositionFa", {0, -225}, {520, 48});
    BuildRow(fa, true, false);
    panel._myPositionFa = fa.GetComponent<PanelLeaderboardRow>();
    panel.loading = &Image(root, "Loading", {0, 20}, {64, 64}, Engine::Color::White()).GetGameObject();
    CloseButton(root, {275, 235});
}

void Register(Engine::GameEngine& engine) {
    engine.Templates().Register(kPanel, &BuildPanel);
    // BuildRow takes two more arguments than a template builder is given, so the lambdas fix them;
    // the registered rows carry no prize picture.
    engine.Templates().Register(kRow, [](Engine::GameObject& root) { BuildRow(root, false, false); });
    engine.Templates().Register(kRowRightToLeft,
                                [](Engine::GameObject& root) { BuildRow(root, true, false); });
}

}  // namespace Korvane::CxClient::LeaderboardTemplates
