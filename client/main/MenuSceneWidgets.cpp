/*
 * Adds the smaller widgets to a finished menu canvas and supplies the templates of the screens
 * they open. It works in two stages: RegisterMenuWidgetTemplates stores builder functions under
 * their addresses, and PlaceMenuWidgets later places the widgets and loads the rating and patch
 * note screens from those addresses, so registration has to come first. The widgets follow one
 * pattern: create the parts, add the component, fill its fields, and then call its Set, Next or
 * Init where it has one. Handlers hold Refs and test them, as they may outlive what they point to.
 */
#include "client/main/MenuSceneWidgets.h"

#include <string>

#include "client/app/analytics/SOAnalyticCollection.h"
#include "client/app/cache/KCache.h"
#include "client/app/data/SOMapArenaBase.h"
#include "client/app/data/SpriteSource.h"
#include "client/main/ClientScenes.h"
#include "client/main/MenuShopAdverts.h"
#include "client/main/SettingsScreen.h"
#include "client/menu/MainMenuArena.h"
#include "client/menu/MainMenuHider.h"
#include "client/menu/MainMenuQuitApplication.h"
#include "client/menu/badges/InGameNotificationViews.h"
#include "client/menu/badges/SOInGameNotificationStores.h"
#include "client/menu/notifications/NotificationHandler.h"
#include "client/menu/notifications/RateAndCommentMenu.h"
#include "client/menu/small/ArenaInfoUI.h"
#include "client/menu/small/Hints.h"
#include "client/menu/small/PatchNotes.h"
#include "client/menu/small/PlayerXpUI.h"
#include "client/menu/small/SOVolume.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/GameParam.h"

