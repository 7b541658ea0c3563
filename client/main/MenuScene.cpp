/*
 * Builds the menu scene in code: a camera, and a canvas with the top bar, two side columns, the
 * battle button and the chest slots. RegisterMenuScene stores a builder, and BuildMenu does the
 * work when that builder runs for a scene. Small helpers lay out one piece and return its
 * component, which BuildMenu wires by pointer into the components that drive it. Order matters: a
 * widget must exist before the tutorial agent, the before-battle setter, Menu or PlaceMenuWidgets
 * is given its address. Click handlers run later, so they look up Menu or test a Ref at that
 * moment.
 */
#include <algorithm>

#include "client/app/cache/KCache.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/app/data/SpriteSource.h"
#include "client/collection/deck/DeckScreenTemplates.h"
#include "client/collection/shop/ShopOpener.h"
#include "client/factory/FactoryTemplates.h"
#include "client/main/ClientScenes.h"
#include "client/main/FirstScene.h"
#include "client/main/MenuSceneWidgets.h"
#include "client/main/SettingsScreen.h"
#include "client/menu/MainMenuAnimation.h"
#include "client/menu/MainMenuBattlePassBtn.h"
#include "client/menu/MainMenuCounters.h"
#include "client/menu/MainMenuViewTrophyRoadIndicator.h"
#include "client/menu/Menu.h"
#include "client/menu/battlepass/BattlePassTemplates.h"
#include "client/menu/battlepass/BattlePassWidgets.h"
#include "client/menu/chests/ChestTemplates.h"
#include "client/menu/dailytasks/DailyTaskTemplates.h"
#include "client/menu/leaderboard/LeaderboardTemplates.h"
#include "client/menu/profile/ProfileTemplates.h"
#include "client/menu/tournament/TournamentTemplates.h"
#include "client/menu/trophyroad/TrophyRoadTemplates.h"
#include "client/menu/tutorial/MainMenuTutorialAgent.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "engine/ui/UiParticles.h"

