#pragma once
// The UI driver: a line-based script (--script FILE) that plays the client as a player would,
// run on the main thread at the end of each frame. Taps go through the same input path a mouse
// or a finger uses, so an object that is covered or off the output cannot be tapped. The first
// failing line stops the script with its number, the command and what was found instead, and
// leaves the screen as it found it in failed.png and failed.txt.
//
//   wait scene NAME | wait object PATH | wait hidden PATH | wait tappable PATH | wait text PATH TEXT
//   wait frames N | wait seconds S      (seconds of game time)
//   tap PATH [X,Y] | tap PATH repeat | drag PATH PATH | key NAME
//                                       (X,Y: shares of its rectangle; repeat: until it has gone)
//   type TEXT                           (text input to the focused field)
//   expect PATH visible|hidden|absent | expect text PATH TEXT
//   screenshot NAME                     (NAME.png and NAME.txt, the UI tree, in the output folder)
//   check [KIND...] | survey [KIND...]  (the screen checks of ScreenChecks.h; survey only prints them)
//   fast on|off                         (headless only: frames without real-time pacing)
//   autoplay on [SEED]|off              (the bot plays the player's side of online battles, and with
//                                        a seed of offline ones through taps: AutoPlayer.h)
//   pause on|off                        (the application sent to the background and back)
//   timeout S                           (the waits' limit in real seconds, 60 at first)
//   run PROGRAM ARG...                  (a program, no shell; ${VAR} from the environment; must exit 0)
//   log TEXT                            (a line on standard output)
// PATH is an object path of the UI query (engine/ui/UiQuery.h); '#' starts a comment line.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/UiQuery.h"

namespace Korvane::Engine {
class GameEngine;
class PacedClock;
class Presentation;
}  // namespace Korvane::Engine

namespace Korvane::CxClient {
class EngineWallClock;
}

namespace Korvane::CxClient::Main {

class AutoPlayer;
class ThinningRenderer;

struct UiScriptLine {
    int number = 0;
    std::string text;                // the line as written, for messages
    std::string verb;                // "wait scene", "tap", ...
    std::vector<std::string> words;  // the arguments after the verb
    std::string rest;                // everything after the first path (wait text, expect text) or the verb
    std::vector<Engine::UiPath> paths;
    double number1 = 0;
    Engine::Vec2 at{0.5f, 0.5f};  // where in the object's rectangle a tap lands (shares, from the top left)
};

struct UiScriptHost {
    Engine::GameEngine& engine;
    Engine::Presentation& view;
    Engine::PacedClock* clock = nullptr;   // null: `fast` is refused (a window keeps real time)
    ThinningRenderer* renderer = nullptr;  // the headless output, drawn less while fast
    std::filesystem::path outputFolder = ".";
    EngineWallClock* battleClock = nullptr;  // null: `autoplay on SEED` is refused
};

class UiScript {
public:
    enum class State { Running, Passed, Failed };

    // Every line is parsed before anything runs: an unknown command or a malformed argument is
    // an error naming its line.
    static std::unique_ptr<UiScript> Parse(std::string_view text, std::string name, std::string* error);
    static std::unique_ptr<UiScript> Load(const std::filesystem::path& file, std::string* error);

    UiScript(const UiScript&) = delete;
    UiScript& operator=(const UiScript&) = delete;
    ~UiScript();

    // Runs the script on from where it stands; called once at the end of each frame.
    State Step(UiScriptHost& host);
    State CurrentState() const { return state_; }
    // "NAME:LINE: COMMAND: what was found", once failed.
    const std::string& Failure() const { return failure_; }
    std::size_t LineCount() const { return lines_.size(); }

private:
    UiScript() = default;
    enum class Outcome { Done, Yield, Wait, Fail };
    Outcome Run(UiScriptHost& host, const UiScriptLine& line);
    Outcome Fail(std::string why);
    // NAME.png and NAME.txt in the output folder; what went wrong, or empty.
    std::string SaveScreen(UiScriptHost& host, const std::string& name);
    Outcome Tap(UiScriptHost& host, const UiScriptLine& line);
    Outcome Drag(UiScriptHost& host, const UiScriptLine& line);
    // The automatic player's tap at a world point, unless the UI covers it.
    void TapWorld(UiScriptHost& host, Engine::Vec3 at);
    Outcome Waiting(const UiScriptLine& line, const std::string& state);
    void Watch(UiScriptHost& host);

    std::string name_;
    std::vector<UiScriptLine> lines_;
    std::size_t next_ = 0;
    State state_ = State::Running;
    std::string failure_;
    // The state of the command in progress across frames.
    int phase_ = 0;
    long long startFrame_ = 0;
    double startSeconds_ = 0;
    Engine::Vec2 from_, to_;
    std::chrono::steady_clock::time_point waitStart_;
    bool waiting_ = false;
    double timeoutSeconds_ = 60;
    long long frame_ = 0;
    // Pictures the sprite source could not find since the last check.
    std::vector<std::string> missingPictures_;
    Engine::GameEngine* watched_ = nullptr;
    Engine::SubscriptionId logSubscription_ = 0;
    // Runs every frame while on, whatever line the script is at.
    std::unique_ptr<AutoPlayer> autoplay_;
};

}  // namespace Korvane::CxClient::Main
