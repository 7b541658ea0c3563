#pragma once
// The factory tutorial's table and the click-step pattern that every factory screen owning a
// click step follows: once per frame while shown, when the current step is the screen's key and
// the screen has not reacted to it yet, the tutorial pointer is put over the target; tapping it
// runs the screen's action, closes the pointer and advances the table.

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "shared/model/config/TutorialStep.h"

namespace Korvane::CxClient {

class FactoryTutorial {
public:
    static constexpr const char* kFirstMissionTutorialId = "NeedsTutorial";
    static constexpr const char* kTermPrefix = "Tutorial/";

    // The 20 steps, none of them saved.
    static std::vector<CxShared::TutorialStep> Steps();

    // True when the current factory step is `key` and `processed` differs from it; then
    // `processed` becomes `key`, the pointer is put over `target`, and a tap on it runs `action`,
    // closes the pointer and advances the tutorial. Nothing without a factory screen, outside the
    // tutorial or without a current step.
    static bool TryPoint(const std::string& key, std::string& processed, Engine::GameObject& target,
                         std::function<void()> action);
};

}  // namespace Korvane::CxClient
