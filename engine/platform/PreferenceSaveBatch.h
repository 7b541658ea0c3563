#pragma once
// Coalesced preference saves. While a batch is open (the engine opens one for every frame), a
// Preferences::Save only marks the values for saving; the engine writes them once at the frame's
// end (and at shut-down), so a frame that stores many values writes the file once, atomically.
// Main thread only. Outside a frame (tests, start-up, shut-down) Save writes at once.

namespace Korvane::Engine {

class PreferenceSaveBatch {
public:
    PreferenceSaveBatch();
    ~PreferenceSaveBatch();
    PreferenceSaveBatch(const PreferenceSaveBatch&) = delete;
    PreferenceSaveBatch& operator=(const PreferenceSaveBatch&) = delete;

    static bool IsOpen();
};

}  // namespace Korvane::Engine
