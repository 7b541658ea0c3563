/*
 * Runs the screen stack: builds dormant screen templates, opens instances from them as the last
 * child of a container, and takes them off again. Sibling order is the shared state: canvas
 * switching, sorting orders and the dim's visibility are worked out from it. So opening places the
 * new child before raising PanelOpened, and closing takes the child out before raising
 * PanelClosed. UIBlackScreen listens to both events to decide whether the dim shows, and passes a
 * tap on to the top screen's Close.
 */
#include "client/ui/screens/UIComponent.h"

#include <map>
#include <stdexcept>

#include "client/app/audio/GameSounds.h"
#include "client/app/cache/KCache.h"
#include "client/ui/screens/UIOrderSetter.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient {

namespace {
// The dormant templates by address, under one inactive holder kept across scene loads.
std::map<std::string, Engine::Ref<UIComponent>>& Templates() {
    static std::map<std::string, Engine::Ref<UIComponent>> templates;
    return templates;
}
Engine::Ref<Engine::GameObject>& Holder() {
    static Engine::Ref<Engine::GameObject> holder;
    return holder;
}
}  // namespace

UIComponent* UIComponent::LoadTemplate(Engine::GameEngine& engine, const std::string& address) {
    // The lookup adds an empty entry for a new address; an entry that is empty or whose template
    // is gone falls through and is built again.
    if (UIComponent* known = Templates()[address].Get())
        return known;
    if (!Holder()) {
        Holder() = engine.CreateObject("UIComponentTemplates");
        // An inactive parent keeps the copies made under it dormant.
        Holder()->SetActive(false);
        engine.DontDestroyOnLoad(*Holder());
    }
    Engine::Ref<Engine::GameObject> copy = engine.Instantiate(address, Holder().Get());
    if (!copy)
        return nullptr;
    UIComponent* screen = copy->GetComponent<UIComponent>();
    if (!screen) {
        engine.Log().Error("The screen template " + address + " has no UIComponent on its root");
        engine.DestroyImmediate(copy);
        return nullptr;
    }
    // A non-empty address is what makes this copy a template: OpenAndGet needs it, and Close
    // ignores a screen that has it. Opened instances have none, since it is set here alone.
    screen->templateAddress_ = address;
    Templates()[address] = screen;
    return screen;
}

void UIComponent::SetContainer(UIComponentContainer* container) {
    _container = container;
}

void UIComponent::CheckContainerExistence() {
    Engine::GameEngine& engine = GetEngine();
    // Looked up at each opening, so a container that went with its scene is not used again. Each
    // fallback below runs only while none has been found.
    UIComponentContainer* container = engine.FindObjectOfType<UIComponentContainer>();
    const std::string resources = std::string(kResourcesPrefix) + ContainerResourcesPath;
    if (!container && !containerTemplate.empty() && engine.Templates().Contains(containerTemplate)) {
        Engine::Ref<Engine::GameObject> made = engine.Instantiate(containerTemplate);
        container = made ? made->GetComponentInChildren<UIComponentContainer>() : nullptr;
    }
    if (!container && engine.Templates().Contains(resources)) {
        Engine::Ref<Engine::GameObject> made = engine.Instantiate(resources);
        container = made ? made->GetComponentInChildren<UIComponentContainer>() : nullptr;
    }
    if (!container)
        throw std::runtime_error(std::string("Couldn't find a UIContainer in scene and its prefab reference "
                                             "is null and there is no prefab in "
                                             "resources path:") +
                                 ContainerResourcesPath);
    _container = container;
}

UIComponent* UIComponent::OpenAndGet() {
    CheckContainerExistence();
    UIComponentContainer* container = _container.Get();
    const std::string& address = IsTemplate() ? templateAddress_ : std::string();
    if (address.empty())
        throw std::logic_error("A screen is opened from its template, not from an open instance: " + Name());
    Engine::Ref<Engine::GameObject> object = GetEngine().Instantiate(address, container->ParentNode());
    UIComponent* instance = object ? object->GetComponent<UIComponent>() : nullptr;
    if (!instance)
        throw std::runtime_error("The screen template " + address + " did not build a screen");
    // Must come before the calls below: the offset of 1 skips the last child, and sorting orders
    // come from sibling positions.
    object->GetTransform().SetAsLastSibling();
    instance->SetContainer(container);
    if (fullScreen)
        instance->SetPreviousCanvasesActiveStatus(false, 1);
    // The event carries the template, not the instance, so a handler reads fullScreen from the
    // template.
    Utility::Cache::KCache::PanelOpened.Invoke(this);
    if (auto* setter = object->GetComponent<UIOrderSetterBase>())
        setter->Init();
    return instance;
}

void UIComponent::SetPreviousCanvasesActiveStatus(bool value, int offset) {
    UIComponentContainer* container = _container.Get();
    if (!container)
        return;
    Engine::GameObject* node = container->ParentNode();
    // With the dim, A, B and a new screen (4 children) and offset 1, i starts at 4 - 1 - 1 = 2: B,
    // then A at 1. Child 0, the dim, is left out.
    for (int i = static_cast<int>(node->ChildCount()) - 1 - offset; i > 0; --i) {
        Engine::GameObject& child = node->ChildAt(static_cast<std::size_t>(i));
        if (auto* setter = child.GetComponent<UIOrderSetterBase>())
            setter->SetCanvasesActive(value);
        // The full-screen screen itself has been switched by now; those under it were switched off
        // when it opened and must stay off while it covers them.
        if (auto* screen = child.GetComponent<UIComponent>(); screen && screen->fullScreen)
            break;
    }
}

