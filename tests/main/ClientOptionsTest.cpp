// The client's command line: every option with its value, and the refusals (unknown options,
// missing values, numbers out of range or with trailing text, hosts that are not plain names).

#include <gtest/gtest.h>

#include "client/main/ClientOptions.h"

namespace Korvane::CxClient::Main {
namespace {

// All options that take a value are given in the two-argument form, in one command line with the
// two switches, so a parser that consumed too many or too few arguments would shift everything
// after the mistake.
TEST(ClientOptionsTest, ReadsEveryOption) {
    const ParsedOptions p = ParseOptions(
        {"--data-dir",  "players/two",  "--headless",  "--frames",    "120",      "--server",
         "::1",         "--port",       "7450",        "--file-port", "65535",    "--screenshot",
         "last.png",    "--tap",        "320,300@450", "--tap",       "0,0@1",    "--script",
         "tour.script", "--output-dir", "shots",       "--size",      "1280x720", "--clock-shift-file",
         "shift",       "--fps-meter"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.dataDir, std::filesystem::path("players/two"));
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 120);
    EXPECT_EQ(p.options.server, "::1");
    // 65535 is the highest port accepted; 65536 and 0 are among the refusals below.
    EXPECT_EQ(p.options.port, 7450);
    EXPECT_EQ(p.options.filePort, 65535);
    EXPECT_EQ(p.options.screenshot, std::filesystem::path("last.png"));
    // A tap is X,Y@FRAME, so 320,300@450 is a tap at x 320 and y 300 on frame 450. Repeated
    // options add up in the order given. The second tap uses the lowest values allowed:
    // coordinates start at 0, frames at 1.
    EXPECT_EQ(p.options.taps, (std::vector<ClientOptions::Tap>{{320, 300, 450}, {0, 0, 1}}));
    EXPECT_EQ(p.options.script, std::filesystem::path("tour.script"));
    EXPECT_EQ(p.options.outputDir, std::filesystem::path("shots"));
    EXPECT_EQ(p.options.width, 1280);
    EXPECT_EQ(p.options.height, 720);
    EXPECT_EQ(p.options.clockShiftFile, std::filesystem::path("shift"));
    EXPECT_TRUE(p.options.fpsMeter);

    // With no arguments the optional values stay empty, so the caller can tell "not given" from
    // any real value. The frame count uses 0 for this, which can't clash with a user's choice
    // because 0 is refused on the command line.
    const ParsedOptions none = ParseOptions({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.options.dataDir || none.options.server || none.options.port || none.options.filePort ||
                 none.options.screenshot || none.options.clockShiftFile);
    EXPECT_FALSE(none.options.headless || none.options.fpsMeter);
    EXPECT_EQ(none.options.frames, 0);
    EXPECT_TRUE(ParseOptions({"--help"}).options.help);
    EXPECT_TRUE(ParseOptions({"--version"}).options.version);
}

TEST(ClientOptionsTest, TakesTheValueAfterAnEqualsSign) {
    // Both forms may be mixed in one command line, as the last option shows.
    const ParsedOptions p = ParseOptions(
        {"--port=7450", "--data-dir=a=b", "--size=800x600", "--assets=/opt/game/assets", "--tap", "1,2@3"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.port, 7450);
    EXPECT_EQ(p.options.dataDir, std::filesystem::path("a=b"));  // only the first '=' splits
    EXPECT_EQ(p.options.width, 800);
    EXPECT_EQ(p.options.assetsDir, std::filesystem::path("/opt/game/assets"));
    EXPECT_EQ(p.options.taps.size(), 1u);
}

TEST(ClientOptionsTest, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Each row gives the exact message. Numbers must be read whole, so 12x is refused and not
    // taken as 12, and the 20-digit port exceeds even 64 bits and must not wrap into a valid one.
    // An unknown option is named without its "=value", while a switch given a value is quoted in
    // full.
    const std::vector<Case> cases = {
        {{"--window"}, "unknown option: --window"},
        {{"--frames"}, "--frames needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--frames", "0"}, "--frames: not a valid number: 0"},
        {{"--frames", "12x"}, "--frames: not a valid number: 12x"},
        {{"--frames", "-5"}, "--frames: not a valid number: -5"},
        {{"--port", "65536"}, "--port: not a valid number: 65536"},
        {{"--file-port", "0"}, "--file-port: not a valid number: 0"},
        {{"--port", "99999999999999999999"}, "--port: not a valid number: 99999999999999999999"},
        {{"--server", "host;rm -rf /"}, "--server: not a host name or address: host;rm -rf /"},
        {{"--server", "a b"}, "--server: not a host name or address: a b"},
        {{"--headless", "--port"}, "--port needs a value"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--tap", "320,300"}, "--tap: not X,Y@FRAME: 320,300"},
        {{"--tap", "320@300,4"}, "--tap: not X,Y@FRAME: 320@300,4"},
        {{"--tap", "-1,3@4"}, "--tap: not X,Y@FRAME: -1,3@4"},
        {{"--tap", "1,3@0"}, "--tap: not X,Y@FRAME: 1,3@0"},
        {{"--script"}, "--script needs a value"},
        {{"--size", "640"}, "--size: not WxH from 64 to 4096: 640"},
        {{"--size", "10x10"}, "--size: not WxH from 64 to 4096: 10x10"},
        {{"--size", "640x360x2"}, "--size: not WxH from 64 to 4096: 640x360x2"},
        {{"--bogus"}, "unknown option: --bogus"},
        {{"--bogus=1"}, "unknown option: --bogus"},
        {{"--port=x"}, "--port: not a valid number: x"},
        {{"--port="}, "--port needs a value"},
        {{"--headless=yes"}, "--headless takes no value: --headless=yes"},
        {{"stray"}, "unexpected argument: stray (options start with --)"},
        {{"--headless", "-"}, "unexpected argument: - (options start with --)"},
    };
    // The last argument labels a failing row. Reading it needs a non-empty list, so every row must
    // hold at least one argument.
    for (const Case& c : cases)
        EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.args.back();
}

}  // namespace
}  // namespace Korvane::CxClient::Main
