/*
 * Builds the battle's HUD pieces, camera framing and result panel in code, from plain rectangles,
 * labels and drawn sprites. Each Dress function adds child objects under the object it is given,
 * puts the battle's own components on them and fills those components' references, so that they
 * find their parts without authored prefabs. The HUD and the result panel share the crown counter;
 * only the HUD's pair gets the animator for a gain. Child names matter there, because the
 * animation clips address the crowns by path.
 */
#include "client/battle_view/BattleHudTemplates.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/app/data/SpriteSource.h"
#include "client/battle_view/effects/CameraShake.h"
#include "client/battle_view/result/AfterBattle.h"
#include "client/battle_view/result/BattleCameraHandler.h"
#include "client/battle_view/result/BattleEnemyInfo.h"
#include "client/battle_view/result/CrownChestInGameScore.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vec2;

namespace {

namespace Parts = UI::TemplateParts;

// Makes a centred number field without a text; whoever keeps the returned reference writes it.
Ref<Engine::UiText> Number(GameObject& parent, std::string name, Vec2 centre, Color color) {
    GameObject& o = Parts::Rect(parent, std::move(name), centre, {220, 48});
    auto& text = o.AddComponent<Engine::UiText>();
    text.SetFontSize(34);
    text.SetColor(color);
    text.SetAlignment(Engine::TextAlignment::MiddleCenter);
    return Ref<Engine::UiText>(&text);
}

// The chest pictures in the order of the chest types (Bronze 0 ... BattlePassChest_1 7).
constexpr std::uint32_t kChestColors[] = {0xb07040ff, 0x6080d0ff, 0x80c080ff, 0xd0a040ff,
                                          0xd06040ff, 0xa060d0ff, 0xf0d040ff, 0x40c0d0ff};

// The board in the HUD's 16:9 frame: the hand at the bottom (above the mana bar) to the enemy's
// hull bar at the top take 7.15 units of half height. The HUD keeps its 16:9 frame inside every
// output (the largest that fits), so a narrower output shows the same frame with more above and
// below it: the size grows as 16:9 over the aspect; a wider output adds only width.
constexpr float kFrameAspect = 16.0f / 9.0f;
constexpr float kZoomInHalfHeight = 7.15f;
// Zoomed out, the camera shows 0.75 units more above and below than in the fight.
constexpr float kZoomOutHalfHeight = 7.9f;

// Samples the half height over the aspect for the camera to look up. The height follows 1/aspect,
// which is no straight line, so the keys lie close together below 16:9. The frame aspect is a key
// itself, which puts the bend to the flat part exactly there.
Engine::EaseCurve FramingCurve(float halfHeight) {
    std::vector<std::pair<float, float>> keys;
    for (float aspect : {1.0f, 1.2f, 1.25f, 1.333f, 1.4f, 1.5f, 1.6f, 1.7f, kFrameAspect, 2.0f, 2.5f, 3.0f}) {
        // With 7.15, an aspect of 1.333 gives 7.15 * 1.778 / 1.333, about 9.54, and 1.0 gives
        // about 12.71. From 16:9 upwards max() holds the factor at 1, so the height stays 7.15.
        keys.emplace_back(aspect, halfHeight * std::max(1.0f, kFrameAspect / aspect));
    }
    return Engine::EaseCurve(std::move(keys));
}

constexpr std::uint32_t kOurCrownColor = 0x5aa8ffff, kEnemyCrownColor = 0xff6a5aff;

// A crown of three points over a band, in the side's colour.
Engine::SpritePtr CrownSprite(std::uint32_t color) {
    return Engine::RenderSprite(64, 52, [color](Engine::ShapePainter& p) {
        const Engine::ShapeStyle style{Color::Hex(color), Color::Hex(0x1a1a1aff), 3};
        p.Polygon({{6, 44}, {4, 10}, {19, 24}, {32, 4}, {45, 24}, {60, 10}, {58, 44}}, style);
        // A ball on each tip. The middle tip is higher than the outer two, at 4 against 10, so its
        // ball is centred at 5 and theirs at 10.
        for (float x : {4.0f, 32.0f, 60.0f})
            p.Circle({x, x == 32 ? 5.0f : 10.0f}, 4, {Color::Hex(0xffe680ff)});
    });
}

// The gain of one side's crowns: its crown grows and settles again.
Engine::AnimationClipPtr GainClip(const char* name, const std::string& crownPath) {
    // Half a second, played once: the scale goes from 1 to 1.7 at 0.15 s and is back at 1 at the
    // end. Ending at 1 matters because Idle has no clip that would reset the size.
    auto clip = std::make_shared<Engine::AnimationClip>(name, 0.5f, false);
    for (auto property : {Engine::TransformProperty::ScaleX, Engine::TransformProperty::ScaleY})
        clip->AddTransformTrack(crownPath, property, {{0, 1}, {0.15f, 1.7f}, {0.5f, 1}});
    return clip;
}

Engine::AnimatorControllerPtr CrownGainController() {
    // Built on first use and then shared by every HUD made in this process.
    static const Engine::AnimatorControllerPtr shared = [] {
        using Animation = CrownChest::CrownChestInGameScoreAnimation;
        auto controller = std::make_shared<Engine::AnimatorController>();
        // The crown paths are relative to the object with the animator, so they must match the
        // names given in DressCrownCounters and the "Crown" child made by CrownCounter. A renamed
        // object would no longer be moved. A gain state is entered by its trigger and goes back to
        // Idle without one.
        controller->layers.push_back({"Base",
                                      1,
                                      {{"Idle", nullptr, 1},
                                       {"GainAlly", GainClip("GainAlly", "OurCrowns/Crown"), 1},
                                       {"GainEnemy", GainClip("GainEnemy", "EnemyCrowns/Crown"), 1}},
                                      "Idle",
                                      {{"", "GainAlly", Animation::kGainAlly, -1, "", true},
                                       {"", "GainEnemy", Animation::kGainEnemy, -1, "", true},
                                       {"GainAlly", "Idle", "", 1, "", true},
                                       {"GainEnemy", "Idle", "", 1, "", true}}});
        // The triggers are declared from the same constants that the transitions use, so the two
        // cannot drift apart.
        for (const char* trigger : {Animation::kGainAlly, Animation::kGainEnemy})
            controller->parameters.push_back({trigger, Engine::AnimatorParameterType::Trigger, 0});
        return Engine::AnimatorControllerPtr(controller);
    }();
    return shared;
}

// One side's crowns: the crown and the count beside it, on a dark plate.
CrownChest::CrownChestInGameScoreCounter& CrownCounter(GameObject& parent, const char* name, Vec2 centre,
                                                       CxShared::Owner owner, float delay) {
    // The plate, the crown and the count do not take raycasts, so the counter does not catch taps
    // meant for what lies under it.
    Engine::UiImage& plate = Parts::Image(parent, name, centre, {112, 60}, Color::Hex(0x101820c0));
    plate.SetRaycastTarget(false);
    GameObject& o = plate.GetGameObject();
    Engine::UiImage& crown = Parts::Image(o, "Crown", {-26, 2}, {48, 39}, Color::White());
    crown.SetSprite(CrownSprite(owner == CxShared::Owner::ours ? kOurCrownColor : kEnemyCrownColor));
    crown.SetRaycastTarget(false);
    auto& counter = o.AddComponent<CrownChest::CrownChestInGameScoreCounter>();
    counter.owner = owner;
    counter.delay = delay;
    counter.counter = Number(o, "Count", {28, 0}, Color::White());
    // Number makes a field 220 wide, far more than the plate. At 52 wide and centred on 28 it
    // spans 2 to 54, inside the plate's edge at 56 and clear of the crown, which ends at -2.
    counter.counter->GetComponent<Engine::RectTransform>()->SetSizeDelta({52, 48});
    // Shows a count from the start, before the side has gained a crown.
    counter.counter->SetText("0");
    counter.counter->SetRaycastTarget(false);
    return counter;
}

constexpr int kDeckPreviewIcons = 9;  // the deck's length; shorter decks leave icons black

}  // namespace

