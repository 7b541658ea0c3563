/*
 * Fixes the text and the route of client log lines. A line is built as "[KLOG level][section]
 * prefix and message" and then goes one of two ways: Log and Warning are raised on the static
 * Log::OnLogReceived event, while Error, Assert and Exception go to the engine's log only. The
 * fixture records both ends, so a test can show that a line took one way and not the other.
 * Received lines pile up in the fixture, and a test that needs a fresh start clears them itself.
 */
#include "client/app/Logging.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Color.h"

namespace Korvane::Utility {
namespace {

using Engine::LogType;

// Records what the log raises on its event and what reaches the engine's log.
class LogTest : public ::testing::Test {
protected:
    struct Received {
        std::string line, section;
        LogLevel level;
        // The defaulted comparison lets a test compare the whole list at once, which checks number
        // and order of lines as well as their content.
        bool operator==(const Received&) const = default;
    };

    void SetUp() override {
        listener_ = Log::OnLogReceived.Subscribe(
            [this](const std::string& line, const std::string& section, LogLevel level) {
                received_.push_back({line, section, level});
            });
        engine_.Log().MessageReceived.Subscribe(
            [this](std::string_view message, std::string_view, LogType type) {
                engineLines_.emplace_back(std::string(message), type);
            });
    }
    // The event outlives the fixture, and the listener holds its this pointer: left subscribed, it
    // would write into a destroyed object during the next test.
    void TearDown() override { Log::OnLogReceived.Unsubscribe(listener_); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& r : received_)
            lines.push_back(r.line);
        return lines;
    }

    Engine::HeadlessRunner runner_;
    Engine::GameEngine& engine_ = runner_.Engine();
    Engine::SubscriptionId listener_ = 0;
    std::vector<Received> received_;
    std::vector<std::pair<std::string, LogType>> engineLines_;
};

TEST_F(LogTest, PrintAndWarnOnlyRaiseTheEventWithTheTaggedLine) {
    Log::Print("Profile Received", "NetResHandler");
    Log::Print("a", "");
    Log::Warn("slow", "Net");
    // The four arguments are message, prefix, section and colour. The prefix goes in front, giving
    // "Pre:x", and the colour leaves no trace in the text.
    Log::Print(std::string("x"), "Pre:", "S", Color::Green);
    EXPECT_EQ(received_, (std::vector<Received>{
                             {"[KLOG Log][NetResHandler] Profile Received", "NetResHandler", LogType::Log},
                             {"[KLOG Log] a", "", LogType::Log},
                             {"[KLOG Warning][Net] slow", "Net", LogType::Warning},
                             {"[KLOG Log][S] Pre:x", "S", LogType::Log},
                         }));
    EXPECT_TRUE(engineLines_.empty());
}

TEST_F(LogTest, ErrorsGoToTheEngineLogAtItsPlainLevelAndNotToTheEvent) {
    Log::Error("boom", "Net");
    Log::Error("boom", " twice", "Net");
    Log::BaseLog(LogLevel::Assert, "held", "A");
    Log::BaseLog(LogLevel::Exception, "thrown", "", Color::White);
    EXPECT_TRUE(received_.empty());
    // All four arrive as LogType::Log; the real level can be read only from the tag.
    EXPECT_EQ(engineLines_, (std::vector<std::pair<std::string, LogType>>{
                                {"[KLOG Error][Net] boom", LogType::Log},
                                {"[KLOG Error][Net] boom twice", LogType::Log},
                                {"[KLOG Assert][A] held", LogType::Log},
                                {"[KLOG Exception] thrown", LogType::Log},
                            }));
}

TEST_F(LogTest, EmptyAndSingleSpaceMessagesAreDropped) {
    Log::Print("", "S");
    Log::Print(" ", "S");
    Log::Error(" ", "S");
    // A null text counts as empty and is dropped, not dereferenced.
    Log::Print(static_cast<const char*>(nullptr), "S");
    // Only the empty text and exactly one space are dropped; two spaces are a message, so this is
    // no general test for blank text.
    Log::Print("  ", "S");
    EXPECT_EQ(Lines(), std::vector<std::string>{"[KLOG Log][S]   "});  // ends in three spaces
    EXPECT_TRUE(engineLines_.empty());
}

TEST_F(LogTest, ValuesAreWrittenInTheirDefaultTextForm) {
    Log::Print(2.0f, "N");
    Log::Print(1.5, "N");
    Log::Print(-7, "N");
    Log::Print(true, "N");
    Log::Print(0.1f, "N");
    // Whole floats lose their fraction, 0.1f is written in its short form and not as 0.100000001,
    // and booleans are capitalized.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[KLOG Log][N] 2", "[KLOG Log][N] 1.5", "[KLOG Log][N] -7",
                                                 "[KLOG Log][N] True", "[KLOG Log][N] 0.1"}));
}

