/*
 * Asks a yes-or-no question and hands the answer to the caller's callbacks. BuildTemplate creates
 * the buttons, text and audio source; ShowDialog then rewires them for each question, so one
 * instance can be used repeatedly.
 */
#include "client/ui/elements/DialogGemConsumption.h"

#include "client/app/audio/GameSounds.h"
#include "client/ui/elements/TemplateParts.h"
#include "engine/core/GameEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Korvane::CxClient::UI {

// Yes just runs its callback and leaves closing to it; the same holds for no when onClickNo is
// given. An empty onClickYes makes yes do nothing.
void DialogGemConsumption::ShowDialog(const std::string& message, std::function<void()> onClickYes,
                                      std::function<void()> onClickNo) {
    Engine::Ref<DialogGemConsumption> self(this);
    if (Engine::Button* yes = _btnYes.Get()) {
        // Without clearing, a reused dialog would also run the callbacks of earlier questions.
        yes->OnClick.Clear();
        yes->OnClick.Subscribe([onClickYes] {
            if (onClickYes)
                onClickYes();
        });
    }
    if (Engine::Button* no = _btnNo.Get()) {
        no->OnClick.Clear();
        no->OnClick.Subscribe([self, onClickNo] {
            if (onClickNo)
                onClickNo();
            else if (DialogGemConsumption* d = self.Get())
                d->CloseGracefully();
        });
    }
    if (Engine::UiText* text = _txtMessage.Get())
        text->SetText(message);
    if (Engine::AudioSource* audio = _audio.Get())
        audio->PlayOneShot(Sounds::Effect("UI/Open"));
}

void DialogGemConsumption::BuildTemplate(Engine::GameObject& root) {
    using namespace TemplateParts;
    DialogRoot(root);
    Engine::GameObject& panel =
        Image(root, "Panel", {0, 0}, {480, 260}, Engine::Color::Hex(0x243447ff)).GetGameObject();
    auto& dialog = root.AddComponent<DialogGemConsumption>();
    dialog._audio = &Sounds::AddEffectSource(root);
    Engine::GameObject& text = Rect(panel, "TxtMessage", {0, 45}, {440, 130});
    dialog._txtMessage = &text.AddComponent<Engine::UiText>();
    dialog._txtMessage->SetFontSize(24);
    dialog._txtMessage->SetAlignment(Engine::TextAlignment::MiddleCenter);
    dialog._txtMessage->SetRaycastTarget(false);
    // ButtonInRow hands back the new button's label through this one variable, so each SetTerm
    // must come before the next button is made.
    Engine::LocalizedLabel* caption = nullptr;
    dialog._btnYes =
        &ButtonInRow(panel, "BtnYes", {-110, -80}, {180, 56}, Engine::Color::Hex(0x3f9b4bff), caption);
    caption->SetTerm("UI/UIE_Ok_Text");
    dialog._btnNo =
        &ButtonInRow(panel, "BtnNo", {110, -80}, {180, 56}, Engine::Color::Hex(0xb3443bff), caption);
    caption->SetTerm("UI/UIE_No_Text");
}

}  // namespace Korvane::CxClient::UI