// The animator sits on the common parent of both counters, which is where the clip paths start.
// The plates are 60 high with centres 80 apart, which leaves a gap of 20 between them.
void DressCrownCounters(GameObject& hud) {
    GameObject& crowns = Parts::Rect(hud, "Crowns", {410, 10}, {120, 160});
    CrownCounter(crowns, "EnemyCrowns", {0, 40}, CxShared::Owner::theirs, 0.5f);
    CrownCounter(crowns, "OurCrowns", {0, -40}, CxShared::Owner::ours, 0.5f);
    auto& animator = crowns.AddComponent<Engine::Animator>();
    animator.SetController(CrownGainController());
    crowns.AddComponent<CrownChest::CrownChestInGameScoreAnimation>().animator = &animator;
}

void DressEnemyDeckPreview(GameObject& hud) {
    GameObject& preview = Parts::Rect(hud, "EnemyDeck", {-410, 140}, {132, 170});
    Parts::Image(preview, "Background", {0, 0}, {132, 170}, Color::Hex(0x101820c0)).SetRaycastTarget(false);
    Engine::LocalizedLabel& caption =
        Parts::Label(preview, "Caption", {0, 70}, {128, 24}, 16, Color::White());
    caption.SetTerm("Battle/Enemy_Deck");
    GameObject& grid = Parts::Rect(preview, "Icons", {0, -12}, {126, 126});
    auto& layout = grid.AddComponent<Engine::GridLayoutGroup>();
    // Three cells of 38 with two gaps of 4 take 122, which fits the grid's 126. Nine icons in
    // three columns fill three rows, equally 122 high.
    layout.cellSize = {38, 38};
    layout.spacing = {4, 4};
    layout.fixedColumnCount = 3;
    auto& info = preview.AddComponent<Battle::BattleEnemyInfo>();
    info.itemsMap = preview.GetEngine().DataAssets().Single<SOMapSpriteWeaponType>();
    // A function and not a finished sprite, so the pictures are looked up when the deck is shown
    // and not while the HUD is being built.
    info.sprites = [](const SpriteReference& reference) { return UI::DefaultSprites().GetSprite(reference); };
    // The icons are made at 0,0 because the grid layout places them; itemImage holds them in the
    // same order as the grid's children.
    for (int i = 0; i < kDeckPreviewIcons; ++i) {
        Engine::UiImage& icon =
            Parts::Image(grid, "Icon" + std::to_string(i), {0, 0}, {38, 38}, Color::Hex(0x000000ff));
        icon.SetRaycastTarget(false);
        info.itemImage.emplace_back(&icon);
    }
}

