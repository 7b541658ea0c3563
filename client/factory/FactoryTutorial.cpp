/*
 * Supplies the factory tutorial's steps and places the pointer for its click steps. Steps() turns
 * a fixed table into step objects, and TryPoint is meant to be polled by the screen that owns a
 * key. Placing the pointer does not advance anything: the tap callback runs the screen's action,
 * closes the pointer and then calls MoveNext on the host. The callback looks up the container and
 * the host again, since both may have changed between placing and tapping.
 */
#include "client/factory/FactoryTutorial.h"

#include "client/app/GameController.h"
#include "client/factory/FactoryScreens.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "client/ui/elements/Pointers.h"

namespace Korvane::CxClient {

using CxShared::DialogCrewPos;
using CxShared::StepType;

// Row order is step order. The A_ keys must equal the strings the screens pass to TryPoint:
// A_CraftItem, A_CraftItemSelected and A_CraftItemVerified follow one another and are answered in
// turn by the craft tab, the part list and the amount panel. Renaming a key on one side alone
// leaves that step without its pointer.
std::vector<CxShared::TutorialStep> FactoryTutorial::Steps() {
    struct Row {
        StepType type;
        const char* key;
        DialogCrewPos pos;
    };
    static constexpr Row kRows[] = {
        {StepType::Dialog, "FD_Welcome_01", DialogCrewPos::Fighting},
        {StepType::Dialog, "FD_HarborIntro", DialogCrewPos::Notice},
        {StepType::ActionClick, "A_SelectShip", DialogCrewPos::None},
        {StepType::Dialog, "FD_SelectIsland", DialogCrewPos::Advice},
        {StepType::ActionClick, "A_SelectIsland", DialogCrewPos::None},
        {StepType::Dialog, "FD_ShipEquip", DialogCrewPos::Notice},
        {StepType::ActionClick, "A_SendShip", DialogCrewPos::None},
        {StepType::Dialog, "FD_ShipReport", DialogCrewPos::Notice},
        {StepType::ActionClick, "A_CloseReport", DialogCrewPos::None},
        {StepType::ActionClick, "A_CraftTab", DialogCrewPos::None},
        {StepType::Dialog, "FD_CraftIntro", DialogCrewPos::Notice},
        {StepType::ActionClick, "A_CraftItem", DialogCrewPos::None},
        {StepType::ActionClick, "A_CraftItemSelected", DialogCrewPos::None},
        {StepType::ActionClick, "A_CraftItemVerified", DialogCrewPos::None},
        {StepType::ActionClick, "A_CardsTab", DialogCrewPos::None},
        {StepType::Dialog, "FD_CardsIntro", DialogCrewPos::Notice},
        {StepType::ActionClick, "A_CardsItemSelected", DialogCrewPos::None},
        {StepType::ActionClick, "A_InventoryTab", DialogCrewPos::None},
        {StepType::Dialog, "FD_Inventory", DialogCrewPos::Notice},
        {StepType::Dialog, "FD_Bourse", DialogCrewPos::Fighting},
    };
    std::vector<CxShared::TutorialStep> steps;
    for (const Row& row : kRows) {
        CxShared::TutorialStep step;
        step.stepType = row.type;
        step.stepKey = row.key;
        step.stepPos = row.pos;
        steps.push_back(step);
    }
    return steps;
}

bool FactoryTutorial::TryPoint(const std::string& key, std::string& processed, Engine::GameObject& target,
                               std::function<void()> action) {
    IFactoryHost* host = FactoryHost();
    // The order matters: the host must exist and have a current step before GetCurrentStep is
    // read.
    if (host == nullptr || !host->IsInTutorial() || !host->HasCurrentStep() ||
        host->GetCurrentStep().stepKey != key || processed == key)
        return false;
    // Marked before the pointer is placed, so the next frame's call fails the check above and does
    // not place it again.
    processed = key;
    auto* elements = dynamic_cast<UI::IUIElementContainer*>(
        GameController::TryGetService<CxClient::IUIElementContainer>());
    UI::PointerSinglePoint* pointer =
        elements ? elements->GetElement<UI::PointerSinglePoint>(false, false) : nullptr;
    if (pointer == nullptr)
        return true;
    // Held as a Ref because the callback runs later, when the pointer element may already be gone.
    Engine::Ref<UI::PointerSinglePoint> shown(pointer);
    pointer->PointTo(
        target,
        [shown, action = std::move(action)] {
            // The action comes before MoveNext, so a screen it opens is there when the next step
            // becomes current.
            if (action)
                action();
            if (auto* c = dynamic_cast<UI::IUIElementContainer*>(
                    GameController::TryGetService<CxClient::IUIElementContainer>());
                c && shown)
                c->CloseElement(*shown, true);
            if (IFactoryHost* live = FactoryHost())
                live->MoveNext();
        },
        -1, true);
    return true;
}

}  // namespace Korvane::CxClient