TEST_F(LogTest, ListsGiveOneLinePerItemOrOneLineWithBreaks) {
    const std::vector<std::string> items{"a", "b"};
    // With false each item gets its own line with the prefix repeated; with true the prefix
    // becomes a heading and each item follows after a line break, so two items make one message of
    // three rows.
    Log::Print(items, false, "P", "S");
    Log::Print(items, true, "P", "S");
    Log::Warn(items, true, "", "S");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[KLOG Log][S] Pa", "[KLOG Log][S] Pb",
                                                 "[KLOG Log][S] P\na\nb", "[KLOG Warning][S] \na\nb"}));
    Log::Error(items, false, "E", "S");
    ASSERT_EQ(engineLines_.size(), 2u);
    EXPECT_EQ(engineLines_[1].first, "[KLOG Error][S] Eb");
}

TEST_F(LogTest, PairsAreBracketedInOrder) {
    Log::Print(std::vector<std::pair<std::string, std::string>>{{"k2", "v2"}, {"k1", ""}}, "D ", "S");
    // An empty value loses its brackets too, as Bracketize gives nothing for an empty text, and
    // the line ends in "Value: ".
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[KLOG Log][S] D Key: [k2], Value: [v2]",
                                                 "[KLOG Log][S] D Key: [k1], Value: "}));
}

TEST_F(LogTest, DictionariesAreLoggedInTheirEnumerationOrder) {
    CxShared::Dictionary<std::string, std::string> dict;
    // Added in reverse alphabetical order, so sorted output would fail the comparison.
    dict.Add("b", "2");
    dict.Add("a", "1");
    Log::Print(dict, "", "S");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[KLOG Log][S] Key: [b], Value: [2]",
                                                 "[KLOG Log][S] Key: [a], Value: [1]"}));
}

TEST_F(LogTest, CoordinateForms) {
    // The last argument chooses one line or a heading followed by a line per axis. The heading is
    // the two bracketed names joined by a space, so two empty names leave " ", which the rule for
    // single spaces drops.
    Log::Print(Engine::Vec3{1.5f, -2.0f, 0.25f}, "pos", "Ship", "S", true);
    Log::Print(Engine::Vec2{3.0f, 4.0f}, "", "", "S", false);  // the header is a single space: dropped
    Log::Print(Engine::Color{1, 0.5f, 0, 1}, "tint", "", "S", true);
    Log::Print(Engine::Vec3{1, 2, 3}, "at", "Tower", "S", false);
    // The four calls give 1 + 3 + 1 + 4 = 9 lines. A Vec2 is written with Z as 0, an empty second
    // name leaves two spaces before the arrow, and the separate heading "[at] [Tower]" carries no
    // section.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "[KLOG Log][S] [pos] [Ship] -> X: 1.5 | Y: -2 | Z: 0.25",
                           "[KLOG Log][S] X: 3",
                           "[KLOG Log][S] Y: 4",
                           "[KLOG Log][S] Z: 0",
                           "[KLOG Log][S] [tint]  -> R: 1 | G: 0.5 | B: 0 | A: 1",
                           "[KLOG Log] [at] [Tower]",
                           "[KLOG Log][S] X: 1",
                           "[KLOG Log][S] Y: 2",
                           "[KLOG Log][S] Z: 3",
                       }));
    auto object = engine_.CreateObject("Tower");
    object->GetTransform().SetPosition({5, 6, 7});
    received_.clear();
    // A game object is logged by its position, in the same form as a vector.
    Log::Print(*object, "w", "o", "S", true);
    EXPECT_EQ(Lines(), std::vector<std::string>{"[KLOG Log][S] [w] [o] -> X: 5 | Y: 6 | Z: 7"});
    Log::Error(Engine::Vec2{1, 2}, "e", "", "S", true);
    ASSERT_EQ(engineLines_.size(), 1u);
    EXPECT_EQ(engineLines_[0].first, "[KLOG Error][S] [e]  -> X: 1 | Y: 2 | Z: 0");
}

TEST_F(LogTest, TextHelpers) {
    EXPECT_EQ(Log::Bracketize(""), "");
    EXPECT_EQ(Log::Bracketize("a"), "[a]");
    EXPECT_EQ(Log::Boldize("b"), "b");
    // A colour given as a Color value leaves the text as it is, even with the flag set; only a
    // colour given by name adds the rich text tag.
    EXPECT_EQ(Log::Colorize("t", Color::Red, true), "t");
    EXPECT_EQ(Log::Colorize(12, Color::Red), "12");
    EXPECT_EQ(Log::Colorize("t", "red"), "<color=red>t</color>");
}

TEST_F(LogTest, CallLogReceivedRaisesDirectly) {
    // The text goes out untagged and at the given level, so even an Error reaches the event here,
    // unlike one from Log::Error.
    Log::CallLogReceived("raw", "S", LogType::Error);
    EXPECT_EQ(received_, (std::vector<Received>{{"raw", "S", LogType::Error}}));
}

}  // namespace
}  // namespace Korvane::Utility
