/*
 * Turns queued emote codes into objects, one at a time. Showing a code looks up its template,
 * instantiates it and starts the animation; the animation's end event clears the showing flag,
 * hides what was shown and asks for the next code. That event is what keeps the queue moving.
 */
#include "client/battle_view/emotes/BattleEmotePreview.h"

#include "client/battle_view/emotes/BattleEmote.h"

namespace Korvane::CxClient::Battle::Emote {

namespace {

// The result points into the map's own entry, so it is good only while the map stays unchanged.
// The first matching key wins.
const TemplateReference* Find(const SOMapTemplateString* map, const std::string& code) {
    if (map == nullptr)
        return nullptr;
    for (const auto& entry : map->Map()) {
        if (entry.Key == code)
            return &entry.Value;
    }
    return nullptr;
}

}  // namespace

const TemplateReference* BattleEmotePreview::TemplateOf(const std::string& code) const {
    const TemplateReference* t = Find(imageEmotesMap, code);
    return t != nullptr ? t : Find(textEmotesMap, code);
}

void BattleEmotePreview::ShowNext() {
    if (_showing || _codeQ.empty())
        return;
    const std::string code = std::move(_codeQ.front());
    _codeQ.pop_front();
    const TemplateReference* reference = TemplateOf(code);
    Engine::GameEngine& engine = GetEngine();
    if (reference == nullptr || !engine.Templates().Contains(reference->address))
        return;  // dropped
    Engine::Ref<Engine::GameObject> emote =
        engine.Instantiate(reference->address, emoteParent ? emoteParent.Get() : &GetGameObject());
    if (!emote)
        return;
    // Set only once an object exists, so a dropped code does not block the bubble.
    _showing = true;
    if (auto* rect = emote->GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition({0, 0});
    if (auto* shown = emote->GetComponent<BattleEmote>())
        shown->onShow.Invoke();
    if (animator && animator->HasParameter(Engine::Animator::StringToHash(_triggerShow)))
        animator->SetTrigger(_triggerShow);
}

void BattleEmotePreview::ShowingFinished() {
    // Cleared before ShowNext, which would otherwise return at once. The old emotes are also
    // hidden before it, or the new one would be hidden with them.
    _showing = false;
    // The shown emotes stay as hidden objects until the scene ends.
    if (emoteParent) {
        for (std::size_t i = 0; i < emoteParent->ChildCount(); ++i)
            emoteParent->ChildAt(i).SetActive(false);
    }
    ShowNext();
}

void BattleEmotePreview::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName == "ShowingFinished")
        ShowingFinished();
}

}  // namespace Korvane::CxClient::Battle::Emote
