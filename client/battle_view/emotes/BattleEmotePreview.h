#pragma once
// One side's emote bubble: the codes it is given wait in a queue and are shown one at a time; the
// show animation calls ShowingFinished when it ends.

#include <deque>
#include <string>

#include "client/app/data/SOMaps.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Battle::Emote {

class BattleEmotePreview final : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::Ref<Engine::GameObject> emoteParent;
    Engine::Ref<Engine::Animator> animator;
    const SOMapTemplateString* textEmotesMap = nullptr;
    const SOMapTemplateString* imageEmotesMap = nullptr;

    static constexpr const char* _triggerShow = "Show";
    bool _showing = false;
    std::deque<std::string> _codeQ;

    void Enqueue(std::string code) { _codeQ.push_back(std::move(code)); }
    // Shows the first waiting code when nothing is showing; a code neither map holds is dropped.
    void ShowNext();
    // The show animation's end.
    void ShowingFinished();
    // The show clip's event "ShowingFinished" on the preview's object.
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;

private:
    // The template of a code: the picture map first, then the text map.
    const TemplateReference* TemplateOf(const std::string& code) const;
};

}  // namespace Korvane::CxClient::Battle::Emote
