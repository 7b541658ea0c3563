/*
 * Plays a text script of UI commands against the running client, a step a frame. Load and Parse
 * check every line first, so a malformed script is refused before any of it runs. Step then
 * executes lines from next_ on until one has to wait, has fed input or fails; Run does the work of
 * one line and answers with an outcome that tells Step whether to move on. A command that takes
 * several frames keeps its place in phase_, while a condition not yet met sets waiting_ and is
 * tried again until the timeout. An automatic player, when switched on, shares the same pointer
 * and goes first.
 */
#include "client/main/UiScript.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "client/main/AutoPlayer.h"
#include "client/main/ScreenChecks.h"
#include "client/main/ThinningRenderer.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "engine/core/PacedClock.h"
#include "engine/input/SdlInputEvents.h"
#include "engine/scene2d/Camera.h"
#include "engine/text/Utf8Text.h"

// POSIX leaves this declaration to the program. The run command passes it on, so a started program
// inherits the client's environment.
extern char** environ;

namespace Korvane::CxClient::Main {

namespace {

// The end offset lets Parse cut the untouched remainder out of the line, with the blanks and
// quotes that splitting into words would lose.
struct Token {
    std::string text;
    std::size_t end = 0;  // just past the token in the line
};

// Words split at blanks; a word may be quoted ("Main Camera") to hold blanks.
std::vector<Token> Tokens(std::string_view line) {
    // A quote opens a quoted word only at the word's start: ab"c d" splits into ab"c and d". An
    // empty pair of quotes still yields a token, with empty text, so a line with any visible
    // character has at least one token, which Parse relies on for the verb.
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        Token t;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            // An unclosed quote takes everything up to the end of the line.
            const std::size_t stop = close == std::string_view::npos ? line.size() : close;
            t.text = std::string(line.substr(i + 1, stop - i - 1));
            i = close == std::string_view::npos ? line.size() : close + 1;
        } else {
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            t.text = std::string(line.substr(start, i - start));
        }
        t.end = i;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// The carriage return is trimmed too, so scripts with Windows line ends parse alike.
std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return std::string(s.substr(a, b - a));
}

// A text argument: the rest of the line, its quotes taken off.
std::string TextArgument(std::string_view rest) {
    std::string t = Trim(rest);
    // Just one outer pair is removed and inner quotes stay. The size test keeps a lone quote
    // character as text, while "" becomes the empty text.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
        t = t.substr(1, t.size() - 2);
    return t;
}

bool ParseNumber(const std::string& text, double min, double max, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole word must be a number: "5s" stops strtod early and is refused. The empty text
    // needs its own test, as there the end pointer equals the start and would pass. Both bounds
    // are included, infinities and NaN are not, and out keeps its old value on failure.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max)
        return false;
    out = v;
    return true;
}

// A screenshot's name stays inside the output folder.
bool IsPlainName(const std::string& name) {
    // No slash gets through the character test and a leading dot is refused, so the name can
    // neither pick another folder nor be "..".
    if (name.empty() || name.size() > 100 || name.front() == '.')
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

// Names are matched exactly, in lower case; several may stand for one key, and an unlisted one
// gives no value.
std::optional<Engine::Key> KeyNamed(const std::string& name) {
    static const std::pair<const char*, Engine::Key> kKeys[] = {{"back", Engine::Key::Escape},
                                                                {"escape", Engine::Key::Escape},
                                                                {"return", Engine::Key::Return},
                                                                {"enter", Engine::Key::Return},
                                                                {"backspace", Engine::Key::Backspace},
                                                                {"delete", Engine::Key::Delete},
                                                                {"tab", Engine::Key::Tab},
                                                                {"space", Engine::Key::Space},
                                                                {"left", Engine::Key::Left},
                                                                {"right", Engine::Key::Right},
                                                                {"up", Engine::Key::Up},
                                                                {"down", Engine::Key::Down},
                                                                {"home", Engine::Key::Home},
                                                                {"end", Engine::Key::End},
                                                                {"a", Engine::Key::A},
                                                                {"c", Engine::Key::C},
                                                                {"v", Engine::Key::V},
                                                                {"x", Engine::Key::X}};
    for (const auto& [n, k] : kKeys)
        if (name == n)
            return k;
    return std::nullopt;
}

// A key with its modifiers: "shift+left", "ctrl+v", "ctrl+shift+left".
std::optional<std::pair<Engine::Key, unsigned>> ChordNamed(std::string name) {
    // Prefixes are peeled off in any order until none is left. "ctrl+shift+left" sets the control
    // bit, then the shift bit, and looks up "left"; "shift+" alone leaves an empty name, which
    // KeyNamed does not know.
    unsigned modifiers = 0;
    for (;;) {
        if (name.rfind("shift+", 0) == 0) {
            modifiers |= Engine::kModShift;
            name = name.substr(6);
        } else if (name.rfind("ctrl+", 0) == 0) {
            modifiers |= Engine::kModControl;
            name = name.substr(5);
        } else {
            break;
        }
    }
    const std::optional<Engine::Key> key = KeyNamed(name);
    if (!key)
        return std::nullopt;
    return std::make_pair(*key, modifiers);
}

// The text an object shows: its own label, else the first label below it.
const Engine::UiText* TextOf(const Engine::GameObject& object) {
    if (const auto* t = object.GetComponent<Engine::UiText>())
        return t;
    return object.GetComponentInChildren<Engine::UiText>(false);
}

std::string Describe(const Engine::RectF& r) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f,%.0f %.0fx%.0f", r.x, r.y, r.w, r.h);
    return buffer;
}

// Why an object is not visible, for a message.
std::string Visibility(const Engine::UiObjectState& s) {
    // The tests run from the broadest cause to the narrowest and the first that holds is the one
    // reported. An active object without a rectangle is a world object, to which the canvas tests
    // do not apply.
    if (!s.active)
        return "inactive";
    if (!s.hasRect)
        return "visible";
    if (!s.onCanvas)
        return "not on an enabled canvas";
    if (s.alpha <= 0.001f)
        return "transparent";
    if (s.visibleRect.Empty())
        return "outside the output or its mask (at " + Describe(s.screenRect) + ")";
    return "visible";
}

// A transparent object still takes touches (a full-screen overlay to tap on).
bool Touchable(const Engine::UiObjectState& s) {
    // These are the conditions of Visibility without the alpha test, except that an object with no
    // rectangle is refused here; Tap deals with world objects before it asks.
    return s.active && s.hasRect && s.onCanvas && !s.visibleRect.Empty();
}

// Replaces each ${NAME} by the variable's value, or by nothing when it is unset. An opening
// without a closing brace stays as written, and an inserted value is not expanded again.
std::string ExpandEnvironment(const std::string& word) {
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '$' && i + 1 < word.size() && word[i + 1] == '{') {
            const std::size_t close = word.find('}', i + 2);
            if (close != std::string::npos) {
                const char* value = std::getenv(word.substr(i + 2, close - i - 2).c_str());
                out += value ? value : "";
                // The loop's own increment then steps past the brace. In "a${X}b" the opening is
                // at 1 and the brace at 4, so copying resumes at 5 with "b".
                i = close;
                continue;
            }
        }
        out += word[i];
    }
    return out;
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    // The text goes to a neighbouring temporary file that is then renamed over the target, so
    // nobody reading the target finds it half written. The inner block closes the stream before
    // the rename.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}

}  // namespace

