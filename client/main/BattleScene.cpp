/*
 * Registers the battle scene and builds it each time the engine asks for it. The builder takes the
 * login's configuration, makes the camera, registers the view templates and then creates the
 * board's objects, the HUD and the emote and chat overlays. The HUD's text and mana bar are linked
 * into the shared BattlePresentation, through which the board's calls reach them. The Board
 * component comes last: it takes over the finished BoardScene and the links while its object is
 * inactive, and starts when that object is activated.
 */
#include <memory>

#include "client/app/Logging.h"
#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/cache/KCache.h"
#include "client/battle/BattleTickDriver.h"
#include "client/battle/Board.h"
#include "client/battle/BoardScene.h"
#include "client/battle_view/BattleHudTemplates.h"
#include "client/battle_view/BattleViewTemplates.h"
#include "client/battle_view/CardPanel.h"
#include "client/battle_view/HandCardView.h"
#include "client/battle_view/ShipSkins.h"
#include "client/battle_view/ViewAssets.h"
#include "client/battle_view/chat/ChatTemplates.h"
#include "client/battle_view/emotes/EmoteHudTemplates.h"
#include "client/battle_view/emotes/SOBotEmotesMap.h"
#include "client/main/ClientScenes.h"
#include "client/main/FirstScene.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Main {

using Utility::Cache::KCache;

