/*
 * Builds the profile screens' object trees in code and ties each builder to a template address. A
 * builder receives an empty root, adds components and child objects to it, and stores pointers to
 * them in the fields of the component that drives the screen. The own and the other player's
 * profile share one builder, with the owner deciding which buttons exist. Templates refer to one
 * another only by address: a button loads its target screen when clicked, and components that make
 * repeated images hold the address of the image's template.
 */
#include "client/menu/profile/ProfileTemplates.h"

#include <string>

#include "client/menu/profile/Avatars.h"
#include "client/menu/profile/PanelPlayerName.h"
#include "client/menu/profile/PlayerProfileUI.h"
#include "client/menu/profile/ProfileCards.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/animation/Animator.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::ProfileTemplates {

using namespace UI::TemplateParts;
using UI::PlayerProfile::Achievements;
using UI::PlayerProfile::AvatarImage;
using UI::PlayerProfile::AvatarSelection;
using UI::PlayerProfile::AvatarSetter;
using UI::PlayerProfile::PlayerProfileUI;
using UI::PlayerProfile::PlayerProfileUIFavoriteCards;
using UI::PlayerProfile::ProfileParameterUI;

namespace {

// Must run before a builder asks the root for its UIComponent: the avatar selection and the name
// panel fetch the one added here to fill their `panel` and `screen` fields.
void ScreenRoot(Engine::GameObject& root, Engine::Vec2 size) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    Image(root, "Background", {0, 0}, size, Engine::Color::Hex(0x1d2b3aff));
}

// The target screen is loaded at the click, not while this template is built, so opening a profile
// does not also build the screens behind its buttons.
void OpenOnClick(Engine::Button& button, const char* address) {
    Engine::GameEngine* engine = &button.GetEngine();
    // Both captures are plain pointers. The address is not copied, so it must outlive the button,
    // which holds for the string constants passed in this file.
    button.OnClick.Subscribe([engine, address] {
        // A load that yields null leaves the click without effect.
        if (UIComponent* screen = UIComponent::LoadTemplate(*engine, address))
            screen->Open();
    });
}