std::unique_ptr<UiScript> UiScript::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error)
            *error = "the script " + file.string() + " cannot be read";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only the file's own name, without its folders, goes into later messages.
    return Parse(text.str(), file.filename().string(), error);
}

// Returns the whole script or null: the first bad line ends the parse, with its reason in error if
// the caller passed one. What is checked here, such as word counts, number ranges and key names,
// is taken for granted by Run, so a new command needs its checks in this chain.
std::unique_ptr<UiScript> UiScript::Parse(std::string_view text, std::string name, std::string* error) {
    std::unique_ptr<UiScript> script(new UiScript());
    script->name_ = std::move(name);
    int number = 0;
    std::size_t start = 0;
    // The comparison includes the end so that a last line without a newline is read too. For
    // "a\nb", of size 3, start goes 0, 2, 4 and the loop ends; a text ending in a newline gives
    // one more, empty line, which is skipped.
    while (start <= text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::string raw(
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start));
        start = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        // Counted before blank lines and comments are skipped, so the number matches what an
        // editor shows.
        ++number;
        const std::string lineText = Trim(raw);
        if (lineText.empty() || lineText.front() == '#')
            continue;
        auto fail = [&](const std::string& why) -> std::unique_ptr<UiScript> {
            if (error)
                *error = script->name_ + ":" + std::to_string(number) + ": " + lineText + ": " + why;
            return nullptr;
        };
        std::vector<Token> tokens = Tokens(lineText);
        UiScriptLine line;
        line.number = number;
        line.text = lineText;
        std::size_t first = 1;
        line.verb = tokens[0].text;
        // Two-word commands are folded into one verb. "wait object Menu" becomes the verb "wait
        // object" with the word "Menu", while "expect Menu visible" keeps "expect" with two words,
        // because expect joins only with "text".
        if ((line.verb == "wait" || line.verb == "expect") && tokens.size() > 1) {
            const std::string& second = tokens[1].text;
            static const char* kWaits[] = {"scene", "object", "hidden", "tappable",
                                           "text",  "frames", "seconds"};
            for (const char* w : kWaits)
                if (second == w && (line.verb == "wait" || second == std::string("text"))) {
                    line.verb += " " + second;
                    first = 2;
                }
        }
        for (std::size_t i = first; i < tokens.size(); ++i)
            line.words.push_back(tokens[i].text);
        // Cut from the line itself, right after the last word of the verb, so the spacing inside a
        // text survives.
        line.rest = first < tokens.size() ? lineText.substr(tokens[first - 1].end) : std::string();
        const std::size_t argc = line.words.size();
        // How many leading words are paths, and how many words the command takes (-1: any, the text).
        int paths = 0;
        auto words = [&](std::size_t min, std::size_t max) { return argc >= min && argc <= max; };
        // A reference, not a copy: when the tap branch below rewrites line.verb, v changes with
        // it.
        const std::string& v = line.verb;
        if (v == "wait scene") {
            if (!words(1, 1))
                return fail("wait scene takes a scene name");
        } else if (v == "tap") {
            if (!words(1, 2))
                return fail("tap takes an object path and where in it (X,Y from 0 to 1)");
            // The repeating form gets a verb of its own here, so Run need not look at the second
            // word again.
            if (argc == 2 && line.words[1] == "repeat") {
                line.verb = "tap repeat";
            } else if (argc == 2) {
                const std::string& at = line.words[1];
                const std::size_t comma = at.find(',');
                double x = 0, y = 0;
                if (comma == std::string::npos || !ParseNumber(at.substr(0, comma), 0, 1, x) ||
                    !ParseNumber(at.substr(comma + 1), 0, 1, y))
                    return fail("not X,Y from 0 to 1: " + at);
                // A share of the object's width and height, which Tap turns into a point on the
                // output.
                line.at = {static_cast<float>(x), static_cast<float>(y)};
            }
            paths = 1;
        } else if (v == "wait object" || v == "wait hidden" || v == "wait tappable") {
            if (!words(1, 1))
                return fail(v + " takes one object path");
            paths = 1;
        } else if (v == "wait text" || v == "expect text") {
            if (argc < 2)
                return fail(v + " takes an object path and a text");
            paths = 1;
        } else if (v == "wait frames" || v == "wait seconds") {
            // Frames must be whole and at least 1; seconds may have a fraction and may be 0.
            if (!words(1, 1) || !ParseNumber(line.words[0], v == "wait frames" ? 1 : 0, 1e7, line.number1) ||
                (v == "wait frames" && line.number1 != std::floor(line.number1)))
                return fail(v == "wait frames" ? "wait frames takes a whole number from 1"
                                               : "wait seconds takes a number of seconds");
        } else if (v == "wait") {
            // A wait followed by a known kind was already folded into a longer verb, so what
            // arrives here has a wrong kind or none.
            return fail("wait takes scene, object, hidden, tappable, text, frames or seconds");
        } else if (v == "drag") {
            if (!words(2, 2))
                return fail("drag takes two object paths");
            paths = 2;
        } else if (v == "key") {
            // Since the chord is looked up here, Run can dereference the result of the same lookup
            // without a test.
            if (!words(1, 2) || !ChordNamed(line.words[0]))
                return fail("not a key name (back, return, tab, space, left, ..., with shift+ or ctrl+)");
            line.number1 = 1;
            if (argc == 2 && (!ParseNumber(line.words[1], 1, 100, line.number1) ||
                              line.number1 != std::floor(line.number1)))
                return fail("key takes how many presses (held: the first and its repeats), 1 to 100");
        } else if (v == "expect") {
            if (!words(2, 2) ||
                (line.words[1] != "visible" && line.words[1] != "hidden" && line.words[1] != "absent"))
                return fail("expect takes an object path and visible, hidden or absent");
            paths = 1;
        } else if (v == "screenshot") {
            if (!words(1, 1) || !IsPlainName(line.words[0]))
                return fail("screenshot takes a plain name (letters, digits, '_', '-', '.')");
        } else if (v == "check" || v == "survey") {
            for (const std::string& kind : line.words)
                if (kind != "layout" && kind != "text" && kind != "bounds" && kind != "pictures")
                    return fail("check takes layout, text, bounds or pictures (none: all)");
        } else if (v == "autoplay") {
            // on SEED: offline battles too, on seeds from SEED.
            if (!(words(1, 1) && (line.words[0] == "on" || line.words[0] == "off")) &&
                !(words(2, 2) && line.words[0] == "on" &&
                  ParseNumber(line.words[1], 0, 2147483646, line.number1) &&
                  line.number1 == std::floor(line.number1)))
                return fail("autoplay takes on, on SEED (a whole number) or off");
            // A missing seed is marked by -1, because 0 is a valid seed. The upper limit above
            // keeps the value within the 32-bit integer Run casts it to.
            line.number1 = argc == 2 ? line.number1 : -1;
        } else if (v == "fast" || v == "pause") {
            if (!words(1, 1) || (line.words[0] != "on" && line.words[0] != "off"))
                return fail(v + " takes on or off");
        } else if (v == "renderscale") {
            if (!words(1, 1) || !ParseNumber(line.words[0], 0.1, 1, line.number1))
                return fail("renderscale takes a share of the output from 0.1 to 1");
        } else if (v == "timeout") {
            if (!words(1, 1) || !ParseNumber(line.words[0], 0.1, 3600, line.number1))
                return fail("timeout takes a number of seconds up to 3600");
        } else if (v == "run") {
            if (argc < 1)
                return fail("run takes a program and its arguments");
        } else if (v == "log") {
        } else if (v == "type") {
            if (argc < 1)
                return fail("type takes a text");
            line.rest = TextArgument(line.rest);
        } else if (v == "compose") {
            // An input method's unfinished text; "" ends the composition.
            line.rest = TextArgument(line.rest);
        } else {
            return fail("unknown command \"" + v + "\"");
        }
        // Paths are parsed now rather than at run time, so a misspelt path syntax is reported at
        // load. Whether the object exists is a question for Run.
        for (int i = 0; i < paths; ++i) {
            std::string why;
            std::optional<Engine::UiPath> path =
                Engine::UiPath::Parse(line.words[static_cast<std::size_t>(i)], &why);
            if (!path)
                return fail(why);
            line.paths.push_back(std::move(*path));
        }
        // The expected text starts after the path, which is the first token behind the verb. In
        // wait text Menu/Title "New game", first is 2, so the text is cut after token 2 and loses
        // its quotes. Without quotes, inner blanks are kept as well.
        if (paths == 1 && (v == "wait text" || v == "expect text"))
            line.rest = TextArgument(lineText.substr(tokens[first].end));
        script->lines_.push_back(std::move(line));
    }
    return script;
}

