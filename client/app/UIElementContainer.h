#pragma once
// What the application foundation needs of the UI element manager: the text dialog of the
// connect error and the waiting overlay of scene switches. The element manager implements
// IUIElementContainer and is registered under it with the root object; until it exists,
// NullUIElementContainer stands in and has no elements to give.

#include <any>
#include <functional>
#include <map>
#include <string>

#include "client/app/IGameService.h"

namespace Korvane::CxClient {

// The text dialog's contents: every text is a localization term.
struct UIDataDialogText {
    std::string LocKeyDialog;
    std::string LocKeyFirstBtnTxt = "UI/UIE_Ok_Text";
    std::string LocKeySecondBtnTxt = "UI/UIE_No_Text";
    std::map<std::string, std::string> LocParamDialog;        // name -> text
    std::map<std::string, std::string> LocParamDialogLocStr;  // name -> term
    std::function<void(const std::any&)> OnClickFirstBtn;
    std::function<void(const std::any&)> OnClickSecondBtn;
    std::any FirstBtnContent;
    std::any SecondBtnContent;
    // A refusal or failure: the dialog opens with the error sound instead of the opening one.
    bool IsError = false;
};

class IUIElement {
public:
    virtual ~IUIElement() = default;
    // Asks the manager to close the element, at once or after its closing animation.
    virtual void Close(bool closeImmediately) = 0;
};

class IDialogText : public IUIElement {
public:
    virtual void ShowDialog(const UIDataDialogText& data) = 0;
};

class IWaitingOverlay : public IUIElement {
public:
    // Opacity 0 when invisible, else 1; it blocks touches either way.
    virtual void EnableOverlay(bool invisible) = 0;
};

class IUIElementContainer {
public:
    virtual ~IUIElementContainer() = default;
    // The single element of its kind, shown; null when its template has not loaded.
    virtual IDialogText* GetDialogText(bool reuseOpenedElement, bool setSortingToTop) = 0;
    virtual IWaitingOverlay* GetWaitingOverlay(bool reuseOpenedElement, bool setSortingToTop) = 0;
};

// The element container of a client without a UI layer: it starts at once and has no elements.
class NullUIElementContainer final : public IUIElementContainer, public IGameService {
public:
    IDialogText* GetDialogText(bool, bool) override { return nullptr; }
    IWaitingOverlay* GetWaitingOverlay(bool, bool) override { return nullptr; }
    Engine::Task<void> Run() override { co_return; }
    void Shutdown() override {}
};

}  // namespace Korvane::CxClient
