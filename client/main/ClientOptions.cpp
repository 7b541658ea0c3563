/*
 * Turns the command line into ClientOptions and holds the help text. ParseOptions has the words
 * split and matched against a table of known options, then goes through them in order and stores
 * each value after checking it where a check exists. The first bad value ends the work with a
 * message in error, and the options read up to then stay filled in, so a caller has to look at
 * error before using them. A repeated option replaces its earlier value, except that taps add up
 * and -v raises the log level.
 */
#include "client/main/ClientOptions.h"

#include <charconv>

#include "client/net/config/SOClientConfig.h"
#include "engine/core/LogEcho.h"
#include "engine/platform/CommandLine.h"

namespace Korvane::CxClient::Main {

namespace {
// Accepts a whole decimal number within min and max, both included. Since std::from_chars stops at
// the first character it cannot use, the end test is what rejects "12x". Empty text, a leading
// space or plus sign, and a number too big for long long fail as well.
std::optional<long long> Number(const std::string& text, long long min, long long max) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}
// "X,Y@FRAME": pixel coordinates up to 100000, a frame from 1.
std::optional<ClientOptions::Tap> ParseTap(const std::string& text) {
    // In "320,180@60" the comma is at 3 and the @ at 7, so y is the 7 - 3 - 1 = 3 characters from
    // position 4. A missing mark or an @ before the comma is turned away first, as that length
    // would otherwise wrap around. A second comma or @ ends up inside one of the numbers and fails
    // there.
    const std::size_t comma = text.find(',');
    const std::size_t at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma)
        return std::nullopt;
    const auto x = Number(text.substr(0, comma), 0, 100000);
    const auto y = Number(text.substr(comma + 1, at - comma - 1), 0, 100000);
    const auto frame = Number(text.substr(at + 1), 1, 1'000'000'000);
    if (!x || !y || !frame)
        return std::nullopt;
    // Whole numbers up to 100000 fit a float exactly, so no pixel is lost in the cast.
    return ClientOptions::Tap{static_cast<float>(*x), static_cast<float>(*y), *frame};
}

// "WxH": from 64 to 4096 pixels a side.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Only a lower-case x separates the sides: "1280x720" gives 1280 and 720, while "1280X720" is
    // refused.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto w = Number(text.substr(0, x), 64, 4096);
    const auto h = Number(text.substr(x + 1), 64, 4096);
    if (!w || !h)
        return false;
    // Written only after both sides have passed, so a refused size leaves the caller's width and
    // height as they were.
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

}  // namespace

