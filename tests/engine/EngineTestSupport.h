#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace Korvane::Engine::Testing {

// "c" and 3 give "c3" (built by appending: GCC 12 misreports prefixing a literal at -O3).
inline std::string Named(const char* prefix, int n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

// Writes every hook it receives into a shared journal as "<name>.<Hook>".
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "FocusLost"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

protected:
    void Note(const char* hook) { journal_.push_back(Name() + "." + hook); }
    std::vector<std::string>& journal_;
};

class EngineTest : public ::testing::Test {
protected:
    // Declared first so that it outlives the engine, whose shutdown still writes to it.
    std::vector<std::string> journal_;
    HeadlessRunner runner_;
    GameEngine& engine_ = runner_.Engine();
};

}  // namespace Korvane::Engine::Testing
