/*
 * Builds the chest slots' objects in code and registers the builders under template addresses.
 * Register adds the key tile table and one builder per tile kind, chest type and the chest panel
 * screen; instantiating an address later runs its builder on a fresh root. BuildInfoScreen and
 * BuildChestSlots look up tables and templates by name while they run, so Register has to come
 * first. Pictures are drawn on first use and kept in one cache shared by all instances. Child
 * names are part of the contract: animation tracks and the glow lookup find their targets by name.
 */
#include "client/menu/chests/ChestTemplates.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/app/data/SOCollections.h"
#include "client/app/data/SpriteSource.h"
#include "client/menu/ScreenTemplateParts.h"
#include "client/menu/chestopen/ChestOpenTemplates.h"
#include "client/menu/chests/ChestKeyWidgets.h"
#include "client/menu/chests/ChestPanel.h"
#include "client/menu/chests/MainMenuChests.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/art/ShapePainter.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shared/rules/EnumText.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxClient::ChestTemplates {

using namespace UI::TemplateParts;
using CxShared::ChestType;
using Engine::Color;
using Engine::ShapePainter;

namespace {

// The entrance clip lasts as long as MainMenuChest waits before firing its follow-up trigger, so
// the chest reaches full size just as it moves on to Idle or Ready. Change the length there, not
// here.
constexpr float kEntrance = UI::MainMenu::MainMenuChest::kEntranceSeconds;
// The slots of the default record.
constexpr int kSlots = 4;
constexpr float kPpu = 100;
const Color kFrame = Color::Hex(0x243447ff);
const Color kSlot = Color::Hex(0x1c2a3aff);
const Color kOpen = Color::Hex(0x3f9b4bff);
const Color kLocked = Color::Hex(0x5a6470ff);

// Body colour of the drawn chest; the trim is derived from it, so a new type needs only one entry
// here. Types not listed share the default brown.
Color ChestColor(ChestType type) {
    switch (type) {
        case ChestType::Bronze:
            return Color::Hex(0xb0703cff);
        case ChestType::Giant:
            return Color::Hex(0x7d4fc2ff);
        case ChestType::Tutorial:
            return Color::Hex(0x4f9bd9ff);
        case ChestType::ChestShop_1:
            return Color::Hex(0xc0c8d0ff);
        case ChestType::ChestShop_2:
            return Color::Hex(0xf2c94cff);
        case ChestType::ChestShop_3:
            return Color::Hex(0x2fa36bff);
        case ChestType::CrownChest:
            return Color::Hex(0xd94f4fff);
        case ChestType::BattlePassChest_1:
            return Color::Hex(0x3d5bd9ff);
        default:
            return Color::Hex(0x8a5a2bff);
    }
}

// The name of a chest type where the term table has one: the shop's chests.
const char* NameTerm(ChestType type) {
    // Null means the chest gets no caption: BuildSlotChest tests for it before adding the label.
    switch (type) {
        case ChestType::ChestShop_1:
            return "Shop/ChestShop_1";
        case ChestType::ChestShop_2:
            return "Shop/ChestShop_2";
        case ChestType::ChestShop_3:
            return "Shop/ChestShop_3";
        default:
            return nullptr;
    }
}

// Sprites are drawn once per process and shared by every instance.
Engine::SpritePtr Cached(const std::string& key, int w, int h,
                         const std::function<void(ShapePainter&)>& draw) {
    static std::map<std::string, Engine::SpritePtr> cache;
    // On a hit the draw function is not run, so the key has to tell apart everything that changes
    // the picture.
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    return cache[key] = Engine::RenderSprite(w, h, draw, kPpu);
}

// A chest seen from the front, drawn into a w x h picture: lid, body, iron band and lock; the art
// set's chest where the client's picture source has one.
Engine::SpritePtr ChestPicture(ChestType type, int w, int h) {
    // Art from the picture source wins and is returned as it is; w and h matter only for the drawn
    // chest.
    if (Engine::SpritePtr art = UI::ChestArt(type))
        return art;
    // The key holds type and width but not height. The two sizes in use, 120 x 96 and 200 x 160,
    // differ in width; a new size that repeats a width with another height needs the height in the
    // key as well.
    const std::string key = "Chest" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(w);
    const Color body = ChestColor(type);
    const Color trim = Color::Lerp(body, Color::Black(), 0.45f);
    return Cached(key, w, h, [=](ShapePainter& p) {
        // All measures are fractions of the picture, so both sizes get the same chest. The shapes
        // are painted in order and overlap: the lid spans 0.10 to 0.46 of the height and the body
        // starts at 0.42, so the body covers the lid's edge, then the band and the lock go on top.
        // At 120 wide the outline is 3.6.
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const float edge = fw * 0.03f;
        p.RoundedRect({fw * 0.07f, fh * 0.1f, fw * 0.86f, fh * 0.36f}, fh * 0.12f, {body, trim, edge});
        p.RoundedRect({fw * 0.07f, fh * 0.42f, fw * 0.86f, fh * 0.5f}, fh * 0.06f, {body, trim, edge});
        p.RoundedRect({fw * 0.44f, fh * 0.1f, fw * 0.12f, fh * 0.82f}, fw * 0.02f, {trim});
        p.Circle({fw * 0.5f, fh * 0.46f}, fh * 0.09f, {Color::Hex(0xf2c94cff), trim, edge});
    });
}

Engine::SpritePtr TilePicture(KeyBarType kind) {
    // The kind is split into shape and colour, which are chosen independently: PolygonGrey gives
    // polygon true and orange false, a grey hexagon.
    const bool polygon = kind == KeyBarType::PolygonOrange || kind == KeyBarType::PolygonGrey;
    const bool orange = kind == KeyBarType::PolygonOrange || kind == KeyBarType::SquareOrange;
    const Color fill = orange ? Color::Hex(0xf29c38ff) : Color::Hex(0x5a6470ff);
    const Color edge = Color::Lerp(fill, Color::Black(), 0.4f);
    return Cached("KeyTile" + std::to_string(static_cast<int>(kind)), 40, 40, [=](ShapePainter& p) {
        if (polygon)  // the tenth key: a hexagon
            p.Polygon({{20, 2}, {36, 11}, {36, 29}, {20, 38}, {4, 29}, {4, 11}}, {fill, edge, 2});
        else
            p.RoundedRect({4, 4, 32, 32}, 6, {fill, edge, 2});
    });
}

// One glow serves all tile kinds, so its key carries no kind. The fill is slightly transparent and
// has no visible outline.
Engine::SpritePtr GlowPicture() {
    return Cached("KeyTileGlow", 48, 48, [](ShapePainter& p) {
        p.RoundedRect({1, 1, 46, 46}, 12, {Color::Hex(0xffe680e0), Color::Clear(), 0});
    });
}

Engine::UiImage& Picture(Engine::GameObject& parent, std::string name, Engine::Vec2 centre, Engine::Vec2 size,
                         Engine::SpritePtr sprite) {
    auto& image = Image(parent, std::move(name), centre, size, Color::White());
    image.SetSprite(std::move(sprite));
    // Pictures do not take pointer hits, so a tap on a chest is left to the slot button it sits
    // on.
    image.SetRaycastTarget(false);
    return image;
}

// The text is set as a term, not as a literal, so the label can follow the language.
Engine::LocalizedLabel& Caption(Engine::GameObject& parent, std::string name, Engine::Vec2 centre,
                                Engine::Vec2 size, int fontSize, const char* term) {
    auto& label = Label(parent, std::move(name), centre, size, fontSize);
    label.SetTerm(term);
    return label;
}

// A scale track of the picture child over (time, scale) keys.
std::shared_ptr<Engine::AnimationClip> ScaleClip(const char* name, float length, bool loop,
                                                 std::vector<std::pair<float, float>> keys) {
    // Both axes get the same keys, which keeps the chest's proportions. The track finds its target
    // by the child name "Picture", so that name must stay the same in BuildSlotChest.
    auto clip = std::make_shared<Engine::AnimationClip>(name, length, loop);
    clip->AddTransformTrack("Picture", Engine::TransformProperty::ScaleX, keys);
    clip->AddTransformTrack("Picture", Engine::TransformProperty::ScaleY, keys);
    return clip;
}

// Idle stands still, Ready bobs to say the keys suffice, Entrance grows the chest into its slot
// and is left by "EntranceToIdle" or "EntranceToReady".
std::shared_ptr<const Engine::AnimatorController> SlotChestController() {
    // Built once and shared by every slot chest; it is const, and each chest has its own Animator.
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorLayer layer{"Base", 1, {}, "Idle", {}};
        layer.states = {
            {"Idle", ScaleClip("Idle", 1, true, {{0, 1}, {1, 1}}), 1},
            {"Ready", ScaleClip("Ready", 1.2f, true, {{0, 1}, {0.6f, 1.08f}, {1.2f, 1}}), 1},
            {"Entrance", ScaleClip("Entrance", kEntrance, false, {{0, 0.3f}, {kEntrance, 1}}), 1}};
        auto on = [](const char* from, const char* to, const char* trigger) {
            return Engine::AnimatorTransition{from, to, trigger, -1, "", true};
        };
        // The first three transitions name no source state, while the last two start from Entrance
        // alone. So the follow-up triggers act only on a chest that is still in its entrance.
        layer.transitions = {on("", "Idle", "Idle"), on("", "Ready", "Ready"), on("", "Entrance", "Entrance"),
                             on("Entrance", "Idle", "EntranceToIdle"),
                             on("Entrance", "Ready", "EntranceToReady")};
        c->layers.push_back(std::move(layer));
        // Each trigger used above must also be listed here: MainMenuChest::Fire checks
        // HasParameter and skips an unknown trigger without a message. The names must match the
        // ones MainMenuChest hashes.
        for (const char* trigger : {"Idle", "Ready", "Entrance", "EntranceToReady", "EntranceToIdle"})
            c->parameters.push_back({trigger, Engine::AnimatorParameterType::Trigger, 0});
        return c;
    }();
    return controller;
}

