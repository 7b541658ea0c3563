#pragma once

#include <optional>

#include "client/app/UIElementContainer.h"
#include "client/ui/elements/CxUIElementBase.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI {

// The text dialog for every message, question and error the player must acknowledge: a message
// term with parameters and one or two buttons. A button never closes the dialog by itself; its
// action does, when it wants to. The one-button form without an action closes after the wait.
class DialogText : public DialogBase, public IDialogText {
public:
    static constexpr const char* kElementType = "DialogText";
    static constexpr const char* kFullName = "Korvane.CxClient.UI.DialogText";
    // The request record is the application's, so the foundation and the connection fill it too.
    using UIDataDialogText = CxClient::UIDataDialogText;

    void ShowDialog(const UIDataDialogText& data) override;
    void Close(bool closeImmediately = false) override { CxUIElementBase::Close(closeImmediately); }

    void ButtonFirst_OnClick();
    void ButtonSecond_OnClick();

    // The request being shown; null while hidden.
    const UIDataDialogText* Data() const { return _data ? &*_data : nullptr; }
    Engine::Button* SingleButton() const { return _btnSingle.Get(); }
    Engine::Button* FirstButton() const { return _btnFirst.Get(); }
    Engine::Button* SecondButton() const { return _btnSecond.Get(); }
    Engine::LocalizedLabel* MessageText() const { return _locTxtDialog.Get(); }
    Engine::LocalizedLabel* SingleCaption() const { return _locTxtSingleBtn.Get(); }
    Engine::LocalizedLabel* FirstCaption() const { return _locTxtFirstBtn.Get(); }
    Engine::LocalizedLabel* SecondCaption() const { return _locTxtSecondBtn.Get(); }

    // Builds the dialog's object tree under a template root.
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnHidden() override;

private:
    void HideRows();
    static void SetRow(Engine::Button* button, bool shown);

    Engine::Ref<Engine::RectTransform> _panelBackground;
    Engine::Ref<Engine::LocalizedLabel> _locTxtDialog;
    Engine::Ref<Engine::Button> _btnSingle, _btnFirst, _btnSecond;
    Engine::Ref<Engine::LocalizedLabel> _locTxtSingleBtn, _locTxtFirstBtn, _locTxtSecondBtn;
    std::optional<UIDataDialogText> _data;
    Engine::Ref<Engine::AudioSource> _audio;
};

}  // namespace Korvane::CxClient::UI
