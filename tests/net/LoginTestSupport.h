/*
 * Gives login scene tests a base class that runs the engine without a screen, and fakes that
 * record calls instead of acting on them. Code under test asks the element container for a dialog
 * and fills it through ShowDialog; the test then reads the stored data and presses its buttons, or
 * answers a text import through the saved callback. LoginSceneTest collects both logs into
 * vectors, which its query methods search. The cache and the client log's event are static, so
 * they are cleaned up around each test.
 */
#pragma once
// A headless engine with a fresh client cache, the client log's lines and the engine log's lines,
// and stand-ins for the dialogs and the remote texts of the login scene.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/app/Logging.h"
#include "client/app/UIElementContainer.h"
#include "client/app/cache/KCache.h"
#include "client/net/config/RemoteTextSource.h"
#include "client/net/linking/AccountRequests.h"
#include "engine/Engine.h"

namespace Korvane::CxClient::Testing {

class FakeDialogText final : public IDialogText {
public:
    void ShowDialog(const UIDataDialogText& data) override {
        shown = data;
        ++showCount;
    }
    void Close(bool) override { ++closeCount; }
    // Runs the callback of the dialog shown last, so ShowDialog must have come first. Close leaves
    // the data in place, and a click after it still reaches the callback.
    void ClickFirst() { shown->OnClickFirstBtn(shown->FirstBtnContent); }
    void ClickSecond() { shown->OnClickSecondBtn(shown->SecondBtnContent); }

    std::optional<UIDataDialogText> shown;
    int showCount = 0;
    int closeCount = 0;
};

class FakeElementContainer final : public IUIElementContainer {
public:
    IDialogText* GetDialogText(bool reuseOpenedElement, bool setSortingToTop) override {
        // Noted before the availability check, so a request that gets null back is recorded too.
        requests.emplace_back(reuseOpenedElement, setSortingToTop);
        return available ? &dialog : nullptr;
    }
    IWaitingOverlay* GetWaitingOverlay(bool, bool) override { return nullptr; }

    FakeDialogText dialog;
    bool available = true;  // false: the template has not loaded
    std::vector<std::pair<bool, bool>> requests;
};

class FakeRemoteTexts final : public IRemoteTextSource {
public:
    void StartImport(bool forceUpdate, std::function<void(bool, const std::string&)> onUpdated) override {
        // Nothing is imported: the test calls the callback itself to report the outcome. A second
        // start replaces the callback, while forced keeps both flags.
        forced.push_back(forceUpdate);
        callback = std::move(onUpdated);
    }
    std::vector<bool> forced;
    std::function<void(bool, const std::string&)> callback;
};

class RecordedRequests final : public IAccountRequests {
public:
    void SendRecoverUser(const CxShared::RecoverUser& r) override { recoveries.push_back(r); }
    void SendLinkAccount(const CxShared::LinkAccountRequestDTO& r) override { links.push_back(r); }
    std::vector<CxShared::RecoverUser> recoveries;
    std::vector<CxShared::LinkAccountRequestDTO> links;
};

class LoginSceneTest : public ::testing::Test {
protected:
    LoginSceneTest() : runner_(Engine::HeadlessRunner::DefaultOptions()) {
        Utility::Cache::KCache::Rebuild();
        engine_.Log().MessageReceived.Subscribe(
            [this](std::string_view message, std::string_view, Engine::LogType) {
                engineLog_.emplace_back(message);
            });
        logListener_ =
            Utility::Log::OnLogReceived.Subscribe([this](const std::string& line, const std::string&,
                                                         Utility::LogLevel) { clientLog_.push_back(line); });
    }
    ~LoginSceneTest() override {
        // The listener captures this; left subscribed, it would write a later line into a
        // destroyed vector.
        Utility::Log::OnLogReceived.Unsubscribe(logListener_);
        Utility::Cache::KCache::Rebuild();
    }

    // Lines of the client log (log and warning levels) and of the engine's log (errors).
    bool Logged(const std::string& line) const { return Contains(clientLog_, line); }
    bool LoggedError(const std::string& line) const { return Contains(engineLog_, line); }
    std::vector<std::string> ErrorsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& line : engineLog_) {
            // A search that may only match at 0 is a prefix test; an empty prefix matches every
            // line.
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        }
        return found;
    }

    Engine::HeadlessRunner runner_;
    // Bound to runner_, which must therefore be declared before it.
    Engine::GameEngine& engine_ = runner_.Engine();
    std::vector<std::string> engineLog_;
    std::vector<std::string> clientLog_;

private:
    static bool Contains(const std::vector<std::string>& lines, const std::string& line) {
        for (const auto& l : lines) {
            if (l == line)
                return true;
        }
        return false;
    }
    Engine::SubscriptionId logListener_ = 0;
};

}  // namespace Korvane::CxClient::Testing
