#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/app/GameController.h"
#include "client/app/Logging.h"
#include "client/app/UIElementContainer.h"
#include "tests/app/HeadlessAppTest.h"

namespace Korvane::CxClient::Testing {

// A service that writes "run <name>", "started <name>" and "shutdown <name>" into a journal; its
// start may take a while or fail, and so may its stop.
class StubService : public Engine::Component, public IGameService {
public:
    StubService(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}

    // Zero skips the wait altogether, so Run does not suspend.
    double runSeconds = 0;
    bool failRun = false;
    bool failShutdown = false;

    Engine::Task<void> Run() override {
        // Written before the wait and the failure check. A service that is waiting or has failed
        // therefore shows "run" without "started".
        journal_->push_back("run " + name_);
        if (runSeconds > 0)
            co_await GetEngine().Delay(runSeconds);
        if (failRun)
            throw std::runtime_error(name_ + " could not start");
        journal_->push_back("started " + name_);
    }
    void Shutdown() override {
        // Recorded before the throw, so a failed stop still leaves its line.
        journal_->push_back("shutdown " + name_);
        if (failShutdown)
            throw std::runtime_error(name_ + " could not stop");
    }

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

// These types add nothing of their own. They exist because services are registered and looked up
// by type, so each needs a distinct one.
class LanguageSelectorStub final : public StubService {
public:
    using StubService::StubService;
};
class ConnectionStub final : public StubService {
public:
    using StubService::StubService;
};
class BenchmarkStub final : public StubService {
public:
    using StubService::StubService;
};

// A text dialog and a waiting overlay that write what is done with them into the journal.
class DialogStub final : public IDialogText {
public:
    explicit DialogStub(std::vector<std::string>* journal) : journal_(journal) {}
    void ShowDialog(const UIDataDialogText& data) override {
        // Keeps a copy, because the buttons are clicked after this call has returned.
        shown = data;
        journal_->push_back("dialog " + data.LocKeyDialog + " " + data.LocKeyFirstBtnTxt);
    }
    void Close(bool immediately) override {
        journal_->push_back(immediately ? "dialog closed at once" : "dialog closed");
    }
    // Calls the handler directly with the content stored for that button. ShowDialog must have
    // supplied a handler first.
    void ClickFirstButton() { shown.OnClickFirstBtn(shown.FirstBtnContent); }

    UIDataDialogText shown;

private:
    std::vector<std::string>* journal_;
};

class OverlayStub final : public IWaitingOverlay {
public:
    explicit OverlayStub(std::vector<std::string>* journal) : journal_(journal) {}
    void EnableOverlay(bool invisible) override {
        journal_->push_back(invisible ? "overlay invisible" : "overlay visible");
    }
    void Close(bool immediately) override {
        journal_->push_back(immediately ? "overlay closed at once" : "overlay closed");
    }

private:
    std::vector<std::string>* journal_;
};

// The element container of the tests: a child of the root object and a service.
class ElementManagerStub final : public StubService, public IUIElementContainer {
public:
    // The dialog and overlay take the parameter, not journal_, which is declared last and so is
    // not yet initialised at that point. The base's own pointer is private, hence the second copy.
    ElementManagerStub(std::string name, std::vector<std::string>* journal)
        : StubService(std::move(name), journal), dialog(journal), overlay(journal), journal_(journal) {}
    // Returns the same dialog whatever the flags are. They are only recorded, giving for example
    // "get dialog reuse top".
    IDialogText* GetDialogText(bool reuse, bool top) override {
        journal_->push_back(std::string("get dialog ") + (reuse ? "reuse" : "new") + (top ? " top" : ""));
        return &dialog;
    }
    IWaitingOverlay* GetWaitingOverlay(bool reuse, bool top) override {
        journal_->push_back(std::string("get overlay ") + (reuse ? "reuse" : "new") + (top ? " top" : ""));
        return &overlay;
    }
    DialogStub dialog;
    OverlayStub overlay;

private:
    std::vector<std::string>* journal_;
};

// The connection's RetryLogin message.
class RetryLoginStub final : public IRetryLoginSource {
public:
    std::uint64_t SubscribeRetryLogin(Listener listener) override {
        // Tokens start at 1 and are not reused, as next only grows.
        listeners[++next] = std::move(listener);
        ++subscriptions;
        return next;
    }
    void UnsubscribeRetryLogin(std::uint64_t token) override { listeners.erase(token); }
    void Raise(std::string_view sender) {
        // Iterates over a copy, because a listener may unsubscribe during the call and erase an
        // entry from the original map.
        auto copy = listeners;
        for (auto& [token, listener] : copy)
            listener(sender);
    }
    std::map<std::uint64_t, Listener> listeners;
    std::uint64_t next = 0;
    // Counts every subscription ever made and does not fall on unsubscribing. The size of
    // listeners gives the current number.
    int subscriptions = 0;
};

class BattleFlagStub final : public IBattleConnectionFlag {
public:
    bool InBattleAndConnected() const override { return flag; }
    void ClearInBattleAndConnected() override { flag = false; }
    bool flag = false;
};

// Keeps every line of the client log.
class ClientLogRecorder {
public:
    ClientLogRecorder()
        : subscription_(Utility::Log::OnLogReceived, [this](const std::string& line, const std::string&,
                                                            Utility::LogLevel) { lines.push_back(line); }) {}
    // Declared before the subscription, so it exists before the first line can arrive and is
    // destroyed only after the subscription has ended.
    std::vector<std::string> lines;

private:
    Engine::ScopedSubscription<const std::string&, const std::string&, Utility::LogLevel> subscription_;
};

}  // namespace Korvane::CxClient::Testing