std::string TypeName(ChestType type) {
    return CxShared::EnumText(type);
}

}  // namespace

// Register and the slot row both get their addresses from this function, so they cannot drift
// apart. Bronze gives "Prefabs/Chests/SlotChest_Bronze".
std::string SlotChestAddress(ChestType type) {
    return kSlotChest + TypeName(type);
}
// Bronze gives "Assets/Prefabs/Chests/Bronze.prefab". The panel takes the address from the chest
// map, not from here, so a change of this form has to be made in the map as well.
std::string ChestModelAddress(ChestType type) {
    return kChestModel + TypeName(type) + ".prefab";
}
// The same string goes into the tile table and the template registry, and KeyTiles::Build follows
// it from one to the other.
std::string KeyTileAddress(KeyBarType kind) {
    return kKeyTile + CxShared::EnumText(kind);
}

// The chest as it stands in a slot. Only the "Picture" child is animated, so a caption keeps its
// size while the chest bobs or grows.
void BuildSlotChest(Engine::GameObject& root, ChestType type) {
    root.SetName("Chest_" + TypeName(type));
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({150, 120});
    Picture(root, "Picture", {0, 10}, {120, 96}, ChestPicture(type, 120, 96));
    if (const char* term = NameTerm(type))
        Caption(root, "TxtName", {0, -50}, {150, 24}, 16, term);
    auto& animator = root.AddComponent<Engine::Animator>();
    animator.SetController(SlotChestController());
    // The animator is set directly; MainMenuChest::Awake searches for one only when this is empty.
    root.AddComponent<UI::MainMenu::MainMenuChest>().animator = &animator;
}