// Shared by both profiles. Only `ours` gets the avatar button and the rename button; the rest of
// the tree is the same, and `owner` is handed on to the parts that read a player's data.
void BuildProfile(Engine::GameObject& root, CxShared::Owner owner, bool request) {
    ScreenRoot(root, {760, 520});
    Engine::DataAssetStore& data = root.GetEngine().DataAssets();
    auto& ui = root.AddComponent<PlayerProfileUI>();
    ui.owner = owner;
    ui.requestForProfileOnOpen = request;

    Engine::GameObject& loadingObject = Rect(root, "Loading", {0, 0}, {64, 64});
    loadingObject.AddComponent<Engine::UiImage>();
    auto& loading = loadingObject.AddComponent<Tools::Loading>();
    loading.animator = &loadingObject.AddComponent<Engine::Animator>();
    ui.loading = &loading;

    Engine::GameObject& details = Rect(root, "Details", {0, 0}, {760, 520});
    // Details is the single object handed over for switching, so whatever must come and go with
    // the profile data belongs under it. Loading and the close button hang on the root instead and
    // do not depend on Details being active.
    ui.objectsToControlActiveStatus = {&details};

    Engine::GameObject& avatarObject = Rect(details, "Avatar", {-290, 170}, {120, 120});
    auto& setter = avatarObject.AddComponent<AvatarSetter>();
    setter.owner = owner;
    setter.avatar = &avatarObject.AddComponent<Engine::UiImage>();
    setter.avatarMap = data.Get<SOMapSpriteID>(kDataName);
    // Another player's avatar stays a plain picture; only the own one leads to the selection
    // screen.
    if (owner == CxShared::Owner::ours)
        OpenOnClick(avatarObject.AddComponent<Engine::Button>(), kAvatarSelection);

    ui.playerName = &Text(details, "Name", {-40, 200}, {340, 44}, 30);
    if (owner == CxShared::Owner::ours) {
        // After the tutorial the name panel is reached from here (the tutorial opens it once).
        Engine::LocalizedLabel* caption = nullptr;
        // ButtonInRow fills `caption` through its parameter, so the term can be set only after
        // this call.
        Engine::Button& rename = ButtonInRow(details, "RenameButton", {200, 200}, {120, 40},
                                             Engine::Color::Hex(0x35506bff), caption);
        caption->SetTerm(kRenameTerm);
        OpenOnClick(rename, kPlayerName);
    }
    Engine::GameObject& bioObject = Rect(details, "Bio", {-40, 140}, {340, 60});
    // The field's own face takes the press that focuses it (its text does not catch pointers).
    bioObject.AddComponent<Engine::UiImage>().SetColor(Engine::Color{1, 1, 1, 0.08f});
    auto& bio = bioObject.AddComponent<Engine::InputField>();
    bio.multiLine = true;
    // The text object is a child of the field and has the same 340 by 60 size, so a change to one
    // size needs the other changed too.
    bio.SetTextComponent(&Text(bioObject, "Text", {0, 0}, {340, 60}, 20));
    ui.bioInputField = &bio;

    const SOMapLocalizeProfileParameter* titles = data.Get<SOMapLocalizeProfileParameter>(kDataName);
    // The array order is the order in which the rows are added to the layout group. Eight rows of
    // 36 take 288 of the 320 units of height; a ninth would need 324 and outgrow the box.
    const PlayerProfileParameter stats[] = {PlayerProfileParameter::Hid,
                                            PlayerProfileParameter::ShipLevel,
                                            PlayerProfileParameter::Trophy,
                                            PlayerProfileParameter::TrophyRecord,
                                            PlayerProfileParameter::TotalBattle,
                                            PlayerProfileParameter::TotalWin,
                                            PlayerProfileParameter::WinStreakRecord,
                                            PlayerProfileParameter::CardUnlocked};
    Engine::GameObject& lines = Rect(details, "Statistics", {-180, -60}, {360, 320});
    lines.AddComponent<Engine::VerticalLayoutGroup>();
    for (PlayerProfileParameter stat : stats) {
        // The position is left at zero because the vertical layout group places the rows. Title
        // and value take 170 and 180 of the row's 360 units, so widening one means narrowing the
        // other.
        Engine::GameObject& line = Rect(lines, "Stat", {0, 0}, {360, 36});
        auto& view = line.AddComponent<ProfileParameterUI>();
        view.type = stat;
        view.owner = owner;
        view.withTitle = true;
        view.titleMap = titles;
        // The value's box takes the player id ("#" and nine characters) whole.
        view.title = &Label(line, "Title", {-95, 0}, {170, 36}, 20);
        view.valueText = &Text(line, "Value", {90, 0}, {180, 36}, 20);
        if (stat == PlayerProfileParameter::Hid) {
            // The id is copied with a tap, to share it.
            auto& copy = line.AddComponent<Engine::Button>();
            // The handler holds a Ref instead of a raw pointer and asks it at each tap, so a tap
            // does nothing once the view is gone.
            Engine::Ref<ProfileParameterUI> target(&view);
            copy.OnClick.Subscribe([target] {
                if (ProfileParameterUI* v = target.Get())
                    v->Copy();
            });
        }
    }

    Label(details, "FavoriteCardsTitle", {200, 60}, {300, 30}, 22).SetTerm(kFavoriteCardsTerm);
    // The component sits on Details while its cards sit under the separate slots object, which is
    // why the parent has to be handed over below.
    auto& favorites = details.AddComponent<PlayerProfileUIFavoriteCards>();
    favorites.owner = owner;
    Engine::GameObject& slots = Rect(details, "FavoriteCards", {200, 0}, {320, 100});
    slots.AddComponent<Engine::HorizontalLayoutGroup>();
    // The slots are made here once and later matched to card kinds by child index, so nothing else
    // may be added under this parent. Four cards of 70 take 280 of the 320 units; a fifth would
    // need 350.
    for (int i = 0; i < kFavoriteSlots; ++i)
        PrizeDisplay::DressCardView(Rect(slots, "Card" + std::to_string(i), {0, 0}, {70, 96}));
    favorites.favoriteCardsParent = &slots;

    auto& achievements = details.AddComponent<Achievements>();
    Engine::GameObject& badges = Rect(details, "Achievements", {200, -140}, {320, 120});
    badges.AddComponent<Engine::HorizontalLayoutGroup>();
    achievements.parent = &badges;
    // The badge row starts empty. The component gets the address of the image template, so it must
    // be the same constant that Register uses.
    achievements.imageTemplate = {kAchievementImage};
    achievements.map = data.Get<SOMapSpriteID>(kDataName);

    CloseButton(root, {350, 230});
}

}  // namespace

