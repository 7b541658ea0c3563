/*
 * Runs the factory screen: its single live instance, its tabs, its music and its tutorial. Awake
 * loads the tutorial steps and takes over as the instance, and Start enters the first step when
 * the tutorial applies. MoveNext advances stepIndex and opens a dialog for dialog steps, whose
 * overlay click calls MoveNext again. Update separately offers the three header buttons to the
 * tutorial's pointer.
 */
#include "client/factory/Factory.h"

#include <stdexcept>

#include "client/app/GameController.h"
#include "client/app/audio/MusicPlayer.h"
#include "client/app/cache/KCache.h"
#include "client/factory/FactoryScreenTools.h"
#include "client/factory/FactoryTutorial.h"
#include "client/ui/elements/DialogCrew.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

using CxShared::StepType;
using Utility::Cache::KCache;

namespace {

Engine::Ref<Factory>& Instance() {
    static Engine::Ref<Factory> live;
    return live;
}

UI::IUIElementContainer* Elements() {
    return dynamic_cast<UI::IUIElementContainer*>(
        GameController::TryGetService<CxClient::IUIElementContainer>());
}

// Skips indices past the end and empty entries, so the header lists may be shorter than the panel
// list.
void SetActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, std::size_t i, bool active) {
    if (i < objects.size() && objects[i])
        objects[i]->SetActive(active);
}

}  // namespace

Factory* Factory::instance() {
    return Instance().Get();
}

IFactoryHost* FactoryHost() {
    return Factory::instance();
}

void Factory::Awake() {
    tutorialSteps = FactoryTutorial::Steps();
    // The newest factory wins: an older one has its screen closed before this one takes its place.
    if (Factory* older = Instance().Get(); older && older != this)
        CloseScreenOf(*older);
    Instance() = Engine::Ref<Factory>(this);
}

void Factory::Start() {
    if (IsInTutorial())
        MoveNext();
}

void Factory::OnEnable() {
    if (MusicPlayer* music = MusicPlayer::instance())
        music->playFactoryMusic(true);
}

void Factory::OnDisable() {
    if (MusicPlayer* music = MusicPlayer::instance())
        music->playFactoryMusic(false);
}

void Factory::OnDestroy() {
    // An older factory may be destroyed after a newer one has registered, so only the current
    // instance clears the entry.
    if (Instance().Get() == this)
        Instance() = nullptr;
}

bool Factory::IsInTutorial() const {
    const auto& profile = KCache::OurProfile().Value();
    // Each link of the profile can be absent and is tested before the next is read. Only the first
    // harbor mission counts; failing that, a current step is enough.
    if (profile && profile->factoryStatus && profile->factoryStatus->harborMissions &&
        !profile->factoryStatus->harborMissions->empty() &&
        profile->factoryStatus->harborMissions->front().missionID == FactoryTutorial::kFirstMissionTutorialId)
        return true;
    return HasCurrentStep();
}

const CxShared::TutorialStep& Factory::GetCurrentStep() const {
    // ShowDialog relies on a valid step and does not check it; MoveNext tests HasCurrentStep
    // before calling it.
    if (!HasCurrentStep())
        throw std::out_of_range("The factory tutorial has no step " + std::to_string(stepIndex));
    return tutorialSteps[static_cast<std::size_t>(stepIndex)];
}

void Factory::MoveNext() {
    ++stepIndex;
    if (HasCurrentStep() && GetCurrentStep().stepType == StepType::Dialog)
        ShowDialog();
}

void Factory::ShowDialog() {
    UI::IUIElementContainer* elements = Elements();
    // Consecutive dialog steps reuse the open dialog.
    UI::DialogCrew* dialog = elements ? elements->GetElement<UI::DialogCrew>(true, false) : nullptr;
    if (dialog == nullptr)
        return;
    const CxShared::TutorialStep& step = GetCurrentStep();
    dialog->ShowDialog(FactoryTutorial::kTermPrefix + step.stepKey.value_or(""), step.stepPos, true);
    Engine::Ref<Factory> self(this);
    Engine::Ref<UI::DialogCrew> shown(dialog);
    dialog->SetOnClickOverlay([self, shown] {
        Factory* factory = self.Get();
        if (factory == nullptr)
            return;
        // With dialogs at steps 4 and 5, a click on 4 goes straight to 5 in the open dialog. If 5
        // is of another type, or 4 is the last step, the dialog is closed before the index moves
        // on.
        const std::size_t next = static_cast<std::size_t>(factory->stepIndex + 1);
        if (next < factory->tutorialSteps.size() && factory->tutorialSteps[next].stepType == StepType::Dialog)
            return factory->MoveNext();
        if (UI::IUIElementContainer* c = Elements(); c && shown)
            c->CloseElement(*shown, true);
        factory->MoveNext();
    });
}

void Factory::SwitchPanel(int panelName) {
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // With three panels and panelName 1, panel 1 and its active header show, while panels 0
        // and 2 show their plain headers. An index outside the list hides every panel.
        const bool active = static_cast<int>(i) == panelName;
        SetActive(panels, i, active);
        SetActive(headersActive, i, active);
        SetActive(headers, i, !active);
    }
}

void Factory::ShowFloatingMessage(const Engine::LocalizedString& term) {
    if (messageCaller)
        messageCaller->ShowSpecificMassage(term);
}

void Factory::Update() {
    // The three tab steps belong to the factory itself: header buttons 1, 2 and 3.
    static constexpr std::pair<const char*, std::size_t> kTabSteps[] = {
        {"A_CraftTab", 1}, {"A_CardsTab", 2}, {"A_InventoryTab", 3}};
    for (const auto& [key, button] : kTabSteps) {
        if (button >= headerButtons.size() || !headerButtons[button])
            continue;
        Engine::Ref<Engine::Button> target = headerButtons[button];
        // The first step that TryPoint accepts ends the pass, so at most one tab is pointed at per
        // update. The callback raises the button's own OnClick, so it takes the same path as a
        // real click.
        if (FactoryTutorial::TryPoint(key, processedTutorialIndex, target->GetGameObject(), [target] {
                if (target)
                    target->OnClick.Invoke();
            }))
            return;
    }
}

}  // namespace Korvane::CxClient