// The log handler captures this, so it must be removed before the script goes. The engine
// therefore has to outlive a script that has been stepped.
UiScript::~UiScript() {
    if (watched_ != nullptr)
        watched_->Log().MessageReceived.Unsubscribe(logSubscription_);
}

// Subscribes once, on the first step; the engine of that first host stays the watched one.
void UiScript::Watch(UiScriptHost& host) {
    if (watched_ != nullptr)
        return;
    watched_ = &host.engine;
    logSubscription_ = host.engine.Log().MessageReceived.Subscribe(
        [this](std::string_view message, std::string_view, Engine::LogType) {
            const std::string_view prefix = kMissingPictureLog;
            // The message is copied into the list, because the view belongs to the caller. The
            // messages collect until a check of pictures reports them.
            if (message.substr(0, prefix.size()) == prefix)
                missingPictures_.emplace_back(message);
        });
}

// Call it once a frame: frame counts, drags and key repeats all advance by calls. Lines that
// finish at once run together in one call, and after the script has passed or failed a further
// call still steps the automatic player.
UiScript::State UiScript::Step(UiScriptHost& host) {
    Watch(host);
    // Counted before the player's tap can end the step, so "wait frames" also counts frames spent
    // on such taps.
    ++frame_;
    if (autoplay_) {
        autoplay_->Step();
        // An offline battle's play: its tap this frame, before the script's lines (one tap a frame).
        if (const std::optional<Engine::Vec3> at = autoplay_->TakeTap()) {
            TapWorld(host, *at);
            return state_;
        }
    }
    while (state_ == State::Running) {
        if (next_ >= lines_.size()) {
            state_ = State::Passed;
            break;
        }
        const UiScriptLine& line = lines_[next_];
        // True only on a line's first attempt, so each line is printed once and its starting
        // points stay put while it waits or goes through its phases.
        if (phase_ == 0 && !waiting_) {
            std::printf("script: %d: %s\n", line.number, line.text.c_str());
            std::fflush(stdout);
            startFrame_ = frame_;
            startSeconds_ = host.engine.Clock().MonotonicSeconds();
        }
        const Outcome outcome = Run(host, line);
        if (outcome == Outcome::Fail) {
            state_ = State::Failed;
            // The screen as the failing line found it, for a failure seen only on another machine.
            SaveScreen(host, "failed");
            break;
        }
        if (outcome == Outcome::Wait) {
            if (!waiting_) {
                waiting_ = true;
                // Set by the first attempt that has to wait, from the steady clock. The timeout
                // thus runs in real time, whereas "wait seconds" reads the engine's clock.
                waitStart_ = std::chrono::steady_clock::now();
            }
            return state_;
        }
        // A phase above 0 means the command has more to do, so next_ stays. A command ends by
        // setting phase_ back to 0 before it yields, which lets the lines below move on.
        if (outcome == Outcome::Yield && phase_ > 0)
            return state_;  // the command goes on next frame
        phase_ = 0;
        waiting_ = false;
        ++next_;
        if (outcome == Outcome::Yield)
            return state_;  // input fed: the next line sees its effect
    }
    return state_;
}

