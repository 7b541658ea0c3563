/*
 * Builds the daily-task panel's object tree in code and fills the references that its components
 * read at run time. BuildPanel makes the root, then the task lines through TaskLine, the two
 * chests, the streak boxes, the floating message and the particle systems, and hands them to the
 * DailyTasksPanel on the root. Register enters BuildPanel in the engine's template registry under
 * kPanel. No task state or prize is decided here: the lines start with an empty box, and
 * DailyTasksPanel and DailyTask put in the real data later.
 */
#include "client/menu/dailytasks/DailyTaskTemplates.h"

#include <string>

#include "client/app/audio/GameSounds.h"
#include "client/menu/dailytasks/DailyTasksPanel.h"
#include "client/ui/elements/FloatingMessagePart.h"
#include "client/ui/elements/TemplateParts.h"
#include "client/ui/screens/UIComponent.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "engine/animation/Animator.h"
#include "engine/art/ShapePainter.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/scene2d/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::DailyTasks::Templates {

using namespace UI::TemplateParts;

namespace {

// The task's and the streak's boxes: an empty frame, or ticked.
const Engine::SpritePtr& Box(bool ticked) {
    static const auto draw = [](bool tick) {
        return Engine::RenderSprite(40, 40, [tick](Engine::ShapePainter& p) {
            const Engine::Color frame = Engine::Color::Hex(0xd8e2ecff);
            p.RoundedRect({3, 3, 34, 34}, 6,
                          {tick ? Engine::Color::Hex(0x3f9b4bff) : Engine::Color{1, 1, 1, 0.08f}, frame, 3});
            if (tick)
                p.Polygon({{10, 20}, {17, 27}, {31, 12}, {34, 15}, {17, 33}, {7, 23}},
                          {Engine::Color::White()});
        });
    };
    // Both pictures are drawn once, on the first call, and then shared by every line and streak
    // box. They are static, so the reference returned stays valid after the call.
    static const Engine::SpritePtr empty = draw(false), full = draw(true);
    return ticked ? full : empty;
}

// Makes one task line and wires its DailyTask view. The maps may be null, as the view tests them
// before use. They are kept as plain pointers, so the data assets must outlive the line.
DailyTask& TaskLine(Engine::GameObject& parent, int index, const SOMapSpritePrize* prizes,
                    const SOMapLocalizeDailyTask* titles) {
    // Lines are 80 high and 90 apart, which leaves a gap of 10: index 0, 1 and 2 give y 120, 30
    // and -60.
    Engine::GameObject& line =
        Rect(parent, "Task" + std::to_string(index), {0, 120.0f - 90.0f * index}, {640, 80});
    auto& view = line.AddComponent<DailyTask>();
    view.background = &line.AddComponent<Engine::UiImage>();
    view.background->SetColor(Engine::Color::Hex(0x2c3e50ff));
    // DailyTask::Awake subscribes to this button once, so the reference has to be set before Awake
    // runs; otherwise taps on the line do nothing.
    view.button = &line.AddComponent<Engine::Button>();
    view.mainPanel = &line;
    view.taskTitle = &Label(line, "Title", {-50, 0}, {400, 40}, 24);  // between the box and the prize
    view.TaskStateImage = &Image(line, "State", {-290, 0}, {40, 40}, Engine::Color::White());
    view.TaskStateImage->SetSprite(Box(false));
    // TaskStateViewer swaps between these two icons; for a claimable task it hides the image
    // instead.
    view.primaryStateIcon = Box(false);
    view.claimedStateIcon = Box(true);
    view.rewardImage = &Image(line, "Reward", {220, 8}, {56, 56}, Engine::Color::White());
    view.rewardCountText = &Text(line, "Count", {220, -28}, {100, 24}, 20);
    view.audioSource = &Sounds::AddEffectSource(line);
    view.claimAudio = Sounds::Effect("Rewards/DailyClaim");
    view.soSpritePrize = prizes;
    view.sOMapLocalizeDailyTask = titles;
    view.claimMat = Engine::Material::Make(Engine::MaterialKind::Default, "DailyTaskClaim");
    return view;
}

// The place given here does not matter, because EmitParticle moves the system to the prize before
// it plays.
Engine::ParticleSystem& Particles(Engine::GameObject& parent, std::string name) {
    return Rect(parent, std::move(name), {0, 0}, {10, 10}).AddComponent<Engine::ParticleSystem>();
}

}  // namespace

