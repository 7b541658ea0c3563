#include "client/app/cache/KCache.h"
#include "client/main/ClientScenes.h"
#include "client/main/FirstScene.h"
#include "client/menu/MainMenuAnimation.h"
#include "client/menu/MainMenuCounters.h"
#include "client/menu/Menu.h"
#include "client/menu/tutorial/MainMenuTutorialAgent.h"
#include "client/collection/shop/ShopOpener.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Main {

using namespace UI::TemplateParts;
using Utility::Cache::KCache;

namespace {

constexpr Engine::Vec2 kMenuSize = kLayoutResolution;
const Engine::Color kSea = Engine::Color::Hex(0x17324bff);
const Engine::Color kPanel = Engine::Color::Hex(0x243447ff);
const Engine::Color kBattle = Engine::Color::Hex(0xe0962bff);
const Engine::Color kCancel = Engine::Color::Hex(0x9b3f3fff);
const Engine::Color kPanelButton = Engine::Color::Hex(0x3a6ea5ff);

// The battle button's row while the player is not searching, the cancel button's while searching.
class MatchMakeButtons : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> battleRow, cancelRow;

protected:
    void Update() override {
        const auto& battle = KCache::Battle().Value();
        const bool searching = battle && battle->IsInMatchMakeProcess;
        if (Engine::GameObject* row = battleRow.Get(); row && row->ActiveSelf() == searching) row->SetActive(!searching);
        if (Engine::GameObject* row = cancelRow.Get(); row && row->ActiveSelf() != searching) row->SetActive(searching);
    }
};

UI::MainMenu::MainMenuCurrency& Counter(Engine::GameObject& bar, const char* name, Engine::Vec2 at,
                                        CxShared::ShopCurrency currency, const char* term) {
    Engine::GameObject& box = Rect(bar, name, at, {200, 48});
    box.AddComponent<Engine::UiImage>().SetColor(kPanel);
    Label(box, "Caption", {-50, 0}, {90, 40}, 18).SetTerm(term);
    auto& value = Rect(box, "TxtValue", {50, 0}, {100, 40}).AddComponent<Engine::UiText>();
    value.SetFontSize(24);
    value.SetAlignment(Engine::TextAlignment::MiddleCenter);
    value.SetRaycastTarget(false);
    auto& counter = box.AddComponent<UI::MainMenu::MainMenuCurrency>();
    counter.currency = currency;
    counter.txtValue = &value;
    return counter;
}

UI::MainMenu::MainMenuTrophy& Trophy(Engine::GameObject& bar, Engine::Vec2 at) {
    Engine::GameObject& box = Rect(bar, "Trophy", at, {300, 48});
    box.AddComponent<Engine::UiImage>().SetColor(kPanel);
    auto& value = Rect(box, "TxtTrophy", {0, 8}, {280, 28}).AddComponent<Engine::UiText>();
    value.SetFontSize(22);
    value.SetAlignment(Engine::TextAlignment::MiddleCenter);
    value.SetRaycastTarget(false);
    Engine::UiImage& fill = Image(box, "TrophyFill", {0, -14}, {280, 8}, Engine::Color::Hex(0xf2c94cff));
    fill.SetType(Engine::ImageType::Filled);
    auto& trophy = box.AddComponent<UI::MainMenu::MainMenuTrophy>();
    trophy.textTrophy = &value;
    trophy.imageTrophyFill = &fill;
    trophy.tutorial = SOTutorialEventHandler::Instance();
    return trophy;
}

void BuildMenu(Engine::GameEngine& engine, Engine::Scene& scene) {
    Engine::Ref<Engine::GameObject> cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Engine::Camera>();

    Engine::Ref<Engine::GameObject> canvas = scene.CreateObject("MainMenuCanvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>().referenceResolution = kMenuSize;
    Fill(*canvas, "Background").AddComponent<Engine::UiImage>().SetColor(kSea);

    Engine::GameObject& top = Rect(*canvas, "TopBar", {0, 235}, {940, 56});
    auto& coin = Counter(top, "Coin", {-350, 0}, CxShared::ShopCurrency::Coin, "UI/UIE_Coin_Text");
    Counter(top, "Gem", {-140, 0}, CxShared::ShopCurrency::Gem, "UI/UIE_Gem_Text");
    auto& trophy = Trophy(top, {250, 0});

    Engine::Ref<Engine::GameObject> menuObject = engine.CreateObject("Menu", canvas.Get());
    auto& animation = menuObject->AddComponent<UI::MainMenu::MainMenuAnimation>();
    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& battle = ButtonInRow(*canvas, "BtnBattle", {0, -170}, {300, 90}, kBattle, caption);
    caption->SetTerm("UI/UIE_Battle_Text");
    Engine::Button& cancel = ButtonInRow(*canvas, "BtnCancel", {0, -170}, {300, 90}, kCancel, caption);
    caption->SetTerm("UI/UIE_Cancel_Text");
    cancel.GetGameObject().GetTransform().Parent()->GetGameObject().SetActive(false);
    battle.OnClick.Subscribe([] { if (Menu* menu = Menu::instance()) menu->StartMatchMake(); });
    cancel.OnClick.Subscribe([] { if (Menu* menu = Menu::instance()) menu->StopMatchMake(); });
    auto& buttons = menuObject->AddComponent<MatchMakeButtons>();
    buttons.battleRow = &battle.GetGameObject().GetTransform().Parent()->GetGameObject();
    buttons.cancelRow = &cancel.GetGameObject().GetTransform().Parent()->GetGameObject();

    // The shop, from the top bar.
    Engine::Button& shop = ButtonInRow(top, "BtnShop", {40, 0}, {140, 48}, kPanelButton, caption);
    caption->SetTerm("UI/UIE_Shop_Text");
    auto& opener = shop.GetGameObject().AddComponent<UI::Shop::ShopOpener>();
    opener.tutorial = SOTutorialEventHandler::Instance();
    opener.hideInTutorial = true;
    shop.OnClick.Subscribe([&opener] { opener.OpenShop(); });

    // The guided tutorial's steps on this screen.
    auto& agent = menuObject->AddComponent<MainMenuTutorialAgent>();
    agent.findRivalButton = &battle;
    agent.tutorialHandler = SOTutorialEventHandler::Instance();

    auto& before = menuObject->AddComponent<UI::MainMenu::MainMenuBeforeBattleDataSetter>();
    before.arenaTrophy = &trophy;
    before.coin = &coin;
    Menu& menu = menuObject->AddComponent<Menu>();
    menu.menuAnimation = &animation;
    menu._tutorialHandler = SOTutorialEventHandler::Instance();
}

}  // namespace

void RegisterMenuScene(ClientComposition& c) {
    c.engine.Scenes().Register(
        kMenuScene, [&c](Engine::Scene& scene) { BuildMenu(c.engine, scene); }, {kSceneLabel});
}

}  // namespace Korvane::CxClient::Main