// Writes a pair with one name, the picture and a text dump of the UI tree, and returns an empty
// string on success or the reason for failure.
std::string UiScript::SaveScreen(UiScriptHost& host, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(host.outputFolder, ec);
    const std::filesystem::path png = host.outputFolder / (name + ".png");
    // The frame as it stands, drawn whole even between thinned frames.
    if (host.renderer)
        host.renderer->DrawNext();
    // DrawNext has to come first: it sets the thinning count back to 0, so this render is drawn,
    // and ReadPixels then sees the present state and not the last drawn frame.
    host.view.Render();
    const std::string error = host.view.Renderer().ReadPixels().SavePng(png.string());
    if (!error.empty())
        return "the picture was not saved: " + error;
    const std::filesystem::path tree = host.outputFolder / (name + ".txt");
    if (!WriteText(tree, Engine::DumpUiTree(host.view)))
        return "the UI tree was not saved to " + tree.string();
    return {};
}

// Reads the line at next_, so it must be called before Step moves on. Returning the outcome lets a
// command report and leave in one statement.
UiScript::Outcome UiScript::Fail(std::string why) {
    const UiScriptLine& line = lines_[next_];
    failure_ = name_ + ":" + std::to_string(line.number) + ": " + line.text + ": " + why;
    return Outcome::Fail;
}

