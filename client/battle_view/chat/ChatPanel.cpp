/*
 * Keeps the battle chat in step with the server. A routine polls with the index of the last line
 * received; a reply enters through the static AddLine, and Add turns it into a ChatLine object and
 * moves the index on. Replies find the panel only through instance_, which Awake sets and
 * OnDestroy clears. OnInputSubmitted sends a player's text without drawing it locally.
 */
#include "client/battle_view/chat/ChatPanel.h"

#include "client/app/cache/KCache.h"
#include "client/battle_view/BattleViewLinks.h"

namespace Korvane::CxClient {

namespace {

bool IsBlank(char c) {
    // Compared by hand rather than with std::isspace, so the locale plays no part and negative
    // char values are harmless.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text's length without the white space at both ends.
std::size_t TrimmedLength(const std::string& text) {
    // White space inside the text counts: " a b " gives 3. Blank text moves first up to last and
    // gives 0.
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return last - first;
}

void ShowMessage(const Engine::Ref<Tools::SimpleFloatingMessageCaller>& caller) {
    if (caller)
        caller->Show();
}

}  // namespace

void ChatLine::OnReportClicked() {
    if (handler)
        handler->OnReportClicked(index);
}

void ChatPanel::Awake() {
    // The latest panel is the live one; an older one loses its panel component at once.
    if (ChatPanel* older = instance_.Get(); older != nullptr && older != this)
        GetEngine().DestroyImmediate(older);
    instance_ = Engine::Ref<ChatPanel>(this);
    // The two objects are switched once, here; a submit asks CanPost again.
    const bool unlocked = CanPost();
    if (lockedObject)
        lockedObject->SetActive(!unlocked);
    if (unlockedObject)
        unlockedObject->SetActive(unlocked);
}

void ChatPanel::OnDestroy() {
    // A panel that has been replaced must not clear its successor's reference.
    if (instance_.Get() == this)
        instance_ = {};
}

bool ChatPanel::CanPost() {
    // A missing profile or missing pass data counts as locked.
    const auto& profile = Utility::Cache::KCache::OurProfile().Value();
    return profile && profile->battlePassData &&
           profile->battlePassData->Level != CxShared::BattlePassLevel::Free;
}

// Routines start once the panel is live.
void ChatPanel::Start() {
    StartRoutine(Poll());
}

Engine::Routine ChatPanel::Poll() {
    // Stopped with the panel's object: a hidden panel polls no more.
    for (;;) {
        co_await Engine::EndOfFrame{};
        CxShared::UpdateChatRequest request;
        request.i = index;
        BattleViewLinks().SendUpdateChat(request);
        co_await Engine::WaitForSeconds{kPollSeconds};
    }
}

void ChatPanel::AddLine(const CxShared::UpdateChatResponse& r) {
    if (ChatPanel* panel = instance())
        panel->Add(r);
}

void ChatPanel::Add(const CxShared::UpdateChatResponse& r) {
    // Moved on before the template checks, so the next poll sends the new index even when no line
    // can be drawn.
    index = r.i;
    Engine::GameEngine& engine = GetEngine();
    if (lineTemplate.empty() || !engine.Templates().Contains(lineTemplate))
        return;
    Engine::Ref<Engine::GameObject> object =
        engine.Instantiate(lineTemplate, layoutRoot ? layoutRoot.Get() : &GetGameObject());
    ChatLine* chatLine = object ? object->GetComponent<ChatLine>() : nullptr;
    if (chatLine == nullptr)
        return;
    if (chatLine->line) {
        Engine::Presentation* view = Engine::Presentation::Of(engine);
        chatLine->line->SetRightToLeft(view != nullptr && view->Texts().IsRightToLeft());
        chatLine->line->SetText(r.t.value_or(""));
    }
    if (chatLine->name)
        chatLine->name->SetText(r.n.value_or(""));
    chatLine->index = r.i;
    chatLine->handler = Engine::Ref<ChatPanel>(this);
}

void ChatPanel::OnInputSubmitted() {
    if (!CanPost()) {
        ShowMessage(levelMessageCaller);
        return;
    }
    // The input field has precedence over the plain text; with neither, the empty text stops at
    // the length check.
    const std::string text = inputField ? inputField->Text() : (input ? input->Text() : std::string());
    // " ok " trims to 2 and is dropped, " hey " trims to 3 and is sent.
    if (TrimmedLength(text) < kShortestLine)
        return;
    CxShared::SendChatLineRequest request;
    request.t = text;  // as typed
    BattleViewLinks().SendChatLine(request);
    if (inputField) {
        if (Engine::Presentation* view = Engine::Presentation::Of(GetEngine())) {
            // Selects the field again so that the player can type the next line at once.
            view->Events().SetSelected(&inputField->GetGameObject());
        }
        inputField->SetText("");
    }
}

void ChatPanel::OnReportClicked(int) {
    ShowMessage(reportMessageCaller);
}

}  // namespace Korvane::CxClient