namespace {
// The board's plane: our ship below (hull bar at y -0.2), theirs above (9.4), 13 units wide.
// The hand lies below at y -2 (its cards reach y -2.95), above the mana bar at the frame's bottom.
constexpr float kCameraHalfHeight = 7.15f;
// The x of 6.5 is the middle of the 13-unit board, so both bars are centred on it.
constexpr Engine::Vec3 kAllyHullBarAt{6.5f, -0.2f, 0}, kEnemyHullBarAt{6.5f, 9.4f, 0};
// Sets both the number of pips drawn and the panel's MaxMana, which have to agree.
constexpr int kManaPips = 20;

// The screen-space HUD in its 960 x 540 frame: the mana bar with its count at the bottom, the
// battle clock at the top right above the crown counters, the enemy deck at the top left.
void BuildHud(Engine::Scene& scene, BattlePresentation& presentation) {
    using namespace UI::TemplateParts;
    Engine::Ref<Engine::GameObject> hud = scene.CreateObject("BattleHUD");
    hud->AddComponent<Engine::RectTransform>();
    hud->AddComponent<Engine::Canvas>().SetSortingOrder(50);
    hud->AddComponent<Engine::CanvasScaler>().referenceResolution = kLayoutResolution;
    // The anchor fills the whole frame, and positions under it count from its centre. The frame's
    // bottom edge is at y -270, so the mana bar at -252 with height 22 covers -263 to -241.
    Engine::GameObject& anchor = Rect(*hud, "Anchor", {0, 0}, kLayoutResolution);

    Engine::GameObject& bar = Rect(anchor, "ManaBar", {120, -252}, {520, 22});
    bar.AddComponent<Engine::UiImage>().SetColor(Engine::Color::Hex(0x1c2a38ff));
    auto& panel = bar.AddComponent<CardPanel>();
    panel.MaxMana = kManaPips;
    Engine::UiImage& fill = Image(bar, "Fill", {0, 0}, {516, 18}, Engine::Color::Hex(0x3f7fd0ff));
    // A filled image shows a fraction of its full width, so the panel can move the level without
    // resizing it. It starts empty.
    fill.SetType(Engine::ImageType::Filled);
    fill.SetFillAmount(0);
    panel.ManaFillAmount = &fill;
    for (int i = 0; i < kManaPips; ++i) {
        // Centres the pips in 20 equal slots of 516 / 20 = 25.8 units: pip 0 at -258 + 12.9 =
        // -245.1 and pip 19 at 245.1. At 22 wide they leave gaps of 3.8.
        const float x = -258 + 516.0f * (static_cast<float>(i) + 0.5f) / kManaPips;
        Engine::GameObject& pip =
            Image(bar, "Pip" + std::to_string(i), {x, 0}, {22, 14}, Engine::Color::Hex(0x8fd0ffff))
                .GetGameObject();
        pip.SetActive(false);
        // Pushed from left to right, so an index in the list is also a place on the bar.
        panel.ManaFillObjects.push_back(&pip);
    }
    // The shine at full mana: a bright frame around the bar.
    Engine::GameObject& shine =
        Image(bar, "Shine", {0, 0}, {536, 34}, Engine::Color::Hex(0xfff2a0a0)).GetGameObject();
    // Made after the fill and the pips but moved ahead of them in child order, so that it lies
    // behind them and does not cover the level.
    shine.GetTransform().SetAsFirstSibling();
    shine.SetActive(false);
    panel.ManaShineEffect = &shine;
    Engine::GameObject& usage =
        Image(bar, "Usage", {-258, 0}, {516, 22}, Engine::Color{1, 1, 1, 0.35f}).GetGameObject();
    // With the pivot in the middle of its left edge, the highlight keeps its left end at x -258,
    // the start of the fill, and grows to the right when its width changes.
    usage.GetComponent<Engine::RectTransform>()->SetPivot({0, 0.5f});
    usage.SetActive(false);
    panel.ManaUsageCard = &usage;

    auto text = [&](const char* name, Engine::Vec2 at) -> Engine::UiText& {
        auto& t = Rect(anchor, name, at, {120, 40}).AddComponent<Engine::UiText>();
        t.SetFontSize(26);
        t.SetAlignment(Engine::TextAlignment::MiddleCenter);
        // Keeps the text from catching taps meant for what lies beneath it.
        t.SetRaycastTarget(false);
        return t;
    };
    // These references belong to the composition's presentation and outlast the scene. Each new
    // build points them at the new HUD.
    presentation.manaBar = &panel;
    presentation.manaText = &text("TxtMana", {-180, -252});
    presentation.clockText = &text("TxtClock", {410, 246});
    DressCrownCounters(anchor);
    DressEnemyDeckPreview(anchor);
}

// The emote HUD (with the bot's answers) and the chat, each on a screen canvas of its own.
void BuildEmotesAndChat(Engine::GameEngine& engine, Engine::Scene& scene) {
    using namespace Battle::Emote;
    const SOMapTemplateString* pictures = engine.DataAssets().Get<SOMapTemplateString>("Main");
    SOBotEmotesMap* bot = engine.DataAssets().Get<SOBotEmotesMap>("Bot");
    // Resolved before the links below hand it to the emote HUD. Both assets may be absent, in
    // which case the HUD gets a null link.
    if (bot)
        bot->Resolve(engine.DataAssets());
    if (pictures)
        RegisterEmoteTemplates(engine, *pictures);
    // Each is dressed as a canvas of its own, then sorted and scaled to the output.
    auto overlay = [&](const char* name, int order, auto dress) {
        Engine::Ref<Engine::GameObject> o = scene.CreateObject(name);
        // Kept inactive until the canvas, its order and its scaler are all in place, so its
        // components wake on a finished object. The dress function must add the Canvas, because
        // the next step uses it without a test.
        o->SetActive(false);
        dress(*o);
        o->GetComponent<Engine::Canvas>()->SetSortingOrder(order);
        o->AddComponent<Engine::CanvasScaler>().referenceResolution = kLayoutResolution;
        o->SetActive(true);
    };
    EmoteHudLinks links;
    links.tutorial = SOTutorialEventHandler::Instance();
    links.bot = bot;
    links.imageEmotes = pictures;
    // The collection is linked only when exactly one exists. With none or several, the link keeps
    // its default.
    if (engine.DataAssets().FindAll<SOAnalyticCollection>().size() == 1)
        links.analytics = SOAnalyticCollection::Instance();
    overlay("EmoteHud", 60, [&](Engine::GameObject& hud) { DressEmoteHud(hud, links); });

    // The line template is registered before the panel that shows chat lines is dressed. The
    // panel's order of 55 puts it over the HUD at 50 and under the emotes at 60.
    RegisterChatLineTemplate(engine);
    overlay("ChatPanel", 55, [](Engine::GameObject& panel) { DressChatPanel(panel); });
}

}  // namespace

