#pragma once

#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {

class UIComponentContainer;

// A screen of the one screen stack. A screen TEMPLATE is a dormant copy of the screen's object tree
// (LoadTemplate); opening it creates a fresh instance on top of the stack, closing the instance
// destroys it. Opening and closing raise KCache::PanelOpened (with the template) and
// KCache::PanelClosed. A full-screen screen switches off the canvases of the screens it covers,
// down to the nearest full-screen one, and switches them on again when it closes.
class UIComponent : public Engine::Component {
public:
    static constexpr const char* ContainerResourcesPath = "Prefabs/Prefab_UIComponentContainer";
    // Where the built-in resources' templates are registered.
    static constexpr const char* kResourcesPrefix = "Resources/";

    // The template of the screen registered at the address: built once, kept inactive and across
    // scene loads; null (logged by the engine) when nothing is registered there or it has no screen.
    static UIComponent* LoadTemplate(Engine::GameEngine& engine, const std::string& address);

    // On a template: opens a fresh instance and returns it.
    UIComponent* OpenAndGet();
    template <class T>
    T* OpenAndGet() {
        UIComponent* instance = OpenAndGet();
        return instance ? instance->GetGameObject().GetComponent<T>() : nullptr;
    }
    void Open() { OpenAndGet(); }
    // On an open instance.
    void Close();

    bool FullScreen() const { return fullScreen; }
    void SetContainer(UIComponentContainer* container);
    UIComponentContainer* Container() const { return _container.Get(); }
    bool IsTemplate() const { return !templateAddress_.empty(); }
    const std::string& TemplateAddress() const { return templateAddress_; }

    // Finds the container of the loaded scenes, else makes one from the container template, else
    // from the resources; throws when there is none at all.
    void CheckContainerExistence();
    // From the child (children - 1 - offset) down to child 1: switches the screens' canvases,
    // stopping after the first full-screen screen.
    void SetPreviousCanvasesActiveStatus(bool value, int offset);

    Engine::Event<UIComponent&> OnClose;

    bool fullScreen = false;
    // The container template used when the scene has none (an address; empty: none).
    std::string containerTemplate;

private:
    std::string templateAddress_;
    Engine::Ref<UIComponentContainer> _container;
    bool closing_ = false;
};

// The one screen stack: child 0 is the dim, the open screens follow, the newest last.
class UIComponentContainer : public Engine::Component {
public:
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::AudioClipPtr closeSFX;

    // Where screens are created; the container's own object unless changed.
    Engine::GameObject* ParentNode() const { return parent_ ? parent_.Get() : &GetGameObject(); }
    void SetParentNode(Engine::GameObject* node) { parent_ = node; }

    void PlayCloseSoundEffect() { PlayAudio(closeSFX); }
    void PlayAudio(const Engine::AudioClipPtr& clip);

    // A container with its dim, for a container template (the resources path and tests use it).
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> parent_;
};

// The dim under a pop-up (child 0 of the container); a tap on it closes the top screen.
class UIBlackScreen : public Engine::Component {
public:
    float alpha = 0.6f;
    Engine::Ref<Engine::UiImage> image;
    Engine::Ref<Engine::Canvas> canvas;

    void Clicked();
    // Whether the top of the stack is a pop-up (a screen that is not full-screen).
    bool PopUpOnTop() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::SubscriptionId opened_ = 0, closed_ = 0;
};

}  // namespace Korvane::CxClient