namespace Korvane::CxClient::Main {

using namespace UI::TemplateParts;
using Utility::Cache::KCache;

namespace {

// The positions and sizes below are in units of this resolution, with offsets counted from the
// parent's centre. The canvas scaler gets the same value, so the numbers hold at other output
// sizes.
constexpr Engine::Vec2 kMenuSize = kLayoutResolution;
const Engine::Color kSea = Engine::Color::Hex(0x17324bff);
const Engine::Color kPanel = Engine::Color::Hex(0x243447ff);
const Engine::Color kBattle = Engine::Color::Hex(0xe0962bff);
const Engine::Color kCancel = Engine::Color::Hex(0x9b3f3fff);
const Engine::Color kPanelButton = Engine::Color::Hex(0x3a6ea5ff);
const Engine::Color kGold = Engine::Color::Hex(0xf2c94cff);

// The battle button's row while the player is not searching, the cancel button's while searching.
class MatchMakeButtons : public Engine::Component {
public:
    // The rows are the parents of the buttons, as ButtonInRow makes them. The component sits on
    // the menu object, so hiding a row does not switch off the component that must show it again.
    Engine::Ref<Engine::GameObject> battleRow, cancelRow;

protected:
    // Polls the cached battle record instead of waiting for an event. With no record the player
    // counts as not searching, so the battle row is the one shown.
    void Update() override {
        const auto& battle = KCache::Battle().Value();
        const bool searching = battle && battle->IsInMatchMakeProcess;
        // The battle row is wrong when its state equals searching: while searching (true) an
        // active row (true) matches and is switched off. The test keeps SetActive from being
        // called in frames where nothing changed.
        if (Engine::GameObject* row = battleRow.Get(); row && row->ActiveSelf() == searching)
            row->SetActive(!searching);
        // The opposite test, since this row's state should equal searching.
        if (Engine::GameObject* row = cancelRow.Get(); row && row->ActiveSelf() != searching)
            row->SetActive(searching);
    }
};

// A picture of the art set at the left of a button or a box; its caption moves over to make room.
void Icon(Engine::GameObject& owner, const char* name, float width, float size,
          Engine::LocalizedLabel* caption = nullptr) {
    // Leaves 6 units between the icon and the left edge: width 124 and size 26 give -62 + 13 + 6 =
    // -43, so the icon spans -56 to -30.
    const float x = -width / 2 + size / 2 + 6;
    UI::ShowSprite(&Image(owner, "Icon", {x, 0}, {size, size}, Engine::Color::White()),
                   {std::string("Assets/Sprites/") + name + ".png"});
    // The currency boxes and the settings gear pass no caption, and nothing has to move for them.
    if (!caption)
        return;
    // The caption moves right by half of what it loses in width, so its right edge stays in place.
    // For size 26 it moves by 16 and narrows by 32, which takes its left edge just past the icon's
    // 6 + 26 units.
    if (auto* rect = caption->GetComponent<Engine::RectTransform>()) {
        rect->SetAnchoredPosition(rect->AnchoredPosition() + Engine::Vec2{size / 2 + 3, 0});
        rect->SetSizeDelta(rect->SizeDelta() - Engine::Vec2{size + 6, 0});
    }
    // A caption beside an icon of a narrow button takes a smaller type, so that it fits.
    if (auto* text = caption->GetComponent<Engine::UiText>(); text && width < 200)
        text->SetFontSize(std::min(text->FontSize(), 15));
}

// The three parts share the 200 units without overlapping: the icon spans -94 to -58, the caption
// -55 to -1 and the value 0 to 100. The component is returned so that the caller can fill it or
// hand it on.
UI::MainMenu::MainMenuCurrency& Counter(Engine::GameObject& bar, const char* name, Engine::Vec2 at,
                                        CxShared::ShopCurrency currency, const char* term) {
    Engine::GameObject& box = Rect(bar, name, at, {200, 48});
    box.AddComponent<Engine::UiImage>().SetColor(kPanel);
    // The caption between the icon (at the left) and the value.
    Label(box, "Caption", {-28, 0}, {54, 40}, 16).SetTerm(term);
    // A currency other than Coin gets the gem picture, so a third currency would need its own case
    // here.
    Icon(box, currency == CxShared::ShopCurrency::Coin ? "Currency/Coin" : "Currency/Gem", 200, 36);
    auto& value = Rect(box, "TxtValue", {50, 0}, {100, 40}).AddComponent<Engine::UiText>();
    value.SetFontSize(24);
    value.SetAlignment(Engine::TextAlignment::MiddleCenter);
    // The text must not catch the pointer, or it would stand in front of the box it lies on.
    value.SetRaycastTarget(false);
    auto& counter = box.AddComponent<UI::MainMenu::MainMenuCurrency>();
    counter.currency = currency;
    counter.txtValue = &value;
    return counter;
}

// Returns the component rather than the box; BuildMenu reaches the box through it to add the road
// indicator, the click and the sparks.
UI::MainMenu::MainMenuTrophy& Trophy(Engine::GameObject& bar, Engine::Vec2 at) {
    Engine::GameObject& box = Rect(bar, "Trophy", at, {300, 48});
    box.AddComponent<Engine::UiImage>().SetColor(kPanel);
    auto& value = Rect(box, "TxtTrophy", {0, 8}, {280, 28}).AddComponent<Engine::UiText>();
    value.SetFontSize(22);
    value.SetAlignment(Engine::TextAlignment::MiddleCenter);
    value.SetRaycastTarget(false);
    // The Filled type lets the widget draw a fraction of the bar through its fill amount, with no
    // change to the rectangle.
    Engine::UiImage& fill = Image(box, "TrophyFill", {0, -14}, {280, 8}, Engine::Color::Hex(0xf2c94cff));
    fill.SetType(Engine::ImageType::Filled);
    auto& trophy = box.AddComponent<UI::MainMenu::MainMenuTrophy>();
    trophy.textTrophy = &value;
    trophy.imageTrophyFill = &fill;
    trophy.tutorial = SOTutorialEventHandler::Instance();
    // The next trophy-road prize along the bar: its picture in the normal style, or glowing once
    // the best trophy count has reached it.
    Engine::GameObject& track = Rect(box, "PrizeTrack", {0, -14}, {280, 8});
    Engine::GameObject& marker = Rect(track, "PrizeMarker", {0, 0}, {22, 22});
    auto& markerRect = *marker.GetComponent<Engine::RectTransform>();
    // Both anchors sit at the middle of the track's left end, so the marker's x counts from there:
    // 0 is the start of the 280-unit bar, 140 its middle and 280 its end. With centred anchors the
    // same x would land half a bar too far right.
    markerRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    // The two styles lie on the same spot and are handed over as separate lists for the widget to
    // switch between. The prize picture is made after both so that it is drawn over whichever is
    // showing.
    trophy.prizeObjectsNormalStyle.emplace_back(
        &Image(marker, "Normal", {0, 0}, {22, 22}, kPanel).GetGameObject());
    trophy.prizeObjectsReadyStyle.emplace_back(
        &Image(marker, "Ready", {0, 0}, {26, 26}, Engine::Color::Hex(0xf2c94cff)).GetGameObject());
    trophy.prizeImage = &Image(marker, "PrizeImage", {0, 0}, {18, 18}, Engine::Color::White());
    trophy.prizeTransform = &markerRect;
    trophy.mapSpritePrize = bar.GetEngine().DataAssets().Get<SOMapSpritePrize>("Main");
    marker.SetActive(false);  // shown by the widget once the tutorial has passed its battles
    return trophy;
}

// Sparks bursting from a counter that a battle raised, drawn inside the menu's canvas (a particle
// system alone draws in the world, under it). Hidden until shown, it plays once when first shown.
Engine::ParticleSystem& GainEffect(Engine::GameObject& parent, const char* name, Engine::Color color,
                                   int count, bool hidden) {
    Engine::GameObject& object = Rect(parent, name, {0, 0}, {16, 16});
    // This has to come before the particle system is added. With playOnAwake set, a system added
    // to an active object could play its single burst at once, before there is anything to
    // celebrate.
    if (hidden)
        object.SetActive(false);
    auto& particles = object.AddComponent<Engine::ParticleSystem>();
    Engine::ParticleSystem::Settings& main = particles.Main();
    // Keeps the sparks in the object's own space, so they stay with the counter and in the
    // canvas's units.
    main.worldSpace = false;
    main.playOnAwake = true;
    main.duration = 2;
    // A spark lives for 0.9 of the 2 seconds and at speed 90 travels about 81 units. Meanwhile it
    // shrinks from 9 to 2.7 and fades to the same colour with zero alpha, so it does not vanish
    // abruptly.
    main.startLifetime = 0.9f;
    main.startSpeed = 90;
    main.startSize = 9;
    main.endSizeFactor = 0.3f;
    main.startColor = color;
    main.endColor = {color.r, color.g, color.b, 0};
    main.shapeRadius = 8;
    // One burst at time 0 releases all the sparks together.
    main.bursts = {{0, count}};
    object.AddComponent<Engine::UiParticles>();
    return particles;
}

// A button of a side column that opens a screen from its template (none registered: it is hidden).
Engine::Button& ScreenButton(Engine::GameEngine& engine, Engine::GameObject& column, const char* name,
                             float y, const char* term, const char* screen, const char* icon) {
    // Filled in by ButtonInRow, which must run before the caption is used.
    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& button = ButtonInRow(column, name, {0, y}, {124, 44}, kPanelButton, caption);
    caption->SetTerm(term);
    Icon(button.GetGameObject(), icon, 124, 26, caption);
    // A null screen means that the caller subscribes its own action. No template is looked up
    // then, and the button is not hidden for want of one.
    if (screen != nullptr) {
        Engine::Ref<UIComponent> view = UIComponent::LoadTemplate(engine, screen);
        // Hides the row, the button's parent, so that no empty row stays active in the column.
        if (!view)
            button.GetGameObject().GetTransform().Parent()->GetGameObject().SetActive(false);
        // The Ref is copied into the handler, which outlives this call. It is tested at the click,
        // because the screen may be gone by then.
        button.OnClick.Subscribe([view] {
            if (UIComponent* t = view.Get())
                t->Open();
        });
    }
    return button;
}

// Keeps the address of deckEditor in the tutorial agent, so the editor must outlive the scene. It
// belongs to the composition, which Run declares before the engine for that reason.
void BuildMenu(Engine::GameEngine& engine, Engine::Scene& scene, IScreenPresence& deckEditor) {
    Engine::Ref<Engine::GameObject> cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Engine::Camera>();

    Engine::Ref<Engine::GameObject> canvas = scene.CreateObject("MainMenuCanvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>().referenceResolution = kMenuSize;
    // Made first, so that it lies behind everything added to the canvas later.
    Fill(*canvas, "Background").AddComponent<Engine::UiImage>().SetColor(kSea);

    Engine::GameObject& top = Rect(*canvas, "TopBar", {0, 235}, {940, 56});
    // Kept in a variable because the before-battle setter and the coin sparks further down both
    // need it; the gem counter has no such later use.
    auto& coin = Counter(top, "Coin", {-350, 0}, CxShared::ShopCurrency::Coin, "UI/UIE_Coin_Text");
    // No roll writes the gems: the counter shows the record's from the start.
    Counter(top, "Gem", {-140, 0}, CxShared::ShopCurrency::Gem, "UI/UIE_Gem_Text").SetFromProfile();
    auto& trophy = Trophy(top, {250, 0});
    // The indicator hides its own object during the tutorial, so it has one of its own.
    Engine::GameObject& indicator = Rect(trophy.GetGameObject(), "TrophyRoadIndicator", {140, 0}, {12, 12});
    auto& roadIndicator = indicator.AddComponent<UI::MainMenu::MainMenuViewTrophyRoadIndicator>();
    roadIndicator.trophyRoadIndicatorShined =
        &Image(indicator, "Shined", {0, 0}, {12, 12}, Engine::Color::Hex(0xf2c94cff)).GetGameObject();
    roadIndicator.trophyRoadIndicatorNormal =
        &Image(indicator, "Normal", {0, 0}, {8, 8}, Engine::Color{1, 1, 1, 0.4f}).GetGameObject();
    roadIndicator.trophyRoadView = UIComponent::LoadTemplate(engine, TrophyRoadTemplates::kScreen);
    roadIndicator.tutorial = SOTutorialEventHandler::Instance();
    // Makes the whole trophy box clickable. It works because the box has an image to hit and its
    // number ignores the pointer.
    auto& roadButton = trophy.GetGameObject().AddComponent<Engine::Button>();
    // Capturing by reference is valid after this function returns: roadIndicator names the
    // component itself, which lives on a child of the clicked box, not a local copy.
    roadButton.OnClick.Subscribe([&roadIndicator] { roadIndicator.OpenTrophyRoadOnPrize(); });

    // The screens of the side columns.
    Engine::GameObject& left = Rect(*canvas, "LeftColumn", {-415, 40}, {130, 360});
    // The rows of a column are 60 units apart and 44 high, which leaves gaps of 16. The five rows
    // from 120 down to -120 fit in the column's 360 units.
    Engine::Button& deckButton = ScreenButton(engine, left, "BtnDeck", 120, "UI/UIE_Menu_Deck",
                                              DeckScreenTemplates::kDeckScreen, "Icons/Deck");
    ScreenButton(engine, left, "BtnDailyTasks", 60, "UI/UIE_Menu_DailyTasks", DailyTasks::Templates::kPanel,
                 "Icons/DailyTasks");
    Engine::Button& passButton = ScreenButton(engine, left, "BtnBattlePass", 0, "UI/UIE_Menu_BattlePass",
                                              BattlePassTemplates::kScreen, "Icons/BattlePass");
    // Passes no screen, because this button goes through the indicator to open the road on a
    // prize, just as a click on the trophy box does.
    ScreenButton(engine, left, "BtnTrophyRoad", -60, "UI/UIE_Menu_TrophyRoad", nullptr, "Icons/TrophyRoad")
        .OnClick.Subscribe([&roadIndicator] { roadIndicator.OpenTrophyRoadOnPrize(); });
    ScreenButton(engine, left, "BtnFactory", -120, "UI/UIE_Menu_Factory", FactoryTemplates::kFactory,
                 "Icons/Factory");
    // Its lower part is left free here: the column is passed on at the end as the place for the
    // shop adverts.
    Engine::GameObject& right = Rect(*canvas, "RightColumn", {415, 40}, {130, 360});
    Engine::Button& profileButton = ScreenButton(engine, right, "BtnProfile", 120, "UI/UIE_Menu_Profile",
                                                 ProfileTemplates::kOwnProfile, "Icons/Profile");
    ScreenButton(engine, right, "BtnLeaderboard", 60, "UI/UIE_Menu_Leaderboard", LeaderboardTemplates::kPanel,
                 "Icons/Leaderboard");

    // The battle pass button's claim look and its crown counter.
    Engine::GameObject& passObject = passButton.GetGameObject();
    auto& passLook = passObject.AddComponent<UI::MainMenu::MainMenuBattlePassBtn>();
    // Fully transparent, so the normal look draws nothing. The object still exists as the
    // counterpart of the claim mark.
    passLook.objNormal =
        &Image(passObject, "Normal", {54, 16}, {10, 10}, Engine::Color{1, 1, 1, 0}).GetGameObject();
    passLook.objClaim =
        &Image(passObject, "Claim", {54, 16}, {12, 12}, Engine::Color::Hex(0x3f9b4bff)).GetGameObject();
    passLook.tutorial = SOTutorialEventHandler::Instance();
    Engine::UiImage& crownFill =
        Image(passObject, "CrownFill", {0, -19}, {116, 5}, Engine::Color::Hex(0xf2c94cff));
    crownFill.SetType(Engine::ImageType::Filled);
    auto& crowns = passObject.AddComponent<UI::BattlePass::BattlePassUICrownCounter>();
    crowns.fill = &crownFill;
    crowns.autoSet = true;
    passLook.crownCounter = &passObject;

    // The tournament: its button and countdown in both phases, and its panel.
    Engine::LocalizedLabel* tournamentCaption = nullptr;
    Engine::Button& tournament =
        ButtonInRow(right, "BtnTournament", {0, 0}, {124, 44}, kPanelButton, tournamentCaption);
    tournamentCaption->SetTerm("UI/UIE_Menu_Tournament");
    // Raises the caption to make room for the countdown under it. This must precede Icon, which
    // adds to the current position: {0, 8} becomes {16, 8}. Called afterwards it would put the
    // caption back under the icon.
    tournamentCaption->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({0, 8});
    Icon(tournament.GetGameObject(), "Icons/Tournament", 124, 26, tournamentCaption);
    // The click handler and the Menu component share this one reference. If the template is
    // missing the button stays visible and a click does nothing.
    Engine::Ref<UIComponent> tournamentPanel = UIComponent::LoadTemplate(engine, TournamentTemplates::kPanel);
    tournament.OnClick.Subscribe([tournamentPanel] {
        if (UIComponent* t = tournamentPanel.Get())
            t->Open();
    });
    // Builds one phase's object with its timer text and returns pointers to both, which the scene
    // owns. Capturing by reference is fine here, as the lambda is not kept beyond this function.
    auto countdown = [&](const char* name) -> std::pair<Engine::GameObject*, Engine::UiText*> {
        Engine::GameObject& phase = Rect(tournament.GetGameObject(), name, {0, -12}, {124, 20});
        auto& text = Rect(phase, "Timer", {0, 0}, {124, 20}).AddComponent<Engine::UiText>();
        text.SetFontSize(14);
        text.SetAlignment(Engine::TextAlignment::MiddleCenter);
        text.SetRaycastTarget(false);
        return {&phase, &text};
    };
    // Each phase has its own timer on the same spot under the caption; Menu gets both pairs and
    // can show the one that applies.
    const auto [activePhase, activeTimer] = countdown("Active");
    const auto [waitingPhase, waitingTimer] = countdown("Deactive");

    // Carries the components that run the menu, apart from the widgets they act on.
    Engine::Ref<Engine::GameObject> menuObject = engine.CreateObject("Menu", canvas.Get());
    auto& animation = menuObject->AddComponent<UI::MainMenu::MainMenuAnimation>();
    // Reused for several buttons. ButtonInRow points it at the newest caption, so SetTerm and Icon
    // must follow their own button before the next one is made.
    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& battle = ButtonInRow(*canvas, "BtnBattle", {0, -170}, {300, 90}, kBattle, caption);
    caption->SetTerm("UI/UIE_Battle_Text");
    Icon(battle.GetGameObject(), "Icons/Battle", 300, 60, caption);
    Engine::Button& cancel = ButtonInRow(*canvas, "BtnCancel", {0, -170}, {300, 90}, kCancel, caption);
    caption->SetTerm("UI/UIE_Cancel_Text");
    // Both rows have the same place and size. Hiding this one now keeps the two from being drawn
    // over each other before MatchMakeButtons first updates.
    cancel.GetGameObject().GetTransform().Parent()->GetGameObject().SetActive(false);
    // Menu is looked up at the click and not captured, since it is added only further down and may
    // be gone when a late click arrives.
    battle.OnClick.Subscribe([] {
        if (Menu* menu = Menu::instance())
            menu->StartMatchMake();
    });
    cancel.OnClick.Subscribe([] {
        if (Menu* menu = Menu::instance())
            menu->StopMatchMake();
    });
    auto& buttons = menuObject->AddComponent<MatchMakeButtons>();
    buttons.battleRow = &battle.GetGameObject().GetTransform().Parent()->GetGameObject();
    buttons.cancelRow = &cancel.GetGameObject().GetTransform().Parent()->GetGameObject();

    // The chest slots with the keys above them.
    ChestTemplates::BuildChestSlots(*canvas);

    // The shop, from the top bar.
    Engine::Button& shop = ButtonInRow(top, "BtnShop", {40, 0}, {140, 48}, kPanelButton, caption);
    caption->SetTerm("UI/UIE_Shop_Text");
    Icon(shop.GetGameObject(), "Icons/Shop", 140, 34, caption);
    auto& opener = shop.GetGameObject().AddComponent<UI::Shop::ShopOpener>();
    opener.tutorial = SOTutorialEventHandler::Instance();
    opener.hideInTutorial = true;
    shop.OnClick.Subscribe([&opener] { opener.OpenShop(); });

    // The settings, from a gear at the top bar's right end.
    Engine::Button& settings = ButtonInRow(top, "BtnSettings", {445, 0}, {44, 44}, kPanelButton, caption);
    caption->SetTerm("UI/UIE_Menu_Settings");
    caption->GetGameObject().SetActive(false);  // the gear says it
    // With no caption beside it the icon comes out centred: -22 + 16 + 6 = 0.
    Icon(settings.GetGameObject(), "Icons/Settings", 44, 32);
    // The settings template must be registered before this scene is built, or the reference is
    // empty and the gear does nothing.
    Engine::Ref<UIComponent> settingsScreen = UIComponent::LoadTemplate(engine, kSettingsScreen);
    settings.OnClick.Subscribe([settingsScreen] {
        if (UIComponent* screen = settingsScreen.Get())
            screen->Open();
    });

    // The guided tutorial's steps on this screen.
    auto& agent = menuObject->AddComponent<MainMenuTutorialAgent>();
    agent.findRivalButton = &battle;
    // Finds the first chest slot by its object names, so BuildChestSlots must have run and must
    // keep those names. If the path is not found, chest1Button is left unset.
    if (Engine::Transform* slot = canvas->GetTransform().Find("Chests/Slot0"))
        agent.chest1Button = slot->GetGameObject().GetComponent<Engine::Button>();
    agent.deckButton = &deckButton;
    agent.deckEditor = &deckEditor;
    agent.playerNameDialog = UIComponent::LoadTemplate(engine, ProfileTemplates::kPlayerName);
    agent.tutorialHandler = SOTutorialEventHandler::Instance();

    // Gets the widgets whose values a battle changes, together with the sparks for each.
    auto& before = menuObject->AddComponent<UI::MainMenu::MainMenuBeforeBattleDataSetter>();
    before.arenaTrophy = &trophy;
    before.coin = &coin;
    before.crown = &crowns;
    before.effectTrophy = &GainEffect(trophy.GetGameObject(), "EffectTrophy", kGold, 14, true);
    before.effectCoin = &GainEffect(coin.GetGameObject(), "EffectCoin", kGold, 18, true);
    Engine::GameObject& crownParent = Rect(passObject, "AchievedCrowns", {0, -19}, {16, 16});
    // Here the parent is hidden instead of the sparks, and before they are made, so their burst
    // still waits. The setter gets both objects: the parent to show and the system itself.
    crownParent.SetActive(false);
    before.achievedCrownParticleParent = &crownParent;
    before.achievedCrownParticle =
        &GainEffect(crownParent, "CrownParticle", Engine::Color::Hex(0xffe27aff), 1, false);
    // Added after the parts it points to, so that its fields can be filled right away.
    Menu& menu = menuObject->AddComponent<Menu>();
    menu.menuAnimation = &animation;
    menu._tutorialHandler = SOTutorialEventHandler::Instance();
    menu.deckView = UIComponent::LoadTemplate(engine, DeckScreenTemplates::kDeckScreen);
    menu.tournamentPanel = tournamentPanel;
    menu.TournamentButtonActive = activePhase;
    menu.TournamentButtonDeactive = waitingPhase;
    menu.TournamentTimerActive = activeTimer;
    menu.TournamentTimerDeactive = waitingTimer;

    // Comes last because it places badges on the finished buttons and hands the finished canvas to
    // the component that hides the menu.
    PlaceMenuWidgets(engine, scene, *canvas, MenuPlaces{&deckButton, &shop, &profileButton, &right});
}

}  // namespace

// Only stores the builder; nothing is made until the scene is loaded. The lambda keeps a reference
// to the composition, which must therefore outlive the engine's scenes.
void RegisterMenuScene(ClientComposition& c) {
    c.engine.Scenes().Register(
        kMenuScene, [&c](Engine::Scene& scene) { BuildMenu(c.engine, scene, c.deckEditor); }, {kSceneLabel});
}

}  // namespace Korvane::CxClient::Main
