#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/app/IGameService.h"
#include "client/app/scenes/SceneName.h"
#include "client/ui/elements/IUIElementContainer.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetHandle.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectTable.h"

namespace Korvane::Engine {
class Canvas;
}

namespace Korvane::CxClient {
class SOSceneTransition;
}

namespace Korvane::CxClient::UI {

class PanelBase;

// The addresses of the eight element templates, one per element type.
struct UIElementTemplateRefs {
    std::string AlertSimple = "Assets/Prefabs/UIElements/AlertSimple.prefab";
    std::string PanelUpgradePlayerXP = "Assets/Prefabs/UIElements/PanelUpgradePlayerXP.prefab";
    std::string DialogCrew = "Assets/Prefabs/UIElements/DialogCrew.prefab";
    std::string DialogGemConsumption = "Assets/Prefabs/UIElements/DialogGemConsumption.prefab";
    std::string DialogText = "Assets/Prefabs/UIElements/DialogText.prefab";
    std::string PointerSinglePoint = "Assets/Prefabs/UIElements/PointerSinglePoint.prefab";
    std::string PointerDragging = "Assets/Prefabs/UIElements/PointerDragging.prefab";
    std::string WaitingOverlay = "Assets/Prefabs/UIElements/WaitingOverlay.prefab";
};

// The application service that owns every pooled UI element, one instance per type, under the
// element canvas (the scene object tagged "UIElementCanvas", kept across scene loads). It decides
// each element's sorting layer and order from the element's kind, so dialogs, alerts, pointers, the
// panel and the waiting overlay stack the same way whoever opened them. Main thread only.
class UIElementManager : public Engine::Component, public IUIElementContainer, public IGameService {
public:
    static constexpr const char* kCanvasTag = "UIElementCanvas";

    explicit UIElementManager(SOSceneTransition* sceneTransition = nullptr, UIElementTemplateRefs refs = {})
        : _sceneTransion(sceneTransition), refs_(std::move(refs)) {}

    // IGameService: fills the tables, takes the element canvas and loads seven templates (all but
    // the level-up panel); fails when a load fails or there is no element canvas.
    Engine::Task<void> Run() override;
    // Destroys the element canvas, with every pooled instance, at once.
    void Shutdown() override;

    using IUIElementContainer::GetElement;
    using IUIElementContainer::IsElementActivated;
    using IUIElementContainer::IsPanelOnStackTop;
    using IUIElementContainer::PreloadTemplate;
    using IUIElementContainer::ReleaseElement;

    Engine::Task<void> PreloadTemplate(const UIElementType& type) override;
    CxUIElementBase* GetElement(const UIElementType& type, bool reuseOpenedElement,
                                bool setSortingToTop) override;
    bool IsElementActivated(const UIElementType& type) override;
    bool IsPanelOnStackTop(const UIElementType& type) override;
    void ReleaseElement(const UIElementType& type) override;
    void CloseElement(CxUIElementBase& element, bool closeImmediately = false) override;

    // The application's narrow container.
    IDialogText* GetDialogText(bool reuseOpenedElement, bool setSortingToTop) override;
    IWaitingOverlay* GetWaitingOverlay(bool reuseOpenedElement, bool setSortingToTop) override;

    // The close itself: lists the element as closing, waits for it unless at once, hides it.
    Engine::Task<void> CloseElementAsync(Engine::Ref<CxUIElementBase> element, bool closeImmediately);
    // One of the pooled instances, not closing, active in the hierarchy.
    bool IsElementActivated(const CxUIElementBase& element) const;
    // The shown panel whose own canvas has the highest order (the first met among equals).
    PanelBase* GetPanelOnTop() const;
    // The live pooled instance of the type (with isActivated, only when active in the hierarchy).
    bool TryGetElementFromPool(const UIElementType& type, CxUIElementBase*& element,
                               bool isActivated = false) const;
    // The scene switch's loaded event: the level-up panel's template is loaded in the main menu and
    // released (with its instance) in any scene but the menu and the login scene.
    void SceneManager_SceneLoaded(SceneName name);

    int GetCanvasSortingOrder(CxUIElementBase& element) const;
    // The order of the template map (element type names), which gives the dialog orders.
    std::vector<std::string> TemplateOrder() const;
    bool IsTemplateLoaded(std::string_view typeName) const;
    Engine::Canvas* ElementCanvas() const { return _canvas.Get(); }
    std::size_t ClosingCount(const CxUIElementBase& element) const;

protected:
    void OnDestroy() override;

private:
    struct TemplateEntry {
        std::string typeName;
        std::string address;
        Engine::AssetHandle<Engine::TemplateAsset> handle;
    };
    TemplateEntry* FindTemplate(std::string_view typeName);
    const TemplateEntry* FindTemplate(std::string_view typeName) const;
    Engine::Task<void> LoadTemplate(std::string typeName);
    Engine::Task<void> PreloadLevelUpPanel();
    Engine::Task<void> CloseAndReport(Engine::Ref<CxUIElementBase> element, bool closeImmediately);
    static UIElementType ByName(std::string_view name);

    SOSceneTransition* _sceneTransion;
    UIElementTemplateRefs refs_;
    Engine::Ref<Engine::Canvas> _canvas;
    std::vector<TemplateEntry> templates_;  // the template map, in its significant order
    std::vector<std::pair<std::string, Engine::Ref<CxUIElementBase>>> _elementPool;  // in creation order
    std::map<UIElementKind, std::function<int(CxUIElementBase&)>> _mapRuleSortOrder;
    std::vector<Engine::ObjectId> _inClosingProcess;  // an element may stand in it more than once
    Engine::SubscriptionId loadedSubscription_ = 0;
};

}  // namespace Korvane::CxClient::UI