void UIComponent::Close() {
    // A screen closes once: a second call (a double tap on its close button) changes nothing.
    if (IsTemplate() || closing_)
        return;
    // Set before the handlers run, so one that calls Close again returns at once.
    closing_ = true;
    // Runs while the screen is still in the stack, as the offset of 1 counts on it being there to
    // skip.
    if (fullScreen)
        SetPreviousCanvasesActiveStatus(true, 1);
    Engine::GameEngine& engine = GetEngine();
    Engine::Ref<Engine::GameObject> temp = engine.CreateObject("TempUIContainer");
    // Destroy does not take the object away at once, so the screen is moved out of the container
    // first; otherwise PanelClosed handlers would still count it among the children.
    GetTransform().SetParent(&temp->GetTransform());
    // Gone from the moment it closes: the rest of this frame neither draws it nor hands it a tap.
    GetGameObject().SetActive(false);
    engine.Destroy(temp);
    if (UIComponentContainer* container = _container.Get())
        container->PlayCloseSoundEffect();
    // The screen's own listeners hear of the close before the global ones; the object still exists
    // here, under the temporary parent.
    OnClose.Invoke(*this);
    Utility::Cache::KCache::PanelClosed.Invoke();
}

void UIComponentContainer::Awake() {
    if (!parent_)
        parent_ = &GetGameObject();
}

void UIComponentContainer::PlayAudio(const Engine::AudioClipPtr& clip) {
    if (clip && audioSource)
        audioSource->PlayOneShot(clip);
}

void UIComponentContainer::BuildTemplate(Engine::GameObject& root) {
    root.AddComponent<Engine::RectTransform>().Stretch();
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetSortingLayer(UIOrderSetterBase::kLayer);
    auto& container = root.AddComponent<UIComponentContainer>();
    container.canvas = &canvas;
    container.audioSource = &Sounds::AddEffectSource(root);
    container.closeSFX = Sounds::Effect("UI/Close");
    // The first child made, so the dim takes index 0 and screens opened later come after it.
    Engine::Ref<Engine::GameObject> dim = root.GetEngine().CreateObject("UIBlackScreen", &root);
    dim->AddComponent<Engine::RectTransform>().Stretch();
    auto& dimCanvas = dim->AddComponent<Engine::Canvas>();
    // Sorted on the screens' own layer, so that its order (just below the top screen) puts it over
    // every screen under a pop-up, not under them all with the container.
    dimCanvas.SetOverrideSorting(true);
    dimCanvas.SetSortingLayer(UIOrderSetterBase::kLayer);
    auto& image = dim->AddComponent<Engine::UiImage>();
    image.SetColor(Engine::Color::Black());
    auto& black = dim->AddComponent<UIBlackScreen>();
    black.image = &image;
    black.canvas = &dimCanvas;
    // Just below the top screen slot, whatever opens and closes.
    dim->AddComponent<UIOrderSetterOverlay>().offset = -1;
    Engine::Ref<UIBlackScreen> self(&black);
    dim->AddComponent<Engine::Button>().OnClick.Subscribe([self] {
        if (UIBlackScreen* b = self.Get())
            b->Clicked();
    });
}

void UIBlackScreen::Awake() {
    if (Engine::UiImage* picture = image.Get()) {
        Engine::Color c = picture->GetColor();
        c.a = alpha;
        picture->SetColor(c);
    }
    if (Engine::Canvas* c = canvas.Get())
        c->SetEnabled(false);
    Engine::Ref<UIBlackScreen> self(this);
    // The dim lies under the top screen only when that is a pop-up: a full-screen screen is drawn
    // over nothing of the stack, so a dim left on below it would darken its edges and take the
    // taps beside it.
    opened_ = Utility::Cache::KCache::PanelOpened.Subscribe([self](UIComponent* screen) {
        UIBlackScreen* b = self.Get();
        if (b && screen)
            if (Engine::Canvas* c = b->canvas.Get())
                c->SetEnabled(!screen->FullScreen());
    });
    // PanelClosed names no screen, so the dim looks at what is now on top: a pop-up under the
    // closed one keeps it on, a full-screen screen or an empty stack turns it off.
    closed_ = Utility::Cache::KCache::PanelClosed.Subscribe([self] {
        if (UIBlackScreen* b = self.Get())
            if (Engine::Canvas* c = b->canvas.Get())
                c->SetEnabled(b->PopUpOnTop());
    });
}

bool UIBlackScreen::PopUpOnTop() const {
    const Engine::GameObject* parent = GetGameObject().Parent();
    if (!parent || parent->ChildCount() < 2)
        return false;
    const Engine::GameObject& top = parent->ChildAt(parent->ChildCount() - 1);
    if (&top == &GetGameObject())
        return false;
    const UIComponent* screen = top.GetComponent<UIComponent>();
    return screen != nullptr && !screen->FullScreen();
}

void UIBlackScreen::OnDestroy() {
    Utility::Cache::KCache::PanelOpened.Unsubscribe(opened_);
    Utility::Cache::KCache::PanelClosed.Unsubscribe(closed_);
}

void UIBlackScreen::Clicked() {
    Engine::GameObject* parent = GetGameObject().Parent();
    if (!parent || parent->ChildCount() < 2)
        return;
    // With one pop-up over another, a tap closes just the last child; the next tap goes to the one
    // beneath.
    if (auto* top = parent->ChildAt(parent->ChildCount() - 1).GetComponent<UIComponent>())
        top->Close();
}

}  // namespace Korvane::CxClient