namespace Korvane::CxClient::Main {

using namespace UI::TemplateParts;
using Utility::Cache::KCache;

namespace {

const Engine::Color kPanel = Engine::Color::Hex(0x243447ff);
const Engine::Color kButton = Engine::Color::Hex(0x3a6ea5ff);
const Engine::Color kBadge = Engine::Color::Hex(0xd9463bff);
const Engine::Color kGold = Engine::Color::Hex(0xf2c94cff);

// A screen of the stack: a full-output rectangle with its own canvas and a panel in the middle.
Engine::GameObject& ScreenRoot(Engine::GameObject& root, Engine::Vec2 panelSize) {
    // The root is stretched over its parent while the panel keeps a fixed size, so the dim covers
    // the whole output whatever the panel measures.
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    // The builders fetch this component from the root afterwards for their close buttons, so
    // ScreenRoot must be the first thing they call.
    root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    // Its own dim, so that a screen opened over another (the rating prompt over the patch notes)
    // stands apart from it.
    Fill(root, "Dim").AddComponent<Engine::UiImage>().SetColor(Engine::Color{0, 0, 0, 0.45f});
    // Made after the dim, so it lies over it. Callers put their content into this panel, not into
    // the root.
    return Image(root, "Panel", {0, 0}, panelSize, kPanel).GetGameObject();
}

// A star of the rating prompt: the art set's star, tinted.
Engine::UiImage& Star(Engine::GameObject& parent, const std::string& name, Engine::Vec2 size,
                      Engine::Color tint) {
    Engine::UiImage& star = Image(parent, name, {0, 0}, size, tint);
    UI::ShowSprite(&star, {"Assets/Sprites/Icons/Star.png"});
    return star;
}

// The position is that of the button's centre within its parent. The term goes to the caption that
// ButtonInRow hands back.
Engine::Button& CaptionButton(Engine::GameObject& parent, const char* name, Engine::Vec2 centre,
                              Engine::Vec2 size, const char* term) {
    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& button = ButtonInRow(parent, name, centre, size, kButton, caption);
    caption->SetTerm(term);
    return button;
}

// A red dot at a button's upper right corner, hidden until its badge shows it.
Engine::GameObject& Dot(Engine::GameObject& button, const char* name) {
    // Placed for the menu's own button sizes: on a button 124 wide the dot reaches x = 61, just
    // inside the right edge at 62.
    Engine::UiImage& dot = Image(button, name, {54, 16}, {14, 14}, kBadge);
    // A tap on the dot has to reach the button under it.
    dot.SetRaycastTarget(false);
    dot.GetGameObject().SetActive(false);
    return dot.GetGameObject();
}

// Puts two pages of the same size on one panel, the stars and the comment. RateAndCommentMenu gets
// both and decides which one shows; neither is hidden here.
void BuildRateScreen(Engine::GameObject& root) {
    Engine::GameObject& panel = ScreenRoot(root, {520, 300});
    auto& menu = root.AddComponent<UI::RateAndCommentMenu>();
    menu.selfUi = root.GetComponent<UIComponent>();
    menu.analytics = SOAnalyticCollection::Instance();
    // The handlers below capture this Ref by value. The local reference to the menu would serve as
    // well while the screen lives, but it could not be tested once the screen is destroyed.
    Engine::Ref<UI::RateAndCommentMenu> self(&menu);

    Engine::GameObject& rate = Rect(panel, "RateMenu", {0, 0}, {520, 300});
    Label(rate, "Title", {0, 110}, {480, 40}, 24).SetTerm("UI/Rate/Title");
    // Exactly as wide as its content: five stars of 64 and four gaps of 12 make 368. Change the
    // loop's count, the star size or the spacing together with this.
    Engine::GameObject& row = Rect(rate, "Stars", {0, 30}, {5 * 64 + 4 * 12, 64});
    row.AddComponent<Engine::HorizontalLayoutGroup>().spacing = 12;
    for (int i = 0; i < 5; ++i) {
        // The faint star is the button and stays visible as the empty look; the gold star on top
        // of it is its child.
        Engine::GameObject& star =
            Star(row, "Star" + std::to_string(i), {64, 64}, Engine::Color{1, 1, 1, 0.25f}).GetGameObject();
        Engine::UiImage& fill = Star(star, "Fill", {64, 64}, kGold);
        // Without this the gold star would lie in front of the button and catch the taps meant for
        // it.
        fill.SetRaycastTarget(false);
        // The list holds the gold stars from left to right, so index 0 is the first star.
        menu.stars.emplace_back(&fill.GetGameObject());
        // The menu is told of the faint star that was tapped, which is not the object kept in its
        // list but that object's parent.
        Engine::Ref<Engine::GameObject> starRef(&star);
        star.AddComponent<Engine::Button>().OnClick.Subscribe([self, starRef] {
            if (self && starRef)
                self->StarSelected(*starRef);
        });
    }
    menu.btnSubmitStars = &CaptionButton(rate, "BtnSubmitStars", {0, -90}, {200, 48}, "UI/Rate/Submit");
    menu.btnSubmitStars->OnClick.Subscribe([self] {
        if (self)
            self->SubmitStars();
    });
    menu.rateMenu = &rate;

    Engine::GameObject& comment = Rect(panel, "CommentMenu", {0, 0}, {520, 300});
    Label(comment, "Title", {0, 110}, {480, 40}, 22).SetTerm("UI/Rate/CommentTitle");
    Engine::GameObject& field =
        Image(comment, "CommentInput", {0, 20}, {440, 100}, Engine::Color{1, 1, 1, 0.12f}).GetGameObject();
    auto& input = field.AddComponent<Engine::InputField>();
    input.characterLimit = 500;
    input.multiLine = true;
    // The text area is smaller than the field of 440 by 100, leaving a margin of 10 at the sides
    // and 5 above and below.
    input.SetTextComponent(&Text(field, "Text", {0, 0}, {420, 90}, 18));
    // The new text is not passed on; the menu has the field itself through commentInput.
    input.OnValueChanged.Subscribe([self](const std::string&) {
        if (self)
            self->CommentInputFieldValueChanged();
    });
    menu.commentInput = &input;
    menu.btnSubmitComment = &CaptionButton(comment, "BtnSubmitComment", {0, -90}, {200, 48}, "UI/Rate/Send");
    menu.btnSubmitComment->OnClick.Subscribe([self] {
        if (self)
            self->SubmitComment();
    });
    menu.commentMenu = &comment;

    // The close button hangs on the panel and not on a page, so it stays available whichever page
    // is showing.
    Engine::Ref<UIComponent> screen(root.GetComponent<UIComponent>());
    CaptionButton(panel, "BtnClose", {220, 120}, {56, 40}, "UI/UIE_Close_Text").OnClick.Subscribe([screen] {
        if (screen)
            screen->Close();
    });
}

// Used by both the screen and the initiator, so the one that decides on showing the notes works
// from the same asset as the one that lists them.
General::PatchNote::SOPatchNotes* PatchNotes(Engine::GameEngine& engine) {
    return engine.DataAssets().Single<General::PatchNote::SOPatchNotes>();
}

void BuildPatchNotesScreen(Engine::GameObject& root) {
    Engine::GameObject& panel = ScreenRoot(root, {640, 420});
    Label(panel, "Title", {0, 175}, {560, 40}, 26).SetTerm("PatchNote/Title");
    Engine::GameObject& sections = Rect(panel, "Sections", {0, -10}, {600, 300});
    sections.AddComponent<Engine::VerticalLayoutGroup>().spacing = 8;
    auto& menu = root.AddComponent<General::PatchNote::PatchNoteMenu>();
    // The menu gets the address of a template, not an object, so the section template must be
    // registered by the time it fills the list.
    menu.sectionTemplate = kPatchNoteSection;
    menu.sectionsParent = &sections;
    menu.data = PatchNotes(root.GetEngine());
    Engine::Ref<UIComponent> screen(root.GetComponent<UIComponent>());
    CaptionButton(panel, "BtnClose", {0, -180}, {200, 44}, "UI/UIE_Ok_Text").OnClick.Subscribe([screen] {
        if (screen)
            screen->Close();
    });
}

// The two labels fit in the height of 96: the version spans 18 to 46 and the changes -44 to 16,
// measured from the middle.
void BuildPatchNoteSection(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({600, 96});
    auto& section = root.AddComponent<General::PatchNote::PatchNoteSection>();
    section.versionText = &Label(root, "TxtVersion", {0, 32}, {580, 28}, 20, kGold);
    section.versionText->SetTerm("PatchNote/Version");
    // No term is set on this label, unlike the version above it; the section component gets a
    // pointer to it for its text.
    section.changesText = &Label(root, "TxtChanges", {0, -14}, {580, 60}, 16);
}

// One arena's preview: its picture.
void BuildArenaPreview(Engine::GameObject& root, const std::string& arenaId) {
    // Fills whatever object it is placed in, so the parent alone decides the size of the picture.
    root.AddComponent<Engine::RectTransform>().Stretch();
    auto& image = root.AddComponent<Engine::UiImage>();
    image.SetRaycastTarget(false);
    // Without the sprite map the preview is still built, just with no picture set.
    if (const auto* sprites = root.GetEngine().DataAssets().Get<SOMapArenaSprite>("Main"))
        image.SetSprite(UI::DefaultSprites().GetSprite((*sprites)[std::string_view(arenaId)]));
}

// Registers one template for each arena in the cached game parameters. Without parameters or an
// arena list it does nothing, and since it runs whenever the menu's widgets are placed, a later
// visit can make up for that.
void RegisterArenaPreviews(Engine::GameEngine& engine) {
    const auto& param = KCache::GameParam().Value();
    if (!param || !param->arenaConfig)
        return;
    for (const auto& arena : *param->arenaConfig) {
        // An arena without an id becomes an empty string here and is skipped below, as its address
        // would be the bare prefix.
        const std::string id = arena.id.value_or("");
        const std::string address = kArenaPreviews + id;
        // The check lets the menu be built again without registering an address twice; should two
        // arenas share an id, the first one counts. The builder copies the id because it runs
        // after this loop has ended.
        if (!id.empty() && !engine.Templates().Contains(address))
            engine.Templates().Register(address,
                                        [id](Engine::GameObject& root) { BuildArenaPreview(root, id); });
    }
}

// The level box spans -80 to -52 and the bar -48 to 76 of a box reaching from -80 to 80, which
// leaves 4 units before and after the bar. The XP text lies over the bar, so it is made after it.
void PlaceXpBar(Engine::GameObject& canvas) {
    // Under the counters, right of the side column.
    Engine::GameObject& box = Rect(canvas, "PlayerXp", {-262, 190}, {160, 28});
    box.AddComponent<Engine::UiImage>().SetColor(kPanel);
    Engine::GameObject& level = Image(box, "Level", {-66, 0}, {28, 28}, kButton).GetGameObject();
    Engine::UiText& levelText = Text(level, "TxtLevel", {0, 0}, {28, 28}, 16);
    Engine::UiImage& fill = Image(box, "XpFill", {14, 0}, {124, 10}, Engine::Color::Hex(0x3fa0ffff));
    fill.SetType(Engine::ImageType::Filled);
    Engine::UiText& xpText = Text(box, "TxtXp", {14, 0}, {124, 26}, 13);
    auto& xp = box.AddComponent<UI::PlayerXpUI>();
    xp.levelText = &levelText;
    xp.xpFill = &fill;
    xp.xpText = &xpText;
    // Called once the three pointers are in place, so that the bar has its values from the start.
    xp.Set();
}

// The picture's socket and the line with index and name share a height of 120 without touching:
// the socket ends at 30 and the line begins at 32.
void PlaceArena(Engine::GameEngine& engine, Engine::GameObject& canvas) {
    // Between the counters and the keys above the chest slots.
    Engine::GameObject& box = Rect(canvas, "Arena", {0, 140}, {300, 120});
    Engine::GameObject& socket = Rect(box, "ArenaSocket", {0, -12}, {260, 84});
    auto& arena = box.AddComponent<UI::MainMenu::MainMenuArena>();
    // An empty rectangle that marks where the arena's preview belongs; a preview stretches to fill
    // its parent.
    arena.arenaSocket = &socket;
    arena.mapArenaPreview = engine.DataAssets().Get<SOMapArenaTemplate>("MenuPreview");
    Engine::GameObject& info = Rect(box, "ArenaInfo", {0, 46}, {300, 28});
    Engine::LocalizedLabel& index = Label(info, "TxtIndex", {-120, 0}, {56, 26}, 18, kGold);
    // The index label has a term of its own, while the name label starts without one and is left
    // to ArenaInfoUI.
    index.SetTerm("UI/UIE_ArenaIndex");
    Engine::LocalizedLabel& name = Label(info, "TxtName", {28, 0}, {236, 26}, 20);
    auto& arenaInfo = info.AddComponent<UI::ArenaInfoUI>();
    arenaInfo.txtIndex = &index;
    arenaInfo.txtName = &name;
}

void PlaceHint(Engine::GameEngine& engine, Engine::GameObject& canvas) {
    Engine::GameObject& line = Rect(canvas, "Hint", {0, -250}, {700, 26});
    Engine::LocalizedLabel& text =
        Label(line, "TxtHint", {0, 0}, {700, 26}, 16, Engine::Color{1, 1, 1, 0.8f});
    auto& hint = line.AddComponent<UI::Hint::HintText>();
    hint.list = engine.DataAssets().Single<UI::Hint::SOHintList>();
    hint.text = &text;
    // Picks the first hint; the list and the label must be set before it.
    hint.Next();
}

// A button that is null in MenuPlaces simply gets no badge. For the others the parts start hidden
// and the component's fields are filled before Init.
void PlaceBadges(Engine::GameEngine& engine, const MenuPlaces& buttons) {
    using namespace InGameNotification;
    auto* items = engine.DataAssets().Single<SOInGameNotificationItemList>();
    auto* achievements = engine.DataAssets().Single<SOInGameNotificationBadgeCounter>();
    if (Engine::Button* deck = buttons.deck) {
        Engine::GameObject& object = deck->GetGameObject();
        // The count sits at the upper right and the upgrade mark at the upper left, so both can
        // show at once.
        Engine::GameObject& count = Image(object, "NewCards", {50, 14}, {24, 20}, kBadge).GetGameObject();
        Engine::UiText& countText = Text(count, "TxtCount", {0, 0}, {24, 20}, 14);
        Engine::GameObject& upgrade =
            Image(object, "Upgradable", {-54, 14}, {14, 14}, Engine::Color::Hex(0x7ed957ff)).GetGameObject();
        // Hiding comes before Init. The other way round, a badge that Init had just shown would be
        // switched off again.
        count.SetActive(false);
        upgrade.SetActive(false);
        auto& badge = object.AddComponent<InGameNotificationMainMenuDeck>();
        badge.itemListCache = items;
        badge.countObject = &count;
        badge.countText = &countText;
        badge.upgradeObject = &upgrade;
        badge.Init();
    }
    if (Engine::Button* shop = buttons.shop) {
        Engine::GameObject& dot = Dot(shop->GetGameObject(), "FreeDeal");
        auto& badge = shop->GetGameObject().AddComponent<InGameNotificationShop>();
        badge.indicator = &dot;
        badge.Init();
    }
    if (Engine::Button* profile = buttons.profile) {
        Engine::GameObject& dot = Dot(profile->GetGameObject(), "NewBadges");
        auto& badge = profile->GetGameObject().AddComponent<InGameNotificationProfile>();
        badge.indicator = &dot;
        badge.counter = achievements;
        badge.Init();
        // This handler is added to the one that opens the profile screen and does not replace it,
        // so a click both opens the screen and tells the badge.
        Engine::Ref<InGameNotificationProfile> self(&badge);
        profile->OnClick.Subscribe([self] {
            if (self)
                self->ProfileOpened();
        });
    }
}

}  // namespace

// Must run before a menu scene is built, since building loads the settings, rating and patch note
// screens by these addresses. Nothing is created here; the builders run when a template is loaded.
void RegisterMenuWidgetTemplates(Engine::GameEngine& engine) {
    engine.Templates().Register(kRateScreen, &BuildRateScreen);
    engine.Templates().Register(kPatchNotesScreen, &BuildPatchNotesScreen);
    engine.Templates().Register(kPatchNoteSection, &BuildPatchNoteSection);
    RegisterSettingsScreen(engine);
    RegisterShopAdvertTemplates(engine);
}

// The arena previews are registered before PlaceArena, whose widget shows an arena by its
// template. The buttons in places must already exist, but the struct itself need not outlive the
// call.
void PlaceMenuWidgets(Engine::GameEngine& engine, Engine::Scene& scene, Engine::GameObject& canvas,
                      const MenuPlaces& places) {
    RegisterArenaPreviews(engine);
    PlaceXpBar(canvas);
    PlaceArena(engine, canvas);
    PlaceHint(engine, canvas);
    PlaceBadges(engine, places);
    // The column is optional; without it the menu has no adverts.
    if (places.advertColumn)
        PlaceShopAdverts(engine, *places.advertColumn);
    // The stored volumes drive the mixer's groups from the first menu on.
    engine.DataAssets().FindAll<General::SOVolume>();

    // The screen stack lives in this scene, so that the hider can tell when the last screen closed.
    Engine::Ref<Engine::GameObject> stack = scene.CreateObject("UIComponentContainer");
    // Puts the container component on the object, which the hider's GetComponent below relies on.
    UIComponentContainer::BuildTemplate(*stack);
    // The same resolution as the menu's canvas, so that the screens scale exactly as the menu
    // does.
    stack->AddComponent<Engine::CanvasScaler>().referenceResolution = kLayoutResolution;

    Engine::Ref<Engine::GameObject> scenery = scene.CreateObject("MenuSceneComponents");
    auto& hider = scenery->AddComponent<UI::MainMenu::MainMenuHider>();
    // The hider works on whole canvases, so whatever is a child of the menu canvas needs no entry
    // of its own.
    hider.menuCanvases.emplace_back(canvas.GetComponent<Engine::Canvas>());
    hider.uiContainer = stack->GetComponent<UIComponentContainer>();
    scenery->AddComponent<UI::MainMenu::MainMenuQuitApplication>().exitMessage =
        "UI/UIE_PressBackAgainToExit";

    // The rating prompt and the patch notes, each asked for a few frames after the menu shows.
    if (UIComponent* rate = UIComponent::LoadTemplate(engine, kRateScreen))
        scenery->AddComponent<UI::RateUsInitiator>().menu =
            rate->GetGameObject().GetComponent<UI::RateAndCommentMenu>();
    auto& notes = scenery->AddComponent<General::PatchNote::PatchNoteInitiator>();
    notes.data = PatchNotes(engine);
    notes.patchNoteMenu = UIComponent::LoadTemplate(engine, kPatchNotesScreen);

    // The local notifications: one handler for the run, made at the first menu visit.
    if (!Tools::NotificationHandler::_()) {
        Engine::Ref<Engine::GameObject> notifications = engine.CreateObject("NotificationHandler");
        notifications->AddComponent<Tools::NotificationHandler>();
    }
}

}  // namespace Korvane::CxClient::Main
