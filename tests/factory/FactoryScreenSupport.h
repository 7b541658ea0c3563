/*
 * Builds a factory screen by hand and drives it through its crew dialog and tutorial pointer.
 * SetUp registers the templates under their addresses, so it must run before Make, which wires a
 * factory to its panels, headers, buttons and harbor. A test then steps the runner and answers
 * with TapDialog and TapPointer, which look up the live element on each call. Make overwrites the
 * pointers kept in the fixture, so after a second call they refer to the newer screen.
 */
#pragma once
// The factory screen on the element manager's test stage: the factory's state, a harbor tab
// with plain slots and recording links on the first panel, five panels with their headers, four
// header buttons, and the scene's floating message.

#include <memory>
#include <string>

#include "client/app/tools/SimpleFloatingMessage.h"
#include "client/factory/Factory.h"
#include "client/factory/FactoryScreenLinks.h"
#include "client/ui/elements/DialogCrew.h"
#include "client/ui/elements/Pointers.h"
#include "client/ui/screens/UIComponent.h"
#include "tests/factory/FactoryTestSupport.h"
#include "tests/ui/UITestSupport.h"

namespace Korvane::CxClient::Testing {

class FactoryScreenTest : public UI::Testing::UITest {
protected:
    void SetUp() override {
        Start();
        engine_.Templates().Register("Resources/Prefabs/Prefab_UIComponentContainer",
                                     &UIComponentContainer::BuildTemplate);
        engine_.Templates().Register("FactorySlot", [](Engine::GameObject& root) {
            root.AddComponent<Engine::RectTransform>().SetSizeDelta({100, 100});
            root.AddComponent<FactoryHarborItem>();
        });
        auto message = engine_.CreateObject("FloatingMessage");
        floating_ = &message->AddComponent<Tools::SimpleFloatingMessage>();
        auto text = engine_.CreateObject("Text", message.Get());
        text->AddComponent<Engine::UiText>();
        floating_->messageText = &text->AddComponent<Engine::LocalizedLabel>();
    }

    static Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& o = *parent.GetEngine().CreateObject(name, &parent);
        o.AddComponent<Engine::RectTransform>().SetSizeDelta({80, 40});
        return o;
    }

    // A new factory screen; its object is shown at the end.
    Factory& Make() {
        Engine::Ref<Engine::GameObject> root = engine_.CreateObject("Factory");
        // Inactive while its fields are filled, so the factory becomes active only with its lists
        // and harbor links in place.
        root->SetActive(false);
        root->AddComponent<Engine::RectTransform>();
        auto& factory = root->AddComponent<Factory>();
        for (int i = 0; i < 5; ++i) {
            panels_[i] = &Child(*root, "Panel" + std::to_string(i));
            headers_[i] = &Child(*root, "Header" + std::to_string(i));
            headersActive_[i] = &Child(*root, "HeaderActive" + std::to_string(i));
            panels_[i]->SetActive(i == 0);
            factory.panels.push_back(panels_[i]);
            factory.headers.push_back(headers_[i]);
            factory.headersActive.push_back(headersActive_[i]);
        }
        // These buttons cover panels 0 to 3 and get no click action here. A test that expects a
        // tap to switch tabs subscribes its own.
        for (int b = 0; b < 4; ++b) {
            buttons_[b] = &Child(*root, "HeaderButton" + std::to_string(b)).AddComponent<Engine::Button>();
            factory.headerButtons.push_back(buttons_[b]);
        }
        factory.messageCaller = &root->AddComponent<Tools::SimpleFloatingMessageCaller>();

        Engine::GameObject& grid = Child(*panels_[0], "Grid");
        harbor_ = &panels_[0]->AddComponent<FactoryHarbor>();
        harbor_->itemGrid = &grid;
        // The seven slot templates share one address, so the slots look alike whatever their
        // mission's state.
        for (auto* t : {&harbor_->harborItemLockedTemplate, &harbor_->harborItemUnLockedTemplate,
                        &harbor_->harborItemSelectTemplate, &harbor_->harborItemTemplate,
                        &harbor_->harborItemPreparingTemplate, &harbor_->harborItemDamagedTemplate,
                        &harbor_->harborItemConcludedTemplate})
            t->address = "FactorySlot";
        // The fixture keeps its own share of the links, so a test can read the recorded calls
        // after the harbor has used them.
        harborLinks_ = std::make_shared<RecordingHarborLinks>();
        harbor_->SetLinks(harborLinks_);
        root->SetActive(true);
        return factory;
    }

    UI::DialogCrew* Dialog() { return engine_.FindObjectOfType<UI::DialogCrew>(); }
    bool PointerShown() { return manager_->IsElementActivated<UI::PointerSinglePoint>(); }
    // Waits out the dialog's tap lock and taps its overlay.
    void TapDialog() {
        // A failed ASSERT below leaves only this helper. The calling test records the failure but
        // runs on.
        runner_.RunFor(0.6);
        ASSERT_NE(Dialog(), nullptr);
        Dialog()->Overlay()->OnClick.Invoke();
    }
    // Invokes the click directly instead of going through the input, so it proves nothing about
    // where the pointer stands or what covers it.
    void TapPointer() {
        auto* pointer = engine_.FindObjectOfType<UI::PointerSinglePoint>();
        ASSERT_NE(pointer, nullptr);
        pointer->ClickButton()->OnClick.Invoke();
    }

    // Built from runner_, an inherited member, which is therefore constructed before it and
    // destroyed after it.
    FactoryState state_{runner_};
    Engine::Ref<Engine::GameObject> panels_[5], headers_[5], headersActive_[5];
    Engine::Ref<Engine::Button> buttons_[4];
    FactoryHarbor* harbor_ = nullptr;
    std::shared_ptr<RecordingHarborLinks> harborLinks_;
    Tools::SimpleFloatingMessage* floating_ = nullptr;
};

}  // namespace Korvane::CxClient::Testing
