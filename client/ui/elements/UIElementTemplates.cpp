/*
 * Registers builder functions for the element prefabs at the addresses held in
 * UIElementTemplateRefs, and adds the sorting layers the elements are drawn on. Most builders are
 * static methods of the element classes; the waiting overlay's tree is built here. The element
 * manager holds refs of its own, so both must carry equal addresses for its loads to find what was
 * registered.
 */
#include "client/ui/elements/UIElementTemplates.h"

#include "client/ui/elements/AlertSimple.h"
#include "client/ui/elements/DialogCrew.h"
#include "client/ui/elements/DialogGemConsumption.h"
#include "client/ui/elements/DialogText.h"
#include "client/ui/elements/Pointers.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/core/GameEngine.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::CxClient::UI {

namespace {

void BuildWaitingOverlay(Engine::GameObject& root) {
    using namespace TemplateParts;
    ElementRoot(root);
    auto& overlay = root.AddComponent<WaitingOverlay>();
    Engine::GameObject& cover = Fill(root, "Overlay");
    auto& group = cover.AddComponent<Engine::CanvasGroup>();
    // The group starts at alpha 0, so a fresh overlay shows nothing until EnableOverlay raises it
    // to 1; the dim's own 0.6 then gives the darkening.
    group.SetAlpha(0);
    // The cover takes touches even while fully transparent.
    auto& dim = cover.AddComponent<Engine::UiImage>();
    dim.SetColor(Engine::Color{0, 0, 0, 0.6f});
    // The spinner takes no raycasts, so touches over it land on the cover.
    Image(cover, "Spinner", {0, 0}, {80, 80}, Engine::Color::Hex(0xffffffcc)).SetRaycastTarget(false);
    overlay.SetGroup(group);
}

}  // namespace

void RegisterUIElementTemplates(Engine::GameEngine& engine, const UIElementTemplateRefs& refs) {
    Engine::TemplateRegistry& templates = engine.Templates();
    templates.Register(refs.AlertSimple, &AlertSimple::BuildTemplate);
    templates.Register(refs.DialogCrew, &DialogCrew::BuildTemplate);
    templates.Register(refs.DialogGemConsumption, &DialogGemConsumption::BuildTemplate);
    templates.Register(refs.DialogText, &DialogText::BuildTemplate);
    templates.Register(refs.PointerSinglePoint, &PointerSinglePoint::BuildTemplate);
    templates.Register(refs.PointerDragging, &PointerDragging::BuildTemplate);
    templates.Register(refs.WaitingOverlay, &BuildWaitingOverlay);
}

void AddUIElementSortingLayers(Engine::SortingLayers& layers) {
    for (std::string_view layer : {kLayerPanel, kLayerDialog, kLayerAlert, kLayerPointer})
        layers.Add(std::string(layer));
}

}  // namespace Korvane::CxClient::UI