std::string Usage() {
    // Plain text, tied neither to the option table nor to the defaults and limits in the code. A
    // change to any of those has to be repeated here by hand.
    return "usage: corsalis [--data-dir DIR] [--headless] [--frames N] [--server HOST] [--port N] "
           "[--file-port N]\n"
           "                [--tls-ca FILE] [--screenshot FILE] [--tap X,Y@FRAME ...] [--script FILE]\n"
           "                [--output-dir DIR] [--size WxH] [--assets DIR] [--log-level LEVEL] [-v] "
           "[--version]\n"
           "                [--clock-shift-file FILE] [--fps-meter]\n"
           "  (each option as --name value or --name=value)\n"
           "  --help, -h       this text\n"
           "  --version        the version\n"
           "  --data-dir DIR   the data folder (preferences, session, logs); one per client on a machine\n"
           "  --headless       no window: frames are drawn offscreen\n"
           "  --frames N       stop after N frames\n"
           "  --server HOST    the game server's address (overrides the settings asset)\n"
           "  --port N         the game connection's port\n"
           "  --file-port N    the configuration download's port\n"
           "  --tls-ca FILE    TLS to the server (game connection and download), trusting this\n"
           "                   certificate authority (PEM) besides the system's\n"
           "  --screenshot F   save the last frame drawn as a PNG image F on exit\n"
           "  --tap X,Y@N      tap the output at pixel X,Y (from the top left) at frame N\n"
           "  --script FILE    play the UI driver's script FILE; the client stops when it ends (exit 3 when "
           "a\n"
           "                   line fails)\n"
           "  --output-dir DIR where the script's screenshots and UI trees go (default: here)\n"
           "  --size WxH       the headless output's size in pixels (default 640x360)\n"
           "  --assets DIR     the game's content (default: found from where the client is installed)\n"
           "  --log-level L    what the log on standard error shows: error, warning (the default), info\n"
           "                   or debug (every message sent and analytics event as well)\n"
           "  -v, --verbose    --log-level info; twice (or -vv): debug\n"
           "  --clock-shift-file F  unattended runs: the clock runs ahead of the system's by the seconds\n"
           "                   written in F (read again as it changes; the server takes the same file)\n"
           "  --fps-meter      show the frame-rate meter (frames per second, render scale, resolution)\n"
           "                   at the top right of every screen\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    // A second field of true marks an option that takes a value; the others are bare switches.
    // Each entry also needs a branch in the loop below, because a name without one falls through
    // to the numeric options at the end.
    static constexpr Engine::OptionRule kTable[] = {{"--help"},
                                                    {"-h"},
                                                    {"--version"},
                                                    {"--headless"},
                                                    {"--fps-meter"},
                                                    {"--data-dir", true},
                                                    {"--frames", true},
                                                    {"--server", true},
                                                    {"--port", true},
                                                    {"--file-port", true},
                                                    {"--screenshot", true},
                                                    {"--tap", true},
                                                    {"--tls-ca", true},
                                                    {"--script", true},
                                                    {"--output-dir", true},
                                                    {"--size", true},
                                                    {"--assets", true},
                                                    {"-v"},
                                                    {"-vv"},
                                                    {"--verbose"},
                                                    {"--log-level", true},
                                                    {"--clock-shift-file", true}};
    ParsedOptions parsed;
    ClientOptions& o = parsed.options;
    // Receives parsed.error to fill in, so a failed split returns with the message already set and
    // the options untouched.
    const auto words = Engine::ParseCommandLine(args, kTable, parsed.error);
    if (!words)
        return parsed;
    for (const auto& [arg, v, rule] : *words) {
        // Stops an empty value for any option that needs one, so the branches below can rely on v
        // having text.
        if (rule->takesValue && v.empty()) {
            parsed.error = arg + " needs a value";
            return parsed;
        }
        if (arg == "--help" || arg == "-h") {
            // Only noted, and reading goes on. A bad option later in the line still yields an
            // error, even with --help given.
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fps-meter") {
            o.fpsMeter = true;
        } else if (arg == "-vv") {
            // Goes straight to debug whatever the level was, where a single -v moves from warning
            // to info.
            o.logLevel = Engine::EchoLevel::Debug;
        } else if (arg == "-v" || arg == "--verbose") {
            // Once: what the game does (info); twice: every message and event as well (debug).
            o.logLevel =
                o.logLevel == Engine::EchoLevel::Warning ? Engine::EchoLevel::Info : Engine::EchoLevel::Debug;
        } else if (arg == "--log-level") {
            // Replaces whatever earlier words set, so the order counts: "-vv --log-level error"
            // ends at error.
            const std::optional<Engine::EchoLevel> level = Engine::ParseEchoLevel(v);
            if (!level) {
                parsed.error = "--log-level: not error, warning, info or debug: " + v;
                return parsed;
            }
            o.logLevel = *level;
        } else if (arg == "--data-dir") {
            // Stored as given, with no test here that the folder exists. The same holds for the
            // other path options.
            o.dataDir = std::filesystem::path(v);
        } else if (arg == "--assets") {
            o.assetsDir = std::filesystem::path(v);
        } else if (arg == "--clock-shift-file") {
            o.clockShiftFile = std::filesystem::path(v);
        } else if (arg == "--tap") {
            const std::optional<ClientOptions::Tap> tap = ParseTap(v);
            if (!tap) {
                parsed.error = "--tap: not X,Y@FRAME: " + v;
                return parsed;
            }
            // Taps are kept in the order given, which need not be the order of their frames.
            o.taps.push_back(*tap);
        } else if (arg == "--tls-ca") {
            o.tlsCa = std::filesystem::path(v);
        } else if (arg == "--script") {
            o.script = std::filesystem::path(v);
        } else if (arg == "--output-dir") {
            o.outputDir = std::filesystem::path(v);
        } else if (arg == "--size") {
            // ParseSize writes straight into the options, and leaves both sides alone when it
            // fails.
            if (!ParseSize(v, o.width, o.height)) {
                parsed.error = "--size: not WxH from 64 to 4096: " + v;
                return parsed;
            }
        } else if (arg == "--screenshot") {
            o.screenshot = std::filesystem::path(v);
        } else if (arg == "--server") {
            // Checked while parsing, so a malformed host is reported as a command-line error and
            // does not reach the options.
            if (!SOClientConfig::IsValidHost(v)) {
                parsed.error = "--server: not a host name or address: " + v;
                return parsed;
            }
            o.server = v;
        } else {
            // Reached by --frames, --port and --file-port. Frames may go up to a billion, while
            // the two ports must lie within 1 to 65535, so port 0 is refused. The final else below
            // stores the number as the file port, so a new numeric option needs its own test
            // before it.
            const auto n = arg == "--frames" ? Number(v, 1, 1'000'000'000) : Number(v, 1, 65535);
            if (!n) {
                parsed.error = arg + ": not a valid number: " + v;
                return parsed;
            }
            if (arg == "--frames")
                o.frames = *n;
            else if (arg == "--port")
                o.port = static_cast<int>(*n);
            else
                o.filePort = static_cast<int>(*n);
        }
    }
    return parsed;
}

}  // namespace Korvane::CxClient::Main
