#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

// A typewriter: on every activation the label's text appears one character (code point) at a
// time, and with the exit run disappears again. A run goes on when the object is deactivated; a
// new activation starts another run. Runs belong to the component and stop when it is destroyed.
class RtlTextCharacterAnimator : public Korvane::Engine::Component {
public:
    Korvane::Engine::Ref<Korvane::Engine::UiText> temptext;
    int characterEntranceDelay = 35;  // ms
    bool exitAnimation = false;
    int ExitDelay = 1000;        // ms
    int charaterExitDelay = 10;  // ms

    // The first `count` code points of UTF-8 text.
    static std::string Prefix(const std::string& text, std::size_t count);
    static std::size_t CodePointCount(const std::string& text);

protected:
    void OnEnable() override;

private:
    Korvane::Engine::Task<void> Typewriter();

    void Show(std::string text);

    std::string fullText_;
    std::string lastShown_;
    bool shownByRun_ = false;
};