// A registered builder takes only the root, so the owner and the request flag are fixed in these
// two small wrappers.
void BuildOwnProfile(Engine::GameObject& root) {
    BuildProfile(root, CxShared::Owner::ours, false);
}
// Sets the flag that makes the profile be requested on open, which the own profile leaves off.
void BuildOtherProfile(Engine::GameObject& root) {
    BuildProfile(root, CxShared::Owner::theirs, true);
}

void BuildAvatarSelection(Engine::GameObject& root) {
    ScreenRoot(root, {640, 460});
    Label(root, "Title", {0, 195}, {500, 40}, 28).SetTerm(kChooseAvatarTerm);
    // The selection component gets an empty grid and an image template; no avatar image is created
    // by this builder.
    auto& selection = root.AddComponent<AvatarSelection>();
    Engine::GameObject& images = Rect(root, "Images", {0, -10}, {580, 340});
    images.AddComponent<Engine::GridLayoutGroup>();
    selection.imagesParent = &images;
    selection.imageTemplate = {kAvatarImage};
    // Points at the UIComponent that ScreenRoot added, giving the selection access to its own
    // screen.
    selection.panel = root.GetComponent<UIComponent>();
    selection.avatarImages = root.GetEngine().DataAssets().Get<SOMapSpriteID>(kDataName);
    CloseButton(root, {290, 200});
}

// An element of the selection grid and not a screen, so it skips ScreenRoot and has a fixed size
// with no canvas of its own.
void BuildAvatarImage(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({100, 100});
    auto& image = root.AddComponent<AvatarImage>();
    image.image = &root.AddComponent<Engine::UiImage>();
    image.button = &root.AddComponent<Engine::Button>();
    auto& indicator = Image(root, "SelectionIndicator", {0, -44}, {90, 10}, Engine::Color::Hex(0x3f9b4bff));
    // Starts hidden so that a newly made image does not look selected. The Ref kept below is to
    // the indicator's object, not its image, because the whole object is switched.
    indicator.GetGameObject().SetActive(false);
    image.selectionIndicator = &indicator.GetGameObject();
}

// Carries no component of its own, so whoever instantiates it has to find the UiImage on the root
// and set the picture.
void BuildAchievementImage(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({72, 72});
    root.AddComponent<Engine::UiImage>();
}

void BuildPlayerName(Engine::GameObject& root) {
    ScreenRoot(root, {520, 300});
    Label(root, "Title", {0, 100}, {460, 40}, 28).SetTerm(kChooseNameTerm);
    auto& panel = root.AddComponent<PanelPlayerName>();
    Engine::GameObject& inputObject = Rect(root, "NameInput", {0, 20}, {400, 56});
    inputObject.AddComponent<Engine::UiImage>().SetColor(Engine::Color::Hex(0x34495eff));
    auto& input = inputObject.AddComponent<Engine::InputField>();
    // The text is 20 units narrower than its 400 wide box, which keeps long names off the edges.
    input.SetTextComponent(&Text(inputObject, "Text", {0, 0}, {380, 56}, 26));
    panel.nameInput = &input;
    panel.animator = &root.AddComponent<Engine::Animator>();
    // The handler is the shared instance, not one made for this panel.
    panel.tutorialHandler = SOTutorialEventHandler::Instance();
    Engine::LocalizedLabel* caption = nullptr;
    // As with the rename button, `caption` is null until this call has filled it.
    panel.confirmButton =
        &ButtonInRow(root, "ConfirmButton", {0, -80}, {200, 56}, Engine::Color::Hex(0x3f9b4bff), caption);
    caption->SetTerm(kConfirmTerm);
    panel.screen = root.GetComponent<UIComponent>();
}

// The same address constants are used by the click handlers and the image template fields above,
// so a new template needs both its constant and a line here.
void Register(Engine::GameEngine& engine) {
    engine.Templates().Register(kOwnProfile, &BuildOwnProfile);
    engine.Templates().Register(kOtherProfile, &BuildOtherProfile);
    engine.Templates().Register(kAvatarSelection, &BuildAvatarSelection);
    engine.Templates().Register(kAvatarImage, &BuildAvatarImage);
    engine.Templates().Register(kAchievementImage, &BuildAchievementImage);
    engine.Templates().Register(kPlayerName, &BuildPlayerName);
}

}  // namespace Korvane::CxClient::ProfileTemplates