// The still chest of the panel: the sprite sits on the root itself, without an animator. Its 200 x
// 160 matches the ImageChestPreview area it is placed in.
void BuildChestModel(Engine::GameObject& root, ChestType type) {
    root.SetName("ChestModel_" + TypeName(type));
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({200, 160});
    auto& image = root.AddComponent<Engine::UiImage>();
    image.SetSprite(ChestPicture(type, 200, 160));
    image.SetRaycastTarget(false);
}

// The glow is 46 wide and the tile 36, so 5 units of halo show on each side. It starts inactive,
// and whoever builds a key bar decides which tiles light up; ChestPanel asks KeyTiles::Glows.
void BuildKeyTile(Engine::GameObject& root, KeyBarType kind) {
    root.SetName("KeyTile_" + CxShared::EnumText(kind));
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({36, 36});
    // The glow is a halo behind the tile.
    Picture(root, KeyTiles::kGlowChild, {0, 0}, {46, 46}, GlowPicture()).GetGameObject().SetActive(false);
    Picture(root, "Tile", {0, 0}, {36, 36}, TilePicture(kind));
}

// Lays out the screen and hands its parts to ChestPanel. The numbers, the chest model and the key
// tiles stay empty until ChestPanel::Init runs for a chosen slot.
void BuildInfoScreen(Engine::GameObject& root) {
    Engine::GameEngine& engine = root.GetEngine();
    UIComponent& screen = ScreenParts::ScreenRoot(root, Color{0, 0, 0, 0.6f});
    Engine::GameObject& frame = Image(root, "Frame", {0, 0}, {580, 460}, kFrame).GetGameObject();
    Caption(frame, "TxtTitle", {0, 200}, {400, 40}, 28, "Reward/Reward_Chest");
    ScreenParts::CloseButton(frame, screen, {255, 195});

    auto& panel = root.AddComponent<ChestPanel>();
    panel.selfUiComponent = &screen;
    panel.ImageChestPreview = &Rect(frame, "ImageChestPreview", {-140, 90}, {200, 160});

    Engine::GameObject& contents = Rect(frame, "Contents", {130, 90}, {260, 170});
    auto& info = contents.AddComponent<UI::ChestPreviewInfo>();
    info.arena = &Caption(contents, "TxtArena", {0, 60}, {260, 30}, 20, "Chest/Arena");
    // Coins and gems each get a row object of their own, caption included, so that
    // ChestPreviewInfo can hide the whole row at zero. The cards row has no such handle and stays
    // visible.
    Engine::GameObject& coins = Rect(contents, "CoinReward", {0, 20}, {260, 32});
    Caption(coins, "Caption", {-55, 0}, {140, 32}, 20, "UI/UIE_Coin_Text");
    info.coinAmount = &Text(coins, "TxtCoinAmount", {75, 0}, {100, 32}, 22);
    info.coinRewardObject = &coins;
    Engine::GameObject& gems = Rect(contents, "GemReward", {0, -20}, {260, 32});
    Caption(gems, "Caption", {-55, 0}, {140, 32}, 20, "UI/UIE_Gem_Text");
    info.gemAmount = &Text(gems, "TxtGemAmount", {75, 0}, {100, 32}, 22);
    info.gemRewardObject = &gems;
    Engine::GameObject& cards = Rect(contents, "Cards", {0, -60}, {260, 32});
    Caption(cards, "Caption", {-55, 0}, {140, 32}, 20, "Chest/Cards");
    info.cardAmount = &Text(cards, "TxtCardAmount", {75, 0}, {100, 32}, 22);
    panel.previewInfo = &info;

    // The glows sit behind the tiles.
    panel.RedGlow =
        &Image(frame, "RedGlow", {0, -30}, {500, 58}, Color{0.85f, 0.2f, 0.2f, 0.35f}).GetGameObject();
    // Green and red cover the same area, and the panel shows one of them depending on whether the
    // keys suffice.
    panel.GreenGlow =
        &Image(frame, "GreenGlow", {0, -30}, {500, 58}, Color{0.25f, 0.75f, 0.3f, 0.35f}).GetGameObject();
    // Ten tiles of 36 with nine gaps of 6 take 414 of the 480 units, before the panel scales the
    // tiles down.
    Engine::GameObject& tiles = Rect(frame, "KeyLayout", {0, -30}, {480, 50});
    auto& row = tiles.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = 6;
    // Centred, so a row with a tile left out still sits in the middle.
    row.childAlignment = Engine::TextAlignment::MiddleCenter;
    panel.KeyLayoutChestPanelTransform = &tiles;
    // Looked up once, while the screen is built: the tile table must already have been added by
    // Register. The panel keeps plain pointers to both tables and does not own them.
    panel._keyBarMap = engine.DataAssets().Get<SOMapTemplateKeyBarType>(kKeyTileMapName);
    panel._chestMap = engine.DataAssets().Get<SOMapChestTypeSprite>(kChestMapName);

    panel.KeysNotEnough =
        &Caption(frame, "KeysNotEnough", {0, -75}, {400, 28}, 20, "Chest/KeysNotEnough").GetGameObject();
    // The caption and the countdown share this parent, so the panel hides both with one call once
    // the keys suffice.
    Engine::GameObject& nextKey = Rect(frame, "UntilNextKey", {0, -108}, {400, 30});
    Caption(nextKey, "Caption", {-60, 0}, {200, 30}, 20, "Chest/NextKey");
    auto& timer = nextKey.AddComponent<ChestKeyTimer>();
    // Set here and not on the menu's timer: this one is tied to the chest whose type
    // ChestPanel::Init passes to it.
    timer.timerForSelectedChest = true;
    timer.timer = &Text(nextKey, "TxtTimer", {100, 0}, {120, 30}, 22);
    panel.keyTimer = &timer;
    panel.UntilNextKey = &nextKey;

    Engine::GameObject& gem = Rect(frame, "RequiredGem", {0, -142}, {300, 32});
    Caption(gem, "Caption", {-50, 0}, {140, 32}, 20, "UI/UIE_Gem_Text");
    panel.RequiredGemText = &Text(gem, "TxtRequiredGem", {70, 0}, {100, 32}, 22);
    // Hidden until updateKeysBarChestPanel finds that gems can pay for the missing keys.
    gem.SetActive(false);
    panel.RequiredGem = &gem;

    // An output of ButtonInRow, reused for both buttons: each SetTerm must come before the next
    // call replaces the pointer.
    Engine::LocalizedLabel* caption = nullptr;
    panel.btnOpenAvailable = &ButtonInRow(frame, "BtnOpenAvailable", {0, -190}, {220, 56}, kOpen, caption);
    caption->SetTerm("Chest/Open");
    // Same place and size as the open button, so the swap does not move the layout. It gets no
    // click handler, whereas ChestPanel::Awake subscribes to the other.
    panel.btnOpenLocked = &ButtonInRow(frame, "BtnOpenLocked", {0, -190}, {220, 56}, kLocked, caption);
    caption->SetTerm("Chest/Locked");
    panel.chestOpenPanel = UIComponent::LoadTemplate(engine, ChestOpenTemplates::kScreen);
}

