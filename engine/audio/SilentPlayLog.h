#pragma once
// What the silent backend has started on this thread, newest last (the last 4,096): the record a
// headless run or a test reads to know what would have been heard.

#include <vector>

#include "engine/audio/AudioClip.h"

namespace Korvane::Engine {

struct StartedClip {
    AudioClipPtr clip;
    float volume = 1;  // the voice's volume, the mixer groups' applied
    bool loop = false;
};

const std::vector<StartedClip>& SilentPlayLog();
void ClearSilentPlayLog();

}  // namespace Korvane::Engine