UiScript::Outcome UiScript::Waiting(const UiScriptLine&, const std::string& found) {
    // The first attempt always waits, as Step has not set waitStart_ yet; testing the time here
    // would measure from an earlier wait.
    if (!waiting_)
        return Outcome::Wait;
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart_).count();
    if (waited < timeoutSeconds_)
        return Outcome::Wait;
    char limit[48];
    std::snprintf(limit, sizeof limit, "timed out after %g s: ", timeoutSeconds_);
    // The message carries the last thing found: with a timeout of 5, "timed out after 5 s: no such
    // object".
    return Fail(limit + found);
}

UiScript::Outcome UiScript::Tap(UiScriptHost& host, const UiScriptLine& line) {
    // Checks in turn that the object exists, can be touched, has the point inside its visible part
    // and receives the touch there. Input is fed only after all of that, so a failed tap leaves
    // the game as it was.
    Engine::GameObject* object = Engine::FindUiObject(host.engine, line.paths[0]);
    if (object == nullptr)
        return Fail("no such object");
    const Engine::UiObjectState s = Engine::InspectUiObject(host.view, *object);
    if (!s.hasRect && s.active) {
        // A world object (a socket of the board): a tap there reaches it unless the UI takes it first.
        if (Engine::GameObject* hit = Engine::UiSnapshot(host.view).RaycastTop(s.centre))
            return Fail("covered by " + Engine::UiObjectPath(*hit));
        host.view.GetInput().PointerDown(0, s.centre);
        host.view.GetInput().PointerUp(0, s.centre);
        return Outcome::Yield;
    }
    if (!Touchable(s))
        return Fail("it is " + Visibility(s));
    const float w = static_cast<float>(host.view.Renderer().Width());
    const float h = static_cast<float>(host.view.Renderer().Height());
    // For an object at 100,200 of size 200x50, the shares 0.5,0.5 give 200,225.
    const Engine::Vec2 point{s.screenRect.x + s.screenRect.w * line.at.x,
                             s.screenRect.y + s.screenRect.h * line.at.y};
    const std::string where =
        line.at.x == 0.5f && line.at.y == 0.5f ? "its centre" : "the point " + line.words[1];
    const Engine::RectI& v = s.visibleRect;
    // Left and top edges count as inside, right and bottom edges as outside, for the output and
    // for the visible rectangle alike.
    if (point.x < 0 || point.y < 0 || point.x >= w || point.y >= h || point.x < v.x || point.y < v.y ||
        point.x >= v.x + v.w || point.y >= v.y + v.h)
        return Fail(where + " is off the output or its mask (at " + Describe(s.screenRect) + ")");
    Engine::GameObject* hit = Engine::UiSnapshot(host.view).RaycastTop(point);
    // The topmost hit need not be the object itself; TouchReaches decides whether a touch on it
    // counts for the object. Having no hit and having a foreign one are reported apart.
    if (!Engine::TouchReaches(*object, hit)) {
        if (hit == nullptr)
            return Fail("nothing takes a tap at " + where + " (at " + Describe(s.screenRect) + ")");
        return Fail("covered by " + Engine::UiObjectPath(*hit));
    }
    host.view.GetInput().PointerDown(0, point);
    host.view.GetInput().PointerUp(0, point);
    return Outcome::Yield;
}

