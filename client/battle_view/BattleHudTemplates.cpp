#include "client/battle_view/BattleHudTemplates.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/battle_view/effects/CameraShake.h"
#include "client/battle_view/result/AfterBattle.h"
#include "client/battle_view/result/BattleCameraHandler.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vec2;

namespace {

namespace Parts = UI::TemplateParts;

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
constexpr float kZoomOutHalfHeight = 7.9f;

Engine::EaseCurve FramingCurve(float halfHeight) {
    std::vector<std::pair<float, float>> keys;
    for (float aspect : {1.0f, 1.2f, 1.25f, 1.333f, 1.4f, 1.5f, 1.6f, 1.7f, kFrameAspect, 2.0f, 2.5f, 3.0f}) {
        keys.emplace_back(aspect, halfHeight * std::max(1.0f, kFrameAspect / aspect));
    }
    return Engine::EaseCurve(std::move(keys));
}

}  // namespace

void DressBattleCamera(GameObject& cameraObject) {
    if (cameraObject.GetComponent<Engine::Camera>() == nullptr)
        cameraObject.AddComponent<Engine::Camera>();
    cameraObject.GetTransform().SetPosition(kBattleCameraAt);
    DressCameraShake(cameraObject);
    auto& zoom = cameraObject.AddComponent<Battle::BattleCameraHandler>();
    zoom.zoomOutAspectRationConverter = FramingCurve(kZoomOutHalfHeight);
    zoom.zoomInAspectRatioConverter = FramingCurve(kZoomInHalfHeight);
    zoom.startBattleAnimationTime = 1.2f;
    zoom.startBattleAnimation = Engine::EaseCurve({{0, 0}, {0.7f, 0.9f}, {1, 1}});
    zoom.endBattleAnimationTime = 1.0f;
    zoom.endBattleAnimation = Engine::EaseCurve::Linear();
}

void DressAfterBattlePanel(GameObject& panel, SOTutorialEventHandler* tutorial) {
    Parts::ElementRoot(panel);
    auto& result = panel.AddComponent<AfterBattle>();
    result._tutHandler = tutorial;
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
    for (std::size_t i = 0; i < std::size(kChestColors); ++i) {
        Engine::UiImage& chest = Parts::Image(chests, "Chest" + std::to_string(i), {0, 0}, {140, 110},
                                              Color::Hex(kChestColors[i]));
        result.chestsObjects.emplace_back(&chest.GetGameObject());
        chest.GetGameObject().SetActive(false);
    }

    GameObject& defeat = Parts::Rect(panel, "Defeat", {0, 40}, {520, 420});
    Parts::Image(defeat, "Background", {0, 0}, {520, 420}, Color::Hex(0x4a2a2ae8));
    result.defeatPanelTransform = Ref<GameObject>(&defeat);
    Engine::LocalizedLabel& defeatCaption =
        Parts::Label(defeat, "Caption", {0, 150}, {480, 60}, 44, Color::Hex(0xffb0a0ff));
    defeatCaption.SetTerm(AfterBattle::kDefeatTerm);
    result.defeatCaption = Ref<Engine::LocalizedLabel>(&defeatCaption);
    result.defeateTrophyText = Number(defeat, "Trophies", {0, 40}, Color::Hex(0xff8060ff));
    Parts::Label(defeat, "TrophiesLabel", {0, 0}, {200, 30}, 20, Color::White())
        .SetTerm("Profile/Profile_Trophy");

    Engine::LocalizedLabel* caption = nullptr;
    Engine::Button& next =
        Parts::ButtonInRow(panel, "Continue", {0, -230}, {240, 64}, Color::Hex(0x3a7ad0ff), caption);
    if (caption != nullptr)
        caption->SetTerm("UI/UIE_Ok_Text");
    Ref<AfterBattle> self(&result);
    next.OnClick.Subscribe([self] {
        if (self)
            self->loadMenuScene();
    });
}

}  // namespace Korvane::CxClient