void RegisterBattleScene(ClientComposition& c) {
    c.engine.Scenes().Register(
        kBattleScene,
        [&c](Engine::Scene& scene) {
            Engine::GameEngine& engine = c.engine;
            // The shared pointer is held for the whole build, so the configuration stays alive
            // while the board scene is made from it.
            const std::shared_ptr<const CxShared::GameParam> param = KCache::GameParam().Value();
            // The scene is left empty: no camera, HUD or board is made after this point.
            if (!param) {
                Utility::Log::Error("The battle scene needs the configuration of the login", "BattleScene");
                return;
            }
            Engine::Ref<Engine::GameObject> cam = scene.CreateObject("Battle Camera");
            cam->SetTag("MainCamera");
            // The size is half the visible height, so 7.15 shows 14.3 world units from top to
            // bottom, and about 25.4 across in a 16:9 output.
            cam->AddComponent<Engine::Camera>().SetOrthographicSize(kCameraHalfHeight);
            DressBattleCamera(*cam);

            // Registered ahead of the board scene and its views, so the templates can be found by
            // address once they are wanted.
            RegisterBattleViewTemplates(engine);
            engine.Templates().Register(HandCardView::kTemplate, &HandCardView::BuildTemplate);
            c.battleView.SetHighlightTemplates(ViewAssets::TargetableHighlight,
                                               ViewAssets::SelectableHighlight);
            Engine::Ref<Engine::GameObject> root = scene.CreateObject("BattleScene");
            BoardScene board = BuildDefaultBoardScene(engine, *root, *param);
            ShipSkins::Dress(engine, board);
            // The bars, skins and after-battle panel are all finished through board here, while
            // this function still holds it. It is moved away further down.
            board.ally.healthBar->GetTransform().SetLocalPosition(kAllyHullBarAt);
            board.enemy.healthBar->GetTransform().SetLocalPosition(kEnemyHullBarAt);
            BuildShipHealthBar(*board.ally.healthBar, false);
            BuildShipHealthBar(*board.enemy.healthBar, true);

            BuildHud(scene, c.battlePresentation);
            DressAfterBattlePanel(*board.afterBattlePanel, SOTutorialEventHandler::Instance());
            board.afterBattlePanel->GetComponent<Engine::Canvas>()->SetSortingOrder(70);  // over the HUD
            board.afterBattlePanel->AddComponent<Engine::CanvasScaler>().referenceResolution =
                kLayoutResolution;
            BuildEmotesAndChat(engine, scene);

            // Configured while inactive, so that the board wakes with its scene and links.
            Engine::Ref<Engine::GameObject> boardObject = engine.CreateObject("Board", root.Get());
            boardObject->SetActive(false);
            // The links are addresses of members of the composition, which the builder also
            // captures by reference. The composition must therefore outlive both the registration
            // and the board.
            BoardLinks links;
            links.view = &c.battleView;
            links.network = &c.boardNetwork;
            links.tutorial = &c.tutorial;
            links.presentation = &c.scenePresentation;
            links.tutorialUi = &c.tutorialUi;
            links.host = &c.boardHost;
            // After the move, board no longer holds the scene's parts, so anything that needs them
            // has to come before this line.
            boardObject->AddComponent<Board>().Configure(std::move(board), links);
            boardObject->AddComponent<BattleTickDriver>();
            // Activated only now that both components are added and the board is configured.
            boardObject->SetActive(true);
        },
        {kSceneLabel});
}

}  // namespace Korvane::CxClient::Main