// Called only while autoplay_ is set, which it uses without a test. Unlike Tap, a tap that cannot
// be made does not fail the script: the player's remaining taps are dropped.
void UiScript::TapWorld(UiScriptHost& host, Engine::Vec3 at) {
    Engine::Camera* camera = host.view.MainCamera();
    if (camera == nullptr) {
        autoplay_->DropTaps();
        return;
    }
    const Engine::Vec2 point = camera->WorldToScreenPoint(at);
    const float w = static_cast<float>(host.view.Renderer().Width());
    const float h = static_cast<float>(host.view.Renderer().Height());
    std::string blocked;
    if (point.x < 0 || point.y < 0 || point.x >= w || point.y >= h)
        blocked = "off the output";
    else if (Engine::GameObject* hit = Engine::UiSnapshot(host.view).RaycastTop(point);
             hit != nullptr && !AutoPlayer::BoardTakes(*hit))
        blocked = "covered by " + Engine::UiObjectPath(*hit);
    if (!blocked.empty()) {
        // As a player's finger would: the play is given up, and the bot chooses again.
        std::printf("autoplay: tap at %.0f,%.0f %s\n", point.x, point.y, blocked.c_str());
        std::fflush(stdout);
        autoplay_->DropTaps();
        return;
    }
    host.view.GetInput().PointerDown(0, point);
    host.view.GetInput().PointerUp(0, point);
}

UiScript::Outcome UiScript::Drag(UiScriptHost& host, const UiScriptLine& line) {
    // A drag takes ten frames: the press, eight moves and the release, each yielding so that the
    // game sees them one by one.
    constexpr int kMoves = 8;
    Engine::Input& input = host.view.GetInput();
    if (phase_ == 0) {
        Engine::GameObject* from = Engine::FindUiObject(host.engine, line.paths[0]);
        Engine::GameObject* to = Engine::FindUiObject(host.engine, line.paths[1]);
        if (from == nullptr)
            return Fail("no such object: " + line.words[0]);
        if (to == nullptr)
            return Fail("no such object: " + line.words[1]);
        const Engine::UiObjectState a = Engine::InspectUiObject(host.view, *from);
        const Engine::UiObjectState b = Engine::InspectUiObject(host.view, *to);
        if (!Touchable(a))
            return Fail(line.words[0] + " is " + Visibility(a));
        // With no UI target under it, the touch goes to what reads touches itself (the board's hand).
        if (!a.tapReaches && a.hitAtCentre != nullptr)
            return Fail(line.words[0] + " is covered by " + Engine::UiObjectPath(*a.hitAtCentre));
        // The target only has to be visible; being covered at its centre does not matter for a
        // release.
        if (!b.Visible())
            return Fail(line.words[1] + " is " + Visibility(b));
        // Both centres are fixed at the press. The later phases do not look the objects up again,
        // so a target that moves meanwhile is not followed.
        from_ = a.centre;
        to_ = b.centre;
        input.PointerDown(0, from_);
        phase_ = 1;
        return Outcome::Yield;
    }
    if (phase_ <= kMoves) {
        // Runs from 1/8 to 8/8, so the last move already lies on the target before the release.
        // From x 100 to 180 the first move goes to 110.
        const float t = static_cast<float>(phase_) / kMoves;
        input.PointerMove(0, {from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t});
        ++phase_;
        return Outcome::Yield;
    }
    input.PointerUp(0, to_);
    phase_ = 0;
    return Outcome::Yield;
}