void BuildPanel(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    root.AddComponent<Engine::Canvas>();
    root.AddComponent<UIComponent>();
    root.AddComponent<UIOrderSetterNormal>();
    Image(root, "Background", {0, 0}, {720, 520}, Engine::Color::Hex(0x1d2b3aff));
    Engine::DataAssetStore& data = root.GetEngine().DataAssets();
    const auto* prizes = data.Get<SOMapSpritePrize>(kDataName);
    const auto* titles = data.Get<SOMapLocalizeDailyTask>(kDataName);

    Engine::GameObject& tasks = Rect(root, "Tasks", {0, 60}, {660, 280});
    // The panel's Awake gives itself to the views and subscribes to both chest buttons just once,
    // so those references must be filled before it runs. chestOpenPanel stays unset in this
    // template, which makes ClaimChest look for the opening screen in UIComponentReferences.
    auto& panel = root.AddComponent<DailyTasksPanel>();
    for (int i = 0; i < static_cast<int>(DailyTasksPanel::kTaskViews); ++i)
        panel.dailyTasksViews[static_cast<std::size_t>(i)] = &TaskLine(tasks, i, prizes, titles);
    panel.soPrizeSprite = prizes;
    panel.GreyScaleMat = Engine::Material::Make(Engine::MaterialKind::Default, "GreyScale");

    Engine::GameObject& daily = Rect(root, "DailyReward", {-160, -170}, {160, 120});
    panel.dailyRewardBGImage = &daily.AddComponent<Engine::UiImage>();
    panel.dailyRewardBGImage->SetColor(Engine::Color::Hex(0x2c3e50ff));
    panel.dailyRewardButton = &daily.AddComponent<Engine::Button>();
    panel.dailyRewardIconImage = &Image(daily, "Icon", {0, 0}, {90, 90}, Engine::Color::White());
    Engine::GameObject& weekly = Rect(root, "WeeklyReward", {160, -170}, {160, 120});
    panel.weeklyRewardBGImage = &weekly.AddComponent<Engine::UiImage>();
    panel.weeklyRewardBGImage->SetColor(Engine::Color::Hex(0x2c3e50ff));
    panel.weeklyRewardBGButton = &weekly.AddComponent<Engine::Button>();
    panel.weeklyRewardIconImage = &Image(weekly, "Icon", {0, 0}, {90, 90}, Engine::Color::White());

    Engine::GameObject& boxes = Rect(root, "Streak", {0, -235}, {7 * 40, 32});
    // Box i sits at x -120 + 40 * i, so the seven run from -120 to 120. CheckboxChecker ticks them
    // by their order in the list, so they must be added from left to right.
    for (int i = 0; i < kStreakBoxes; ++i)
        panel.checkboxes.emplace_back(&Image(boxes, "Box" + std::to_string(i), {-120.0f + 40.0f * i, 0},
                                             {28, 28}, Engine::Color::White()));
    for (auto& box : panel.checkboxes)
        box->SetSprite(Box(false));
    panel.checkboxOn = Box(true);

    // The message shows on the line tapped, so it covers the line whole, on a backdrop dark enough
    // that the title under it does not show through.
    auto& floating = FloatingMessage(root);
    // 640 by 80 is the size TaskLine gives a line; change the two together.
    floating.GetGameObject().GetComponent<Engine::RectTransform>()->SetSizeDelta({640, 80});
    floating.GetGameObject().GetComponent<Engine::UiImage>()->SetColor(Engine::Color::Hex(0x111a24ff));
    panel.floatingMessage = &floating;
    panel.alreadyClaimedMessage = {kAlreadyClaimedTerm};
    panel.canNotClaimMessage = {kCanNotClaimTerm};
    panel.canNotClaimDailyRewardMessage = {kCanNotClaimDailyTerm};
    panel.canNotClaimWeeklyRewardMessage = {kCanNotClaimWeeklyTerm};

    panel.coinParticle = &Particles(root, "CoinParticle");
    panel.gemParticle = &Particles(root, "GemParticle");
    panel.claimParticle = &Particles(root, "ClaimParticle");
}

void Register(Engine::GameEngine& engine) {
    engine.Templates().Register(kPanel, &BuildPanel);
}

}  // namespace Korvane::CxClient::DailyTasks::Templates
