/*
 * Shows a message with one or two buttons, as described by a request record. ShowDialog keeps a
 * copy of the request in _data and wires the buttons to handlers that read that copy at tap time.
 * OnHidden drops it, after which the button methods do nothing. The buttons sit in rows that start
 * hidden, and ShowDialog reveals those the request needs.
 */
#include "client/ui/elements/DialogText.h"

#include "client/app/Logging.h"
#include "client/app/audio/GameSounds.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI {

// Switches the button's parent, not the button itself, so whatever else sits in that row goes with
// it.
void DialogText::SetRow(Engine::Button* button, bool shown) {
    if (button && button->GetGameObject().Parent())
        button->GetGameObject().Parent()->SetActive(shown);
}

void DialogText::HideRows() {
    SetRow(_btnSingle.Get(), false);
    SetRow(_btnFirst.Get(), false);
    SetRow(_btnSecond.Get(), false);
}

void DialogText::ShowDialog(const UIDataDialogText& data) {
    // Needed when the dialog is reused: a one-button request after a two-button one would
    // otherwise show all three rows.
    HideRows();
    // The taps come after this call has returned, so the handlers cannot depend on the caller's
    // record.
    _data = data;
    if (Engine::AudioSource* audio = _audio.Get())
        audio->PlayOneShot(Sounds::Effect(data.IsError ? "UI/Error" : "UI/Open"));
    Engine::Presentation* presentation = Engine::Presentation::Of(GetEngine());
    if (Engine::LocalizedLabel* message = _locTxtDialog.Get()) {
        // The parameters go in ahead of the term, so the message is put together with this
        // request's values.
        for (const auto& [name, value] : data.LocParamDialog)
            message->SetParam(name, value, false);
        // These values are terms themselves and are translated here; without a presentation the
        // raw term is inserted.
        for (const auto& [name, term] : data.LocParamDialogLocStr)
            message->SetParam(name, presentation ? presentation->Texts().Get(term) : term, false);
        message->SetTerm(data.LocKeyDialog);
    }

    // The second action alone decides the form: a second caption without an action still gives the
    // one-button dialog.
    const bool useSecondBtn = static_cast<bool>(data.OnClickSecondBtn);
    if (useSecondBtn) {
        SetRow(_btnFirst.Get(), true);
        SetRow(_btnSecond.Get(), true);
        if (Engine::LocalizedLabel* caption = _locTxtFirstBtn.Get())
            caption->SetTerm(data.LocKeyFirstBtnTxt);
        if (Engine::LocalizedLabel* caption = _locTxtSecondBtn.Get())
            caption->SetTerm(data.LocKeySecondBtnTxt);
        // Logged, not refused: the dialog still opens, and a tap on the first button does nothing
        // because ButtonFirst_OnClick returns early.
        if (!data.OnClickFirstBtn)
            Utility::Log::Error(
                std::string(kFullName) + " You should fill all button actions when using both buttons", "UI");
        Engine::Ref<DialogText> self(this);
        if (Engine::Button* first = _btnFirst.Get()) {
            first->OnClick.Clear();
            first->OnClick.Subscribe([self] {
                if (DialogText* d = self.Get())
                    d->ButtonFirst_OnClick();
            });
        }
        if (Engine::Button* second = _btnSecond.Get()) {
            second->OnClick.Clear();
            second->OnClick.Subscribe([self] {
                if (DialogText* d = self.Get())
                    d->ButtonSecond_OnClick();
            });
        }
        return;
    }

    SetRow(_btnSingle.Get(), true);
    if (Engine::LocalizedLabel* caption = _locTxtSingleBtn.Get())
        caption->SetTerm(data.LocKeyFirstBtnTxt);
    if (Engine::Button* single = _btnSingle.Get()) {
        single->OnClick.Clear();
        Engine::Ref<DialogText> self(this);
        single->OnClick.Subscribe([self] {
            DialogText* d = self.Get();
            if (!d)
                return;
            // Decided at tap time from the stored request, so a plain notice needs no action to be
            // dismissed.
            if (d->_data && d->_data->OnClickFirstBtn)
                d->ButtonFirst_OnClick();
            else
                d->CloseGracefully();
        });
    }
}

void DialogText::ButtonFirst_OnClick() {
    if (!_data || !_data->OnClickFirstBtn)
        return;
    // The action may close the dialog, which forgets the request: run a copy.
    auto action = _data->OnClickFirstBtn;
    // Copied for the same reason as the action, since it lives in the same request.
    auto content = _data->FirstBtnContent;
    action(content);
}

void DialogText::ButtonSecond_OnClick() {
    if (!_data || !_data->OnClickSecondBtn)
        return;
    auto action = _data->OnClickSecondBtn;
    auto content = _data->SecondBtnContent;
    action(content);
}

// Resetting _data makes Data() return null and frees what the request's actions captured.
void DialogText::OnHidden() {
    DialogBase::OnHidden();
    if (Engine::Button* first = _btnFirst.Get())
        first->OnClick.Clear();
    HideRows();
    _data.reset();
}

void DialogText::BuildTemplate(Engine::GameObject& root) {
    using namespace TemplateParts;
    DialogRoot(root);
    Engine::UiImage& background =
        Image(root, "PanelBackground", {0, 0}, {520, 300}, Engine::Color::Hex(0x1d2b3aff));
    Engine::GameObject& panel = background.GetGameObject();
    auto& dialog = root.AddComponent<DialogText>();
    dialog._audio = &Sounds::AddEffectSource(root);
    dialog._panelBackground = panel.GetComponent<Engine::RectTransform>();
    dialog._locTxtDialog = &Label(panel, "TxtDialog", {0, 50}, {480, 150}, 26);
    // Refilled by each ButtonInRow call, so it has to be stored before the next one overwrites it.
    Engine::LocalizedLabel* caption = nullptr;
    dialog._btnSingle =
        &ButtonInRow(panel, "BtnSingle", {0, -95}, {200, 60}, Engine::Color::Hex(0x3f9b4bff), caption);
    dialog._locTxtSingleBtn = caption;
    dialog._btnFirst =
        &ButtonInRow(panel, "BtnFirst", {-120, -95}, {200, 60}, Engine::Color::Hex(0x3f9b4bff), caption);
    dialog._locTxtFirstBtn = caption;
    dialog._btnSecond =
        &ButtonInRow(panel, "BtnSecond", {120, -95}, {200, 60}, Engine::Color::Hex(0xb3443bff), caption);
    dialog._locTxtSecondBtn = caption;
    // Leaves the template without visible buttons until ShowDialog picks a form.
    dialog.HideRows();
}

}  // namespace Korvane::CxClient::UI