// Called again for the same line on each frame until it is done, so work that must happen once has
// to be guarded by phase_ or by the start values set in Step.
UiScript::Outcome UiScript::Run(UiScriptHost& host, const UiScriptLine& line) {
    const std::string& v = line.verb;
    // The object is looked up anew on each attempt, since it may appear or go between frames.
    auto find = [&]() { return Engine::FindUiObject(host.engine, line.paths[0]); };
    if (v == "wait scene") {
        Engine::Scene* scene = host.engine.Scenes().ActiveScene();
        if (scene != nullptr && scene->IsLoaded() && scene->Name() == line.words[0])
            return Outcome::Done;
        return Waiting(line, "the scene is " + (scene ? scene->Name() : std::string("none")));
    }
    if (v == "wait object" || v == "wait hidden") {
        Engine::GameObject* object = find();
        const bool visible = object != nullptr && Engine::InspectUiObject(host.view, *object).Visible();
        // One comparison serves both commands: a missing object counts as not visible, which
        // satisfies "wait hidden" and keeps "wait object" waiting.
        if (visible == (v == "wait object"))
            return Outcome::Done;
        return Waiting(line, object == nullptr
                                 ? "no such object"
                                 : "it is " + Visibility(Engine::InspectUiObject(host.view, *object)));
    }
    if (v == "wait tappable") {
        Engine::GameObject* object = find();
        if (object == nullptr)
            return Waiting(line, "no such object");
        const Engine::UiObjectState s = Engine::InspectUiObject(host.view, *object);
        // Two conditions: the object could take a touch, and at its centre nothing else takes it
        // first.
        if (Touchable(s) && s.tapReaches)
            return Outcome::Done;
        if (!Touchable(s))
            return Waiting(line, "it is " + Visibility(s));
        return Waiting(line, s.hitAtCentre ? "covered by " + Engine::UiObjectPath(*s.hitAtCentre)
                                           : std::string("nothing takes a tap at its centre"));
    }
    if (v == "wait text" || v == "expect text") {
        Engine::GameObject* object = find();
        const Engine::UiText* text = object ? TextOf(*object) : nullptr;
        // The comparison is exact, including case and blanks.
        if (text != nullptr && text->Text() == line.rest)
            return Outcome::Done;
        const std::string found = object == nullptr ? "no such object"
                                  : text == nullptr ? "it has no text"
                                                    : "the text is \"" + text->Text() + "\"";
        return v == "wait text" ? Waiting(line, found) : Fail(found);
    }
    if (v == "wait frames") {
        // A line started in frame 10 with a count of 1 waits there and is done in frame 11, where
        // the next line runs as well. This wait and the one in seconds bypass Waiting, so the
        // timeout does not apply to them.
        if (frame_ - startFrame_ >= static_cast<long long>(line.number1))
            return Outcome::Done;
        return Outcome::Wait;
    }
    if (v == "wait seconds") {
        if (host.engine.Clock().MonotonicSeconds() - startSeconds_ >= line.number1)
            return Outcome::Done;
        return Outcome::Wait;
    }
    if (v == "tap")
        return Tap(host, line);
    if (v == "tap repeat") {
        // A tap every half second until the object has gone (a sequence of prizes tapped through).
        Engine::GameObject* object = find();
        if (object == nullptr || !Touchable(Engine::InspectUiObject(host.view, *object)))
            return Outcome::Done;
        // Taps on the line's first frame, then 30 and 60 frames later. A tap that is covered or
        // has no target fails the line; a successful one goes on waiting, so the timeout bounds
        // the whole sequence.
        if ((frame_ - startFrame_) % 30 == 0) {
            const Outcome tapped = Tap(host, line);
            if (tapped == Outcome::Fail)
                return tapped;
        }
        return Waiting(line, "it is still there");
    }
    if (v == "drag")
        return Drag(host, line);
    if (v == "key") {
        // Through SDL's keyboard events: the press, its repeats one a frame while held, the release.
        const auto [key, modifiers] = *ChordNamed(line.words[0]);
        // With "key down 3", phase 0 is the press, phases 1 and 2 are repeats, and the release
        // follows in a fourth frame.
        if (phase_ < static_cast<int>(line.number1)) {
            Engine::SynthesizeSdlKey(host.view.GetInput(), key, modifiers, true, phase_ > 0);
            ++phase_;
            return Outcome::Yield;
        }
        Engine::SynthesizeSdlKey(host.view.GetInput(), key, modifiers, false);
        phase_ = 0;
        return Outcome::Yield;
    }
    if (v == "expect") {
        Engine::GameObject* object = find();
        const std::string& want = line.words[1];
        // "absent" wants no object at all, while "hidden" needs one that exists but is not
        // visible. That is stricter than "wait hidden", which accepts a missing object.
        if (want == "absent")
            return object == nullptr ? Outcome::Done : Fail("it exists");
        if (object == nullptr)
            return Fail("no such object");
        const Engine::UiObjectState s = Engine::InspectUiObject(host.view, *object);
        if (s.Visible() == (want == "visible"))
            return Outcome::Done;
        return Fail("it is " + (s.Visible() ? std::string("visible") : Visibility(s)));
    }
    if (v == "screenshot") {
        const std::string error = SaveScreen(host, line.words[0]);
        return error.empty() ? Outcome::Done : Fail(error);
    }
    if (v == "check" || v == "survey") {
        auto wanted = [&](const char* kind) {
            if (line.words.empty())
                return true;
            for (const std::string& w : line.words)
                if (w == kind)
                    return true;
            return false;
        };
        std::vector<std::string> problems;
        // Problems are sorted by how their text begins: "layout" and "text" name their own kind,
        // and whatever begins otherwise counts as bounds. A change of those prefixes in
        // CheckScreen would change what a check reports.
        for (std::string& p : CheckScreen(host.view)) {
            const bool layout = p.rfind("layout", 0) == 0, text = p.rfind("text", 0) == 0;
            if ((layout && wanted("layout")) || (text && wanted("text")) ||
                (!layout && !text && wanted("bounds")))
                problems.push_back(std::move(p));
        }
        if (wanted("pictures")) {
            for (const std::string& m : missingPictures_)
                problems.push_back(m);
            // Emptied once reported, so a later check names only newer ones. A check that does not
            // ask for pictures leaves the list for the next that does.
            missingPictures_.clear();
        }
        if (problems.empty())
            return Outcome::Done;
        std::string all;
        for (const std::string& p : problems)
            all += "\n  " + p;
        // A survey prints the same findings but lets the script go on; only a check fails on them.
        if (v == "survey") {
            std::printf("script: %d: %zu problem(s):%s\n", line.number, problems.size(), all.c_str());
            return Outcome::Done;
        }
        return Fail(std::to_string(problems.size()) + " problem(s):" + all);
    }
    if (v == "fast") {
        if (host.clock == nullptr)
            return Fail("fast runs only headless");
        const bool fast = line.words[0] == "on";
        host.clock->SetFast(fast);
        // Fast frames draw one in ten; a screenshot draws its own.
        if (host.renderer)
            host.renderer->SetDrawEvery(fast ? 10 : 1);
        return Outcome::Done;
    }
    if (v == "autoplay") {
        if (line.words[0] == "off") {
            autoplay_.reset();
        } else if (line.number1 >= 0) {
            // Giving a seed always replaces the player with a new one, whereas a plain "on" keeps
            // a player that is already running.
            if (host.battleClock == nullptr)
                return Fail("no battle clock to seed");
            autoplay_ =
                std::make_unique<AutoPlayer>(*host.battleClock, static_cast<std::int32_t>(line.number1));
        } else if (!autoplay_) {
            autoplay_ = std::make_unique<AutoPlayer>();
        }
        return Outcome::Done;
    }
    if (v == "pause") {
        // As when the application goes to the background and comes back.
        host.engine.SetApplicationPause(line.words[0] == "on");
        return Outcome::Done;
    }
    if (v == "timeout") {
        // Holds for all following lines until another timeout command.
        timeoutSeconds_ = line.number1;
        return Outcome::Done;
    }
    if (v == "renderscale") {
        // Yields although no input was fed, so the next line starts in a later frame.
        host.view.SetRenderScale(static_cast<float>(line.number1));
        return Outcome::Yield;
    }
    if (v == "type") {
        // Text input goes to the focused field (tap it first), as a keyboard's would.
        Engine::SynthesizeSdlText(host.view.GetInput(), line.rest);
        return Outcome::Yield;
    }
    if (v == "compose") {
        Engine::SynthesizeSdlComposition(host.view.GetInput(), line.rest,
                                         static_cast<int>(Engine::Utf8Text::Count(line.rest)));
        return Outcome::Yield;
    }
    if (v == "log") {
        std::printf("script: %s\n", Trim(line.rest).c_str());
        std::fflush(stdout);
        return Outcome::Done;
    }
    if (v == "run") {
        std::vector<std::string> args;
        for (const std::string& w : line.words)
            args.push_back(ExpandEnvironment(w));
        // The pointers lead into the strings of args, so that list must be complete first: growing
        // it later could move the strings and leave the pointers dangling. The closing null marks
        // the end of the list.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Sends out the client's own buffered lines first, so they come before what the program
        // prints.
        std::fflush(stdout);
        pid_t pid = 0;
        // A name without a slash is searched for in PATH. The call blocks the client in the wait
        // below, so no frame passes and no timeout applies until the program ends.
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return Fail("the program cannot be started");
        int status = 0;
        // A signal can interrupt the wait while the program is still running; only that case is
        // tried again.
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR)
                return Fail("the program's end was lost");
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return Outcome::Done;
        return Fail(WIFEXITED(status) ? "it exited with " + std::to_string(WEXITSTATUS(status))
                                      : "it was killed");
    }
    // Parse refuses unknown verbs, so this answers only for a command accepted there but given no
    // branch here.
    return Fail("unknown command");
}

}  // namespace Korvane::CxClient::Main