// Keeps a camera that is already there, but adds the zoom component on every call, so an object
// should be dressed once.
void DressBattleCamera(GameObject& cameraObject) {
    if (cameraObject.GetComponent<Engine::Camera>() == nullptr)
        cameraObject.AddComponent<Engine::Camera>();
    cameraObject.GetTransform().SetPosition(kBattleCameraAt);
    DressCameraShake(cameraObject);
    auto& zoom = cameraObject.AddComponent<Battle::BattleCameraHandler>();
    zoom.zoomOutAspectRationConverter = FramingCurve(kZoomOutHalfHeight);
    zoom.zoomInAspectRatioConverter = FramingCurve(kZoomInHalfHeight);
    zoom.startBattleAnimationTime = 1.2f;
    // A quick start that settles slowly: nine tenths of the way is done at 0.7 of the time, 0.84
    // of the 1.2 seconds, and the last tenth takes the other 0.36.
    zoom.startBattleAnimation = Engine::EaseCurve({{0, 0}, {0.7f, 0.9f}, {1, 1}});
    zoom.endBattleAnimationTime = 1.0f;
    zoom.endBattleAnimation = Engine::EaseCurve::Linear();
}

// Lays the victory and defeat panels over the same place and hands both to the result component by
// reference, together with the texts and chests it has to fill in or switch.
void DressAfterBattlePanel(GameObject& panel, SOTutorialEventHandler* tutorial) {
    Parts::ElementRoot(panel);
    auto& result = panel.AddComponent<AfterBattle>();
    result._tutHandler = tutorial;
    // Made first, so it lies behind the panels, and far larger than they are, so that its edges
    // stay off the screen.
    Parts::Image(panel, "Dim", {0, 0}, {4000, 4000}, Color{0, 0, 0, 0.55f});

    GameObject& victory = Parts::Rect(panel, "Victory", {0, 40}, {520, 420});
    Parts::Image(victory, "Background", {0, 0}, {520, 420}, Color::Hex(0x2a4a2ae8));
    result.victoryPanelTransform = Ref<GameObject>(&victory);
    Parts::Label(victory, "Caption", {0, 170}, {480, 60}, 44, Color::Hex(0xffe890ff))
        .SetTerm(AfterBattle::kVictoryTerm);
    result.victoryTrophyText = Number(victory, "Trophies", {-120, 100}, Color::Hex(0xffd060ff));
    result.victoryCoinText = Number(victory, "Coins", {120, 100}, Color::Hex(0xffe890ff));
    Parts::Label(victory, "TrophiesLabel", {-120, 64}, {200, 30}, 20, Color::White())
        .SetTerm("Profile/Profile_Trophy");
    Parts::Label(victory, "CoinsLabel", {120, 64}, {200, 30}, 20, Color::White())
        .SetTerm("Battle/Result_Coins");
    GameObject& chests = Parts::Rect(victory, "ChestPanel", {0, -40}, {360, 200});
    result.victoryChestPanel = Ref<GameObject>(&chests);
    // The index is used as the chest type, so an entry's place in chestsObjects equals the type's
    // value. The loop runs over the colours: a new chest type needs a colour here, at its own
    // place, even when it has art.
    for (std::size_t i = 0; i < std::size(kChestColors); ++i) {
        // The art set's chest; a plain colour block only where the art has none.
        Engine::SpritePtr art = UI::ChestArt(static_cast<CxShared::ChestType>(i));
        // White leaves the art's own colours unchanged, while a tint from the table would
        // discolour it.
        Engine::UiImage& chest = Parts::Image(chests, "Chest" + std::to_string(i), {0, 0}, {140, 110},
                                              art ? Color::White() : Color::Hex(kChestColors[i]));
        if (art)
            chest.SetSprite(std::move(art));
        result.chestsObjects.emplace_back(&chest.GetGameObject());
        // All the chests lie on the same spot, so they start hidden and only the one that was won
        // need be switched on.
        chest.GetGameObject().SetActive(false);
    }

    GameObject& defeat = Parts::Rect(panel, "Defeat", {0, 40}, {520, 420});
    Parts::Image(defeat, "Background", {0, 0}, {520, 420}, Color::Hex(0x4a2a2ae8));
    result.defeatPanelTransform = Ref<GameObject>(&defeat);
    Engine::LocalizedLabel& defeatCaption =
        Parts::Label(defeat, "Caption", {0, 150}, {480, 60}, 44, Color::Hex(0xffb0a0ff));
    defeatCaption.SetTerm(AfterBattle::kDefeatTerm);
    // This caption is handed over too, while the victory caption keeps the term set here.
    result.defeatCaption = Ref<Engine::LocalizedLabel>(&defeatCaption);
    result.defeateTrophyText = Number(defeat, "Trophies", {0, 40}, Color::Hex(0xff8060ff));
    Parts::Label(defeat, "TrophiesLabel", {0, 0}, {200, 30}, 20, Color::White())
        .SetTerm("Profile/Profile_Trophy");

    // The crowns each side took, under both panels' captions.
    GameObject& crowns = Parts::Rect(panel, "Crowns", {0, -135}, {260, 60});
    // The result counters have no delay, against half a second in the HUD, and no animator.
    // Centred on -66 and 66 and 112 wide, they leave 20 between them.
    CrownCounter(crowns, "OurCrowns", {-66, 0}, CxShared::Owner::ours, 0);
    CrownCounter(crowns, "EnemyCrowns", {66, 0}, CxShared::Owner::theirs, 0);

    // ButtonInRow hands the button's label back through this pointer, which is tested before the
    // term is set.
    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& next =
        Parts::ButtonInRow(panel, "Continue", {0, -230}, {240, 64}, Color::Hex(0x3a7ad0ff), caption);
    if (caption != nullptr)
        caption->SetTerm("UI/UIE_Ok_Text");
    // The button keeps its handler for as long as it lives, so the handler holds a reference it
    // can test and not a bare pointer to the result component.
    Ref<AfterBattle> self(&result);
    next.OnClick.Subscribe([self] {
        if (self)
            self->loadMenuScene();
    });
}

}  // namespace Korvane::CxClient