void BuildChestSlots(Engine::GameObject& parent) {
    Engine::GameEngine& engine = parent.GetEngine();
    // Only slot nodes under the row: child i is slot i.
    Engine::GameObject& row = Rect(parent, "Chests", {0, -40}, {720, 140});
    auto& slots = row.AddComponent<UI::MainMenu::MainMenuChests>();
    // The position in the list is the chest type's number: InstantiateChest indexes it with the
    // type, so the order must not change and no entry may be skipped.
    for (int t = 0; t < kChestTypes; ++t)
        slots.chestTemplates.push_back({SlotChestAddress(static_cast<ChestType>(t))});
    slots.chestInfoPanel = UIComponent::LoadTemplate(engine, kInfoScreen);
    Engine::Ref<UI::MainMenu::MainMenuChests> self(&slots);
    // Centres lie 180 apart, at -270, -90, 90 and 270. Slots are 160 wide, which leaves gaps of 20
    // and keeps the ends at 350, inside the row's half width of 360.
    for (int i = 0; i < kSlots; ++i) {
        auto& image = Image(row, "Slot" + std::to_string(i), {-270.0f + 180.0f * static_cast<float>(i), 0},
                            {160, 130}, kSlot);
        auto& button = image.GetGameObject().AddComponent<Engine::Button>();
        button.SetTargetGraphic(&image);
        Engine::Ref<Engine::GameObject> node(&image.GetGameObject());
        // The handler passes the slot's node, not its number; Clicked works out the number from
        // the node's place in the row.
        button.OnClick.Subscribe([self, node] {
            if (self && node)
                self->Clicked(*node.Get());
        });
    }

    // The widgets follow the record from when they are enabled: filled in while inactive.
    Engine::GameObject& keys = Rect(parent, "Keys", {0, 60}, {620, 56});
    keys.SetActive(false);
    Engine::GameObject& tiles = Rect(keys, "KeyTiles", {-90, 0}, {400, 44});
    auto& tileRow = tiles.AddComponent<Engine::HorizontalLayoutGroup>();
    tileRow.spacing = 4;
    tileRow.childAlignment = Engine::TextAlignment::MiddleCenter;
    auto& bar = keys.AddComponent<ChestKeyBar>();
    bar.indicatorsParent = &tiles;
    bar.mapKeyBar = engine.DataAssets().Get<SOMapTemplateKeyBarType>(kKeyTileMapName);
    keys.AddComponent<ChestKeyCount>().amount = &Text(keys, "TxtKeyCount", {160, 0}, {80, 40}, 24);
    Engine::UiText& time = Text(keys, "KeyTimer", {255, 0}, {110, 40}, 22);
    // The timer component sits on the very text object it writes to.
    time.GetGameObject().AddComponent<ChestKeyTimer>().timer = &time;
    keys.SetActive(true);
}

