/*
 * Builds the stage on which user interface tests run without a window. The constructor clears the
 * start state, hooks both logs and prepares layers, terms, templates and a camera; a test then
 * either calls Start to bring up the controller and the element manager, or places its own objects
 * on the engine. Tests move time by stepping runner_, and Logged searches what the two hooks
 * collected. The destructor undoes what reaches beyond one test: the static log subscription and
 * the cache.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "client/ui/elements/UIElementManager.h"
#include "client/ui/elements/UIElementTemplates.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::UI::Testing {

// A headless engine on virtual time with an offscreen presentation of 960 x 540, the element
// layers, a test term table, the element canvas and a root object whose one service is the
// element manager. Every line of the client log is kept.
class UITest : public ::testing::Test {
protected:
    static constexpr int kW = 960, kH = 540;

    UITest() {
        GameController::ResetInitializeState();
        logToken_ =
            Utility::Log::OnLogReceived.Subscribe([this](const std::string& line, const std::string&,
                                                         Utility::LogLevel) { clientLog_.push_back(line); });
        engine_.Log().MessageReceived.Subscribe(
            [this](std::string_view message, std::string_view, Engine::LogType) {
                engineLog_.emplace_back(message);
            });
        AddUIElementSortingLayers(presentation_.Layers());
        presentation_.Texts().LoadTable(R"({"code": "en", "name": "English", "terms": {
            "UI/UIE_Ok_Text": "OK", "UI/UIE_No_Text": "No", "UI/UIE_Retry": "Retry",
            "Test/Greeting": "Hello {NAME}, {PLACE}", "Test/Harbor": "the harbor", "Test/Toast": "Saved"}})");
        presentation_.Texts().SetLanguage("en");
        RegisterUIElementTemplates(engine_);
        auto cam = engine_.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Engine::Camera>();
    }
    ~UITest() override {
        // The event is static and its handler captures this, so a subscription left behind would
        // write into a destroyed fixture.
        Utility::Log::OnLogReceived.Unsubscribe(logToken_);
        Utility::Cache::KCache::Rebuild();
    }

    // The element canvas and the root object; the manager has started when this returns.
    void Start(bool run = true) {
        auto canvas = engine_.CreateObject("UIElementCanvas");
        canvas->SetTag(UIElementManager::kCanvasTag);
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        canvas_ = canvas;
        auto root = engine_.CreateObject("GameController");
        auto child = engine_.CreateObject("UIElementManager", root.Get());
        manager_ = &child->AddComponent<UIElementManager>();
        // With run false the manager component exists, but no controller is added and no frame is
        // stepped.
        if (!run)
            return;
        GameServiceList services;
        services.FromChild<CxClient::IUIElementContainer, UIElementManager>();
        root->AddComponent<GameController>(std::move(services));
        runner_.Step(6);
        // A failed fatal assertion returns from Start only; the calling test carries on unless it
        // checks HasFatalFailure.
        ASSERT_EQ(GameController::GameInitializeState(), GameController::InitializeState::Completed)
            << ::testing::PrintToString(engineLog_) << ::testing::PrintToString(clientLog_);
    }

    bool Logged(const std::string& line) const {
        // The whole line must match, and lines are kept for the fixture's life, so a hit does not
        // tell when it was logged.
        for (const std::string& l : clientLog_)
            if (l == line)
                return true;
        for (const std::string& l : engineLog_)
            if (l == line)
                return true;
        return false;
    }

    // engine_ binds to runner_ and presentation_ is built on engine_, so runner_ must be declared
    // before both and is destroyed after them.
    Engine::HeadlessRunner runner_;
    Engine::GameEngine& engine_ = runner_.Engine();
    Engine::Presentation presentation_{engine_, std::make_unique<Engine::OffscreenRenderer>(kW, kH)};
    UIElementManager* manager_ = nullptr;
    Engine::Ref<Engine::GameObject> canvas_;
    std::vector<std::string> clientLog_, engineLog_;
    Engine::SubscriptionId logToken_ = 0;
};

}  // namespace Korvane::CxClient::UI::Testing
