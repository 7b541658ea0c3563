/*
 * Creates, pools, orders and closes the client's UI elements under one canvas that outlives scene
 * changes. Run comes first: it sets the sorting rules, fills the template list, follows scene
 * loads, finds the canvas and loads templates. GetElement then reuses the pooled instance of a
 * name or instantiates its loaded template, and takes the order from the rule for the element's
 * kind. Closing hides an element but leaves it pooled; until then its id in _inClosingProcess
 * makes the activation checks answer no. ReleaseElement drops both the instance and the template.
 */
#include "client/ui/elements/UIElementManager.h"

#include <algorithm>
#include <stdexcept>

#include "client/app/Logging.h"
#include "client/app/scenes/SOSceneTransition.h"
#include "client/ui/elements/DialogText.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/GameEngine.h"
#include "engine/ui/Canvas.h"

namespace Korvane::CxClient::UI {

namespace {
constexpr std::string_view kSection = "UIElementManager";
// Has to equal the name given to this panel in the template list in Run, since LoadTemplate throws
// for a name it can't find there.
constexpr std::string_view kLevelUpPanel = "PanelUpgradePlayerXP";
}  // namespace

// The checks are not exclusive and the last match wins, so their order is a priority: an element
// that is both a DialogBase and a WaitingOverlay counts as WaitingOverlay. An element that matches
// no check stays None, which has no sorting rule.
UIElementKind KindOf(const CxUIElementBase& element) {
    UIElementKind kind = UIElementKind::None;
    if (dynamic_cast<const DialogBase*>(&element))
        kind = UIElementKind::Dialog;
    if (dynamic_cast<const PointerBase*>(&element))
        kind = UIElementKind::Pointer;
    if (dynamic_cast<const PanelBase*>(&element))
        kind = UIElementKind::Panel;
    if (dynamic_cast<const AlertBase*>(&element))
        kind = UIElementKind::Alert;
    if (dynamic_cast<const WaitingOverlay*>(&element))
        kind = UIElementKind::WaitingOverlay;
    return kind;
}

// Sets nothing but the name. That is enough for ReleaseElement, which reads only the name, but
// GetElement also needs `find` to create an element.
UIElementType UIElementManager::ByName(std::string_view name) {
    UIElementType type;
    type.name = name;
    return type;
}

// Throws when the tagged canvas is missing or one of the start-up templates fails to load.
// Elements can't be created before their template is loaded, so callers have to wait for this
// task.
Engine::Task<void> UIElementManager::Run() {
    // Index of a name in the template list, read afresh on each call. A name that isn't listed
    // gives the list's length, 8 with the entries below, and so sorts above all listed ones.
    auto position = [this](std::string_view typeName) {
        const std::vector<std::string> order = TemplateOrder();
        return static_cast<int>(std::find(order.begin(), order.end(), typeName) - order.begin());
    };
    _mapRuleSortOrder.clear();
    _mapRuleSortOrder[UIElementKind::Alert] = [](CxUIElementBase&) { return 0; };
    _mapRuleSortOrder[UIElementKind::Pointer] = [](CxUIElementBase&) { return 0; };
    _mapRuleSortOrder[UIElementKind::Panel] = [this](CxUIElementBase&) {
        // No shown panel can only follow a re-sort of a hidden panel, which no caller asks for.
        PanelBase* top = GetPanelOnTop();
        Engine::Canvas* canvas = top ? top->OwnCanvas() : nullptr;
        // 50 above the highest shown panel: with panels shown at 50 and 100, the next one gets
        // 150.
        return (canvas ? canvas->SortingOrder() : 0) + 50;
    };
    // A dialog's order is its place in the template list, so DialogCrew gets 2 and
    // DialogGemConsumption 3 whatever the order in which they are opened.
    _mapRuleSortOrder[UIElementKind::Dialog] = [position](CxUIElementBase& e) {
        return position(e.ElementTypeName());
    };
    // One below the text dialog, so that a message can appear over the overlay. If the name is the
    // list's DialogText, at index 4, the result is 3.
    _mapRuleSortOrder[UIElementKind::WaitingOverlay] = [position](CxUIElementBase&) {
        return position(DialogText::kElementType) - 1;
    };

    templates_.clear();
    // The order of these entries matters: the dialog and overlay rules turn it into sorting
    // orders, so inserting or moving an entry restacks them.
    for (auto [name, address] : {std::pair{"AlertSimple", &refs_.AlertSimple},
                                 std::pair{"PanelUpgradePlayerXP", &refs_.PanelUpgradePlayerXP},
                                 std::pair{"DialogCrew", &refs_.DialogCrew},
                                 std::pair{"DialogGemConsumption", &refs_.DialogGemConsumption},
                                 std::pair{"DialogText", &refs_.DialogText},
                                 std::pair{"PointerSinglePoint", &refs_.PointerSinglePoint},
                                 std::pair{"PointerDragging", &refs_.PointerDragging},
                                 std::pair{"WaitingOverlay", &refs_.WaitingOverlay}})
        templates_.push_back({name, *address, {}});

    SceneManager_SceneLoaded(SceneName::LoginScene);
    // The zero check keeps a repeated Run from subscribing twice. The handler goes through a Ref,
    // so an event that arrives after the manager is gone is ignored.
    if (_sceneTransion && loadedSubscription_ == 0) {
        Engine::Ref<UIElementManager> self(this);
        loadedSubscription_ = _sceneTransion->OnLoaded.Subscribe([self](SceneName name) {
            if (UIElementManager* manager = self.Get())
                manager->SceneManager_SceneLoaded(name);
        });
    }

    Engine::GameObject* canvasObject = GetEngine().FindWithTag(kCanvasTag);
    Engine::Canvas* canvas = canvasObject ? canvasObject->GetComponent<Engine::Canvas>() : nullptr;
    if (!canvas)
        throw std::runtime_error(std::string("There is no canvas on a scene object tagged ") + kCanvasTag);
    _canvas = canvas;
    // Elements are instantiated under this object, and they stay in the pool across scenes, so it
    // must not be unloaded with the scene it came from.
    GetEngine().DontDestroyOnLoad(*canvasObject);

    // All seven loads run together; the first failure fails the start-up.
    std::vector<Engine::Future<void>> loads;
    // PanelUpgradePlayerXP is in the template list but not here; its template is loaded when the
    // menu scene is reached. The futures are all started before the first is awaited, then awaited
    // in this order.
    for (const char* name : {"DialogCrew", "PointerSinglePoint", "PointerDragging", "AlertSimple",
                             "DialogText", "DialogGemConsumption", "WaitingOverlay"})
        loads.push_back(StartTask(LoadTemplate(name)));
    for (Engine::Future<void>& load : loads)
        co_await load;
}

// Takes the name by value because the coroutine still needs it after it has been suspended, when a
// caller's string could be gone.
Engine::Task<void> UIElementManager::LoadTemplate(std::string typeName) {
    TemplateEntry* entry = FindTemplate(typeName);
    if (!entry)
        throw std::runtime_error("There is no template reference for the element type \"" + typeName + "\"");
    // A template that is already loaded costs nothing, so repeated preloads are harmless and hold
    // no extra reference.
    if (entry->handle.Succeeded())
        co_return;
    Engine::AssetHandle<Engine::TemplateAsset> handle =
        GetEngine().Assets().LoadAsync<Engine::TemplateAsset>(entry->address);
    co_await handle;
    if (!handle.Succeeded())
        throw std::runtime_error(handle.Error());
    // The entry may have moved while the load ran (the map is not refilled, but look it up again).
    if (TemplateEntry* now = FindTemplate(typeName)) {
        if (now->handle.Succeeded())
            handle.Release();  // a parallel load got there first; keep one reference
        else
            now->handle = handle;
    }
}

// Copies the name into the task, which therefore does not depend on `type` staying alive.
Engine::Task<void> UIElementManager::PreloadTemplate(const UIElementType& type) {
    return LoadTemplate(std::string(type.name));
}

// The canvas was exempted from scene unloading in Run, so it has to be destroyed explicitly here.
// Zeroing the subscription keeps OnDestroy from unsubscribing a second time.
void UIElementManager::Shutdown() {
    if (_sceneTransion && loadedSubscription_ != 0)
        _sceneTransion->OnLoaded.Unsubscribe(loadedSubscription_);
    loadedSubscription_ = 0;
    if (Engine::Canvas* canvas = _canvas.Get())
        GetEngine().DestroyImmediate(&canvas->GetGameObject());
}

// Covers a manager that is destroyed without Shutdown; after Shutdown the token is 0 and nothing
// is left to do.
void UIElementManager::OnDestroy() {
    if (_sceneTransion && loadedSubscription_ != 0)
        _sceneTransion->OnLoaded.Unsubscribe(loadedSubscription_);
    loadedSubscription_ = 0;
}

// The result points into templates_, so it must not be kept across a refill of the list or a
// suspension. Null means the name is not listed.
UIElementManager::TemplateEntry* UIElementManager::FindTemplate(std::string_view typeName) {
    for (TemplateEntry& entry : templates_)
        if (entry.typeName == typeName)
            return &entry;
    return nullptr;
}

// Casting away const only lets both versions share one search; nothing is modified, and the result
// is const again.
const UIElementManager::TemplateEntry* UIElementManager::FindTemplate(std::string_view typeName) const {
    return const_cast<UIElementManager*>(this)->FindTemplate(typeName);
}

std::vector<std::string> UIElementManager::TemplateOrder() const {
    std::vector<std::string> order;
    for (const TemplateEntry& entry : templates_)
        order.push_back(entry.typeName);
    return order;
}

bool UIElementManager::IsTemplateLoaded(std::string_view typeName) const {
    const TemplateEntry* entry = FindTemplate(typeName);
    return entry && entry->handle.Succeeded();
}

// The first pool entry with the name decides. `element` is null whenever the result is false, and
// with `isActivated` an instance that is hidden, itself or through a parent, counts as not found.
bool UIElementManager::TryGetElementFromPool(const UIElementType& type, CxUIElementBase*& element,
                                             bool isActivated) const {
    element = nullptr;
    for (const auto& [name, instance] : _elementPool) {
        if (name != type.name)
            continue;
        CxUIElementBase* live = instance.Get();
        if (!live)
            return false;
        if (isActivated && !live->GetGameObject().ActiveInHierarchy())
            return false;
        element = live;
        return true;
    }
    return false;
}

// An existing instance is reused whether it is open or not, and `setSortingToTop` matters only for
// such a reused one; a new element is always sorted. Returns null, after logging, when the element
// can't be created.
CxUIElementBase* UIElementManager::GetElement(const UIElementType& type, bool /*reuseOpenedElement*/,
                                              bool setSortingToTop) {
    CxUIElementBase* element = nullptr;
    if (TryGetElementFromPool(type, element)) {
        // Sorting comes before activation so that a hidden panel is not counted among the shown
        // ones. With another panel shown at 50 it gets 100, whatever order it had before.
        if (setSortingToTop) {
            element->SetSortingLayer(std::string(type.sortingLayer));
            element->SetOrderInLayer(GetCanvasSortingOrder(*element));
        }
        element->GetGameObject().SetActive(true);
        return element;
    }

    TemplateEntry* entry = FindTemplate(type.name);
    // Creation is synchronous and starts no load, so a template that has not been loaded
    // beforehand ends in the error below.
    std::shared_ptr<Engine::TemplateAsset> asset = entry ? entry->handle.Result() : nullptr;
    if (!asset) {
        Utility::Log::Error(
            std::string("You trying to access prefab that not loaded yet \"") + std::string(type.name) + "\"",
            kSection);
        return nullptr;
    }
    Engine::Canvas* canvas = _canvas.Get();
    Engine::Ref<Engine::GameObject> root = asset->Instantiate(canvas ? &canvas->GetGameObject() : nullptr);
    CxUIElementBase* created = root && type.find ? type.find(*root) : nullptr;
    if (!created) {
        if (root)
            GetEngine().DestroyImmediate(root);  // nothing is pooled, so nothing may stay behind
        Utility::Log::Error("The UI Element of " + std::string(type.name) + " type doesn't load correctly",
                            kSection);
        return nullptr;
    }
    // The name must be set before the order is computed, because the dialog rule looks it up in
    // the template list.
    created->SetElementTypeName(std::string(type.name));
    _elementPool.emplace_back(std::string(type.name), Engine::Ref<CxUIElementBase>(created));
    // Unlike a reused element, a new one is pooled and active before it is sorted, so a new panel
    // takes part in the search for the top panel with the order its template gave it.
    root->SetActive(true);
    if (Engine::Canvas* own = created->OwnCanvas())
        own->SetOverrideSorting(true);
    created->SetSortingLayer(std::string(type.sortingLayer));
    created->SetOrderInLayer(GetCanvasSortingOrder(*created));
    return created;
}

// Kinds without a rule get order 0.
int UIElementManager::GetCanvasSortingOrder(CxUIElementBase& element) const {
    auto rule = _mapRuleSortOrder.find(KindOf(element));
    return rule == _mapRuleSortOrder.end() ? 0 : rule->second(element);
}

// Looks only at pooled panels that are active; a panel without its own canvas counts as order 0.
// The comparison is strict, so of two panels with equal order the one pooled first wins.
PanelBase* UIElementManager::GetPanelOnTop() const {
    PanelBase* top = nullptr;
    auto orderOf = [](PanelBase* p) { return p->OwnCanvas() ? p->OwnCanvas()->SortingOrder() : 0; };
    for (const auto& [name, instance] : _elementPool) {
        auto* panel = dynamic_cast<PanelBase*>(instance.Get());
        if (!panel || !panel->GetGameObject().ActiveInHierarchy())
            continue;
        if (!top || orderOf(panel) > orderOf(top))
            top = panel;
    }
    return top;
}

// False when no panel is shown or the type has no `is` test.
bool UIElementManager::IsPanelOnStackTop(const UIElementType& type) {
    PanelBase* top = GetPanelOnTop();
    return top && type.is && type.is(*top);
}

// A number rather than a flag, since the same element may be listed once for each close still
// running.
std::size_t UIElementManager::ClosingCount(const CxUIElementBase& element) const {
    return static_cast<std::size_t>(
        std::count(_inClosingProcess.begin(), _inClosingProcess.end(), element.Id()));
}

// Asks about this very instance, by address, so an element that did not come from the pool is
// never activated.
bool UIElementManager::IsElementActivated(const CxUIElementBase& element) const {
    const bool pooled = std::any_of(_elementPool.begin(), _elementPool.end(),
                                    [&](const auto& entry) { return entry.second.Get() == &element; });
    return pooled && ClosingCount(element) == 0 && element.GetGameObject().ActiveInHierarchy();
}

// The pool is keyed by the exact name used at creation, so a base type's name doesn't find its
// derived elements. The error is only logged and the lookup still runs.
bool UIElementManager::IsElementActivated(const UIElementType& type) {
    if (type.isBase)
        Utility::Log::Error(
            "You can't check activation state of elements with base type -> " + std::string(type.name),
            kSection);
    CxUIElementBase* element = nullptr;
    // The order of the two tests matters: `element` may be dereferenced only after the lookup has
    // succeeded.
    return TryGetElementFromPool(type, element, true) && ClosingCount(*element) == 0;
}

void UIElementManager::ReleaseElement(const UIElementType& type) {
    auto it = std::find_if(_elementPool.begin(), _elementPool.end(),
                           [&](const auto& e) { return e.first == type.name; });
    if (it != _elementPool.end()) {
        // The Ref is copied out and the entry erased before the object is destroyed, so code that
        // runs during the destruction no longer finds it in the pool.
        Engine::Ref<CxUIElementBase> instance = it->second;
        _elementPool.erase(it);
        if (CxUIElementBase* live = instance.Get())
            GetEngine().DestroyImmediate(&live->GetGameObject());
    }
    if (TemplateEntry* entry = FindTemplate(type.name); entry && entry->handle.Succeeded()) {
        entry->handle.Release();
        // An empty handle makes the template count as not loaded, so the next LoadTemplate fetches
        // it again instead of returning early.
        entry->handle = {};
    }
}

// Returns without waiting for the close to finish. Nobody holds the future, so errors are logged
// in CloseAndReport instead of reaching the caller.
void UIElementManager::CloseElement(CxUIElementBase& element, bool closeImmediately) {
    StartTask(CloseAndReport(Engine::Ref<CxUIElementBase>(&element), closeImmediately));
}

Engine::Task<void> UIElementManager::CloseAndReport(Engine::Ref<CxUIElementBase> element,
                                                    bool closeImmediately) {
    try {
        co_await CloseElementAsync(element, closeImmediately);
    } catch (const std::exception& e) {
        Utility::Log::Error(e.what(), kSection);
    }
}

Engine::Task<void> UIElementManager::CloseElementAsync(Engine::Ref<CxUIElementBase> element,
                                                       bool closeImmediately) {
    CxUIElementBase* target = element.Get();
    if (!target)
        co_return;
    // The id is saved before the wait because the element may be destroyed meanwhile, and its
    // entry must still be found and removed afterwards.
    const Engine::ObjectId id = target->Id();
    _inClosingProcess.push_back(id);
    if (!closeImmediately)
        co_await target->WaitUntilClosed();  // a failure leaves the element shown and listed
    if (CxUIElementBase* live = element.Get())
        live->GetGameObject().SetActive(false);
    // Removes one entry only. If two closes of the same element overlap, the count goes from 2 to
    // 1 here and the element still counts as closing until the second one finishes.
    if (auto it = std::find(_inClosingProcess.begin(), _inClosingProcess.end(), id);
        it != _inClosingProcess.end())
        _inClosingProcess.erase(it);
}

// The login scene changes nothing, the menu scene loads the level-up panel's template, and any
// other scene releases that panel together with its template.
void UIElementManager::SceneManager_SceneLoaded(SceneName name) {
    // The element canvas is a screen overlay: it needs no camera of the new scene.
    if (name == SceneName::LoginScene)
        return;
    if (name == SceneName::MenuScene) {
        if (!templates_.empty())
            StartTask(PreloadLevelUpPanel());
        return;
    }
    ReleaseElement(ByName(kLevelUpPanel));
}

// Started without being awaited, so it has to catch its own failure. The panel's template then
// just stays unloaded, and a later load can try again.
Engine::Task<void> UIElementManager::PreloadLevelUpPanel() {
    try {
        co_await LoadTemplate(std::string(kLevelUpPanel));
    } catch (const std::exception& e) {
        Utility::Log::BaseLog(Utility::LogLevel::Exception, std::string(e.what()), kSection);
    }
}

// Callers see only the interface; a null element stays null through the conversion.
IDialogText* UIElementManager::GetDialogText(bool reuseOpenedElement, bool setSortingToTop) {
    return GetElement<DialogText>(reuseOpenedElement, setSortingToTop);
}

IWaitingOverlay* UIElementManager::GetWaitingOverlay(bool reuseOpenedElement, bool setSortingToTop) {
    return GetElement<WaitingOverlay>(reuseOpenedElement, setSortingToTop);
}

}  // namespace Korvane::CxClient::UI