// Only stores builders and table entries; no chest or tile is built here.
void Register(Engine::GameEngine& engine) {
    auto& tiles = engine.DataAssets().Add<SOMapTemplateKeyBarType>(kKeyTileMapName);
    for (auto kind : {KeyBarType::PolygonOrange, KeyBarType::PolygonGrey, KeyBarType::SquareOrange,
                      KeyBarType::SquareGrey}) {
        // The table entry and the template are made in the same pass, so every kind that can be
        // looked up here also has a builder.
        tiles._map.push_back({kind, {KeyTileAddress(kind)}});
        engine.Templates().Register(KeyTileAddress(kind),
                                    [kind](Engine::GameObject& root) { BuildKeyTile(root, kind); });
    }
    // Relies on the slot chest types being numbered from 0 to kChestTypes - 1 without gaps. A new
    // type at the end needs a larger kChestTypes, otherwise it gets neither a slot chest nor a
    // model.
    for (int t = 0; t < kChestTypes; ++t) {
        const auto type = static_cast<ChestType>(t);
        // The type is captured by value because the builder runs long after this loop has ended.
        engine.Templates().Register(SlotChestAddress(type),
                                    [type](Engine::GameObject& root) { BuildSlotChest(root, type); });
        engine.Templates().Register(ChestModelAddress(type),
                                    [type](Engine::GameObject& root) { BuildChestModel(root, type); });
    }
    engine.Templates().Register(kInfoScreen, &BuildInfoScreen);
}

}  // namespace Korvane::CxClient::ChestTemplates
