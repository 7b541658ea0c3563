/*
 * Turns the command line into a ServerOptions that starts from the struct's defaults. The
 * arguments are first split and matched against a table of known options, then each one found is
 * converted and stored, and last the options that depend on each other are checked. The first bad
 * value ends the parse with a message in error, so a caller gets either complete settings or none.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <string_view>

#include "engine/platform/CommandLine.h"

namespace Korvane::CxServer {
namespace {

// Reads the whole text as one decimal number within low..high, both included. from_chars takes no
// leading space or plus sign and stops at the first character that does not fit, so "80x" fails
// because end is not the end of the text, and an empty text or one too large for T fails through
// ec. On failure out keeps its old value.
template <class T>
bool ParseNumber(std::string_view text, T& out, T low, T high) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

}  // namespace

std::optional<ServerOptions> ParseOptions(std::span<const std::string> args, std::string& error) {
    // The second field marks an option that takes a value. A new option needs a row here, a branch
    // in the loop below and a line in OptionsUsage; with a row but no branch it would be accepted
    // and have no effect.
    static constexpr Engine::OptionRule kTable[] = {{"--help"},
                                                    {"-h"},
                                                    {"--version"},
                                                    {"--no-file-port"},
                                                    {"--replay-agreed"},
                                                    {"--host", true},
                                                    {"--port", true},
                                                    {"--file-port", true},
                                                    {"--data-dir", true},
                                                    {"--tls-cert", true},
                                                    {"--tls-key", true},
                                                    {"--assets", true},
                                                    {"--tick-ms", true},
                                                    {"--match-wait-ms", true},
                                                    {"--clock-shift-file", true}};
    const auto parsed = Engine::ParseCommandLine(args, kTable, error);
    if (!parsed)
        return std::nullopt;
    ServerOptions options;
    for (const auto& [name, value, rule] : *parsed) {
        // An option that takes a value needs one that is not empty.
        bool ok = !rule->takesValue || !value.empty();
        if (name == "--help" || name == "-h" || name == "--version") {
            continue;  // answered by main before the options are parsed
        } else if (name == "--no-file-port") {
            options.serveFiles = false;
        } else if (name == "--replay-agreed") {
            options.replayAgreedBattles = true;
        } else if (name == "--host") {
            options.host = value;
        } else if (name == "--port") {
            // The type is named because the literal bounds are int and the port is not, so T could
            // not be deduced.
            ok = ParseNumber<std::uint16_t>(value, options.port, 0, 65535);
        } else if (name == "--file-port") {
            ok = ParseNumber<std::uint16_t>(value, options.filePort, 0, 65535);
        } else if (name == "--data-dir") {
            options.dataDir = value;
        } else if (name == "--tls-cert") {
            options.tlsCertificate = value;
        } else if (name == "--tls-key") {
            options.tlsKey = value;
        } else if (name == "--assets") {
            options.assetsDir = value;
        } else if (name == "--tick-ms") {
            int ms = 0;
            ok = ParseNumber(value, ms, 1, 10000);
            // This sets only the wall time between ticks. The battle time per tick, tickStepMs,
            // stays as it is, so --tick-ms 10 runs a battle twelve times as fast as the default
            // 120. After a bad value ms is 0, but the options are then discarded below.
            options.tickInterval = std::chrono::milliseconds(ms);
        } else if (name == "--match-wait-ms") {
            int ms = 0;
            ok = ParseNumber(value, ms, 0, 600000);
            options.matchWait = std::chrono::milliseconds(ms);
        } else if (name == "--clock-shift-file") {
            ok = !value.empty();
            options.clockShiftFile = value;
        }
        // One check serves all the branches: each leaves ok false for a value it cannot use, and
        // the half-filled options are dropped.
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
    // True when exactly one of the two is set. It has to wait until the loop is done, as the two
    // may come in either order.
    if (options.tlsCertificate.empty() != options.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    return options;
}

// The defaults in this text are written by hand and must be changed together with the initialisers
// in ServerOptions.
std::string OptionsUsage() {
    return "usage: corsalis_server [options]   (--name value or --name=value)\n"
           "  --help, -h           this text\n"
           "  --version            the version\n"
           "  --host ADDRESS       address to listen on (default 127.0.0.1)\n"
           "  --port N             game connection port (default 7350; 0 picks a free one)\n"
           "  --file-port N        HTTP port serving GeneralConfig.json (default 7351)\n"
           "  --no-file-port       do not serve files\n"
           "  --data-dir DIR       where player records are kept (default ./corsalis-server-data)\n"
           "  --assets DIR         the authored content (default: found from where the server is installed)\n"
           "  --tls-cert FILE      TLS on the game and file ports: the certificate chain (PEM)\n"
           "  --tls-key FILE       and its private key (PEM); both or neither\n"
           "  --tick-ms N          wall time between battle ticks (default 120)\n"
           "  --clock-shift-file F unattended runs: the clock runs ahead of the system's by the seconds\n"
           "                       written in F (read again as it changes; none: not ahead)\n"
           "  --match-wait-ms N    how long a battle request waits for a second player before the\n"
           "                       bot takes the other side (default 3000; 0: always the bot)\n"
           "  --replay-agreed      replay battles the players agree on too, and log whether the\n"
           "                       replay agrees (a check for tests)\n";
}

}  // namespace Korvane::CxServer
